// Normalisation of what the EAN field receives: GS1 strings, 12-digit codes, in-store
// weight barcodes and the 13-digit form of the price list.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "lookup/codes.h"

using namespace negozio::lookup;

TEST(LookupCodes, LongCodesKeepTheItemNumberAndTheLastUsableWeight) {
  struct Case {
    std::string scan;
    bool ignored;
    std::string ean;
    std::optional<std::string> weight;
  } cases[] = {
      // AI 01 + item number, AI 3103 1,250 kg.
      {"0108009001000001"
       "3103001250",
       false, "8009001000001", "1,25"},
      // AI 02 and two weight groups: the scan goes on past the first.
      {"0208009001000001"
       "3103001250"
       "3103000500",
       false, "8009001000001", "0,5"},
      // A group followed by letters is skipped; the next one counts.
      {"0108009001000001"
       "31030A1250"
       "3103002000",
       false, "8009001000001", "2"},
      // No usable weight.
      {"0108009001000001"
       "10LOTTO123",
       false, "8009001000001", std::nullopt},
      // Neither 01 nor 02 in front: Enter does nothing.
      {"9908009001000001"
       "3103001250",
       true, "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scan);
    ASSERT_TRUE(isLongCode(c.scan));
    const LongCode r = readLongCode(c.scan);
    EXPECT_EQ(r.ignored, c.ignored);
    EXPECT_EQ(r.ean, c.ean);
    EXPECT_EQ(r.weight, c.weight);
  }
  EXPECT_FALSE(isLongCode(std::string(25, '1')));
  EXPECT_TRUE(isLongCode(std::string(26, '1')));
}

// The page accepts long texts in the EAN field: reading one must not take a time that grows
// with the square of its length (200,000 characters took seconds).
TEST(LookupCodes, LongTextIsReadInOnePass) {
  std::string scan = "0108009001000001";
  for (int i = 0; i < 20000; ++i) scan += "3103001250";
  scan += "3103000500";
  const auto start = std::chrono::steady_clock::now();
  const LongCode r = readLongCode(scan);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_EQ(r.weight, "0,5");
}

TEST(LookupCodes, TwelveDigitsGetALeadingZeroOnly) {
  EXPECT_EQ(extendTo13("123456789012"), "0123456789012");
  EXPECT_EQ(extendTo13("8009001000001"), "8009001000001");
  EXPECT_EQ(extendTo13("12345678"), "12345678");
  EXPECT_EQ(extendTo13("ABCDEFGHIJKL"), "0ABCDEFGHIJKL");  // by length, as the field is read
}

TEST(LookupCodes, InStoreWeightBarcodes) {
  struct Case {
    std::string ean;
    bool weight;
  } cases[] = {
      {"2123456012505", true},  {"2123456", false},        {"8123456012505", false},
      {"212345601250A", false}, {"21234560125050", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isStoreWeightCode(c.ean), c.weight) << c.ean;
  EXPECT_EQ(storeWeightKey("2123456012505"), "Q123456");
  EXPECT_EQ(storeWeightQuantity("2123456012505"), "1,250");
  EXPECT_EQ(storeWeightQuantity("2123456003507"), "0,350");
}

TEST(LookupCodes, PriceListFormIsThirteenDigitsOrZeros) {
  EXPECT_EQ(priceListEan("8009001000001"), "8009001000001");
  EXPECT_EQ(priceListEan("80012345"), "0000080012345");
  EXPECT_EQ(priceListEan("8009001000001       "), "8009001000001");
  EXPECT_EQ(priceListEan(""), "0000000000000");
  EXPECT_EQ(priceListEan("Q123456"), "0000000000000");
}

// The three readings of an EAN field on the line-entry screens. Every one turns a code of up
// to 12 characters into 13 with leading zeros; they differ on blanks and longer text.
TEST(LookupCodes, StockCountCodeIsTrimmedAndZeroFilled) {
  struct Case {
    std::string field;
    std::string code;
  } cases[] = {
      {"12345", "0000000012345"},
      {"80012345", "0000080012345"},       // 8 digits keep all 8 behind five zeros
      {"401234567893", "0401234567893"},   // 12 digits keep all 12 behind one zero
      {"  12345   ", "0000000012345"},     // blanks trimmed first
      {"8009101000001", "8009101000001"},  // 13 unchanged
      {"80091010000011234", "80091010000011234"},
      {"ABC'1", "ABC'1"},  // not a number: as typed
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(codiceConta(c.field), c.code) << '"' << c.field << '"';
}

TEST(LookupCodes, GoodsReceivedCodeCountsUpToTheFirstBlankOfTheFirst13) {
  struct Case {
    std::string field;
    std::string code;
  } cases[] = {
      {"12345", "0000000012345"},
      {"401234567893", "0401234567893"},
      {"8009101000001", "8009101000001"},
      {"12345 ABCDEFGH", "0000000012345 ABCDEFGH"},  // blank at 6: five characters count
      {"123456789012 X", "0123456789012 X"},         // blank at 13: twelve count
      {"8009101000001 X", "8009101000001 X"},        // no blank in the first 13
      {"123 45", "0000000123 45"},                   // short text: its whole length counts
      {"ABC", "0000000000ABC"},
  };
  for (const Case& c : cases) EXPECT_EQ(codiceCarico(c.field), c.code) << '"' << c.field << '"';
}

TEST(LookupCodes, OrderCodeDropsBlanksOfTheFirst26) {
  struct Case {
    std::string field;
    std::string code;
  } cases[] = {
      {"12345", "0000000012345"},
      {"401234567893", "0401234567893"},
      {"8009101000001", "8009101000001"},
      {"8009 1010 00001", "8009101000001"},  // longer than 12 with blanks: blanks dropped
      {"123 45", "000000012345"},            // zeros counted on the text with its blank
      {"12345678901234567890123456789", "12345678901234567890123456"},
      {"1234567890123456789012345 X", "1234567890123456789012345"},
  };
  for (const Case& c : cases) EXPECT_EQ(codiceOrdine(c.field), c.code) << '"' << c.field << '"';
}
