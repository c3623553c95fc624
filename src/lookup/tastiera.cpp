/*
 * Builds the touch keyboard's buttons inside a panel at run time and wires each one to an edit of
 * a single text field. The constructor picks one of two placement tables, lays out three letter
 * rows, a backspace picture, the comma, point and blank keys, and a last key that calls done.
 * appendKey and backspace are the two edits that every key goes through.
 */
#include "lookup/tastiera.h"

#include <string>
#include <string_view>
#include <utility>

#include "basic/text.h"

namespace negozio::lookup {

namespace {

// Where the two screens put their keys (twips, inside the panel).
struct Placement {
  int topRow1, topRow2, topRow3, topRow4;
  int leftRow1, leftRow2, leftRow3;
  const char* row3;  // the order menu has M before N
  int cancLeft, cancWidth;
  int virgolaLeft, puntoLeft, spazioLeft, spazioWidth, lastLeft, lastWidth;
};

// Fields in declaration order: four row tops, three row lefts, the third row's letters, then the
// backspace, comma, point, blank and last key positions.
constexpr Placement kOrderScreen{360,  2040, 3600, 5280, 120,  360,  1200, "ZXCVBNM",
                                 7080, 1275, 240,  1080, 2040, 4155, 6360, 2000};
constexpr Placement kOrderMenu{240,  1920, 3600, 5280, 120,  600,  1080, "ZXCVBMN",
                               6960, 1635, 120,  960,  1920, 4515, 6600, 2000};
// Letters of a row stand kStep apart: with keys 800 wide, that leaves 40 twips between them.
constexpr int kStep = 840;

const ui::Font kKeyFont{"Arial Black", 16, true};

}  // namespace

void appendKey(ui::TextBox& target, const std::string& text) {
  target.typed(target.text() + text);
}

void backspace(ui::TextBox& target) {
  const size_t n = text::length(target.text());
  // Drops the last character; an empty field is left as it is.
  if (n > 0) target.typed(text::left(target.text(), n - 1));
}

LetterKeyboard::LetterKeyboard(ui::Form& form, ui::Frame& panel, ui::TextBox& target, Layout layout,
                               std::function<void()> done)
    : panel_(panel) {
  const Placement& p = layout == Layout::OrderScreen ? kOrderScreen : kOrderMenu;
  panel.setCaption("Tastiera");
  // The click handlers copy this pointer, because the key and letters helpers capture by reference
  // and are valid only while the constructor runs.
  ui::TextBox* field = &target;

  auto key = [&](const std::string& name, ui::Rect r, const std::string& caption,
                 const std::string& typed) {
    auto& b = form.add<ui::Button>(panel, name, r, caption);
    b.setFont(kKeyFont);
    b.onClick([field, typed] { appendKey(*field, typed); });
  };
  auto letters = [&](std::string_view row, int left, int top) {
    for (char c : row) {
      const std::string letter(1, c);
      // Order screen, first row: Q at left 120, W at 960, and P at 120 + 9 * 840 = 7680.
      key("tasto" + letter, {left, top, kKeyWidth, kKeyHeight}, letter, letter);
      left += kStep;
    }
  };
  letters("QWERTYUIOP", p.leftRow1, p.topRow1);
  letters("ASDFGHJKL", p.leftRow2, p.topRow2);
  letters(p.row3, p.leftRow3, p.topRow3);

  auto& canc = form.add<ui::PictureButton>(
      panel, "tastoCanc", ui::Rect{p.cancLeft, p.topRow3, p.cancWidth, kKeyHeight}, "canc");
  canc.onClick([field] { backspace(*field); });

  key("tastoVirgola", {p.virgolaLeft, p.topRow4, kKeyWidth, kKeyHeight}, ",", ",");
  key("tastoPunto", {p.puntoLeft, p.topRow4, kKeyWidth, kKeyHeight}, ".", ".");
  key("tastoSpazio", {p.spazioLeft, p.topRow4, p.spazioWidth, kKeyHeight}, "SPAZIO", " ");

  const ui::Rect last{p.lastLeft, p.topRow4, p.lastWidth, kKeyHeight};
  if (layout == Layout::OrderScreen) {
    // Only one of the two branches runs, so done is moved into exactly one handler.
    form.add<ui::PictureButton>(panel, "tastoCerca", last, "cerca").onClick(std::move(done));
  } else {
    auto& fatto = form.add<ui::Button>(panel, "tastoFatto", last, "FATTO");
    fatto.setFont(kKeyFont);
    fatto.onClick(std::move(done));
  }
}

}  // namespace negozio::lookup
