#include "platform/clock.h"

#include <ctime>

namespace negozio::platform {

DateTime SystemClock::now() const {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  DateTime d;
  d.year = local.tm_year + 1900;
  d.month = local.tm_mon + 1;
  d.day = local.tm_mday;
  d.hour = local.tm_hour;
  d.minute = local.tm_min;
  // A leap second (60) is not a time the screens can store.
  d.second = local.tm_sec > 59 ? 59 : local.tm_sec;
  d.hasTime = true;
  return d;
}

}  // namespace negozio::platform
