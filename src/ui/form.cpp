/*
 * Most form methods forward to the session: show, hide, unload, focus and message boxes go through
 * it, while the form keeps its control list and picks which control gets the focus.
 */
#include "ui/form.h"

#include <algorithm>

#include "state/modulo1.h"
#include "ui/session.h"
#include "ui/text_box.h"
#include "ui/ui_error.h"

namespace negozio::ui {

Form::Form(Session& session, std::string name, std::string caption, Size design)
    : session_(session), name_(std::move(name)), caption_(std::move(caption)), design_(design) {}

Form::~Form() = default;

Modulo1& Form::modulo1() const {
  return session_.modulo1();
}

bool Form::isActive() const {
  return session_.activeForm() == this;
}

// A form no longer loaded is shown by its name rather than as this object.
void Form::show() {
  if (loaded_)
    session_.show(*this);
  else
    session_.show(name_);
}

void Form::hide() {
  if (loaded_) session_.hide(*this);
}

void Form::unload() {
  if (loaded_) session_.unload(*this);
}

Control* Form::find(std::string_view name) const {
  for (Control* c : controls_)
    if (c->name() == name) return c;
  return nullptr;
}

void Form::registerControl(Control& c) {
  // Names are unique per form: a duplicate throws UiError and is not added.
  if (find(c.name())) throw UiError("Controllo " + name_ + "." + c.name() + " già presente");
  controls_.push_back(&c);
}

void Form::setFocus(Control& c) {
  session_.setFocus(c);
}

Control* Form::focusTarget() const {
  // The remembered focus wins while it can still take it; otherwise the focusable control with the
  // lowest tab index, the earliest registered on a tie since the comparison is strict, e.g.
  // indexes 3, 1, 1 pick the second.
  if (focus_ && focus_->canTakeFocus()) return focus_;
  Control* first = nullptr;
  for (Control* c : controls_)
    if (c->canTakeFocus() && (!first || c->tabIndex() < first->tabIndex())) first = c;
  return first;
}

int Form::stretchTop(Control& c) {
  c.setTop(modulo1().stretch(c.design().top));
  return c.top();
}

void Form::highlightFocus(TextBox& focused) {
  for (Control* c : controls_)
    if (c->kind() == Kind::TextBox) c->setBackColour(kWindowColour);
  focused.setBackColour(kYellow);
}

void Form::highlightFocus(TextBox& focused, std::initializer_list<TextBox*> fields) {
  for (TextBox* t : fields) t->setBackColour(kWindowColour);
  focused.setBackColour(kYellow);
}

void Form::msgBox(std::string text, std::string title, Icon icon) {
  session_.msgBox(std::move(text), std::move(title), icon);
}

void Form::ask(std::string text, std::string title, Icon icon, std::function<void(bool yes)> then) {
  // Questions asked here default to the "no" button and carry this form's life_ token as owner.
  Dialog d{
      std::move(text), std::move(title), icon, Buttons::YesNo, "no", std::move(then), life_, true};
  session_.queue(std::move(d));
}

}  // namespace negozio::ui
