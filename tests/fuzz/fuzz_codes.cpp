// What the EAN field makes of a scan or of typed text, on any bytes. libFuzzer hands the
// input in a buffer of exactly its size, so a reader that looks past the code's end stops
// under AddressSanitizer. Besides, each reading keeps its promise:
// - a GS1 string gives at most 13 characters of item number and a weight that reads as a
//   number of kilograms below 1000;
// - 12 characters get one leading zero, anything else is unchanged;
// - the three entry-screen readings give 13 characters with leading zeros to a code of up
//   to 12, and keep longer text as their rule says;
// - an in-store weight code gives a 7-character key and a quantity in kilograms that reads
//   back; the price-list form of a numeric field is at least 13 digits.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "basic/regional.h"
#include "basic/text.h"
#include "fuzz_check.h"
#include "lookup/codes.h"

using namespace negozio;
using negozio::fuzz::check;

namespace {

bool allDigits(std::string_view s) {
  return s.find_first_not_of("0123456789") == std::string_view::npos;
}

bool startsWith(std::string_view s, std::string_view p) {
  return s.substr(0, p.size()) == p;
}

void longCode(std::string_view field) {
  if (!lookup::isLongCode(field)) return;
  const lookup::LongCode r = lookup::readLongCode(field);
  const bool known = startsWith(field, "01") || startsWith(field, "02");
  check(r.ignored == !known, "long code taken or ignored against its prefix", field);
  if (r.ignored) {
    check(r.ean.empty() && !r.weight, "ignored long code carries a reading", field);
    return;
  }
  check(r.ean == text::mid(field, 4, 13), "item number is not characters 4 to 16", field);
  if (r.weight) {
    auto kg = regional::parseNumber(*r.weight);
    check(kg && *kg < 1000 && *kg > -1000, "weight does not read as kilograms", *r.weight);
  }
}

void entryCodes(std::string_view field) {
  const size_t n = text::length(field);
  const std::string ext = lookup::extendTo13(field);
  check(ext == (n == 12 ? "0" + std::string(field) : std::string(field)),
        "12-digit extension wrong", field);

  // Stock count: the trimmed text, or its number with thirteen digits.
  const std::string trimmed = text::trim(field);
  const std::string conta = lookup::codiceConta(field);
  const size_t tn = text::length(trimmed);
  if (tn >= 1 && tn <= 12 && regional::isNumeric(trimmed)) {
    const std::string_view digits =
        startsWith(conta, "-") ? std::string_view(conta).substr(1) : std::string_view(conta);
    check(digits.size() == 13 && allDigits(digits), "stock-count code is not 13 digits", field);
  } else {
    check(conta == trimmed, "stock-count code changes text it should keep", field);
  }

  // Goods received and orders: zeros in front up to 13 characters, the text behind.
  const std::string carico = lookup::codiceCarico(field);
  check(carico.size() >= field.size() && carico.substr(carico.size() - field.size()) == field &&
            carico.find_first_not_of('0') >= carico.size() - field.size(),
        "goods-received code is not zeros and the field", field);
  if (n <= 12) check(text::length(carico) == 13, "goods-received code is not 13 long", field);

  const std::string ordine = lookup::codiceOrdine(field);
  const std::string first26 = text::left(field, 26);
  std::string kept;
  for (char c : first26)
    if (c != ' ') kept += c;
  check(ordine.size() >= kept.size() && ordine.substr(ordine.size() - kept.size()) == kept,
        "order code lost characters of the first 26", field);
  if (n <= 12)
    check(ordine.size() - kept.size() == 13 - n, "order code has the wrong zeros", field);
  else
    check(ordine == kept, "long order code is not its characters without blanks", field);
}

void weightCode(std::string_view field) {
  const bool weight = lookup::isStoreWeightCode(field);
  if (weight) {
    // "Numeric" is the regional reading, as the old runtime's IsNumeric: a comma or dots
    // among the digits pass.
    check(field.size() == 13 && field[0] == '2' && regional::isNumeric(field),
          "weight code that is not 13 numeric characters beginning with 2", field);
    check(lookup::storeWeightKey(field) == "Q" + std::string(field.substr(1, 6)),
          "weight key is not Q and characters 2 to 7", field);
    const std::string qty = lookup::storeWeightQuantity(field);
    auto kg = regional::parseNumber(qty);
    check(kg && *kg >= 0 && *kg < 100, "weight quantity does not read as kilograms", qty);
    if (allDigits(field)) {
      const double grams = std::stod(std::string(field.substr(7, 5)));
      check(std::fabs(*kg * 1000 - grams) < 1e-6, "weight quantity is not the grams", qty);
    }
  } else {
    // The screens call these only after the test above; on other text they still stay
    // inside it.
    lookup::storeWeightKey(field);
    lookup::storeWeightQuantity(field);
  }
  const std::string ean = lookup::priceListEan(field);
  check(ean.size() >= 13 && allDigits(startsWith(ean, "-") ? ean.substr(1) : ean),
        "price-list code is not digits", field);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view field(reinterpret_cast<const char*>(data), size);
  longCode(field);
  entryCodes(field);
  weightCode(field);
  return 0;
}
