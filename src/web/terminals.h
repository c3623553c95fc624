#pragma once
// The terminals a server holds: one screen session per terminal, found by the terminal's
// name, kept until the server stops or the operator starts again. Each keeps what the page needs
// besides the session itself: the screen size, the version of its state, and the last numbered
// event it handled, so that an event the page sends again after a lost answer is not applied twice.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ui/session.h"
#include "web/json.h"
#include "web/screen.h"

namespace negozio::web {

struct TerminalConfig {
  std::string dataDir;
  std::string drive = "c:";
  std::string terminalName;  // the one open terminal on this computer (no accounts)
  std::string startForm = "quovam";
  // Registers every screen a session can open.
  std::function<void(ui::Session&)> registerScreens;
};

// What an answer says about the event it follows: refused with this message, or a repeat of
// one already handled.
struct AnswerNote {
  std::optional<std::string> error;
  bool duplicate = false;
};

class Terminal {
 public:
  // `name`: the terminal's name, the user name its screens see.
  Terminal(std::string name, const TerminalConfig& config);

  const std::string& name() const { return name_; }
  ui::Session& session() { return *session_; }
  // Everything below is guarded by the session's mutex, taken with lock().
  std::unique_lock<std::recursive_mutex> lock() { return std::unique_lock(session_->mutex()); }

  // Shows the first screen once, after the page has told the screen size.
  void startOnce();
  void setScreen(ScreenSize s);
  // The whole state, as a tool asks for it.
  nlohmann::json state();
  std::int64_t version();

  // The state for a page that holds the answer numbered `have` (its "sent"), as JSON text:
  // only what changed since then, as { sent, base, patch: [JSON Patch operations] }, when
  // that is the last answer sent; otherwise (0, or a gap: an answer was lost) the whole state
  // with its "sent". The note's error and duplicate go beside them.
  std::string answer(std::int64_t have, const AnswerNote& note = {});

  // Applies one page event in order. `duplicate`: the page sent again an event already handled
  // (its answer was lost); it is not applied again.
  struct Outcome {
    ui::EventResult result;
    bool duplicate = false;
  };
  Outcome handle(const PageEvent& e);

 private:
  std::string name_;
  std::string startForm_;
  std::unique_ptr<ui::Session> session_;
  bool started_ = false;
  std::int64_t version_ = 0;
  ScreenSize screen_;
  std::string lastClient_;
  std::int64_t lastSeq_ = 0;
  // The last state answered to the page, numbered, kept in pieces: the state's own fields,
  // each form's, and each control's with the revision they were written at, so that the
  // next answer writes and compares only the controls that changed since.
  struct SentControl {
    std::uint64_t id = 0;
    std::uint64_t revision = 0;
    Fields fields;
  };
  struct SentForm {
    std::string name;
    Fields props;
    std::vector<SentControl> controls;
  };
  Fields sentTop_;
  std::vector<SentForm> sentForms_;
  Fields scratch_;  // the fields being compared, its room kept from answer to answer
  std::int64_t sent_ = 0;
  // The JSON Patch operations since the state kept, appended to `patch` (without brackets);
  // false when the forms or their controls are not the same ones (opened, closed, or in
  // another order).
  bool changes(std::string& patch);
  std::string title();
  StateInfo info();
  void keep();
};

class Terminals {
 public:
  explicit Terminals(TerminalConfig config) : config_(std::move(config)) {}

  std::shared_ptr<Terminal> find(const std::string& name);
  // The terminal's session, opened on first use. Only ever called for a terminal that logged
  // in, so the sessions are bounded by the store's accounts and nobody else's requests
  // drop them.
  std::shared_ptr<Terminal> get(const std::string& name);
  // The operator starts again: the next get() opens a new session.
  void remove(const std::string& name);
  std::size_t size();

 private:
  TerminalConfig config_;
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<Terminal>> terminals_;
};

// The title bar of the terminal: the program's name and release, and the operator's terminal.
std::string terminalTitle(const std::string& nomeUtente);

}  // namespace negozio::web
