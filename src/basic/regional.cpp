/*
 * Reads and writes numbers and dates in the regional form the screens use: a comma as the decimal
 * separator, dots between thousands and day/month/year dates. Parsing drops the dots and turns the
 * comma into a point before from_chars reads the digits. Conversions to 16- and 32-bit integers
 * round half to even and throw OverflowError out of range. Formatting passes through
 * decimal::fromDouble, which drops binary noise, rounds half away from zero to the pattern's
 * decimals, then pads and groups the digits. A date asked for as a number gives its day serial
 * since 1899-12-30.
 */
#include "basic/regional.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "basic/decimal.h"
#include "basic/errors.h"
#include "basic/text.h"

namespace negozio::regional {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// `digits` holds only digits and at most one "." (never empty of digits).
std::optional<double> readPlain(const std::string& digits, bool negative) {
  std::string s = "0" + digits;
  double v = 0;
  auto res = std::from_chars(s.data(), s.data() + s.size(), v);
  // nullopt when from_chars fails, as it does for a value beyond the range of a double, or stops
  // before the end.
  if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return std::nullopt;
  // A negative zero comes back as plain 0.
  return negative && v != 0 ? -v : v;
}

std::string quoted(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

// Days since 1899-12-30 plus the fraction of the day: the number a date stands for.
double dateSerial(const DateTime& d) {
  // kEpoch is the day number of the default DateTime, 1899-12-30; 1900-01-01 12:00 gives 2.5.
  static const int64_t kEpoch = DateTime{}.dayNumber();
  return static_cast<double>(d.dayNumber() - kEpoch) +
         (d.hour * 3600 + d.minute * 60 + d.second) / 86400.0;
}

template <class T>
T wholeInRange(double v) {
  // Rounds half to even before the range check: 2.5 becomes 2, and 32767.5 becomes 32768, which
  // overflows a 16-bit field.
  double r = std::isfinite(v) ? roundHalfEven(v, 0) : v;
  // Written as a negated test so that NaN, which fails every comparison, also throws.
  if (!(r >= std::numeric_limits<T>::min() && r <= std::numeric_limits<T>::max()))
    throw OverflowError("numero fuori dai limiti di un campo a " + std::to_string(sizeof(T) * 8) +
                        " bit");
  return static_cast<T>(r);
}

template <class T>
T checkedAdd(T v, T by) {
  // Widened to 64 bits so the sum itself cannot overflow before the check.
  int64_t r = int64_t{v} + int64_t{by};
  if (r < std::numeric_limits<T>::min() || r > std::numeric_limits<T>::max())
    throw OverflowError("contatore fuori dai limiti di un campo a " +
                        std::to_string(sizeof(T) * 8) + " bit");
  return static_cast<T>(r);
}

// A Format pattern of "#", "0", "," and ".": how many integer digits are required,
// whether thousands are grouped, how many decimals are required and allowed.
struct Pattern {
  int minInteger = 0;
  bool grouping = false;
  int minFraction = 0;
  int maxFraction = 0;
};

// "#,##0.00" gives minInteger 1, grouping, minFraction 2 and maxFraction 2; "0.0#" gives
// minFraction 1 and maxFraction 2.
Pattern readPattern(std::string_view p) {
  Pattern r;
  bool fraction = false;
  for (char c : p) {
    if (c == '.' && !fraction) {
      fraction = true;
    } else if (c == ',' && !fraction) {
      r.grouping = true;
    } else if (c == '0' || c == '#') {
      if (!fraction) {
        r.minInteger += c == '0';
      } else {
        // A "0" after a "#" still counts as required, as in the old runtime.
        ++r.maxFraction;
        if (c == '0') r.minFraction = r.maxFraction;
      }
    } else {
      // A second "." or a "," after the point also ends here.
      throw std::invalid_argument("unsupported number pattern " + quoted(p));
    }
  }
  return r;
}

std::string groupThousands(const std::string& digits) {
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A dot goes before each group of three counted from the right: "1234567" gives "1.234.567".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += '.';
    out += digits[i];
  }
  return out;
}

}  // namespace

