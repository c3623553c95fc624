#pragma once
// The letter keyboard drawn on the touch screens: a QWERTY panel whose keys type capital
// letters, a blank, "," and "." into one entry field, a backspace key, and a last key that
// ends the typing (the description search of the order screen, "FATTO" on the order menu).
//
// Keys are created at run time inside the panel and owned by the form. Their names:
// "tasto" + the letter for letters ("tastoQ"), and "tastoVirgola", "tastoPunto",
// "tastoSpazio", "tastoCanc" (backspace), "tastoCerca" or "tastoFatto" for the others.
#include <functional>
#include <string>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/text_box.h"

namespace negozio::lookup {

class LetterKeyboard {
 public:
  // The two screens place the keys differently and end with a different key.
  enum class Layout {
    OrderScreen,  // last key: search picture "cerca"
    OrderMenu,    // last key: "FATTO"
  };

  // Builds the keys inside `panel` (captioned "Tastiera"). The keys hold references to
  // `target` and a copy of `done`, not to this object, which may be a temporary.
  LetterKeyboard(ui::Form& form, ui::Frame& panel, ui::TextBox& target, Layout layout,
                 std::function<void()> done);

  ui::Frame& panel() const { return panel_; }
  void show() { panel_.setVisible(true); }
  void hide() { panel_.setVisible(false); }

  static constexpr int kKeyWidth = 800;
  static constexpr int kKeyHeight = 1500;

 private:
  ui::Frame& panel_;
};

// The key edits, shared with the numeric keypad: operator input, so a locked field is left
// alone and the field's maximum length holds.
void appendKey(ui::TextBox& target, const std::string& text);
void backspace(ui::TextBox& target);

}  // namespace negozio::lookup
