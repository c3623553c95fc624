#pragma once
// Decimal form of a double, the form every rounding and every display works on.
// Internal to src/basic.
#include <string>

namespace negozio::decimal {

// (-1)^negative * digits * 10^exponent; digits has no leading or trailing zeros ("0" for
// zero, whose exponent is 0).
struct Decimal {
  bool negative = false;
  std::string digits = "0";
  int exponent = 0;
  bool isZero() const { return digits == "0"; }
};

// Shortest decimal form that reads back as `x`, cut to 15 significant digits (half to
// even) so that binary noise such as 0.1 + 0.2 = 0.30000000000000004 is dropped: the
// amounts the store handles never carry more than 15 digits. OverflowError when `x` is
// not finite.
Decimal fromDouble(double x);
double toDouble(const Decimal& d);

enum class Rounding { HalfEven, HalfAwayFromZero };
// Rounds to `decimals` digits after the decimal point (negative: to tens, hundreds...).
void round(Decimal& d, int decimals, Rounding mode);

// Digits before the point (empty when the integer part is 0) and after it (no trailing
// zeros).
std::string integerDigits(const Decimal& d);
std::string fractionDigits(const Decimal& d);

}  // namespace negozio::decimal
