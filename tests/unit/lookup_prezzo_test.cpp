// Stock, offer, margin and cost with VAT as the order screen shows them.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "lookup/prezzo.h"

using namespace negozio;
using namespace negozio::lookup;

namespace {

// Builds a day of December 2026 with no time of day; the offer days and the "today" of every case
// below come from it.
DateTime day(int d) {
  return DateTime{2026, 12, d};
}

// Keeps the first two price-list values fixed at 40.0 and 3.5, so only the offer price and its
// first and last day vary between cases.
PriceListRow offerRow(Value przsal, Value data1, Value data2) {
  return PriceListRow{Value(40.0), Value(3.5), std::move(przsal), std::move(data1),
                      std::move(data2)};
}

}  // namespace

// Both end days count as running: with an offer from day 1 to day 15, day 15 is running and day 16
// is not.
TEST(LookupPrezzo, OfferRunsFromItsFirstToItsLastDay) {
  const PriceListRow row = offerRow(Value(2.5), Value(day(1)), Value(day(15)));
  struct Case {
    int today;
    bool running;
  } cases[] = {{1, true}, {8, true}, {15, true}, {16, false}};
  for (const Case& c : cases) EXPECT_EQ(offerRunning(row, day(c.today)), c.running) << c.today;
  // A clock that carries a time of day is still the same day.
  EXPECT_TRUE(offerRunning(row, DateTime{2026, 12, 15, 23, 59, 0, true}));
  // A day before the first day (30 November against an offer starting 1 December) is not running
  // either.
  EXPECT_FALSE(
      offerRunning(offerRow(Value(2.5), Value(day(1)), Value(day(15))), DateTime{2026, 11, 30}));
}

// Each row lacks exactly one piece: an offer price of 0, no offer price, no first day or no last
// day; any one of these is enough for no offer on day 10.
TEST(LookupPrezzo, NoOfferWithoutPriceOrDays) {
  for (const PriceListRow& row : {offerRow(Value(0.0), Value(day(1)), Value(day(15))),
                                  offerRow(Value(), Value(day(1)), Value(day(15))),
                                  offerRow(Value(2.5), Value(), Value(day(15))),
                                  offerRow(Value(2.5), Value(day(1)), Value())})
    EXPECT_FALSE(offerRunning(row, day(10)));
}

// Each case starts from the five screen fields in "before" and expects "after"; the two offer
// cases differ only in the last day, 15 against 11, so on day 12 only the first uses the offer
// price.
TEST(LookupPrezzo, MarginOnTheOfferOrOnTheSellingPrice) {
  struct Case {
    const char* what;
    PriceListRow row;
    PriceFields before;
    PriceFields after;
  } cases[] = {
      {"offer running: margin on the offer",
       {Value(40.0), Value(3.5), Value(2.5), Value(day(1)), Value(day(15))},
       {"3,00", "2,20", "", "", ""},
       {"3,00", "2,20", "40,00", "2,50", "32,00"}},
      {"offer expired: margin on przpub",
       {Value(40.0), Value(4.0), Value(2.5), Value(day(1)), Value(day(11))},
       {"3,00", "2,20", "", "", ""},
       {"3,00", "2,20", "40,00", "0", "20,00"}},
      {"przpub 0 leaves the margin as it was",
       {Value(1.0), Value(0.0), Value(), Value(), Value()},
       {"3,00", "2,20", "", "", ""},
       {"3,00", "2,20", "1,00", "0", ""}},
      {"empty price and cost become 0: no margin",
       {Value(1.0), Value(4.0), Value(), Value(), Value()},
       {"", "", "", "", "7,00"},
       {"0", "0", "1,00", "0", "7,00"}},
      {"offer with empty price and cost reads them as 0",
       {Value(), Value(4.0), Value(2.0), Value(day(12)), Value(day(12))},
       {"", "", "", "", ""},
       {"", "", "", "2,00", "0,00"}},
      {"przpub missing leaves the margin",
       {Value(1.0), Value(), Value(), Value(), Value()},
       {"3,00", "2,20", "", "", "9"},
       {"3,00", "2,20", "1,00", "0", "9"}},
      {"a typed price that is not a number leaves the margin",
       {Value(1.0), Value(4.0), Value(), Value(), Value()},
       {"tre", "2,20", "", "", "9"},
       {"tre", "2,20", "1,00", "0", "9"}},
      {"thousands in the amounts",
       {Value(1234.5), Value(2000.0), Value(), Value(), Value()},
       {"1.500,00", "1.000,00", "", "", ""},
       {"1.500,00", "1.000,00", "1.234,50", "0", "25,00"}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Works on the fields in place, which is why "before" is compared with "after" right after the
    // call.
    applyPriceList(c.before, c.row, day(12));
    EXPECT_EQ(c.before, c.after);
  }
}

// The cost is multiplied by one plus the rate: 1.0 at "10" gives 1,10, and 1234.5 at "22" gives
// 1506.09, shown as "1.506,09". Rates "50" and "74", or a missing price or rate, give no cost.
TEST(LookupPrezzo, CostWithVatByRate) {
  struct Case {
    Value przart;
    Value ivart;
    std::optional<std::string> cost;
  } cases[] = {
      {Value(1.0), Value("10"), "1,10"},
      {Value(10.0), Value("4"), "10,40"},
      {Value(2.0), Value("22"), "2,44"},
      {Value(1234.5), Value("22"), "1.506,09"},
      {Value(2.0), Value("50"), std::nullopt},
      {Value(2.0), Value("74"), std::nullopt},
      {Value(2.0), Value(), std::nullopt},
      {Value(), Value("10"), std::nullopt},
      {Value(2.0), Value("0"), "2,00"},
      // VAT of 0,125 rounds half to even to 0,12.
      {Value(1.25), Value("10"), "1,37"},
  };
  // The message prints both inputs as text, so a failing case shows which price and rate it was.
  for (const Case& c : cases)
    EXPECT_EQ(costWithVat(c.przart, c.ivart), c.cost)
        << c.przart.toText() << " " << c.ivart.toText();
}
