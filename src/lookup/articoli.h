#pragma once
// The article lookup every entry screen makes, written once: a barcode in `codean`, the
// article of a code in the terminal's `articolo` or the back office's `listi01`, the first
// barcode of an article, and the running weight of an article on a terminal. Each step is
// one indexed seek; screens decide what to show and in which order to ask.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "basic/value.h"

namespace negozio::data {
class Database;
class TableRecordset;
}  // namespace negozio::data

namespace negozio::lookup {

// A barcode row: the article it names and the pack size recorded with it.
struct Barcode {
  int32_t codare = 0;
  Value imballo;
  std::string eanare;
};

// An article code read from a field (Null counts as no article, 0).
int32_t articleCode(const Value& v);
// An article code the operator typed: a number that fits an article code, or none (text,
// or a number too large for any article).
std::optional<int32_t> typedArticleCode(std::string_view field);

// `ean` on index keyean (trailing blanks do not count).
std::optional<Barcode> findBarcode(data::Database& db, std::string_view ean);
// The first barcode of an article, on index codare.
std::optional<Barcode> firstBarcodeOf(data::Database& db, int32_t codart);
// The first barcode carrying a supplier's code, on index codafo.
std::optional<Barcode> barcodeBySupplierCode(data::Database& db, std::string_view codafo);

// The row of article `codart` in an article table ("articolo" on the terminal, "listi01" in
// the back office), positioned for reading its fields; null when there is none.
std::unique_ptr<data::TableRecordset> findArticle(data::Database& db, std::string_view table,
                                                  int32_t codart);
// The same by the supplier's code (index codafo of the table).
std::unique_ptr<data::TableRecordset> findArticleBySupplierCode(data::Database& db,
                                                                std::string_view table,
                                                                std::string_view codafo);

// The weight of an article already recorded by a terminal (first five characters of its
// name), none when the terminal has recorded none.
std::optional<double> recordedWeight(data::Database& db, int32_t codart, std::string_view terminal);
// Records the terminal's running weight of an article (edits its row or adds one).
void recordWeight(data::Database& db, int32_t codart, std::string_view terminal, const Value& peso);

}  // namespace negozio::lookup
