#pragma once
// A screen. Screens derive from Form, declare their controls as members (each registers
// itself here on construction) and wire handlers in their constructor. Forms are modeless:
// show() loads the form if needed, makes it visible and brings it forward; nothing waits for
// a form to close. The session owns every loaded form and keeps their order.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/control.h"
#include "ui/dialog.h"

namespace negozio {
class Modulo1;
}

namespace negozio::ui {

class Session;
class TextBox;

struct Size {
  int width = 0;
  int height = 0;
};

class Form {
 public:
  using Handler = std::function<void()>;

  Form(Session& session, std::string name, std::string caption, Size design);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  Session& session() const { return session_; }
  Modulo1& modulo1() const;
  const std::string& name() const { return name_; }
  const std::string& caption() const { return caption_; }
  void setCaption(std::string c) { caption_ = std::move(c); }
  Size design() const { return design_; }

  bool loaded() const { return loaded_; }
  bool visible() const { return visible_; }
  bool isActive() const;

  // Load runs once, when the session creates the form; unload when it closes; activate each
  // time the form comes forward.
  void onLoad(Handler h) { load_ = std::move(h); }
  void onUnload(Handler h) { unload_ = std::move(h); }
  void onActivate(Handler h) { activate_ = std::move(h); }

  // Loads the form again after an unload (a new instance from the session's registry).
  void show();
  void hide();
  // Runs the unload handler and closes the form. Safe inside the form's own handlers: the
  // object lives until the current event has been handled.
  void unload();

  // Controls in registration order (their default tab order).
  const std::vector<Control*>& controls() const { return controls_; }
  Control* find(std::string_view name) const;
  // A control created at run time and owned by the form (control arrays such as keys):
  // add<Button>(panel, "tasto(3)", Rect{...}, "Q").
  template <class T, class... Args>
  T& add(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    owned_.push_back(std::move(c));
    return ref;
  }

  // Focus within this form: the control that has it, or will get it when the form comes
  // forward.
  void setFocus(Control& c);
  Control* activeControl() const { return focus_; }

  // The layouts were drawn for a screen 11520 twips high: the top of `c` becomes its design
  // top scaled to the real height (altezzaSchermo). Returns the new top.
  int stretchTop(Control& c);
  // Entry fields back to the window colour, then the focused one yellow. Without a list,
  // every text box of the form is reset.
  void highlightFocus(TextBox& focused);
  void highlightFocus(TextBox& focused, std::initializer_list<TextBox*> fields);

  // Message boxes of this screen (see Session): an OK box queues and the handler goes on; a
  // question runs `then` when answered, unless the form was closed meanwhile.
  void msgBox(std::string text, std::string title = {}, Icon icon = Icon::None);
  void ask(std::string text, std::string title, Icon icon, std::function<void(bool yes)> then);

 private:
  friend class Control;
  friend class Session;
  void registerControl(Control& c);
  // The control that gets the focus when the form comes forward.
  Control* focusTarget() const;

  Session& session_;
  std::string name_;
  std::string caption_;
  Size design_;
  bool loaded_ = true;
  bool visible_ = false;
  Handler load_, unload_, activate_;
  std::vector<Control*> controls_;
  std::vector<std::unique_ptr<Control>> owned_;
  Control* focus_ = nullptr;
  // Expires with the form: a question asked by a closed form does not run its continuation.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace negozio::ui
