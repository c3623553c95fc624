#include "lookup/articoli.h"

#include <limits>

#include "basic/regional.h"
#include "basic/text.h"
#include "data/database.h"

namespace negozio::lookup {

namespace {

// The barcode row a seek on the index of `column` finds: the first of equal keys, by row.
// One statement reading the three fields: every scan looks a barcode up, and the store
// order's confirmation does for each of its lines inside the write lock, where a table
// opened and sought reads the whole record.
std::optional<Barcode> seekBarcode(data::Database& db, const char* column, const Value& key) {
  auto st =
      db.connection().prepare(std::string("SELECT codare, imballo, eanare FROM codean WHERE ") +
                              column + " = ? ORDER BY " + column + ", rowid LIMIT 1");
  st->bind(1, key);
  std::optional<Barcode> found;
  if (st->step()) {
    // The pack size is a number field: a whole value stored in it reads as a number.
    Value imballo = st->column(1);
    if (imballo.kind() == Value::Kind::Whole) imballo = Value(static_cast<double>(imballo.whole()));
    found = Barcode{articleCode(st->column(0)), std::move(imballo), st->column(2).toText()};
  }
  st->reset();
  return found;
}

std::unique_ptr<data::TableRecordset> seekArticle(data::Database& db, std::string_view table,
                                                  const char* index, const Value& key) {
  auto art = db.openTable(table);
  art->setIndex(index);
  art->seek(key);
  if (art->noMatch()) return nullptr;
  return art;
}

// Positions `pesi` on the terminal's row of the article; false when it has none.
bool seekWeight(data::TableRecordset& pesi, int32_t codart, std::string_view terminal) {
  const std::string name = text::left(terminal, 5);
  pesi.setIndex("codart");
  for (pesi.seek(Value(int64_t{codart})); !pesi.eof(); pesi.moveNext()) {
    if (articleCode(pesi.field("codart")) != codart) return false;
    if (text::left(pesi.field("operatore").toText(), 5) == name) return true;
  }
  return false;
}

}  // namespace

int32_t articleCode(const Value& v) {
  return v.isNull() ? 0 : regional::clng(v.toNumber());
}

std::optional<int32_t> typedArticleCode(std::string_view field) {
  const std::optional<double> n = regional::parseNumber(field);
  if (!n || *n < std::numeric_limits<int32_t>::min() || *n > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return regional::clng(*n);
}

std::optional<Barcode> findBarcode(data::Database& db, std::string_view ean) {
  return seekBarcode(db, "eanare", Value(std::string(ean)));
}

std::optional<Barcode> firstBarcodeOf(data::Database& db, int32_t codart) {
  return seekBarcode(db, "codare", Value(int64_t{codart}));
}

std::optional<Barcode> barcodeBySupplierCode(data::Database& db, std::string_view codafo) {
  return seekBarcode(db, "codafo", Value(std::string(codafo)));
}

std::unique_ptr<data::TableRecordset> findArticle(data::Database& db, std::string_view table,
                                                  int32_t codart) {
  return seekArticle(db, table, "primary", Value(int64_t{codart}));
}

std::unique_ptr<data::TableRecordset> findArticleBySupplierCode(data::Database& db,
                                                                std::string_view table,
                                                                std::string_view codafo) {
  return seekArticle(db, table, "codafo", Value(std::string(codafo)));
}

std::optional<double> recordedWeight(data::Database& db, int32_t codart,
                                     std::string_view terminal) {
  auto pesi = db.openTable("pesoprodotti");
  if (!seekWeight(*pesi, codart, terminal)) return std::nullopt;
  const Value peso = pesi->field("pesoprodotto");
  return peso.isNull() ? 0.0 : peso.toNumber();
}

void recordWeight(data::Database& db, int32_t codart, std::string_view terminal,
                  const Value& peso) {
  auto pesi = db.openTable("pesoprodotti");
  if (seekWeight(*pesi, codart, terminal)) {
    pesi->edit();
  } else {
    pesi->addNew();
    pesi->setField("codart", Value(int64_t{codart}));
    pesi->setField("operatore", Value(text::left(terminal, 5)));
  }
  pesi->setField("pesoprodotto", peso);
  pesi->update();
}

}  // namespace negozio::lookup
