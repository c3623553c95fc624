#include "prices/variazione.h"

#include <vector>

#include "basic/regional.h"
#include "basic/text.h"
#include "data/catalog.h"
#include "data/connection.h"
#include "data/database.h"
#include "lookup/articoli.h"

namespace negozio::prices {

namespace {

// Every barcode of the article goes to the labels; one that carries a price of its own ("A")
// takes the new price, for a pack of `pezzix` pieces (one when it says none).
void marcaCodici(data::Database& db, const Variazione& v) {
  auto righe = db.openRecordset("SELECT * FROM codean WHERE codare=" + std::to_string(v.codart) +
                                " ORDER BY eanare");
  for (; !righe->eof(); righe->moveNext()) {
    righe->edit();
    righe->setField("flagean", Value("S"));
    if (text::rtrim(righe->field("aggi").toText()) == "A" && v.prezzo != 0) {
      righe->setField("prezzo", Value(v.prezzo));
      const Value pezzi = righe->field("pezzix");
      const double pezzix = pezzi.isNull() || pezzi.toNumber() == 0 ? 1.0 : pezzi.toNumber();
      righe->setField("pezzix", Value(pezzix));
      righe->setField("prezzox", Value(regional::roundHalfEven(pezzix * v.prezzo, 2)));
    }
    righe->update();
  }
}

// The register is written through the catalogue's own layout, so a file that has just got the
// table within this transaction needs nothing else to know of it.
void registra(data::Connection& c, const Variazione& v, const Value& prezzoPrecedente) {
  const data::TableDef* t = data::findTable(data::DatabaseKind::Store, kRegistroPrezzi);
  data::ensureTable(c, data::DatabaseKind::Store, t->name);
  auto st = c.prepare("INSERT INTO \"" + t->name +
                      "\" (\"terminale\", \"dataora\", \"codart\", \"prezzoprec\", "
                      "\"prezzonuovo\", \"modo\") VALUES (?, ?, ?, ?, ?, ?)");
  const std::vector<Value> valori = {Value(v.terminale),       Value(v.quando),
                                     Value(int64_t{v.codart}), prezzoPrecedente,
                                     Value(v.prezzo),          Value(codiceModo(v.modo))};
  for (size_t i = 0; i < valori.size(); ++i) st->bind(static_cast<int>(i + 1), valori[i]);
  st->step();
  st->reset();
}

}  // namespace

const char* codiceModo(Modo modo) {
  switch (modo) {
    case Modo::Ricarica:
      return "R";
    case Modo::Margine:
      return "M";
    case Modo::Prezzo:
      break;
  }
  return "P";
}

bool registraVariazione(data::Database& gestionale, const Variazione& v) {
  data::Transaction tx(gestionale.connection());
  auto articolo = lookup::findArticle(gestionale, "listi01", v.codart);
  if (!articolo) return false;
  const Value prezzoPrecedente = articolo->field("przpub");
  marcaCodici(gestionale, v);
  articolo->edit();
  articolo->setField("przpub", Value(v.prezzo));
  articolo->setField("marg", Value(v.margine));
  articolo->setField("ricart", Value(v.ricarica));
  articolo->update();
  registra(gestionale.connection(), v, prezzoPrecedente);
  tx.commit();
  return true;
}

}  // namespace negozio::prices
