#pragma once
// What every control of a form has: name, kind, rectangle in twips, caption, visibility,
// colours, font, tab order, the panel it sits in, and the event hooks screens wire their
// handlers to. Controls are members of their screen and register with it on construction.
#include <cstdint>
#include <functional>
#include <string>

#include "ui/colours.h"

namespace negozio::ui {

class Form;
class Frame;

enum class Kind {
  TextBox,
  Button,
  PictureButton,
  Label,
  CheckBox,
  Frame,
  ProgressBar,
  Grid,
  Picture
};
// "TextBox", "Button", ... as the page's renderer knows them.
const char* kindName(Kind kind);

struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Rect&) const = default;
};

struct Font {
  std::string name = "Arial";
  double size = 8;
  bool bold = false;
  bool operator==(const Font&) const = default;
};

class Control {
 public:
  using Handler = std::function<void()>;
  using KeyHandler = std::function<void(const std::string& key)>;

  // A control of the form, or of a panel (its position is then relative to the panel).
  Control(Form& form, std::string name, Kind kind, Rect design, std::string caption = {});
  Control(Frame& frame, std::string name, Kind kind, Rect design, std::string caption = {});
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const std::string& name() const { return name_; }
  Kind kind() const { return kind_; }
  Form& form() const { return form_; }
  Frame* parent() const { return parent_; }
  std::string path() const;  // "form.control", as the session names the focus

  // Position: the design rectangle stays as drawn; the current one is what screens move.
  const Rect& design() const { return design_; }
  const Rect& rect() const { return rect_; }
  int left() const { return rect_.left; }
  int top() const { return rect_.top; }
  int width() const { return rect_.width; }
  int height() const { return rect_.height; }
  void setLeft(int v) { rect_.left = v, changed(); }
  void setTop(int v) { rect_.top = v, changed(); }
  void setWidth(int v) { rect_.width = v, changed(); }
  void setHeight(int v) { rect_.height = v, changed(); }
  void move(int left, int top) { rect_.left = left, rect_.top = top, changed(); }
  // Left and top on the form, adding the positions of the panels it sits in.
  int formLeft() const;
  int formTop() const;

  const std::string& caption() const { return caption_; }
  void setCaption(std::string c) { caption_ = std::move(c), changed(); }

  // Own flags, as set; shown()/active() also consider the panels around the control.
  bool visible() const { return visible_; }
  void setVisible(bool v) { visible_ = v, changed(); }
  bool enabled() const { return enabled_; }
  void setEnabled(bool e) { enabled_ = e, changed(); }
  bool shown() const;
  bool active() const;

  Colour backColour() const { return back_; }
  void setBackColour(Colour c) { back_ = c, changed(); }
  Colour foreColour() const { return fore_; }
  void setForeColour(Colour c) { fore_ = c, changed(); }
  const Font& font() const { return font_; }
  // The font to change in place: counted as a change whether or not the caller makes one.
  Font& font() {
    changed();
    return font_;
  }
  void setFont(Font f) { font_ = std::move(f), changed(); }

  int tabIndex() const { return tabIndex_; }
  void setTabIndex(int i) { tabIndex_ = i, changed(); }

  // Controls an operator can put the input focus on (entry fields, buttons, tick boxes,
  // grids), and whether this one can take it now (shown and enabled).
  virtual bool focusable() const { return false; }
  bool canTakeFocus() const { return focusable() && shown() && active(); }
  // Moves the input focus here (UiError when the control cannot take it).
  void setFocus();
  bool hasFocus() const;

  // Event hooks. Setting one replaces the previous handler.
  void onClick(Handler h) { click_ = std::move(h), changed(); }  // touchable() may change
  void onDblClick(Handler h) { dblClick_ = std::move(h), changed(); }
  void onEnter(Handler h) { enter_ = std::move(h); }
  void onKeyDown(KeyHandler h) { keyDown_ = std::move(h); }
  void onChange(Handler h) { change_ = std::move(h); }
  void onGotFocus(Handler h) { gotFocus_ = std::move(h); }
  void onLostFocus(Handler h) { lostFocus_ = std::move(h); }

  // Whether a touch does anything: a click or double-click handler is wired.
  bool touchable() const { return click_ || dblClick_; }

  // What the control shows (every property above and those of its kind) changes only
  // through its setters, and each of them counts here. A reader that noted id() and
  // revision() knows the control is unchanged while both are the same: drawing code
  // redraws only what changed without comparing every property. The id is unique among
  // all controls of the program's run, so a control that took another's place on a form
  // (the form closed and opened again) is never taken for it.
  std::uint64_t id() const { return id_; }
  std::uint64_t revision() const { return revision_; }

  // Raise an event: the dispatcher does after applying what the operator did; screens may
  // do it to run a control's handler as if it had been touched.
  void click() { fire(click_); }
  void dblClick() { fire(dblClick_); }
  void enter() { fire(enter_); }
  void keyDown(const std::string& key) {
    if (keyDown_) keyDown_(key);
  }
  void change() { fire(change_); }
  void gotFocus() { fire(gotFocus_); }
  void lostFocus() { fire(lostFocus_); }

 protected:
  static void fire(const Handler& h) {
    if (h) h();
  }
  // Every setter of what the control shows calls it.
  void changed() { ++revision_; }

 private:
  Form& form_;
  Frame* parent_ = nullptr;
  std::string name_;
  Kind kind_;
  Rect design_;
  Rect rect_;
  std::string caption_;
  bool visible_ = true;
  bool enabled_ = true;
  Colour back_;
  Colour fore_ = kWindowText;
  Font font_;
  int tabIndex_;
  Handler click_, dblClick_, enter_, change_, gotFocus_, lostFocus_;
  KeyHandler keyDown_;
  std::uint64_t id_;
  std::uint64_t revision_ = 0;
};

}  // namespace negozio::ui
