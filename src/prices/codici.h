#pragma once
// What the label and price screens share: the code typed or scanned into their EAN field, read
// against the terminal's barcodes, and the cost with VAT they show of a price-list article.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "basic/value.h"

namespace negozio::data {
class Database;
}

namespace negozio::prices {

struct CodiceLetto {
  std::string ean;                // the current EAN (eanCorr)
  int32_t codart = 0;             // the article of the EAN, when the terminal knows it
  bool daCodiceArticolo = false;  // an article code was typed: `ean` is its barcode
};

// A code of 12 characters gets a leading "0". A number below 999999999 is tried as an article
// code in the terminal's barcodes, whole, then without its last digit, then without its last
// two: the first article found gives its barcode. Otherwise, or when none is found, the number
// written with 13 digits is the EAN, and the terminal's barcode of it gives its article.
// None when the code is not a number.
std::optional<CodiceLetto> leggiCodice(data::Database& terminale, std::string_view campo);

// A cost with the VAT of `ivart` added (the VAT rounded to the cent), "##,##0.00"; a VAT code
// of 50 or more is no rate and leaves the cost as stored.
std::string costoConIva(const Value& costo, const Value& ivart);

}  // namespace negozio::prices
