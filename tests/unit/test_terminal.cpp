/*
 * Drives a ui::Session the way the page does. Each helper builds a ui::Event for a form and a
 * control, dispatches it through send(), and hands the result to expectApplied(), which adds a
 * gtest failure without stopping the test when the session did not apply the event. The
 * constructor gives the session the same FixedClock the terminal exposes through clock(), so tests
 * can move time, and it routes the session's log lines into log_. answer() and ok() check which
 * kind of box is pending before sending anything, so acknowledging the wrong kind of box fails the
 * test instead of reaching the session.
 */
#include "test_terminal.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace negozio::testing {

// clock_ must exist before session_ is built from it; members initialise in declaration order, and
// the header declares clock_ first.
TestTerminal::TestTerminal(const std::filesystem::path& dataDir, std::string terminal, DateTime now)
    : clock_(std::make_shared<platform::FixedClock>(now)),
      session_(
          std::make_unique<ui::Session>(std::move(terminal), platform::DataRoot(dataDir), clock_)) {
  // Every line the session logs is appended to log_, so log() returns them oldest first.
  session_->setLog([this](const std::string& line) { log_.push_back(line); });
}

void TestTerminal::start(const std::string& form) {
  auto r = session_->start(form);
  // A start failure is reported with the session's error text but not thrown, so the test goes on.
  if (r.failed) ADD_FAILURE() << "starting " << form << " failed: " << r.error;
}

// Only applied is checked, and r is returned unchanged. An event that was applied but whose
// handler failed therefore passes here, and the caller can still read failed and error.
ui::EventResult TestTerminal::expectApplied(ui::EventResult r, const std::string& what) {
  if (!r.applied) ADD_FAILURE() << what << " refused: " << r.error;
  return r;
}

// The one path to the session. Unlike the other helpers it never adds a failure, so tests can
// inspect a refusal themselves.
ui::EventResult TestTerminal::send(const ui::Event& e) {
  return session_->dispatch(e);
}

ui::EventResult TestTerminal::click(const std::string& form, const std::string& control) {
  return expectApplied(send({form, control, ui::EventType::Click}),
                       "click on " + form + "." + control);
}

ui::EventResult TestTerminal::dblclick(const std::string& form, const std::string& control) {
  return expectApplied(send({form, control, ui::EventType::DblClick}),
                       "double click on " + form + "." + control);
}

// A cell touch is a Click event that also carries row and col; click() leaves them at the Event
// defaults.
ui::EventResult TestTerminal::clickCell(const std::string& form, const std::string& control,
                                        int row, int col) {
  ui::Event e{form, control, ui::EventType::Click};
  e.row = row;
  e.col = col;
  return expectApplied(send(e), "click on " + form + "." + control);
}

// The text travels in the Change event, and the session decides whether the change handler runs.
ui::EventResult TestTerminal::type(const std::string& form, const std::string& control,
                                   const std::string& text) {
  ui::Event e{form, control, ui::EventType::Change};
  e.text = text;
  return expectApplied(send(e), "typing into " + form + "." + control);
}

// Keys go to a text box with its current text, as the page sends them.
ui::EventResult TestTerminal::enter(const std::string& form, const std::string& control) {
  return expectApplied(send({form, control, ui::EventType::Enter}),
                       "Enter in " + form + "." + control);
}

ui::EventResult TestTerminal::down(const std::string& form, const std::string& control) {
  return key(form, control, "down");
}

// The key name is a plain string, such as the "down" that down() sends.
ui::EventResult TestTerminal::key(const std::string& form, const std::string& control,
                                  const std::string& key) {
  ui::Event e{form, control, ui::EventType::KeyDown};
  e.key = key;
  return expectApplied(send(e), "key " + key + " in " + form + "." + control);
}

ui::EventResult TestTerminal::focus(const std::string& form, const std::string& control) {
  return expectApplied(send({form, control, ui::EventType::Focus}),
                       "focus on " + form + "." + control);
}

ui::EventResult TestTerminal::answer(bool yes) {
  // When a box is pending but is not Yes/No, the failure message quotes its text to show what was
  // waiting instead.
  const ui::Dialog* d = session_->pendingDialog();
  if (!d || d->buttons != ui::Buttons::YesNo) {
    ADD_FAILURE() << "no question to answer" << (d ? ", pending: \"" + d->text + "\"" : "");
    return {false, false, "no question pending"};
  }
  // An Answer event carries empty form and control names; the answer itself is its text, "yes" or
  // "no".
  ui::Event e{"", "", ui::EventType::Answer};
  e.text = yes ? "yes" : "no";
  return expectApplied(send(e), "answer");
}

ui::EventResult TestTerminal::ok() {
  const ui::Dialog* d = session_->pendingDialog();
  if (!d || d->buttons != ui::Buttons::Ok) {
    ADD_FAILURE() << "no OK box to acknowledge" << (d ? ", pending: \"" + d->text + "\"" : "");
    return {false, false, "no OK box pending"};
  }
  // Acknowledging uses the same Answer event as answer(), with "ok" as its text.
  ui::Event e{"", "", ui::EventType::Answer};
  e.text = "ok";
  return expectApplied(send(e), "OK");
}

// The pending box's fields are copied into a value, so the result stays usable after the box is
// answered.
std::optional<PendingDialog> TestTerminal::pendingDialog() const {
  const ui::Dialog* d = session_->pendingDialog();
  if (!d) return std::nullopt;
  return PendingDialog{d->text, d->title, d->icon, d->buttons, d->defaultButton};
}

std::vector<std::string> TestTerminal::pendingTexts() const {
  std::vector<std::string> r;
  for (const ui::Dialog& d : session_->dialogs()) r.push_back(d.text);
  return r;
}

// A missing form and a missing control take the same path: a gtest failure, then a logic_error, so
// no caller ever receives a reference to nothing. get<T>() and text() build on this.
ui::Control& TestTerminal::control(const std::string& form, const std::string& name) {
  ui::Form* f = session_->form(form);
  ui::Control* c = f ? f->find(name) : nullptr;
  if (!c) {
    ADD_FAILURE() << "no control " << form << "." << name;
    throw std::logic_error("no control " + form + "." + name);
  }
  return *c;
}

}  // namespace negozio::testing
