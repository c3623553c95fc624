#pragma once
// A screen asked the form engine for something impossible: focus on a hidden control, an
// unknown form, a progress value out of range. Like every failure of a handler it reaches
// the event dispatcher and is shown as a critical message.
#include <stdexcept>

namespace negozio::ui {

struct UiError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace negozio::ui
