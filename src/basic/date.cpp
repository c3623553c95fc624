/*
 * Converts DateTime values to and from their storage text and to a plain day count. fromIso checks
 * the length and separators, reads each digit run through digits and the time part through
 * readTime, and rejects impossible days through isValidDay; toIso writes the same forms back.
 * dayNumber and fromDayNumber map a date to days since 1970-01-01 and back, counting years from
 * March so that February's variable length falls at the end of each year.
 */
#include "basic/date.h"

#include <cstdio>

namespace negozio {
namespace {

// Reads exactly `n` digits at s[pos]; -1 when they are not all digits.
int digits(std::string_view s, size_t pos, size_t n) {
  if (pos + n > s.size()) return -1;
  int v = 0;
  for (size_t i = pos; i < pos + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return -1;
    v = v * 10 + (s[i] - '0');
  }
  return v;
}

// "HH:MM:SS" (or "HH:MM") at the start of `s`, filling d; false when it is not one.
bool readTime(std::string_view s, DateTime& d) {
  if (s.size() != 5 && s.size() != 8) return false;
  // Seconds default to 0 in the five-character form; a failed digits read gives -1 here, which the
  // range check two lines down rejects.
  int h = digits(s, 0, 2), m = digits(s, 3, 2), sec = s.size() == 8 ? digits(s, 6, 2) : 0;
  if (s[2] != ':' || (s.size() == 8 && s[5] != ':')) return false;
  if (h < 0 || h > 23 || m < 0 || m > 59 || sec < 0 || sec > 59) return false;
  d.hour = h;
  d.minute = m;
  d.second = sec;
  d.hasTime = true;
  return true;
}

}  // namespace

// Days from civil (proleptic Gregorian), after H. Hinnant's public-domain algorithm.
int64_t DateTime::dayNumber() const {
  // A January or February date counts in the previous March-based year; for 1970-01-01, y=1969,
  // mp=10 and doy=306, so doe=135080 and the result is 0.
  int64_t y = year - (month <= 2 ? 1 : 0);
  // Subtracting 399 makes the division round down for negative years, so era is a floor.
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  int64_t mp = (month + 9) % 12;
  int64_t doy = (153 * mp + 2) / 5 + day - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

DateTime DateTime::fromDayNumber(int64_t days) {
  // Shifts the count so that day 0 is 0000-03-01, the start of a March-based era.
  days += 719468;
  int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  int64_t doe = days - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  DateTime d;
  d.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  d.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February came out in the March-based year before, so they take one year more.
  d.year = static_cast<int>(yoe + era * 400 + (d.month <= 2 ? 1 : 0));
  d.hour = d.minute = d.second = 0;
  d.hasTime = false;
  return d;
}

bool isValidDay(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Gregorian leap rule: 2000 is a leap year, 1900 is not.
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::string toIso(const DateTime& d) {
  char buf[32];
  if (d.hasTime)
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour,
                  d.minute, d.second);
  else
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
  return buf;
}

// Accepts "YYYY-MM-DD", "YYYY-MM-DD HH:MM[:SS]" (a "T" between is also read, as other
// tools write it) and "HH:MM[:SS]" alone.
std::optional<DateTime> fromIso(std::string_view text) {
  DateTime d;
  // A time alone keeps the default date 1899-12-30 with hasTime set.
  if (text.size() == 5 || text.size() == 8) {
    if (readTime(text, d)) return d;
    return std::nullopt;
  }
  if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int y = digits(text, 0, 4), m = digits(text, 5, 2), day = digits(text, 8, 2);
  if (y < 0 || m < 0 || day < 0 || !isValidDay(y, m, day)) return std::nullopt;
  d.year = y;
  d.month = m;
  d.day = day;
  // A date alone leaves hasTime false and the time fields at 0.
  if (text.size() == 10) return d;
  if (text[10] != ' ' && text[10] != 'T') return std::nullopt;
  // readTime accepts only 5 or 8 characters, so the whole text must be 16 or 19 characters long.
  if (!readTime(text.substr(11), d)) return std::nullopt;
  return d;
}

}  // namespace negozio
