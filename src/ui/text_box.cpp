/*
 * Holds an entry field's text and selection. setText and typed both go through replace, which
 * stores the text, places the caret and runs the change handler unless that handler is already
 * running. setText marks the text as the screen's; typed marks it as the operator's.
 */
#include "ui/text_box.h"

#include <algorithm>

#include "basic/text.h"

namespace negozio::ui {

TextBox::TextBox(Form& f, std::string name, Rect r, std::string text)
    : Control(f, std::move(name), Kind::TextBox, r), text_(std::move(text)) {}

TextBox::TextBox(Frame& f, std::string name, Rect r, std::string text)
    : Control(f, std::move(name), Kind::TextBox, r), text_(std::move(text)) {}

int TextBox::length() const {
  return static_cast<int>(negozio::text::length(text_));
}

void TextBox::setText(std::string t) {
  typedSinceSet_ = false;
  if (t != text_) replace(std::move(t), false);
}

void TextBox::replace(std::string t, bool caretAtEnd) {
  text_ = std::move(t);
  changed();
  selStart_ = caretAtEnd ? length() : 0;
  selLength_ = 0;
  // A handler that rewrites the field updates the text but does not run itself again.
  if (inChange_) return;
  // Reset even when the handler throws, or the field would never report a change again.
  struct Guard {
    bool& flag;
    ~Guard() { flag = false; }
  } guard{inChange_};
  inChange_ = true;
  change();
}

bool TextBox::typed(std::string t) {
  if (locked_) return false;
  if (maxLength_ > 0 && negozio::text::length(t) > static_cast<size_t>(maxLength_))
    t = negozio::text::left(t, maxLength_);
  if (t == text_) return false;
  typedSinceSet_ = true;
  replace(std::move(t), true);  // the operator's caret stands after what was typed
  return true;
}

void TextBox::setSelStart(int s) {
  changed();
  selStart_ = std::clamp(s, 0, length());
  // The selection shrinks so it never runs past the end of the text.
  selLength_ = std::min(selLength_, length() - selStart_);
}

void TextBox::setSelLength(int n) {
  changed();
  selLength_ = std::clamp(n, 0, length() - selStart_);
}

void TextBox::selectAll() {
  changed();
  selStart_ = 0;
  selLength_ = length();
}

}  // namespace negozio::ui
