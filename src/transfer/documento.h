#pragma once
// What the confirmations of goods received, supplier orders and returns share beyond the
// confirmation screen itself: they move the lines of a working table into a document of
// the back office (a header and numbered lines), look each article up in the price list,
// record the number of a new document in the counter, and close when done.
//
// Everything a confirmation writes (header, lines, counter, article statistics, stock
// counters, and the deletion of the working lines) is in one file, the one the working
// lines are read from, and commits in one transaction: after a crash either the document
// exists and the working lines are gone, or the lines are all still there.
#include <cstdint>
#include <memory>
#include <string>

#include "transfer/conferma.h"
#include "transfer/righe.h"

namespace negozio::data {
class Recordset;
class RecordsetBase;
}  // namespace negozio::data

namespace negozio::transfer {

// What differs between the three document confirmations besides their steps.
struct Documento {
  const char* nome;
  const char* titolo;
  ConfermaCaptions captions;
  const char* testate;  // header table
  const char* righe;    // document lines
  const char* lavoro;   // working table
  const char* costo;    // unit cost of an article: "przart" or "cofart"
  const char* vuoto;    // message of an empty working table at opening ("" : none)
};

class ConfermaDocumento : public Conferma {
 public:
  // Ours: an addition to a document that does not exist would leave lines without header.
  static std::string documentoInesistente(int32_t anno, int32_t numero);

 protected:
  ConfermaDocumento(ui::Session& s, const Documento& d);

  bool daConfermare() override;
  void sceltaNuovo() override;
  // A new document always takes its header and number: ticking its box a second time
  // unticks it but leaves its button, and lines without a header would belong to no
  // document until the next new one took them over.
  bool conTestata(bool nuovo) const override { return nuovo; }
  const char* tabellaTestate() const override { return d_.testate; }
  std::string tabellaRighe() const override { return d_.lavoro; }
  void primaDelleRighe(bool nuovo, long righe) override;
  void dopoLeRighe(bool nuovo) override;
  std::string aggiuntaImpossibile(data::Database& db) override;

  // Records numDoc in the counter of `tipo` (a new document only).
  void registraNumero(data::Database& db, const std::string& tipo);
  // The article of a working line, and the line's barcode in 13 digits.
  ArticoloListino articolo(const data::RecordsetBase& riga);
  // The next line number of the document.
  int32_t prossimaRiga() { return ++bns_; }
  // A new header of the screen's table, being added, with its user, year, number and date.
  std::unique_ptr<data::TableRecordset> nuovaTestata(data::Database& db, int16_t codutente);
  // A new line of the document, being added, with what every document line carries: user,
  // year, number, line number, today, the article (code, unit, pack, description, VAT,
  // group) and the barcode. The screen sets the rest and updates it.
  data::TableRecordset& nuovaRiga(int16_t codutente, int32_t bns, const ArticoloListino& a,
                                  const std::string& ean);
  // An existing line grows: quantita by `quantita`, colli by `colli`, totrig recomputed as
  // the new quantita x `costo`.
  static void cresciRiga(data::RecordsetBase& riga, double quantita, double colli, double costo);
  // The document's line with this barcode, ready for editing; null when it has none.
  std::unique_ptr<data::Recordset> rigaDelDocumento(const std::string& ean);
  // The back-office user of the document lines: 0 stands for 1.
  int16_t utente();
  // The store's price list for a header: the grid screens blank it when they open, and a
  // document always belongs to a list, "01" when no screen has set one since.
  std::string codiceListino() const;
  // What the line records on its article and barcode (stock moved, last packages and day);
  // the day is today's.
  void movimento(int32_t codcasa, const std::string& ean, const Movimento& m);
  // A number field of the working line (Null counts as 0).
  static double numero(const data::RecordsetBase& riga, const char* campo);
  // The screen closes after a confirmation; `messaggio` (information icon) when not empty.
  void chiudi(const std::string& messaggio);

 private:
  const Documento& d_;
  int32_t bns_ = 0;
  std::unique_ptr<data::TableRecordset> documento_, listi01_, codean_;
};

}  // namespace negozio::transfer
