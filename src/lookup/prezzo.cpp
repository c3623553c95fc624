/*
 * Derives the cost with VAT, the running offer and the margin from price-list values, and reads
 * the price-list row of a barcode. vatRate feeds costWithVat, offerRunning decides whether
 * applyPriceList shows the list's offer, and applyPriceList then takes the margin on the offer or,
 * without one, on the selling price. findPriceListRow is the only function here that touches the
 * database, seeking codean and then listi01 by index.
 */
#include "lookup/prezzo.h"

#include "basic/regional.h"
#include "basic/text.h"
#include "data/database.h"

namespace negozio::lookup {

namespace {

constexpr const char* kAmount = "##,##0.00";
constexpr const char* kPercent = "##0.00";

// A field's text as a number: empty reads as 0, text that is not a number gives none.
std::optional<double> fieldNumber(const std::string& s) {
  if (text::trim(s).empty()) return 0.0;
  return regional::parseNumber(s);
}

// Numbers stand as they are, text is parsed by the regional rules, and any other kind, Null among
// them, gives none.
std::optional<double> numberOf(const Value& v) {
  if (v.isNumeric()) return v.toNumber();
  if (v.isText()) return regional::parseNumber(v.text());
  return std::nullopt;
}

}  // namespace

std::optional<double> vatRate(const Value& ivart) {
  std::optional<double> rate = numberOf(ivart);
  // A code such as "E15" has no regional value: its leading number, as the old screens read.
  if (!rate && ivart.isText()) rate = regional::val(ivart.text());
  // A rate of 50 or more, or a code with no number at all, gives none.
  if (!rate || *rate >= 50) return std::nullopt;
  return rate;
}

std::optional<std::string> costWithVat(const Value& przart, const Value& ivart) {
  const std::optional<double> rate = vatRate(ivart);
  const std::optional<double> price = numberOf(przart);
  if (!rate || !price) return std::nullopt;
  // Price 10 at rate 22: the VAT of 2.2 rounds to 2.20, giving 12.20 formatted as kAmount.
  return regional::format(*price + regional::roundHalfEven(*price * *rate / 100, 2), kAmount);
}

bool offerRunning(const PriceListRow& row, const DateTime& today) {
  if (row.data1.kind() != Value::Kind::Date || row.data2.kind() != Value::Kind::Date) return false;
  const DateTime day = today.dateOnly();
  // Days only are compared, so the offer still runs for the whole of its last day.
  if (row.data1.date().dateOnly() > day || day > row.data2.date().dateOnly()) return false;
  const std::optional<double> offer = numberOf(row.przsal);
  return offer && *offer != 0;
}

void applyPriceList(PriceFields& f, const PriceListRow& row, const DateTime& today) {
  f.giacenza = regional::format(row.qgia, kAmount);
  if (offerRunning(row, today)) f.offerta = regional::format(row.przsal, kAmount);
  // An offer not running leaves the field's earlier text in place; only an empty field becomes 0.
  if (f.offerta.empty()) f.offerta = "0";

  const std::optional<double> offer = fieldNumber(f.offerta);
  if (offer && *offer != 0) {
    const auto price = fieldNumber(f.prezzo), cost = fieldNumber(f.costo);
    // Price 12, cost 9, offer 10: (12 - 9) / 10 * 100 gives 30.00.
    if (price && cost) f.margine = regional::format((*price - *cost) / *offer * 100, kPercent);
    return;
  }
  const std::optional<double> przpub = numberOf(row.przpub);
  if (!przpub) return;
  if (f.prezzo.empty()) f.prezzo = "0";
  if (f.costo.empty()) f.costo = "0";
  const auto price = fieldNumber(f.prezzo), cost = fieldNumber(f.costo);
  // Empty fields were written back as 0 just above, so in that case the margin is left unchanged,
  // as it is when the selling price is 0.
  if (*przpub != 0 && price && cost && *price != 0 && *cost != 0)
    f.margine = regional::format((*price - *cost) / *przpub * 100, kPercent);
}

std::optional<PriceListRow> findPriceListRow(data::Database& backOffice, std::string_view ean) {
  auto codean = backOffice.openTable("codean");
  codean->setIndex("keyean");
  codean->seek(Value(ean));
  if (codean->noMatch()) return std::nullopt;
  const Value codare = codean->field("codare");
  if (codare.isNull() || codare.toNumber() == 0) return std::nullopt;

  auto listi01 = backOffice.openTable("listi01");
  listi01->setIndex("primary");
  listi01->seek(codare);
  if (listi01->noMatch()) return std::nullopt;
  return PriceListRow{listi01->field("qgia"), listi01->field("przpub"), listi01->field("przsal"),
                      listi01->field("data1"), listi01->field("data2")};
}

}  // namespace negozio::lookup
