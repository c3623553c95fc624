/*
 * Unit tests for Value. toText shows each kind as a text box would: commas for decimals,
 * dd/mm/yyyy dates, and for 30/12/1899 only the time. toNumber reads text regionally and throws
 * typed errors for null or unreadable content. Value keeps the kind it was built with, and
 * equality compares the kind as well as the content.
 */
#include <gtest/gtest.h>

#include "basic/errors.h"
#include "basic/value.h"

namespace negozio {
namespace {

TEST(ValueText, ShowsWhatATextBoxShows) {
  struct Case {
    Value v;
    const char* want;
  } cases[] = {
      {Value(), ""},
      {Value(15), "15"},
      {Value(int64_t{-4000000000}), "-4000000000"},
      {Value(2.5), "2,5"},
      {Value(-0.75), "-0,75"},
      {Value(0.1 + 0.2), "0,3"},
      {Value(1234567.5), "1234567,5"},
      {Value("1.234,5"), "1.234,5"},
      {Value(""), ""},
      {Value(DateTime{2026, 12, 5}), "05/12/2026"},
      {Value(DateTime{2026, 12, 5, 9, 7, 3, true}), "05/12/2026 09:07:03"},
      {Value(DateTime{1899, 12, 30, 10, 30, 0, true}), "10:30:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.v.toText(), c.want);
}

TEST(ValueNumber, ReadsTextRegionally) {
  EXPECT_DOUBLE_EQ(Value(7).toNumber(), 7);
  EXPECT_DOUBLE_EQ(Value(2.5).toNumber(), 2.5);
  EXPECT_DOUBLE_EQ(Value("2,5").toNumber(), 2.5);
  EXPECT_DOUBLE_EQ(Value("1.234,5").toNumber(), 1234.5);
  EXPECT_DOUBLE_EQ(Value(" -3 ").toNumber(), -3);
  EXPECT_THROW(Value().toNumber(), NullValueError);
  EXPECT_THROW(Value("").toNumber(), ConversionError);
  EXPECT_THROW(Value("12a").toNumber(), ConversionError);
  // Noon on 1/1/1900 is day 2 plus half a day, which gives 2.5.
  EXPECT_DOUBLE_EQ(Value(DateTime{1900, 1, 1, 12, 0, 0, true}).toNumber(), 2.5);
}

TEST(ValueKinds, KeepWhatWasStored) {
  EXPECT_TRUE(Value().isNull());
  EXPECT_EQ(Value(3).kind(), Value::Kind::Whole);
  EXPECT_EQ(Value(3.0).kind(), Value::Kind::Number);
  EXPECT_EQ(Value("3").kind(), Value::Kind::Text);
  EXPECT_EQ(Value(DateTime{}).kind(), Value::Kind::Date);
  // Whole 3 and Number 3.0 differ because kinds take part in equality. Empty text is likewise not
  // null.
  EXPECT_NE(Value(3), Value(3.0));
  EXPECT_NE(Value(""), Value());
  EXPECT_EQ(Value(std::string("a")), Value("a"));
}

}  // namespace
}  // namespace negozio
