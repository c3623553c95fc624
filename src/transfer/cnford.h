#pragma once
// "Conferma Ordine ": confirms this terminal's store order. A new order gets the next number
// of the year in `testa`; its lines go to an order text file for transmission, named after
// the terminal, the number and the store ("TERM2_ORD_NUOVO_15_NEGOZIO.txt"), and leave the
// order table. An addition sends the lines in a file for the last order
// ("TERM2_ORD_AGGIUNTA_14_NEGOZIO.txt") without a header.
#include <memory>
#include <string>

#include "transfer/conferma.h"

namespace negozio::data {
class Database;
class RecordsetBase;
}  // namespace negozio::data

namespace negozio::transfer {

class Cnford : public Conferma {
 public:
  explicit Cnford(ui::Session& s);

  static constexpr const char* kCartella = "C:\\vovezavazud\\ordinivovezavazud\\";
  // Lines of an addition file are this wide.
  static constexpr std::size_t kLarghezzaAggiunta = 57;

  // File names; characters a file name cannot hold become "_".
  static std::string nomeFileNuovo(const std::string& nomeUtente, int32_t numero,
                                   const std::string& descCliente);
  static std::string nomeFileAggiunta(const std::string& nomeUtente, int32_t numero,
                                      const std::string& descCliente);

  ui::Label Label3{*this, "Label3", {240, 7920, 8535, 495}, "L'Ordine è stato creato"};

 protected:
  bool daConfermare() override;
  const char* tabellaTestate() const override { return "testa"; }
  std::string tabellaRighe() const override;
  void mostraNumeri(int32_t prossimo) override;
  void sceltaNuovo() override;
  void sceltaAggiunta() override;
  // The new-order file carries the number: the header that takes it is always written.
  bool conTestata(bool nuovo) const override { return nuovo; }
  void scriviTestata(data::Database& db) override;
  void primaDelleRighe(bool nuovo, long righe) override;
  bool daVisitare(const data::RecordsetBase& riga, bool nuovo) override;
  bool trasferisci(data::RecordsetBase& riga, bool nuovo) override;
  void dopoLeRighe(bool nuovo) override;
  void concluso(bool nuovo) override;

 private:
  void svuotaPesi();
  // The article's last packages and day, on the article a seek on "primary" finds.
  void registraUltimoOrdine(int32_t articolo, double colli);

  std::shared_ptr<data::Database> origine_;
};

}  // namespace negozio::transfer
