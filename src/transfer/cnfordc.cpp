/*
 * Confirms the goods received from a supplier as a receiving document, using the shared document
 * confirmation set up by kCarico: captions, header table testaof, line table ordinif and the
 * kNessunCarico message. The header gets the selected supplier, fl1ts "E", type "FATTACQIMM" and
 * today's date, and takes a "CF" number. Each line with packages becomes a document line whose
 * received quantity and packages equal the entered ones, followed by its stock movement.
 */
#include "transfer/cnfordc.h"

#include "basic/text.h"
#include "data/database.h"
#include "state/modulo1.h"
#include "state/schermi.h"
#include "ui/session.h"

namespace negozio::transfer {

namespace {

const Documento kCarico{schermi::cnfordc,
                        "Conferma Carico",
                        {"Primo Libero", "Ultimo ordine", "Confermi nuovo Carico",
                         "Aggiunge a Carico", "Data Ordine", "", "esci"},
                        "testaof",
                        "ordinif",
                        "carico",
                        "przart",
                        Cnfordc::kNessunCarico};

}  // namespace

Cnfordc::Cnfordc(ui::Session& s) : ConfermaDocumento(s, kCarico) {}

void Cnfordc::scriviTestata(data::Database& db) {
  const Modulo1& m = modulo1();
  auto t = nuovaTestata(db, utente());
  // The supplier description is cut to its first 35 characters before it is stored.
  t->setField("dscfornitore", Value(text::left(m.desforSel.str(), 35)));
  t->setField("codfor", Value(int64_t{m.codforSel}));
  t->setField("fl1ts", Value("E"));
  t->setField("fl3ts", Value("F"));
  t->setField("fl2ts", Value(""));
  t->setField("dataco", Value(session().clock().today()));
  t->setField("tipodoc", Value("FATTACQIMM"));
  t->update();
  // The "CF" number is registered only after the header's update has been written.
  registraNumero(db, "CF");
}

// A line without packages leaves no trace. Added lines move stock too: goods received on
// an addition are in the store all the same.
bool Cnfordc::trasferisci(data::RecordsetBase& riga, bool) {
  const double colli = numero(riga, "colli");
  if (colli == 0) return true;
  const ArticoloListino a = articolo(riga);
  const double quantita = numero(riga, "quantita");
  const std::string ean = eanNormalizzato(riga.field("eanrig").toText());
  data::TableRecordset& d = nuovaRiga(utente(), prossimaRiga(), a, ean);
  d.setField("costob", Value(a.costo));
  d.setField("costof", Value(a.costo));
  d.setField("quantita", Value(quantita));
  d.setField("quanci", Value(quantita));
  d.setField("collic", Value(colli));
  d.setField("colli", Value(colli));
  d.setField("tipmov", Value("AR"));
  // The line total is packages × cost × pack size: 3 packages at 0.50 with a 12-unit pack give
  // 18.00.
  d.setField("totrig", Value(colli * a.costo * a.imballo));
  d.update();
  fault("riga");
  // The movement comes after the line's update: quantita goes on the qacq and eacq fields, and the
  // packages and day go on qultcar and dultcar.
  movimento(a.codice, ean,
            {.campoListino = "qacq",
             .campoEan = "eacq",
             .quantita = quantita,
             .campoColli = "qultcar",
             .campoData = "dultcar",
             .colli = colli});
  return true;
}

void Cnfordc::concluso(bool) {
  // Both a new load and an addition close with an empty message.
  chiudi("");
}

}  // namespace negozio::transfer
