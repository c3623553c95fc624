#include "basic/decimal.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "basic/errors.h"

namespace negozio::decimal {
namespace {

// Drops leading and trailing zeros, keeping the value.
void normalise(Decimal& d) {
  size_t first = d.digits.find_first_not_of('0');
  if (first == std::string::npos) {
    d = Decimal{};
    return;
  }
  d.digits.erase(0, first);
  size_t last = d.digits.find_last_not_of('0');
  d.exponent += static_cast<int>(d.digits.size() - last - 1);
  d.digits.erase(last + 1);
}

// Keeps the first `keep` digits (keep may be 0 or negative: nothing kept) and rounds on
// the ones dropped.
void keepDigits(Decimal& d, int keep, Rounding mode) {
  int size = static_cast<int>(d.digits.size());
  if (keep >= size) return;
  int dropped = size - keep;
  std::string kept = keep > 0 ? d.digits.substr(0, keep) : std::string();
  // First dropped digit and whether anything non-zero follows it. When more digits are
  // dropped than there are, the first dropped digit is an implicit leading zero.
  int first = keep >= 0 ? d.digits[keep] - '0' : 0;
  bool rest = keep >= 0 ? d.digits.find_first_not_of('0', keep + 1) != std::string::npos : true;
  bool up;
  if (mode == Rounding::HalfAwayFromZero) {
    up = first >= 5;
  } else {
    bool lastOdd = !kept.empty() && (kept.back() - '0') % 2 == 1;
    up = first > 5 || (first == 5 && (rest || lastOdd));
  }
  if (up) {
    int i = static_cast<int>(kept.size()) - 1;
    while (i >= 0 && kept[i] == '9') kept[i--] = '0';
    if (i >= 0)
      ++kept[i];
    else
      kept.insert(kept.begin(), '1');
  }
  d.digits = kept.empty() ? "0" : kept;
  d.exponent += dropped;
  normalise(d);
}

// True when the decimal is within the range of a double.
bool readsBack(const Decimal& d) {
  const std::string s = d.digits + "e" + std::to_string(d.exponent);
  double v = 0;
  return std::from_chars(s.data(), s.data() + s.size(), v).ec == std::errc();
}

}  // namespace

Decimal fromDouble(double x) {
  if (!std::isfinite(x)) throw OverflowError("numero fuori dai limiti");
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
  std::string_view s(buf, res.ptr - buf);  // "-d.ddde+XX", the shortest that reads back
  Decimal d;
  size_t i = 0;
  if (s[0] == '-') {
    d.negative = true;
    i = 1;
  }
  size_t e = s.find('e');
  d.digits.clear();
  for (size_t k = i; k < e; ++k)
    if (s[k] != '.') d.digits += s[k];
  d.exponent =
      std::atoi(std::string(s.substr(e + 1)).c_str()) - static_cast<int>(d.digits.size() - 1);
  normalise(d);
  if (d.exponent + static_cast<int>(d.digits.size()) > 308) {
    // Rounded up, the largest doubles would pass the largest one and never read back:
    // those are cut to 15 digits instead.
    Decimal rounded = d;
    keepDigits(rounded, 15, Rounding::HalfEven);
    if (readsBack(rounded)) {
      d = rounded;
    } else if (d.digits.size() > 15) {
      d.exponent += static_cast<int>(d.digits.size()) - 15;
      d.digits.resize(15);
      normalise(d);
    }
  } else {
    keepDigits(d, 15, Rounding::HalfEven);
  }
  if (d.isZero()) d.negative = false;
  return d;
}

double toDouble(const Decimal& d) {
  std::string s = (d.negative ? "-" : "") + d.digits + "e" + std::to_string(d.exponent);
  double v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

void round(Decimal& d, int decimals, Rounding mode) {
  if (d.exponent >= -decimals) return;
  int dropped = -decimals - d.exponent;
  keepDigits(d, static_cast<int>(d.digits.size()) - dropped, mode);
  if (d.isZero()) d.negative = false;
}

std::string integerDigits(const Decimal& d) {
  if (d.isZero()) return std::string();
  int size = static_cast<int>(d.digits.size());
  if (d.exponent >= 0) return d.digits + std::string(d.exponent, '0');
  return size + d.exponent > 0 ? d.digits.substr(0, size + d.exponent) : std::string();
}

std::string fractionDigits(const Decimal& d) {
  if (d.exponent >= 0) return std::string();
  int size = static_cast<int>(d.digits.size());
  int decimals = -d.exponent;
  if (decimals <= size) return d.digits.substr(size - decimals);
  return std::string(decimals - size, '0') + d.digits;
}

}  // namespace negozio::decimal
