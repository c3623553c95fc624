#pragma once
// An entry field. As on the old forms, every change of its text, typed by the operator or
// assigned by a screen, runs its change handler (once: a handler that rewrites the field
// does not run itself again).
#include <string>

#include "ui/control.h"

namespace negozio::ui {

class TextBox : public Control {
 public:
  TextBox(Form& f, std::string name, Rect r, std::string text = {});
  TextBox(Frame& f, std::string name, Rect r, std::string text = {});
  bool focusable() const override { return true; }

  const std::string& text() const { return text_; }
  // Sets the text, puts the caret at its start and runs the change handler when it differs.
  void setText(std::string text);
  // Text that arrived from the operator's device: cut to maxLength characters and ignored
  // on a locked field. Returns whether the text changed (the change handler then ran).
  bool typed(std::string text);
  // True while the text is the operator's own: typed since a screen last set it. Entry
  // screens use it to tell a code that was looked up from one still to be looked up.
  bool typedSinceSet() const { return typedSinceSet_; }
  void acceptTyped() { typedSinceSet_ = false; }

  // Selection in characters; screens select the code in the EAN field so a scan replaces it.
  int selStart() const { return selStart_; }
  int selLength() const { return selLength_; }
  void setSelStart(int s);
  void setSelLength(int n);
  void selectAll();

  int maxLength() const { return maxLength_; }  // 0: no limit
  void setMaxLength(int n) { maxLength_ = n < 0 ? 0 : n, changed(); }
  bool locked() const { return locked_; }
  void setLocked(bool l) { locked_ = l, changed(); }
  // Grey text shown while the field is empty ("Clicca qui per ricercare Articolo").
  const std::string& hint() const { return hint_; }
  void setHint(std::string h) { hint_ = std::move(h), changed(); }

 private:
  int length() const;
  void replace(std::string text, bool caretAtEnd);
  std::string text_;
  int selStart_ = 0;
  int selLength_ = 0;
  int maxLength_ = 0;
  bool locked_ = false;
  std::string hint_;
  bool inChange_ = false;
  bool typedSinceSet_ = false;
};

}  // namespace negozio::ui
