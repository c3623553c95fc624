/*
 * Builds a three-by-four grid of buttons inside the panel. Each digit or comma key appends its
 * caption to the target text box through appendKey, and the "FATTO" key calls the caller's `done`
 * handler.
 */
#include "lookup/tastierino.h"

#include <string>
#include <utility>

#include "lookup/tastiera.h"

namespace negozio::lookup {

NumericKeypad::NumericKeypad(ui::Form& form, ui::Frame& panel, ui::TextBox& target,
                             std::function<void()> done)
    : panel_(panel) {
  panel.setCaption("Tastiera");
  const ui::Font font{"Arial Black", 18, true};
  static constexpr const char* kRows[3][4] = {
      {"7", "8", "9", "0"}, {"4", "5", "6", ","}, {"1", "2", "3", "FATTO"}};
  // The handlers capture this pointer and their caption by value, never `this`, so the keypad
  // object may go away while the keys keep working; the text box must outlive the keys.
  ui::TextBox* field = &target;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) {
      const std::string caption = kRows[r][c];
      const std::string name = caption == ","       ? "cifraVirgola"
                               : caption == "FATTO" ? "cifraFatto"
                                                    : "cifra" + caption;
      // Keys sit one step apart; for row 1, column 2: left = 120 + 2 × (2000 + 40) = 4200, top =
      // 240 + 1 × (1000 + 40) = 1280.
      const ui::Rect rect{kLeft + c * (kKeyWidth + kStep), kTop + r * (kKeyHeight + kStep),
                          kKeyWidth, kKeyHeight};
      auto& key = form.add<ui::Button>(panel, name, rect, caption);
      key.setFont(font);
      if (caption == "FATTO")
        key.onClick(done);
      else
        key.onClick([field, caption] { appendKey(*field, caption); });
    }
  }
}

}  // namespace negozio::lookup
