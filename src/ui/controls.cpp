/*
 * Progress bar checks: setValue throws UiError for a value outside min..max, and each method
 * assigns nothing until its check passes.
 */
#include "ui/controls.h"

#include <algorithm>

#include "ui/ui_error.h"

namespace negozio::ui {

void ProgressBar::setValue(int v) {
  if (v < min_ || v > max_)
    throw UiError("Barra " + name() + ": valore " + std::to_string(v) + " fuori da " +
                  std::to_string(min_) + ".." + std::to_string(max_));
  value_ = v;
  changed();
}

void ProgressBar::setRange(int min, int max) {
  if (min > max) throw UiError("Barra " + name() + ": minimo oltre il massimo");
  min_ = min;
  max_ = max;
  // The value is pulled into the new range, e.g. value 80 with range 0..50 becomes 50.
  value_ = std::clamp(value_, min_, max_);
  changed();
}

}  // namespace negozio::ui
