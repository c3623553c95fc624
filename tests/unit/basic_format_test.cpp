#include <gtest/gtest.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "basic/regional.h"
#include "basic/text.h"

namespace negozio {
namespace {

using regional::format;

TEST(RegionalFormat, PatternsOfTheScreens) {
  struct Row {
    std::vector<const char*> patterns;
    const char* want[5];  // 0, 0.5, 1234.5, -3, 1234567.891
  } rows[] = {
      {{"#,###,##0.00", "##,##0.00", "###,##0.00"},
       {"0,00", "0,50", "1.234,50", "-3,00", "1.234.567,89"}},
      {{"##0.00"}, {"0,00", "0,50", "1234,50", "-3,00", "1234567,89"}},
      {{"##0.000"}, {"0,000", "0,500", "1234,500", "-3,000", "1234567,891"}},
      {{"0000"}, {"0000", "0001", "1235", "-0003", "1234568"}},
      {{"000"}, {"000", "001", "1235", "-003", "1234568"}},
      {{"0000000000000"},
       {"0000000000000", "0000000000001", "0000000001235", "-0000000000003", "0000001234568"}},
  };
  const double values[] = {0, 0.5, 1234.5, -3, 1234567.891};
  for (const auto& row : rows)
    for (const char* p : row.patterns)
      for (int i = 0; i < 5; ++i)
        EXPECT_EQ(format(values[i], p), row.want[i]) << p << " " << values[i];
}

TEST(RegionalFormat, RoundsHalfAwayFromZeroOnTheDecimalForm) {
  struct Case {
    double v;
    const char* pattern;
    const char* want;
  } cases[] = {
      {1.005, "##0.00", "1,01"},
      {-1.005, "##0.00", "-1,01"},
      {2.5, "0000", "0003"},
      {-2.5, "0000", "-0003"},
      {0.125, "##0.00", "0,13"},
      {999.995, "#,###,##0.00", "1.000,00"},
      {0.01 + 0.075, "##0.00", "0,09"},
      {0.1 + 0.2, "##0.00", "0,30"},
      {1.0049, "##0.00", "1,00"},
      {123456789012.5, "#,##0", "123.456.789.013"},
      {1e9, "#,###,##0.00", "1.000.000.000,00"},
  };
  for (const auto& c : cases) EXPECT_EQ(format(c.v, c.pattern), c.want) << c.v << " " << c.pattern;
}

// Our choice: an amount that rounds to zero is not negative, so it shows without a sign.
TEST(RegionalFormat, ZeroIsNeverNegative) {
  EXPECT_EQ(format(-0.001, "##0.00"), "0,00");
  EXPECT_EQ(format(-0.004, "#,###,##0.00"), "0,00");
  EXPECT_EQ(format(-0.4, "0000"), "0000");
  EXPECT_EQ(format(-0.0, "##0.00"), "0,00");
  EXPECT_EQ(format(-0.005, "##0.00"), "-0,01");
}

TEST(RegionalFormat, OtherPatternShapes) {
  EXPECT_EQ(format(1234.5, "0"), "1235");
  EXPECT_EQ(format(0.5, "#.00"), ",50");  // no required integer digit
  EXPECT_EQ(format(1.5, "0.0#"), "1,5");
  EXPECT_EQ(format(1.567, "0.0#"), "1,57");
  EXPECT_EQ(format(5, "0,000"), "0.005");
  EXPECT_EQ(format(2.5, ""), "2,5");
  EXPECT_THROW(format(1, "0.00 €"), std::invalid_argument);
}

TEST(RegionalFormat, ValuesOfEveryKind) {
  EXPECT_EQ(format(Value(), "##0.00"), "");
  EXPECT_EQ(format(Value("abc"), "##0.00"), "abc");
  EXPECT_EQ(format(Value("1,2,3"), "##0.00"), "1,2,3");
  EXPECT_EQ(format(Value(""), "##0.00"), "");
  EXPECT_EQ(format(Value("1.234,5"), "#,###,##0.00"), "1.234,50");
  EXPECT_EQ(format(Value("12.5"), "##0.00"), "125,00");
  EXPECT_EQ(format(Value(" -3 "), "0000"), "-0003");
  EXPECT_EQ(format(Value(42), "0000"), "0042");
  EXPECT_EQ(format(Value(int64_t{1234567}), "#,###,##0.00"), "1.234.567,00");
  EXPECT_EQ(format(Value(2.5), "##0.00"), "2,50");
}

// --- Comparison with ICU's Italian number formatting -------------------------------------
//
// Each pattern is described to ICU as what it means: grouping on or off, required integer
// digits, fixed decimals, half away from zero (ICU's HALFUP), minus only on a value that
// does not round to zero (ICU's SIGN_NEGATIVE: our choice for "-0,00", see above). The
// zero-filled patterns ("0000", "0000000000000") are compared too, through ICU's zero fill,
// which shows every integer digit beyond the fill as ours does.
//
// ICU 72 with it_IT writes "," for decimals, "." for grouping, groups from 1.000 on and uses
// the ASCII "-": exactly our output. Later CLDR data could switch the minus to U+2212, a
// typographic choice rather than a different number, so that one character is normalised.
struct IcuPattern {
  const char* pattern;
  bool grouping;
  int integerDigits;
  int fractionDigits;
};

const IcuPattern kPatterns[] = {
    {"#,###,##0.00", true, 1, 2}, {"##,##0.00", true, 1, 2},       {"###,##0.00", true, 1, 2},
    {"##0.00", false, 1, 2},      {"##0.000", false, 1, 3},        {"0000", false, 4, 0},
    {"000", false, 3, 0},         {"0000000000000", false, 13, 0},
};

icu::number::LocalizedNumberFormatter icuFormatter(const IcuPattern& p) {
  using namespace icu::number;
  return NumberFormatter::withLocale(icu::Locale("it", "IT"))
      .precision(Precision::fixedFraction(p.fractionDigits))
      .roundingMode(UNUM_ROUND_HALFUP)
      .sign(UNUM_SIGN_NEGATIVE)
      .grouping(p.grouping ? UNUM_GROUPING_AUTO : UNUM_GROUPING_OFF)
      .integerWidth(IntegerWidth::zeroFillTo(p.integerDigits));
}

std::string icuText(const icu::number::FormattedNumber& n, UErrorCode& status) {
  std::string out;
  n.toString(status).toUTF8String(out);
  if (U_FAILURE(status)) return "ICU error " + std::string(u_errorName(status));
  return text::replace(out, "\u2212", "-");
}

std::string icuFormat(double v, const IcuPattern& p) {
  UErrorCode status = U_ZERO_ERROR;
  return icuText(icuFormatter(p).formatDouble(v, status), status);
}

// The same value given to ICU as its first 15 significant digits.
std::string icuFormat15(double v, const IcuPattern& p) {
  char digits[40];
  std::snprintf(digits, sizeof digits, "%.15g", v);
  UErrorCode status = U_ZERO_ERROR;
  return icuText(icuFormatter(p).formatDecimal(digits, status), status);
}

// More than 15 significant digits in the shortest form that reads back as `v`.
bool carriesNoise(double v) {
  char buf[40];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string_view mantissa(buf, std::find(buf, res.ptr, 'e') - buf);
  return std::count_if(mantissa.begin(), mantissa.end(), ::isdigit) > 15;
}

std::vector<double> sweepValues() {
  std::vector<double> v;
  for (int i = -1200; i <= 1200; ++i) v.push_back(i);                        // integers
  for (int i = -600; i <= 600; ++i) v.push_back(i + 0.5);                    // halves
  for (int c = -1500; c <= 1500; ++c) v.push_back(c / 100.0);                // cents
  for (int m = 0; m < 400; ++m) v.push_back(m / 1000.0 + 0.0005 * (m % 3));  // half cents
  for (double big = 1; big <= 1e9; big *= 10) {
    v.push_back(big);
    v.push_back(-big + 0.005);
    v.push_back(big - 0.005);
    v.push_back(big * 1.2345);
  }
  std::mt19937_64 gen(20261212);
  std::uniform_real_distribution<double> amount(-1e9, 1e9), small(-100, 100);
  for (int i = 0; i < 2000; ++i) v.push_back(amount(gen));
  for (int i = 0; i < 2000; ++i) v.push_back(small(gen));
  // Amounts with whole cents and thousandths, as a till produces them.
  std::uniform_int_distribution<int64_t> cents(-100000000000, 100000000000);
  for (int i = 0; i < 1000; ++i) v.push_back(static_cast<double>(cents(gen)) / 100);
  for (int i = 0; i < 1000; ++i) v.push_back(static_cast<double>(cents(gen) / 10) / 1000);
  return v;
}

// ICU rounds the double's full shortest form; we first drop the digits beyond the 15th as
// binary noise (1.2345 * 10 is 12.344999999999999: we show "12,35", ICU "12,34"). That is
// the one difference allowed, and only on a value that carries such digits: there the
// result must equal ICU's for the value's first 15 digits.
TEST(RegionalFormatIcu, AgreesWithItalianNumberFormatting) {
  const auto values = sweepValues();
  int mismatches = 0;
  for (const auto& p : kPatterns) {
    for (double v : values) {
      std::string ours = format(v, p.pattern), icu = icuFormat(v, p);
      if (ours == icu || (carriesNoise(v) && ours == icuFormat15(v, p))) continue;
      if (++mismatches <= 20) {
        char shown[40];
        std::snprintf(shown, sizeof shown, "%.17g", v);
        ADD_FAILURE() << p.pattern << " " << shown << ": ours " << ours << ", ICU " << icu;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace negozio