std::optional<double> parseNumber(std::string_view s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return std::nullopt;
  // Only spaces are trimmed here, not tabs.
  s = s.substr(b, s.find_last_not_of(' ') - b + 1);
  bool negative = false;
  if (s[0] == '+' || s[0] == '-') {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  std::string digits;
  bool comma = false, anyDigit = false;
  // Dots are dropped wherever they stand, so "1.2.3" reads as 123; the single comma becomes the
  // decimal point, so "12,5" reads as 12.5.
  for (char c : s) {
    if (isDigit(c)) {
      digits += c;
      anyDigit = true;
    } else if (c == ',') {
      if (comma) return std::nullopt;
      comma = true;
      digits += '.';
    } else if (c != '.') {
      return std::nullopt;
    }
  }
  // A sign alone, or only dots, is not a number.
  if (!anyDigit) return std::nullopt;
  return readPlain(digits, negative);
}

bool isNumeric(std::string_view s) {
  return parseNumber(s).has_value();
}

bool isNumeric(const Value& v) {
  if (v.isNumeric()) return true;
  return v.isText() && isNumeric(v.text());
}

double cdbl(std::string_view s) {
  if (auto v = parseNumber(s)) return *v;
  throw ConversionError(quoted(s) + " non è un numero");
}

double cdbl(const Value& v) {
  // A date gives its day serial; every other kind goes through Value::toNumber.
  if (v.kind() == Value::Kind::Date) return dateSerial(v.date());
  return v.toNumber();
}

double val(std::string_view s) {
  // Unlike cdbl, a dot is the decimal point here, blanks are skipped even between digits and
  // reading stops at the first other character: "12 34abc" gives 1234, " -3.5x" gives -3.5.
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  size_t i = 0;
  while (i < s.size() && blank(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  std::string digits;
  bool dot = false, anyDigit = false;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (blank(c)) continue;
    if (isDigit(c)) {
      digits += c;
      anyDigit = true;
    } else if (c == '.' && !dot) {
      dot = true;
      digits += c;
    } else {
      break;
    }
  }
  // Text with no digit gives 0 rather than an error.
  if (!anyDigit) return 0;
  // Only a number too long for a double fails here; the old runtime overflowed too.
  if (auto v = readPlain(digits, negative)) return *v;
  throw OverflowError("numero fuori dai limiti: " + quoted(s));
}

int16_t cint(std::string_view s) {
  // The text is read in regional form first: "2,5" gives 2, and "40000" overflows.
  return wholeInRange<int16_t>(cdbl(s));
}
int16_t cint(double v) {
  return wholeInRange<int16_t>(v);
}
int32_t clng(std::string_view s) {
  return wholeInRange<int32_t>(cdbl(s));
}
int32_t clng(double v) {
  return wholeInRange<int32_t>(v);
}

int16_t increment16(int16_t v, int16_t by) {
  return checkedAdd(v, by);
}
int32_t increment32(int32_t v, int32_t by) {
  return checkedAdd(v, by);
}

// Rounds the decimal form rather than the binary one: 2.665 gives 2.66 (6 is even) and 2.675 gives
// 2.68.
double roundHalfEven(double x, int decimals) {
  if (!std::isfinite(x)) return x;
  auto d = decimal::fromDouble(x);
  decimal::round(d, decimals, decimal::Rounding::HalfEven);
  return decimal::toDouble(d);
}

// Floors toward minus infinity: -2.5 gives -3, while fixPart gives -2.
double intPart(double x) {
  return std::floor(x);
}
double fixPart(double x) {
  return std::trunc(x);
}

// An amount that rounds to zero shows without a sign ("-0,001" with "0.00" gives "0,00"):
// a zero amount is not negative, and "-0,00" on a receipt only confuses the operator.
// A pattern that requires no integer digit ("#.00") shows none for a value below 1, as
// the old runtime did (",50").
std::string format(double v, std::string_view pattern) {
  // An empty pattern shows every significant digit through plainNumber.
  if (pattern.empty()) return plainNumber(v);
  Pattern p = readPattern(pattern);
  auto d = decimal::fromDouble(v);
  // Half away from zero, unlike cint and roundHalfEven: 0.125 with "0.00" gives "0,13".
  decimal::round(d, p.maxFraction, decimal::Rounding::HalfAwayFromZero);
  std::string whole = decimal::integerDigits(d);
  std::string fraction = decimal::fractionDigits(d);
  // Pads to the required digits: 5 with "000" gives "005"; 1234.5 with "#,##0.00" gives
  // "1.234,50".
  if (static_cast<int>(whole.size()) < p.minInteger)
    whole.insert(0, p.minInteger - whole.size(), '0');
  if (static_cast<int>(fraction.size()) < p.minFraction)
    fraction.append(p.minFraction - fraction.size(), '0');
  std::string out = d.negative ? "-" : "";
  out += p.grouping ? groupThousands(whole) : whole;
  if (!fraction.empty()) out += "," + fraction;
  return out;
}

std::string format(const Value& v, std::string_view pattern) {
  switch (v.kind()) {
    case Value::Kind::Null:
      return std::string();
    case Value::Kind::Text:
      // Text that reads as a regional number is formatted; any other text comes back unchanged.
      if (auto n = parseNumber(v.text())) return format(*n, pattern);
      return v.text();
    case Value::Kind::Date:
      return format(dateSerial(v.date()), pattern);
    default:
      return format(v.toNumber(), pattern);
  }
}

std::string plainNumber(double v) {
  auto d = decimal::fromDouble(v);
  std::string whole = decimal::integerDigits(d);
  std::string fraction = decimal::fractionDigits(d);
  std::string out = d.negative ? "-" : "";
  // No rounding beyond the 15 digits of fromDouble: 0.5 gives "0,5" and 1234 gives "1234", with no
  // grouping.
  out += whole.empty() ? "0" : whole;
  if (!fraction.empty()) out += "," + fraction;
  return out;
}

// Day, month and year with the same separator ("/", "-" or ".") between, blanks around,
// optionally followed by a blank and a time "HH:MM[:SS]" (as a date with time is shown).
std::optional<DateTime> parseDate(std::string_view s) {
  std::string t = text::trim(s);
  std::string_view rest = t;
  auto readPart = [&rest](size_t minLen, size_t maxLen) -> int {
    size_t n = 0;
    while (n < rest.size() && isDigit(rest[n])) ++n;
    if (n < minLen || n > maxLen) return -1;
    int v = 0;
    for (size_t i = 0; i < n; ++i) v = v * 10 + (rest[i] - '0');
    rest.remove_prefix(n);
    return v;
  };
  // "5/3/24" gives 2024-03-05 and "1.2.95" gives 1995-02-01.
  int day = readPart(1, 2);
  if (day < 0 || rest.empty()) return std::nullopt;
  char sep = rest[0];
  if (sep != '/' && sep != '-' && sep != '.') return std::nullopt;
  rest.remove_prefix(1);
  int month = readPart(1, 2);
  if (month < 0 || rest.empty() || rest[0] != sep) return std::nullopt;
  rest.remove_prefix(1);
  size_t yearLen = 0;
  while (yearLen < rest.size() && isDigit(rest[yearLen])) ++yearLen;
  // A three-digit year, or one of five digits or more, is rejected; a four-digit year below 100
  // ("0024") is rejected below.
  if (yearLen == 3 || yearLen > 4) return std::nullopt;
  int year = readPart(1, 4);
  if (year < 0) return std::nullopt;
  // Two-digit years 00-29 fall in the 2000s and 30-99 in the 1900s.
  if (yearLen <= 2) year += year < 30 ? 2000 : 1900;
  if (yearLen == 4 && year < 100) return std::nullopt;
  if (!isValidDay(year, month, day)) return std::nullopt;
  DateTime d{year, month, day, 0, 0, 0, false};
  if (rest.empty()) return d;
  // A time must follow the date after a blank; the trimmed rest must then be five or eight
  // characters.
  if (rest[0] != ' ') return std::nullopt;
  std::string clock = text::trim(rest);
  // Five or eight characters: fromIso reads them as a time of day only.
  if (clock.size() != 5 && clock.size() != 8) return std::nullopt;
  auto time = fromIso(clock);
  if (!time) return std::nullopt;
  d.hour = time->hour;
  d.minute = time->minute;
  d.second = time->second;
  d.hasTime = true;
  return d;
}

bool isDate(std::string_view s) {
  return parseDate(s).has_value();
}

std::string shortDate(const DateTime& d) {
  char buf[32];
  // Always day/month/year with slashes and a four-digit year, whatever separator the date was read
  // with.
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.day, d.month, d.year);
  return buf;
}

std::string timeOfDay(const DateTime& d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", d.hour, d.minute, d.second);
  return buf;
}

}  // namespace negozio::regional
