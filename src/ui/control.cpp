/*
 * Holds the state common to every control. Construction registers the control with its form, takes
 * the next tab position and a unique id. Position, visibility and enablement are combined up the
 * chain of enclosing frames, and focus is read from the session.
 */
#include "ui/control.h"

#include <atomic>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/session.h"

namespace negozio::ui {

const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::TextBox:
      return "TextBox";
    case Kind::Button:
      return "Button";
    case Kind::PictureButton:
      return "PictureButton";
    case Kind::Label:
      return "Label";
    case Kind::CheckBox:
      return "CheckBox";
    case Kind::Frame:
      return "Frame";
    case Kind::ProgressBar:
      return "ProgressBar";
    case Kind::Grid:
      return "Grid";
    case Kind::Picture:
      return "Picture";
  }
  // A Kind value outside the cases above is named "Control".
  return "Control";
}

namespace {
Colour defaultBack(Kind kind) {
  // Text boxes and grids start with the entry-field background, and every other kind with the
  // button face.
  return kind == Kind::TextBox || kind == Kind::Grid ? kWindowColour : kButtonFace;
}

// Sessions open screens on several threads at once.
std::atomic<std::uint64_t> lastControlId{0};
}  // namespace

Control::Control(Form& form, std::string name, Kind kind, Rect design, std::string caption)
    : form_(form),
      name_(std::move(name)),
      kind_(kind),
      design_(design),
      rect_(design),
      caption_(std::move(caption)),
      back_(defaultBack(kind)),
      tabIndex_(static_cast<int>(form.controls().size())),
      id_(lastControlId.fetch_add(1, std::memory_order_relaxed) + 1) {
  form.registerControl(*this);
}

Control::Control(Frame& frame, std::string name, Kind kind, Rect design, std::string caption)
    : Control(frame.form(), std::move(name), kind, design, std::move(caption)) {
  parent_ = &frame;
}

std::string Control::path() const {
  return form_.name() + "." + name_;
}

int Control::formLeft() const {
  // Offsets add up through the frames, e.g. left 10 inside a frame at left 100 on the form gives
  // 110.
  return rect_.left + (parent_ ? parent_->formLeft() : 0);
}
int Control::formTop() const {
  return rect_.top + (parent_ ? parent_->formTop() : 0);
}

bool Control::shown() const {
  // Shown only when this control and every enclosing frame are visible.
  return visible_ && (!parent_ || parent_->shown());
}
bool Control::active() const {
  return enabled_ && (!parent_ || parent_->active());
}

void Control::setFocus() {
  form_.setFocus(*this);
}

bool Control::hasFocus() const {
  return form_.session().focus() == this;
}

}  // namespace negozio::ui
