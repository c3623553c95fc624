#pragma once
// Italian regional rules: how numbers are read and shown, rounding, whole-number
// conversions and checked increments. One function per rule; screens call these.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "basic/date.h"
#include "basic/value.h"

namespace negozio::regional {

// Regional reading (CDbl, IsNumeric, text into a number field): blanks around, optional
// sign, digits, "," decimal separator (at most one), "." grouping ignored anywhere.
// nullopt when the text is not numeric (empty text included).
std::optional<double> parseNumber(std::string_view s);
bool isNumeric(std::string_view s);
bool isNumeric(const Value& v);  // numbers are; Null is not; text by the rule above
// parseNumber or ConversionError naming the text.
double cdbl(std::string_view s);
double cdbl(const Value& v);  // Null -> NullValueError
// Text arguments convert to both std::string_view and Value; these pick the text reading.
inline bool isNumeric(const std::string& s) {
  return isNumeric(std::string_view(s));
}
inline bool isNumeric(const char* s) {
  return isNumeric(std::string_view(s));
}
inline double cdbl(const std::string& s) {
  return cdbl(std::string_view(s));
}
inline double cdbl(const char* s) {
  return cdbl(std::string_view(s));
}

// Leading number (Val): blanks skipped anywhere, optional sign, digits with "." as the
// decimal point, stops at the first other character; 0 when nothing is read.
double val(std::string_view s);

// Whole numbers for 16/32-bit fields (CInt, CLng): regional reading, half-to-even,
// OverflowError outside the type's range, ConversionError when not numeric.
int16_t cint(std::string_view s);
int16_t cint(double v);
int32_t clng(std::string_view s);
int32_t clng(double v);

// Increments that fail (OverflowError) instead of wrapping past the type's range.
int16_t increment16(int16_t v, int16_t by = 1);
int32_t increment32(int32_t v, int32_t by = 1);

// Round(x, n): half to even on the shortest decimal form of x (1.125 -> 1.12, 2.5 -> 2).
double roundHalfEven(double x, int decimals = 0);
// Int(x): toward minus infinity. Fix(x): toward zero.
double intPart(double x);
double fixPart(double x);

// Format(value, pattern) for the patterns the screens use ("#,###,##0.00", "##0.00",
// "0000", ...): half away from zero on the shortest decimal form, "," decimal,
// "." grouping when the pattern has a ",". Null gives "", non-numeric text is returned
// unchanged, numeric text is read with the regional rule first.
std::string format(double v, std::string_view pattern);
std::string format(const Value& v, std::string_view pattern);

// A number "as plain digits": shortest decimal form, "," decimal, no grouping
// (15 -> "15", 2.5 -> "2,5", -0.75 -> "-0,75").
std::string plainNumber(double v);

// Dates: a text is a date when it reads as day/month/year with "/", "-" or "." between
// and is a real calendar day; a two-digit year is 2000-2029 or 1930-1999.
std::optional<DateTime> parseDate(std::string_view s);
bool isDate(std::string_view s);
// Short date "dd/mm/yyyy".
std::string shortDate(const DateTime& d);
// Time of day "HH:MM:SS".
std::string timeOfDay(const DateTime& d);

}  // namespace negozio::regional
