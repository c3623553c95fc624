#pragma once
// The simple controls of the screens: buttons, picture buttons, labels, tick boxes, panels,
// progress bars and pictures. Entry fields and grids have their own headers.
#include <string>

#include "ui/control.h"

namespace negozio::ui {

class Button : public Control {
 public:
  Button(Form& f, std::string name, Rect r, std::string caption = {})
      : Control(f, std::move(name), Kind::Button, r, std::move(caption)) {}
  Button(Frame& f, std::string name, Rect r, std::string caption = {})
      : Control(f, std::move(name), Kind::Button, r, std::move(caption)) {}
  bool focusable() const override { return true; }
};

// A touch button drawn by an image (arrows, confirm, exit).
class PictureButton : public Control {
 public:
  PictureButton(Form& f, std::string name, Rect r, std::string picture = {})
      : Control(f, std::move(name), Kind::PictureButton, r), picture_(std::move(picture)) {}
  PictureButton(Frame& f, std::string name, Rect r, std::string picture = {})
      : Control(f, std::move(name), Kind::PictureButton, r), picture_(std::move(picture)) {}
  bool focusable() const override { return true; }
  const std::string& picture() const { return picture_; }
  void setPicture(std::string p) { picture_ = std::move(p), changed(); }

 private:
  std::string picture_;
};

class Label : public Control {
 public:
  Label(Form& f, std::string name, Rect r, std::string caption = {})
      : Control(f, std::move(name), Kind::Label, r, std::move(caption)) {}
  Label(Frame& f, std::string name, Rect r, std::string caption = {})
      : Control(f, std::move(name), Kind::Label, r, std::move(caption)) {}
};

// A tick box: a touch toggles it, then its click handler runs. Setting it by code runs no
// handler.
class CheckBox : public Control {
 public:
  CheckBox(Form& f, std::string name, Rect r, std::string caption = {})
      : Control(f, std::move(name), Kind::CheckBox, r, std::move(caption)) {}
  CheckBox(Frame& f, std::string name, Rect r, std::string caption = {})
      : Control(f, std::move(name), Kind::CheckBox, r, std::move(caption)) {}
  bool focusable() const override { return true; }
  bool checked() const { return checked_; }
  void setChecked(bool c) { checked_ = c, changed(); }

 private:
  bool checked_ = false;
};

// A panel grouping controls: their positions are relative to it, and hiding or disabling
// it hides or disables them all.
class Frame : public Control {
 public:
  Frame(Form& f, std::string name, Rect r, std::string caption = {})
      : Control(f, std::move(name), Kind::Frame, r, std::move(caption)) {}
  Frame(Frame& f, std::string name, Rect r, std::string caption = {})
      : Control(f, std::move(name), Kind::Frame, r, std::move(caption)) {}
};

class ProgressBar : public Control {
 public:
  ProgressBar(Form& f, std::string name, Rect r)
      : Control(f, std::move(name), Kind::ProgressBar, r) {}
  ProgressBar(Frame& f, std::string name, Rect r)
      : Control(f, std::move(name), Kind::ProgressBar, r) {}
  int value() const { return value_; }
  int min() const { return min_; }
  int max() const { return max_; }
  // A value outside min..max is refused (UiError), as the old bar refused it.
  void setValue(int v);
  // Narrowing the range below the current value moves the value inside it.
  void setRange(int min, int max);

 private:
  int value_ = 0;
  int min_ = 0;
  int max_ = 100;
};

class Picture : public Control {
 public:
  Picture(Form& f, std::string name, Rect r, std::string picture = {})
      : Control(f, std::move(name), Kind::Picture, r), picture_(std::move(picture)) {}
  Picture(Frame& f, std::string name, Rect r, std::string picture = {})
      : Control(f, std::move(name), Kind::Picture, r), picture_(std::move(picture)) {}
  const std::string& picture() const { return picture_; }
  void setPicture(std::string p) { picture_ = std::move(p), changed(); }

 private:
  std::string picture_;
};

}  // namespace negozio::ui
