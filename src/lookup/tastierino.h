#pragma once
// The numeric keypad of the order screen: 2000 x 1000 keys "7" "8" "9" "0" / "4" "5" "6" ","
// / "1" "2" "3" "FATTO", typing into one entry field; "FATTO" runs the caller's handler
// (the screen hides the keypad).
//
// Key names: "cifra" + the digit ("cifra7"), "cifraVirgola" and "cifraFatto". They differ
// from the letter keyboard's so both can live on one form.
#include <functional>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/text_box.h"

namespace negozio::lookup {

class NumericKeypad {
 public:
  // Builds the keys inside `panel` (captioned "Tastiera"); as for the letter keyboard, the
  // keys do not refer to this object.
  NumericKeypad(ui::Form& form, ui::Frame& panel, ui::TextBox& target, std::function<void()> done);

  ui::Frame& panel() const { return panel_; }
  void show() { panel_.setVisible(true); }
  void hide() { panel_.setVisible(false); }

  static constexpr int kKeyWidth = 2000;
  static constexpr int kKeyHeight = 1000;
  static constexpr int kLeft = 120;  // first column, inside the panel
  static constexpr int kTop = 240;   // first row, under the panel's caption
  static constexpr int kStep = 40;   // gap between keys
  // The panel that holds the keys exactly, with the same margins on the right and below.
  static constexpr int kPanelWidth = 2 * kLeft + 4 * kKeyWidth + 3 * kStep;
  static constexpr int kPanelHeight = kTop + kLeft + 3 * kKeyHeight + 2 * kStep;

 private:
  ui::Frame& panel_;
};

}  // namespace negozio::lookup
