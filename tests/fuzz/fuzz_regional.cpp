// The Italian number and date readers and Format on any text. The input is the text, then
// optionally a null character and a Format pattern to try on it.
// - A number that reads, shows (plain digits or any pattern the screens use) and reads again
//   keeps its value: exactly when it has at most 15 significant digits (the figures the
//   store handles; longer ones are cut there on purpose), rounded as the pattern says.
// - Reading fails only with the runtime's own errors (conversion, overflow).
// - A date that reads, shows as a short date (with its time) and reads again is the same
//   day; so is the storage form.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "basic/errors.h"
#include "basic/regional.h"
#include "fuzz_check.h"

using namespace negozio;
using negozio::fuzz::check;

namespace {

constexpr std::string_view kPatterns[] = {"#,###,##0.00", "##,##0.00", "###,##0.00",   "##0.00",
                                          "##0.000",      "0000",      "0000000000000"};

// Significant digits of a text that reads as a number: from the first non-zero digit to
// the last (zeros at either end never need more precision).
size_t significantDigits(std::string_view s) {
  std::string digits;
  for (char c : s)
    if (c >= '0' && c <= '9') digits += c;
  const size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? 0 : digits.find_last_not_of('0') - first + 1;
}

size_t decimalsOf(std::string_view pattern) {
  size_t dot = pattern.find('.');
  return dot == std::string_view::npos ? 0 : pattern.size() - dot - 1;
}

// `shown` is `v` formatted with `pattern`: it reads back within half a unit of its last
// decimal, and showing that value again gives the same text.
void readsBack(double v, std::string_view pattern, const std::string& shown) {
  const std::string detail =
      shown + " from " + regional::plainNumber(v) + " with " + std::string(pattern);
  if (shown.empty()) {
    check(std::fabs(v) < 1, "empty text for a number that is not rounded to zero", detail);
    return;
  }
  auto back = regional::parseNumber(shown);
  check(back.has_value(), "formatted number does not read back", detail);
  const double unit = std::pow(10.0, -static_cast<double>(decimalsOf(pattern)));
  check(std::fabs(*back - v) <= unit / 2 * (1 + 1e-9) + std::fabs(v) * 1e-14,
        "formatted number moved by more than its rounding", detail);
  check(regional::format(*back, pattern) == shown, "formatting again changes the text", detail);
}

void number(std::string_view text, std::string_view pattern) {
  const auto v = regional::parseNumber(text);
  check(regional::isNumeric(text) == v.has_value(), "isNumeric disagrees with reading", text);
  if (!v) {
    try {
      regional::cdbl(text);
      fuzz::fail("cdbl reads what is not numeric", text);
    } catch (const ConversionError&) {
    }
    check(regional::format(Value(std::string(text)), "##0.00") == text,
          "text that is not numeric is not returned unchanged", text);
    return;
  }
  check(std::isfinite(*v), "reading gives a number that is not finite", text);
  check(regional::cdbl(text) == *v, "cdbl disagrees with reading", text);

  // Plain digits: read, show, read.
  const std::string plain = regional::plainNumber(*v);
  const auto again = regional::parseNumber(plain);
  check(again.has_value(), "plain digits do not read back", plain);
  check(regional::plainNumber(*again) == plain, "plain digits change on a second pass", plain);
  if (significantDigits(text) <= 15)
    check(*again == *v, "number changes through plain digits", std::string(text) + " -> " + plain);

  for (std::string_view p : kPatterns) readsBack(*v, p, regional::format(*v, p));
  if (!pattern.empty()) {
    try {
      readsBack(*v, pattern, regional::format(*v, pattern));
    } catch (const std::invalid_argument&) {  // not a pattern of "#", "0", "," and "."
    }
  }

  for (int n = 0; n <= 4; ++n) {
    const double r = regional::roundHalfEven(*v, n);
    check(regional::roundHalfEven(r, n) == r, "Round is not stable", text);
  }
  try {
    const int32_t whole = regional::clng(text);
    // Rounded on the 15-digit form, as every rounding: a 17-digit value just above a half
    // may go down.
    check(std::fabs(whole - *v) <= 0.5 + std::fabs(*v) * 1e-14, "CLng moves by more than a half",
          text);
  } catch (const OverflowError&) {
    check(std::fabs(*v) > 2147483647.0, "CLng overflows inside the range", text);
  }
  try {
    regional::cint(text);
  } catch (const OverflowError&) {
  }
}

void leadingNumber(std::string_view text) {
  try {
    check(std::isfinite(regional::val(text)), "Val gives a number that is not finite", text);
  } catch (const OverflowError&) {
  }
}

void sameDay(const DateTime& a, const DateTime& b, const char* property, const std::string& t) {
  check(a == b && a.hasTime == b.hasTime, property, t);
}

void date(std::string_view text) {
  if (auto d = regional::parseDate(text)) {
    check(isValidDay(d->year, d->month, d->day), "date read is not a calendar day", text);
    std::string shown = regional::shortDate(*d);
    if (d->hasTime) shown += " " + regional::timeOfDay(*d);
    auto back = regional::parseDate(shown);
    check(back.has_value(), "short date does not read back", shown);
    sameDay(*back, *d, "date changes through the short form", shown);
    auto iso = fromIso(toIso(*d));
    check(iso.has_value(), "storage form does not read back", toIso(*d));
    sameDay(*iso, *d, "date changes through the storage form", toIso(*d));
  }
  if (auto d = fromIso(text)) {
    auto back = fromIso(toIso(*d));
    check(back.has_value(), "storage form does not read back", toIso(*d));
    sameDay(*back, *d, "storage form changes on a second pass", toIso(*d));
  }
}

// The first eight bytes as a double: Format and plain digits of any finite value.
void anyDouble(std::string_view bytes) {
  if (bytes.size() < sizeof(double)) return;
  double x;
  std::memcpy(&x, bytes.data(), sizeof x);
  if (!std::isfinite(x)) return;
  const std::string plain = regional::plainNumber(x);
  auto back = regional::parseNumber(plain);
  check(back.has_value(), "plain digits of a double do not read back", plain);
  check(std::fabs(*back - x) <= std::fabs(x) * 1e-14, "plain digits move a double", plain);
  for (std::string_view p : kPatterns) readsBack(x, p, regional::format(x, p));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  const size_t cut = in.find('\0');
  const std::string_view text = in.substr(0, cut);
  const std::string_view pattern = cut == std::string_view::npos ? "" : in.substr(cut + 1);
  number(text, pattern);
  leadingNumber(text);
  date(text);
  anyDouble(in);
  return 0;
}
