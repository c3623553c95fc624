#pragma once
// The clock screens read "today" and "now" from; tests freeze it.
#include <memory>

#include "basic/date.h"

namespace negozio::platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Local date and time (hasTime = true).
  virtual DateTime now() const = 0;
  DateTime today() const { return now().dateOnly(); }
};

class SystemClock : public Clock {
 public:
  DateTime now() const override;
};

class FixedClock : public Clock {
 public:
  explicit FixedClock(DateTime t) : t_(t) { t_.hasTime = true; }
  DateTime now() const override { return t_; }
  void set(DateTime t) {
    t_ = t;
    t_.hasTime = true;
  }

 private:
  DateTime t_;
};

}  // namespace negozio::platform
