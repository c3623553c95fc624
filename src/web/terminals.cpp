#include "web/terminals.h"

#include <algorithm>
#include <cctype>

#include "platform/paths.h"

namespace negozio::web {

namespace {

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::string terminalTitle(const std::string& nomeUtente) {
  return "GESTIONE WI-FI  R.2.2  OP. " + nomeUtente;
}

Terminal::Terminal(std::string name, const TerminalConfig& config)
    : name_(std::move(name)),
      startForm_(config.startForm),
      session_(
          std::make_unique<ui::Session>(name_, platform::DataRoot(config.dataDir, config.drive))) {
  if (config.registerScreens) config.registerScreens(*session_);
}

void Terminal::startOnce() {
  auto guard = lock();
  if (started_) return;
  started_ = true;
  session_->modulo1().altezzaSchermo = screen_.height;
  session_->start(startForm_);
  ++version_;
}

void Terminal::setScreen(ScreenSize s) {
  auto guard = lock();
  screen_ = s;
  // Screens opened from now on stretch their layouts to this height.
  session_->modulo1().altezzaSchermo = s.height;
}

nlohmann::json Terminal::state() {
  auto guard = lock();
  // Until the main screen has read the user name, the terminal's own name, as it will read it.
  std::string user = session_->modulo1().nomeUtente;
  if (user.empty()) {
    user = session_->modulo1().getNomeUser();
    if (!user.empty() && user.back() == '\0') user.pop_back();
    user = upper(user);
  }
  return stateJson(*session_, StateInfo{version_, terminalTitle(user), screen_});
}

std::int64_t Terminal::version() {
  auto guard = lock();
  return version_;
}

nlohmann::json Terminal::answer(std::int64_t have) {
  auto guard = lock();
  nlohmann::json now = state();
  nlohmann::json out;
  if (have > 0 && have == sent_) {
    out = {{"base", have}, {"patch", nlohmann::json::diff(lastSent_, now)}};
  } else {
    out = now;
  }
  lastSent_ = std::move(now);
  out["sent"] = ++sent_;
  return out;
}

Terminal::Outcome Terminal::handle(const PageEvent& e) {
  auto guard = lock();
  if (e.seq > 0 && !e.client.empty()) {
    if (e.client == lastClient_ && e.seq <= lastSeq_) return {{}, true};
    lastClient_ = e.client;
    lastSeq_ = e.seq;
  }
  Outcome o{session_->dispatch(e.event), false};
  ++version_;
  return o;
}

std::shared_ptr<Terminal> Terminals::find(const std::string& name) {
  std::lock_guard guard(mutex_);
  auto it = terminals_.find(name);
  return it == terminals_.end() ? nullptr : it->second;
}

std::shared_ptr<Terminal> Terminals::get(const std::string& name) {
  std::lock_guard guard(mutex_);
  auto& t = terminals_[name];
  if (!t) t = std::make_shared<Terminal>(name, config_);
  return t;
}

void Terminals::remove(const std::string& id) {
  std::lock_guard guard(mutex_);
  terminals_.erase(id);
}

std::size_t Terminals::size() {
  std::lock_guard guard(mutex_);
  return terminals_.size();
}

}  // namespace negozio::web
