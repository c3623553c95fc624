/*
 * Pure text rules applied to a scanned or typed code. They cover GS1 strings, padding to 13 digits
 * for each entry screen, in-store weight barcodes and the price-list key.
 */
#include "lookup/codes.h"

#include <algorithm>

#include "basic/regional.h"
#include "basic/text.h"

namespace negozio::lookup {

bool isLongCode(std::string_view field) {
  return text::length(field) > 25;
}

LongCode readLongCode(std::string_view field) {
  LongCode r;
  const std::string ai = text::left(field, 2);
  if (ai != "01" && ai != "02") {
    r.ignored = true;
    return r;
  }
  // "01" or "02" then the indicator digit at position 3, so the item number is positions 4 to 16.
  r.ean = text::mid(field, 4, 13);
  // AI 3103: net weight in kilograms with three decimals. Several groups may follow one
  // another; the last usable one is the weight. The groups are found by bytes, in one pass
  // however long the text: "3103" is plain ASCII, so a match always starts a character.
  const std::string rest = text::mid(field, 17);
  // The search restarts one byte after each match, so overlapping groups are tried too. Each
  // usable group overwrites the weight, so the last one wins: "3103001250" gives 1250 / 1000 =
  // 1.25 kg.
  for (size_t at = 0; (at = rest.find("3103", at)) != std::string::npos; ++at) {
    const std::string digits = text::left(std::string_view(rest).substr(at + 4), 6);
    if (!regional::isNumeric(digits)) continue;
    r.weight = regional::plainNumber(regional::cdbl(digits) / 1000);
  }
  return r;
}

std::string extendTo13(std::string_view code) {
  if (text::length(code) == 12) return "0" + std::string(code);
  return std::string(code);
}

namespace {
constexpr std::string_view kZeri = "0000000000000";
}

std::string codiceConta(std::string_view field) {
  const std::string code = text::trim(field);
  const size_t n = text::length(code);
  // "12345" becomes "0000000012345". An empty field stays empty.
  if (n >= 1 && n <= 12) return regional::format(Value(code), kZeri);
  return code;
}

std::string codiceCarico(std::string_view field) {
  size_t n = text::length(field);
  // Only a long field is measured up to its first blank: "12345 6789012345" counts 5, so 8 zeros
  // go in front of the whole text.
  if (n > 12) {
    const std::string first13 = text::left(field, 13);
    const size_t blank = first13.find(' ');
    n = blank == std::string::npos ? 13 : text::length(first13.substr(0, blank));
  }
  // A short field keeps its blanks: "12345 ABC" has 9 characters and becomes "0000" + "12345 ABC".
  if (n <= 12) return std::string(kZeri.substr(0, 13 - n)) + std::string(field);
  return std::string(field);
}

std::string codiceOrdine(std::string_view field) {
  std::string chars;
  for (char c : text::left(field, 26))
    if (c != ' ') chars += c;
  // n counts the field with its blanks while chars drops them: "12 34" gives 8 zeros + "1234".
  const size_t n = text::length(field);
  if (n > 12) return chars;
  return std::string(kZeri.substr(0, 13 - n)) + chars;
}

bool isBarcodeLike(std::string_view field) {
  const std::string t = text::trim(field);
  // "1234567" has only seven digits, so it reads as a quantity.
  return t.size() >= 8 &&
         std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isStoreWeightCode(std::string_view trimmedEan) {
  return trimmedEan.size() == 13 && trimmedEan.front() == '2' && regional::isNumeric(trimmedEan);
}

std::string storeWeightKey(std::string_view trimmedEan) {
  // "2123456012345" gives "Q123456".
  return "Q" + text::mid(trimmedEan, 2, 6);
}

std::string storeWeightQuantity(std::string_view trimmedEan) {
  // In the same code, "01234" is 1234 g, shown as 1.234.
  return regional::format(regional::val(text::mid(trimmedEan, 8, 5)) / 1000, "##0.000");
}

std::string priceListEan(std::string_view field) {
  const double n = regional::isNumeric(field) ? regional::cdbl(field) : 0;
  // "123" becomes "0000000000123".
  return regional::format(n, "0000000000000");
}

}  // namespace negozio::lookup
