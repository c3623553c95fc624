/*
 * Confirms a supplier order as an "ORDFOR" document in testao and ordini, using the shared
 * document confirmation set up by kOrdine. The header carries the selected supplier, the
 * price-list code, the flags and today's date, and takes an "OF" number. Each line with packages
 * first records the article's last ordered packages and day. In an addition it then grows the
 * order's existing line for that barcode; otherwise it writes a new line, where colli holds units.
 */
#include "transfer/cnfordf.h"

#include "basic/text.h"
#include "data/database.h"
#include "state/modulo1.h"
#include "state/schermi.h"
#include "ui/session.h"

namespace negozio::transfer {

namespace {

// The last field is empty, so this screen has no "nothing to confirm" message, unlike the load
// confirmation.
const Documento kOrdine{schermi::cnfordf,
                        "Conferma Ordine ",
                        {"Primo Libero", "Ultimo ordine", "Confermi nuovo Ordine",
                         "Aggiunge a Ordine", "Data Ordine", "", "esci"},
                        "testao",
                        "ordini",
                        "ordine",
                        "przart",
                        ""};

}  // namespace

Cnfordf::Cnfordf(ui::Session& s) : ConfermaDocumento(s, kOrdine) {}

void Cnfordf::scriviTestata(data::Database& db) {
  const Modulo1& m = modulo1();
  auto t = nuovaTestata(db, utente());
  t->setField("dscfornitore", Value(text::left(m.desforSel.str(), 35)));
  t->setField("codfor", Value(int64_t{m.codforSel}));
  t->setField("codlis", Value(codiceListino()));
  t->setField("fl1ts", Value(" "));
  t->setField("fl3ts", Value("N"));
  t->setField("fl2ts", Value("O"));
  t->setField("dataco", Value(session().clock().today()));
  t->setField("tipodoc", Value("ORDFOR"));
  t->update();
  registraNumero(db, "OF");
}

// An addition that orders an article the order already has grows its line: the supplier
// gets one line per article, not two.
bool Cnfordf::trasferisci(data::RecordsetBase& riga, bool nuovo) {
  const double colli = numero(riga, "colli");
  if (colli == 0) return true;
  const ArticoloListino a = articolo(riga);
  // This is recorded before any line is written, for new orders and additions alike, and it counts
  // packages, not units.
  movimento(a.codice, "", {.campoColli = "colliuo", .campoData = "datauo", .colli = colli});
  // Units ordered: 4 packages of a 6-unit pack give 24.
  const double quantita = a.imballo * colli;
  const std::string ean = eanNormalizzato(riga.field("eanrig").toText());
  // Only an addition looks for an existing line; a new order always writes its own lines.
  if (!nuovo) {
    if (auto esistente = rigaDelDocumento(ean)) {
      // Colli of an order line holds the units, like quantita.
      cresciRiga(*esistente, quantita, quantita, a.costo);
      fault("riga");
      return true;
    }
  }
  data::TableRecordset& d = nuovaRiga(utente(), prossimaRiga(), a, ean);
  d.setField("costob", Value(a.costo));
  d.setField("costof", Value(a.costo));
  d.setField("quantita", Value(quantita));
  // Nothing has been received yet, so quanci and collic start at zero.
  d.setField("quanci", Value(0.0));
  d.setField("collic", Value(0.0));
  d.setField("colli", Value(quantita));
  d.setField("tipmov", Value("AR"));
  // 4 packages × 6 units × 2.00 cost give 48.00.
  d.setField("totrig", Value(a.imballo * colli * a.costo));
  d.update();
  fault("riga");
  return true;
}

void Cnfordf::concluso(bool nuovo) {
  // Only a new order shows kCreato; an addition closes with an empty message.
  chiudi(nuovo ? kCreato : "");
}

}  // namespace negozio::transfer
