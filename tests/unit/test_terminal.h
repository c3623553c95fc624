#pragma once
// A terminal for unit tests: a session over a data folder with a frozen clock, driven the
// way the page drives it (touches, typing, Enter, arrows, answers to message boxes). An
// event the session refuses fails the test at the call; send() returns the raw result.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "basic/date.h"
#include "platform/clock.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/session.h"
#include "ui/text_box.h"

namespace negozio::testing {

// 12/12/2026 10:00:00, "today" of every test that does not choose another.
inline constexpr DateTime kTestNow{2026, 12, 12, 10, 0, 0, true};

// What the operator sees of the oldest pending message box.
struct PendingDialog {
  std::string text;
  std::string title;
  ui::Icon icon = ui::Icon::None;
  ui::Buttons buttons = ui::Buttons::Ok;
  std::string defaultButton;
};

class TestTerminal {
 public:
  explicit TestTerminal(const std::filesystem::path& dataDir, std::string terminal = "TERM1",
                        DateTime now = kTestNow);

  ui::Session& session() { return *session_; }
  Modulo1& modulo1() { return session_->modulo1(); }
  platform::FixedClock& clock() { return *clock_; }
  // Lines the session logged (failures of handlers), oldest first.
  const std::vector<std::string>& log() const { return log_; }

  void registerForm(std::string name, ui::Session::FormFactory factory) {
    session_->registerForm(std::move(name), std::move(factory));
  }
  // Shows the first screen; a failure while loading it fails the test.
  void start(const std::string& form);

  ui::EventResult send(const ui::Event& e);
  ui::EventResult click(const std::string& form, const std::string& control);
  ui::EventResult dblclick(const std::string& form, const std::string& control);
  // Touch on a grid cell.
  ui::EventResult clickCell(const std::string& form, const std::string& control, int row, int col);
  // The box's text becomes `text` (its change handler runs when it differs).
  ui::EventResult type(const std::string& form, const std::string& control,
                       const std::string& text);
  ui::EventResult enter(const std::string& form, const std::string& control);
  ui::EventResult down(const std::string& form, const std::string& control);
  ui::EventResult key(const std::string& form, const std::string& control, const std::string& key);
  ui::EventResult focus(const std::string& form, const std::string& control);

  // Answers the pending question (a failure when it is not a Yes/No question).
  ui::EventResult answer(bool yes);
  // Acknowledges the oldest OK box (a failure when it is a question).
  ui::EventResult ok();
  std::optional<PendingDialog> pendingDialog() const;
  // Texts of every pending box, oldest first.
  std::vector<std::string> pendingTexts() const;

  // Any control of a loaded form (a failure and an exception when there is none).
  ui::Control& control(const std::string& form, const std::string& name);
  template <class T>
  T& get(const std::string& form, const std::string& name) {
    auto* c = dynamic_cast<T*>(&control(form, name));
    if (!c) throw std::logic_error(form + "." + name + " is not of the kind asked");
    return *c;
  }
  std::string text(const std::string& form, const std::string& name) {
    return get<ui::TextBox>(form, name).text();
  }

 private:
  ui::EventResult expectApplied(ui::EventResult r, const std::string& what);

  std::shared_ptr<platform::FixedClock> clock_;
  std::unique_ptr<ui::Session> session_;
  std::vector<std::string> log_;
};

}  // namespace negozio::testing
