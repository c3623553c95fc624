/*
 * Unit tests for the regional number helpers, where a comma is the decimal mark and dots are
 * grouping marks. They cover strict reading (parseNumber, isNumeric), conversions that throw typed
 * errors (cdbl, cint, clng), the lenient leading-number read (val), overflow-checked increments,
 * half-to-even rounding, intPart/fixPart and plainNumber formatting. Most tests are tables of
 * cases looped through EXPECT checks. Each failure message carries the input, so a failing row
 * names itself. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "basic/errors.h"
#include "basic/regional.h"

namespace negozio {
namespace {

using regional::parseNumber;

// Dots are dropped wherever they sit, so "12.5" reads 125 and "1.2.3" reads 123. A second comma, a
// tab, an exponent, hex, a trailing or doubled sign, or a blank after the sign all refuse the
// text.
TEST(RegionalReading, ReadsItalianNumbers) {
  struct Case {
    const char* in;
    // std::nullopt marks input that must be refused.
    std::optional<double> want;
  } cases[] = {
      {"12,5", 12.5},
      {"1.234,5", 1234.5},
      {"12.5", 125},
      {" -3 ", -3},
      {"+7", 7},
      {",5", 0.5},
      {"5,", 5},
      {"1.2.3", 123},
      {"0", 0},
      {"-0,25", -0.25},
      {"007", 7},
      {"1.234.567,891", 1234567.891},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"1,2,3", std::nullopt},
      {"12a", std::nullopt},
      {"-", std::nullopt},
      {",", std::nullopt},
      {".", std::nullopt},
      {"1 2", std::nullopt},
      {"- 3", std::nullopt},
      {"1e3", std::nullopt},
      {"\t3", std::nullopt},
      {"3-", std::nullopt},
      {"--3", std::nullopt},
      {"0x10", std::nullopt},
  };
  // Both functions are checked on every row, so isNumeric must be true exactly when parseNumber
  // yields a value.
  for (const auto& c : cases) {
    // The input is quoted in the message so leading and trailing blanks stay visible.
    EXPECT_EQ(parseNumber(c.in), c.want) << '"' << c.in << '"';
    EXPECT_EQ(regional::isNumeric(c.in), c.want.has_value()) << '"' << c.in << '"';
  }
}

// Unreadable text throws ConversionError and an empty Value throws NullValueError. Text, whole and
// date Values all convert.
TEST(RegionalReading, ConversionsReportWhatFailed) {
  EXPECT_DOUBLE_EQ(regional::cdbl("2,5"), 2.5);
  EXPECT_DOUBLE_EQ(regional::cdbl(std::string("1.000")), 1000);
  EXPECT_THROW(regional::cdbl("12a"), ConversionError);
  EXPECT_THROW(regional::cdbl(Value()), NullValueError);
  EXPECT_DOUBLE_EQ(regional::cdbl(Value("3,5")), 3.5);
  EXPECT_DOUBLE_EQ(regional::cdbl(Value(4)), 4);
  // A date is the number of days since 30/12/1899.
  EXPECT_DOUBLE_EQ(regional::cdbl(Value(DateTime{1900, 1, 1})), 2);
  EXPECT_TRUE(regional::isNumeric(Value(2.5)));
  EXPECT_TRUE(regional::isNumeric(Value("1.234,5")));
  EXPECT_FALSE(regional::isNumeric(Value()));
  EXPECT_FALSE(regional::isNumeric(Value("abc")));
  // The message must contain the rejected text. If no exception were thrown, the catch would not
  // run; the earlier EXPECT_THROW covers that case.
  try {
    regional::cdbl("12a");
  } catch (const ConversionError& e) {
    EXPECT_NE(std::string(e.what()).find("12a"), std::string::npos);
  }
}

// val is lenient and reads only the leading number: it stops at the first character it cannot use
// and gives 0 when none is usable. Here '.' is the decimal point and ',' ends the number ("2,5"
// gives 2). Blanks and tabs are skipped even inside the number ("1 234.5 6" gives 1234.56). A
// second dot stops the read ("1.2.3" gives 1.2).
TEST(RegionalVal, ReadsTheLeadingNumber) {
  struct Case {
    const char* in;
    double want;
  } cases[] = {
      {"2,5", 2},  {"2.5kg", 2.5}, {"abc", 0},  {" 1 2", 12},           {"", 0},   {"-3", -3},
      {"- 3", -3}, {"1.2.3", 1.2}, {".5", 0.5}, {"12a3", 12},           {"+4", 4}, {"\t 7", 7},
      {"-", 0},    {"  -0,5", 0},  {"007", 7},  {"1 234.5 6", 1234.56},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(regional::val(c.in), c.want) << '"' << c.in << '"';
}

// cint (16-bit) and clng (32-bit) round half to even before checking the range, so "2,5" gives 2
// and "3,5" gives 4. Every row fits 16 bits, so one table serves both.
TEST(RegionalWhole, RoundsHalfToEvenAndChecksRange) {
  struct Case {
    const char* in;
    int want;
  } cases[] = {
      {"2,5", 2},       {"3,5", 4},         {"-2,5", -2},       {"-3,5", -4},
      {"0,5", 0},       {"1,5", 2},         {"2,51", 3},        {"2,49", 2},
      {"32767", 32767}, {"-32768", -32768}, {"32767,4", 32767}, {"1.000", 1000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(regional::cint(c.in), c.want) << c.in;
    EXPECT_EQ(regional::clng(c.in), c.want) << c.in;
  }
  // The range is checked after rounding. "32767,5" rounds to the even 32768 and overflows, while
  // "32767,4" rounds down and stays in range.
  EXPECT_THROW(regional::cint("40000"), OverflowError);
  EXPECT_THROW(regional::cint("32767,5"), OverflowError);  // rounds to 32768
  // "-32768,6" rounds to -32769, which is out of range. The next line's "-32768,5" ties to the
  // even -32768 and is accepted.
  EXPECT_THROW(regional::cint("-32768,6"), OverflowError);
  EXPECT_EQ(regional::cint("-32768,5"), -32768);  // half to even stays inside
  // Unreadable or empty text is a ConversionError, kept apart from OverflowError.
  EXPECT_THROW(regional::cint("abc"), ConversionError);
  EXPECT_THROW(regional::cint(""), ConversionError);
  EXPECT_EQ(regional::clng("40000"), 40000);
  // Dots are grouping marks for clng too, so this reads as 2147483647.
  EXPECT_EQ(regional::clng("2.147.483.647"), INT32_MAX);
  EXPECT_THROW(regional::clng("2147483648"), OverflowError);
  EXPECT_THROW(regional::clng(-2147483649.0), OverflowError);
  // NaN is reported as an overflow, not as a conversion failure.
  EXPECT_THROW(regional::cint(std::numeric_limits<double>::quiet_NaN()), OverflowError);
  EXPECT_EQ(regional::cint(2.5), 2);
  EXPECT_EQ(regional::clng(1e9), 1000000000);
}

// The one-argument calls add 1. A sum that leaves the signed 16- or 32-bit range throws
// OverflowError instead of wrapping.
TEST(RegionalWhole, IncrementsFailInsteadOfWrapping) {
  EXPECT_EQ(regional::increment16(32766), 32767);
  EXPECT_THROW(regional::increment16(32767), OverflowError);
  EXPECT_THROW(regional::increment16(-32768, -1), OverflowError);
  EXPECT_THROW(regional::increment16(30000, 5000), OverflowError);
  EXPECT_EQ(regional::increment16(-5, 3), -2);
  EXPECT_EQ(regional::increment32(INT32_MAX - 1), INT32_MAX);
  EXPECT_THROW(regional::increment32(INT32_MAX), OverflowError);
  EXPECT_THROW(regional::increment32(INT32_MIN, -1), OverflowError);
  // increment32 takes values beyond the 16-bit range.
  EXPECT_EQ(regional::increment32(32767), 32768);
}

// Rounding works on the decimal form of x, so 2.675 at 2 decimals is a tie and goes up to 2.68.
// 1.005 is also a tie and goes to the even 1.00. Negative decimals round to tens (25 gives 20, 35
// gives 40), and huge values such as 1e20 are left as they are.
TEST(RegionalRounding, HalfToEvenOnTheDecimalForm) {
  struct Case {
    double x;
    int decimals;
    double want;
  } cases[] = {
      {1.125, 2, 1.12}, {1.135, 2, 1.14}, {2.5, 0, 2},      {3.5, 0, 4},
      {-2.5, 0, -2},    {0.5, 0, 0},      {1.5, 0, 2},      {2.675, 2, 2.68},
      {1.005, 2, 1.0},  {1.015, 2, 1.02}, {0.125, 2, 0.12}, {12.3456, 3, 12.346},
      {0.0049, 2, 0},   {99.995, 2, 100}, {-0.005, 2, 0},   {1234567.125, 2, 1234567.12},
      {25, -1, 20},     {35, -1, 40},     {1e20, 2, 1e20},  {0.1 + 0.2, 2, 0.3},
      {7, 2, 7},
  };
  for (const auto& c : cases)
    EXPECT_EQ(regional::roundHalfEven(c.x, c.decimals), c.want) << c.x << " @" << c.decimals;
  // Binary noise never moves a cent: 1.1 * 3 is 3.3000000000000003 and 0.01 + 0.105 is
  // 0.11499999999999999; they round as the decimal values 3.3 and 0.115.
  EXPECT_EQ(regional::roundHalfEven(1.1 * 3, 2), 3.3);
  // Read as 0.115, this is a tie at 2 decimals, and half to even gives 0.12.
  EXPECT_EQ(regional::roundHalfEven(0.01 + 0.105, 2), 0.12);
  // A product whose decimal form is 435 must round to 435 at 0 decimals.
  EXPECT_EQ(regional::roundHalfEven(4.35 * 100, 0), 435);
  // EXPECT_EQ treats -0 as equal to 0, so signbit checks that no negative zero is returned.
  EXPECT_FALSE(std::signbit(regional::roundHalfEven(-0.2, 0)));
}

TEST(RegionalRounding, IntAndFix) {
  EXPECT_EQ(regional::intPart(-2.5), -3);
  EXPECT_EQ(regional::intPart(2.5), 2);
  EXPECT_EQ(regional::fixPart(-2.5), -2);
  EXPECT_EQ(regional::fixPart(2.9), 2);
}

// The shortest decimal form is written with a comma, no grouping and no exponent: 1e15 prints all
// its digits, 0.0001 stays plain, and -0 prints as "0".
TEST(RegionalPlainNumber, ShortestFormWithComma) {
  struct Case {
    double v;
    const char* want;
  } cases[] = {
      {15, "15"},
      {2.5, "2,5"},
      {-0.75, "-0,75"},
      {0, "0"},
      {-0.0, "0"},
      {1.25, "1,25"},
      {1234567.89, "1234567,89"},
      {0.1 + 0.2, "0,3"},
      {1e15, "1000000000000000"},
      {0.0001, "0,0001"},
      {125.0 / 100, "1,25"},
  };
  for (const auto& c : cases) EXPECT_EQ(regional::plainNumber(c.v), c.want) << c.v;
  // Fifteen digits of the largest number, rounded up, would be too large to read back.
  for (double v : {std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()}) {
    // The text must read back through the regional parser, not just exist.
    const auto back = parseNumber(regional::plainNumber(v));
    // ASSERT ends the test before an empty optional is dereferenced.
    ASSERT_TRUE(back.has_value()) << v;
    // At this magnitude only the ratio is meaningful, so it must equal 1 within 1e-14.
    EXPECT_NEAR(*back / v, 1, 1e-14) << v;
  }
}

}  // namespace
}  // namespace negozio
