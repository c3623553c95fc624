#pragma once
// The article master of the demo store: suppliers, articles with barcodes, costs, prices,
// offers and stock, generated from word lists by a fixed-seed generator so that every run
// gives the same store.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "basic/date.h"

namespace negozio::app::demo {

struct Supplier {
  int code = 0;  // `codfornitore`
  std::string name;
};

struct Offer {
  int64_t priceCents = 0;  // `przsal`
  int64_t costCents = 0;   // `cosoff`
  DateTime first, last;    // `data1`, `data2`
};

struct Barcode {
  std::string code;  // EAN-13, or "Q" + six digits for articles sold by weight
  // A multi-piece code carries its own price for `pieces` pieces (`aggi` "A").
  int pieces = 0;
  int64_t piecesPriceCents = 0;
};

struct Article {
  int code = 0;              // `codart`, 1, 2, 3 ... in generation order
  std::string description;   // at most 35 characters
  std::string supplierCode;  // `codafo`, unique per article
  const Supplier* supplier = nullptr;
  std::string group;             // `desgru`
  std::string unit;              // PZ, KG, LT, CF, CT
  std::string vat;               // VAT code as text: a rate below 50, an exemption code above
  int pack = 1;                  // pieces per pack
  int64_t listCostCents = 0;     // `przart`
  int64_t finalCostCents = 0;    // `cofart`
  int64_t averageCostCents = 0;  // `cosmp`
  int64_t priceCents = 0;        // `przpub`
  double markup = 0;             // `ricart`, percent on the cost with VAT
  double margin = 0;             // `marg`, percent of the selling price
  std::optional<Offer> offer;
  int received = 0, counted = 0, returned = 0, sold = 0;  // `qacq`, `qinv`, `qres`, `qven`
  int lastReceivedPacks = 0;                              // `qultcar`
  DateTime lastReceived;                                  // `dultcar`
  int lastOrderQuantity = 0;                              // import field 7, `quantiuo`
  std::string scaleCode;  // `codbil` of an article sold by weight, else empty
  std::vector<Barcode> barcodes;

  int stock() const { return received + counted - returned - sold; }
};

std::vector<Supplier> suppliers();
// `count` articles; `suppliers` must outlive them. `today` places the offers.
std::vector<Article> articles(int count, const std::vector<Supplier>& suppliers, DateTime today);

// EAN-13 check digit of twelve digits.
char eanCheckDigit(std::string_view twelveDigits);
// Italian decimal form of an amount in cents: 125 -> "1,25".
std::string italianAmount(int64_t cents);

}  // namespace negozio::app::demo
