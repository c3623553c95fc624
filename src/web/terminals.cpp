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

std::string Terminal::title() {
  // Until the main screen has read the user name, the terminal's own name, as it will read it.
  std::string user = session_->modulo1().nomeUtente;
  if (user.empty()) {
    user = session_->modulo1().getNomeUser();
    if (!user.empty() && user.back() == '\0') user.pop_back();
    user = upper(user);
  }
  return terminalTitle(user);
}

nlohmann::json Terminal::state() {
  auto guard = lock();
  return stateJson(*session_, StateInfo{version_, title(), screen_});
}

std::int64_t Terminal::version() {
  auto guard = lock();
  return version_;
}

nlohmann::json Terminal::answer(std::int64_t have) {
  auto guard = lock();
  std::optional<nlohmann::json> patch;
  if (have > 0 && have == sent_) patch = changes();
  nlohmann::json out;
  if (patch) {
    out = {{"base", have}, {"patch", std::move(*patch)}};
  } else {
    out = state();
    keep(out);
  }
  out["sent"] = ++sent_;
  return out;
}

namespace {

// The state without its forms; a form without its controls.
nlohmann::json without(const nlohmann::json& j, const char* key) {
  nlohmann::json rest = nlohmann::json::object();
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != key) rest[it.key()] = it.value();
  return rest;
}

std::string pointerKey(const std::string& key) {
  std::string r;
  for (char c : key) r += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
  return r;
}

// The JSON Patch operations that turn the object `from` into `to`, appended to `patch`: the
// fields are compared one by one and a changed field is replaced whole (a nested object, such
// as a font or the rows a grid shows, goes as one value). Both objects keep their keys sorted,
// so one pass over both finds every difference.
void diffFields(const nlohmann::json& from, const nlohmann::json& to, const std::string& at,
                nlohmann::json& patch) {
  auto op = [&](const char* name, const std::string& key, const nlohmann::json* value) {
    nlohmann::json o = {{"op", name}, {"path", at + "/" + pointerKey(key)}};
    if (value) o["value"] = *value;
    patch.push_back(std::move(o));
  };
  auto a = from.begin(), b = to.begin();
  while (a != from.end() || b != to.end()) {
    if (b == to.end() || (a != from.end() && a.key() < b.key())) {
      op("remove", a.key(), nullptr);
      ++a;
    } else if (a == from.end() || b.key() < a.key()) {
      op("add", b.key(), &b.value());
      ++b;
    } else {
      if (a.value() != b.value()) op("replace", b.key(), &b.value());
      ++a;
      ++b;
    }
  }
}

}  // namespace

void Terminal::keep(const nlohmann::json& state) {
  sentForms_.clear();
  const auto forms = session_->forms();
  const nlohmann::json& jforms = state["forms"];
  for (size_t i = 0; i < forms.size() && i < jforms.size(); ++i) {
    SentForm f{forms[i]->name(), without(jforms[i], "controls"), {}};
    const auto& controls = forms[i]->controls();
    const nlohmann::json& jc = jforms[i]["controls"];
    for (size_t k = 0; k < controls.size() && k < jc.size(); ++k)
      f.controls.push_back({controlPrint(*controls[k]), jc[k]});
    sentForms_.push_back(std::move(f));
  }
  sentTop_ = without(state, "forms");
}

std::optional<nlohmann::json> Terminal::changes() {
  const auto forms = session_->forms();
  if (forms.size() != sentForms_.size()) return std::nullopt;
  for (size_t i = 0; i < forms.size(); ++i)
    if (forms[i]->name() != sentForms_[i].name ||
        forms[i]->controls().size() != sentForms_[i].controls.size())
      return std::nullopt;

  // The state's own fields and each form's: small, built again and compared.
  nlohmann::json top = stateJson(*session_, StateInfo{version_, title(), screen_}, false);
  nlohmann::json patch = nlohmann::json::array();
  diffFields(sentTop_, top, "", patch);
  sentTop_ = std::move(top);
  for (size_t i = 0; i < forms.size(); ++i) {
    const std::string at = "/forms/" + std::to_string(i);
    nlohmann::json props = formJson(*forms[i], false);
    diffFields(sentForms_[i].props, props, at, patch);
    sentForms_[i].props = std::move(props);
    const auto& controls = forms[i]->controls();
    for (size_t k = 0; k < controls.size(); ++k) {
      SentControl& sc = sentForms_[i].controls[k];
      const std::uint64_t print = controlPrint(*controls[k]);
      if (print == sc.print) continue;  // not changed: neither built nor compared
      nlohmann::json now = controlJson(*controls[k]);
      diffFields(sc.json, now, at + "/controls/" + std::to_string(k), patch);
      sc = {print, std::move(now)};
    }
  }
  return patch;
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
