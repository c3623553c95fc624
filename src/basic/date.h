#pragma once
// Calendar date with an optional time of day, as the database and the screens hold it.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace negozio {

struct DateTime {
  int year = 1899;
  int month = 12;
  int day = 30;
  int hour = 0;
  int minute = 0;
  int second = 0;
  bool hasTime = false;  // the value carries a time of day (stored as "YYYY-MM-DD HH:MM:SS")

  auto operator<=>(const DateTime& o) const {
    return std::tie(year, month, day, hour, minute, second) <=>
           std::tie(o.year, o.month, o.day, o.hour, o.minute, o.second);
  }
  bool operator==(const DateTime& o) const { return (*this <=> o) == 0; }

  DateTime dateOnly() const { return DateTime{year, month, day, 0, 0, 0, false}; }
  // Days since 1970-01-01 (proleptic Gregorian).
  int64_t dayNumber() const;
  static DateTime fromDayNumber(int64_t days);
};

// True when y/m/d is a real calendar day.
bool isValidDay(int year, int month, int day);

// Storage form: "YYYY-MM-DD", or "YYYY-MM-DD HH:MM:SS" when hasTime.
std::string toIso(const DateTime& d);
// Reads the storage form (date alone, date and time, or "HH:MM:SS" alone as a time of day
// on 1899-12-30); nullopt when it is not one.
std::optional<DateTime> fromIso(std::string_view text);

}  // namespace negozio
