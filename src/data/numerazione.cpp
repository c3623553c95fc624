#include "data/numerazione.h"

#include "basic/errors.h"
#include "basic/fixed_text.h"
#include "basic/regional.h"
#include "data/catalog.h"
#include "data/connection.h"
#include "data/database.h"

namespace negozio::data {
namespace {

// The codes as the program writes them; `coddoc` and `tipo` compare without trailing
// blanks, so a code stored padded or not is found either way.
std::string codiceTipoDoc(std::string_view tipoDoc) {
  return FixedText<12>(tipoDoc).str();
}

std::string codiceNumeratore(std::string_view tipo) {
  return FixedText<2>(tipo).str();
}

// First value of the first row, Null when there is none.
Value primoValore(Database& db, const std::string& sql, const std::vector<Value>& valori) {
  auto st = db.connection().prepare(sql);
  int n = 1;
  for (const Value& v : valori) st->bind(n++, v);
  Value r = st->step() ? st->column(0) : Value();
  st->reset();
  return r;
}

// The counter's row (first in stored order), as the lookup finds it.
constexpr const char* kContatore =
    "SELECT rowid, ultnum FROM numeri WHERE codutente = ? AND tipo = ? AND anno = ? "
    "ORDER BY rowid LIMIT 1";

struct Contatore {
  int64_t rowid;
  Value ultnum;
};

std::optional<Contatore> contatore(Database& db, int16_t codUtente, std::string_view tipo,
                                   int32_t anno) {
  auto st = db.connection().prepare(kContatore);
  st->bind(1, Value(int64_t{codUtente}));
  st->bind(2, Value(codiceNumeratore(tipo)));
  st->bind(3, Value(int64_t{anno}));
  std::optional<Contatore> r;
  if (st->step()) r = Contatore{st->column(0).whole(), st->column(1)};
  st->reset();
  return r;
}

}  // namespace

std::optional<std::string> cercaTipoDoc(Database& db, std::string_view tipoDoc) {
  auto st = db.connection().prepare(
      "SELECT numeratore FROM tipodoc WHERE coddoc = ? ORDER BY rowid LIMIT 1");
  st->bind(1, Value(codiceTipoDoc(tipoDoc)));
  std::optional<std::string> r;
  if (st->step()) r = codiceNumeratore(st->column(0).toText());
  st->reset();
  return r;
}

NumeriTestate prossimoDaTestate(Database& db, std::string_view tabella, int32_t anno,
                                const Condizione& condizione) {
  // The table name goes into the statement: only a header table of the catalogue may.
  const TableDef* def = findTable(DatabaseKind::Store, tabella);
  if (!def || !def->field("anno") || !def->field("numero"))
    throw DatabaseError("Tabella delle testate " + std::string(tabella) + " sconosciuta");
  std::string sql = "SELECT MAX(numero) FROM \"" + def->name + "\" WHERE anno = ?";
  std::vector<Value> valori{Value(int64_t{anno})};
  if (!condizione.testo.empty()) {
    sql += " AND (" + condizione.testo + ")";
    valori.insert(valori.end(), condizione.valori.begin(), condizione.valori.end());
  }
  const Value ultimo = primoValore(db, sql, valori);
  NumeriTestate r;
  if (!ultimo.isNull()) r.prossimo = regional::increment32(regional::clng(ultimo.toNumber()));
  r.ultimo = r.prossimo - 1;
  return r;
}

std::optional<int32_t> prossimoDaNumeri(Database& db, int16_t codUtente, std::string_view tipo,
                                        int32_t anno) {
  const auto c = contatore(db, codUtente, tipo, anno);
  if (!c) return std::nullopt;
  // A counter set up for the year but never given a number starts from 1.
  const int32_t ultnum = c->ultnum.isNull() ? 0 : regional::clng(c->ultnum.toNumber());
  return regional::increment32(ultnum);
}

bool registraNumero(Database& db, int16_t codUtente, std::string_view tipo, int32_t anno,
                    int32_t numDoc) {
  if (codUtente == 0) codUtente = 1;
  const auto c = contatore(db, codUtente, tipo, anno);
  if (!c) return false;
  auto st = db.connection().prepare("UPDATE numeri SET ultnum = ? WHERE rowid = ?");
  st->bind(1, Value(int64_t{numDoc}));
  st->bind(2, Value(c->rowid));
  st->step();
  st->reset();
  return true;
}

}  // namespace negozio::data
