/*
 * Checks the date code: which calendar days are real, day numbers counted from 1970-01-01, the ISO
 * text form used for storage, and the regional day/month/year form read from and shown on screens.
 * Day-only values and values with a time are built apart through day() and at(), and each parse
 * case checks the hasTime flag on its own.
 */
#include <gtest/gtest.h>

#include <optional>

#include "basic/date.h"
#include "basic/regional.h"

namespace negozio {
namespace {

// Builds a date with hasTime false. at() below builds one with hasTime true.
DateTime day(int y, int m, int d) {
  return DateTime{y, m, d, 0, 0, 0, false};
}
DateTime at(int y, int m, int d, int h, int mi, int s) {
  return DateTime{y, m, d, h, mi, s, true};
}

TEST(DateCalendar, KnowsRealDays) {
  // Leap years follow the Gregorian rules: 2024 and 2000 have 29 February, while 2023 and 1900 do
  // not. Month 0, month 13 and day 0 are all rejected.
  EXPECT_TRUE(isValidDay(2024, 2, 29));
  EXPECT_FALSE(isValidDay(2023, 2, 29));
  EXPECT_TRUE(isValidDay(2000, 2, 29));
  EXPECT_FALSE(isValidDay(1900, 2, 29));
  EXPECT_FALSE(isValidDay(2026, 4, 31));
  EXPECT_TRUE(isValidDay(2026, 12, 31));
  EXPECT_FALSE(isValidDay(2026, 13, 1));
  EXPECT_FALSE(isValidDay(2026, 0, 1));
  EXPECT_FALSE(isValidDay(2026, 1, 0));
}

TEST(DateCalendar, DayNumbersRoundTrip) {
  // Day 0 is 1970-01-01, and 1899-12-30 falls 25569 days earlier.
  EXPECT_EQ(day(1970, 1, 1).dayNumber(), 0);
  EXPECT_EQ(day(1899, 12, 30).dayNumber(), -25569);
  // The span from December 2025 to December 2026 crosses a non-leap February, giving 365 days. In
  // 2024, 28 February to 1 March is 2 days.
  EXPECT_EQ(day(2026, 12, 12).dayNumber() - day(2025, 12, 12).dayNumber(), 365);
  EXPECT_EQ(day(2024, 3, 1).dayNumber() - day(2024, 2, 28).dayNumber(), 2);
  // Steps in strides of 997 over a range on both sides of day 0. Every number must give a real day
  // that converts back to the same number.
  for (int64_t n = -700000; n <= 2900000; n += 997) {
    DateTime d = DateTime::fromDayNumber(n);
    ASSERT_TRUE(isValidDay(d.year, d.month, d.day)) << n;
    ASSERT_EQ(d.dayNumber(), n);
  }
}

TEST(DateStorage, IsoFormRoundTrips) {
  EXPECT_EQ(toIso(day(2026, 12, 5)), "2026-12-05");
  EXPECT_EQ(toIso(at(2026, 1, 2, 3, 4, 5)), "2026-01-02 03:04:05");
  // Years below 1000 are padded to four digits.
  EXPECT_EQ(toIso(day(999, 1, 1)), "0999-01-01");
  struct Case {
    const char* in;
    std::optional<DateTime> want;
  } cases[] = {
      {"2026-12-05", day(2026, 12, 5)},
      {"2026-12-05 10:30:15", at(2026, 12, 5, 10, 30, 15)},
      {"2026-12-05T10:30:15", at(2026, 12, 5, 10, 30, 15)},
      {"2026-12-05 10:30", at(2026, 12, 5, 10, 30, 0)},
      {"10:30:15", at(1899, 12, 30, 10, 30, 15)},
      {"2026-02-30", std::nullopt},
      {"2026-12-05 24:00:00", std::nullopt},
      {"2026-12-05 10:60:00", std::nullopt},
      {"2026-12-05x", std::nullopt},
      {"05/12/2026", std::nullopt},
      {"2026-1-5", std::nullopt},
      {"", std::nullopt},
      {"abcdefghij", std::nullopt},
  };
  for (const auto& c : cases) {
    auto got = fromIso(c.in);
    ASSERT_EQ(got.has_value(), c.want.has_value()) << c.in;
    if (got) {
      EXPECT_EQ(*got, *c.want) << c.in;
      EXPECT_EQ(got->hasTime, c.want->hasTime) << c.in;
    }
  }
  // A stored value read back gives the same date and time.
  auto back = fromIso(toIso(at(2026, 7, 8, 9, 10, 11)));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, at(2026, 7, 8, 9, 10, 11));
}

TEST(RegionalDate, ReadsDayMonthYear) {
  struct Case {
    const char* in;
    std::optional<DateTime> want;
  } cases[] = {
      {"12/12/2026", day(2026, 12, 12)},
      {"1-2-2026", day(2026, 2, 1)},
      {"01.02.2026", day(2026, 2, 1)},
      {" 5/6/26 ", day(2026, 6, 5)},
      {"5/6/00", day(2000, 6, 5)},
      {"5/6/29", day(2029, 6, 5)},
      {"5/6/30", day(1930, 6, 5)},
      {"5/6/99", day(1999, 6, 5)},
      {"29/02/2024", day(2024, 2, 29)},
      {"12/12/2026 10:30:00", at(2026, 12, 12, 10, 30, 0)},
      {"29/02/2023", std::nullopt},
      {"31/04/2026", std::nullopt},
      {"12/13/2026", std::nullopt},
      {"00/01/2026", std::nullopt},
      {"12/12", std::nullopt},
      {"12/12/202", std::nullopt},
      {"12/12/20266", std::nullopt},
      {"12/12-2026", std::nullopt},
      {"12,12,2026", std::nullopt},
      {"2026-12-12", std::nullopt},
      {"12/12/2026x", std::nullopt},
      {"12/12/2026 25:00:00", std::nullopt},
      {"12/12/2026 1899-12-30", std::nullopt},
      {"", std::nullopt},
      {"oggi", std::nullopt},
  };
  for (const auto& c : cases) {
    auto got = regional::parseDate(c.in);
    ASSERT_EQ(got.has_value(), c.want.has_value()) << '"' << c.in << '"';
    // isDate must agree with parseDate on every case, the rejections included.
    EXPECT_EQ(regional::isDate(c.in), c.want.has_value()) << c.in;
    if (got) {
      EXPECT_EQ(*got, *c.want) << c.in;
      EXPECT_EQ(got->hasTime, c.want->hasTime) << c.in;
    }
  }
}

TEST(RegionalDate, ShowsShortDateAndTime) {
  // Day and month are padded to two digits, and so are the parts of the time. A shown date parses
  // back to the same day.
  EXPECT_EQ(regional::shortDate(day(2026, 12, 5)), "05/12/2026");
  EXPECT_EQ(regional::shortDate(day(2026, 1, 31)), "31/01/2026");
  EXPECT_EQ(regional::timeOfDay(at(2026, 1, 1, 7, 5, 3)), "07:05:03");
  auto d = regional::parseDate(regional::shortDate(day(1999, 6, 5)));
  ASSERT_TRUE(d);
  EXPECT_EQ(*d, day(1999, 6, 5));
}

}  // namespace
}  // namespace negozio
