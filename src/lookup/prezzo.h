#pragma once
// Price, offer, margin and stock of an article as the order screen shows them, completed
// from the back office's live price list (`listi01`) after every lookup; and the cost with
// VAT that the lookups put on screen before. The rules are pure functions over the texts of
// the screen's fields; findPriceListRow() is the one read of the back-office file, by index.
#include <optional>
#include <string>
#include <string_view>

#include "basic/date.h"
#include "basic/value.h"

namespace negozio::data {
class Database;
}

namespace negozio::lookup {

// The texts of the fields the price step reads and rewrites.
struct PriceFields {
  std::string prezzo;    // "Prezzo Ven."
  std::string costo;     // "Costo + Iva"
  std::string giacenza;  // stock (hidden)
  std::string offerta;   // "Offerta"
  std::string margine;   // "Margine"
  bool operator==(const PriceFields&) const = default;
};

// What the price step needs of a price-list row.
struct PriceListRow {
  Value qgia;    // stock on hand
  Value przpub;  // selling price
  Value przsal;  // offer price (0 or Null: no offer)
  Value data1;   // first day of the offer
  Value data2;   // last day of the offer
};

// The VAT rate of a VAT code: its numeric value when below 50; codes of 50 and over (and a
// missing code) carry no rate.
std::optional<double> vatRate(const Value& ivart);
// przart plus its VAT (the VAT rounded to cents), "##,##0.00"; none when the code carries
// no rate or the price is missing.
std::optional<std::string> costWithVat(const Value& przart, const Value& ivart);

// An offer runs today when both days are set, today lies between them (both included) and
// the offer price is set and not 0.
bool offerRunning(const PriceListRow& row, const DateTime& today);

// Stock, offer and margin from the price-list row. The margin is taken on the offer when one
// is shown, otherwise on the selling price; texts that are not numbers leave it unchanged.
void applyPriceList(PriceFields& f, const PriceListRow& row, const DateTime& today);

// The price-list row of a barcode: `codean` by `keyean`, then `listi01` by `primary`.
// None when the barcode is unknown, carries article 0, or its article has no price.
std::optional<PriceListRow> findPriceListRow(data::Database& backOffice, std::string_view ean);

}  // namespace negozio::lookup
