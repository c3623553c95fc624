#include "transfer/cnfordf.h"

#include "basic/text.h"
#include "data/database.h"
#include "state/modulo1.h"
#include "state/schermi.h"
#include "ui/session.h"

namespace negozio::transfer {

namespace {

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
  const int16_t codutente = utente();
  auto t = db.openTable("testao");
  t->addNew();
  t->setField("codutente", Value(int64_t{codutente}));
  t->setField("anno", Value(int64_t{m.annoDoc}));
  t->setField("numero", Value(int64_t{m.numDoc}));
  t->setField("dataor", Value(datorw.text()));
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
bool Cnfordf::trasferisci(data::TableRecordset& riga, bool nuovo) {
  const double colli = numero(riga, "colli");
  if (colli == 0) return true;
  const Modulo1& m = modulo1();
  const ArticoloListino a = articolo(riga);
  movimento(a.codice, "", {.campoColli = "colliuo", .campoData = "datauo", .colli = colli});
  const double quantita = a.imballo * colli;
  const std::string ean = eanNormalizzato(riga.field("eanrig").toText());
  if (!nuovo) {
    if (auto esistente = rigaDelDocumento(ean)) {
      const double q = numero(*esistente, "quantita") + quantita;
      esistente->edit();
      esistente->setField("quantita", Value(q));
      esistente->setField("colli", Value(numero(*esistente, "colli") + quantita));
      esistente->setField("totrig", Value(q * a.costo));
      esistente->update();
      fault("riga");
      return true;
    }
  }
  data::TableRecordset& d = righeDocumento();
  d.addNew();
  d.setField("codutente", Value(int64_t{utente()}));
  d.setField("bannoc", Value(int64_t{m.annoDoc}));
  d.setField("bnumer", Value(int64_t{m.numDoc}));
  d.setField("bns", Value(int64_t{prossimaRiga()}));
  d.setField("bdator", Value(session().clock().today()));
  d.setField("articoli", Value(int64_t{a.codice}));
  d.setField("unitam", Value(a.unita));
  d.setField("imballo", Value(a.imballo));
  d.setField("costob", Value(a.costo));
  d.setField("costof", Value(a.costo));
  d.setField("quantita", Value(quantita));
  d.setField("quanci", Value(0.0));
  d.setField("collic", Value(0.0));
  d.setField("colli", Value(quantita));
  d.setField("descrizione", Value(a.descrizione));
  d.setField("iva", a.iva);
  d.setField("desgru", Value(a.gruppo));
  d.setField("eanrig", Value(ean));
  d.setField("tipmov", Value("AR"));
  d.setField("totrig", Value(a.imballo * colli * a.costo));
  d.update();
  fault("riga");
  return true;
}

void Cnfordf::concluso(bool nuovo) {
  chiudi(nuovo ? kCreato : "");
}

}  // namespace negozio::transfer
