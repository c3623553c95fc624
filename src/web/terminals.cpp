#include "web/terminals.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>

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

StateInfo Terminal::info() {
  return StateInfo{version_, title(), screen_};
}

nlohmann::json Terminal::state() {
  auto guard = lock();
  return stateJson(*session_, info());
}

std::int64_t Terminal::version() {
  auto guard = lock();
  return version_;
}

namespace {

void appendNumber(std::string& out, std::int64_t n) {
  char b[24];
  out.append(b, std::to_chars(b, b + sizeof b, n).ptr);
}

// The JSON Patch operations that turn the object `from` into `to`, appended to `patch`: the
// fields are compared one by one and a changed field is replaced whole (a nested object, such
// as a font or the rows a grid shows, goes as one value). Both keep their keys sorted, so one
// pass over both finds every difference. `at` is the object's JSON Pointer.
void diffFields(const Fields& from, const Fields& to, std::string_view at, std::string& patch) {
  auto op = [&](const char* name, const char* key, const std::string* value) {
    if (!patch.empty()) patch += ',';
    patch += R"({"op":")";
    patch += name;
    patch += R"(","path":")";
    patch += at;
    patch += '/';
    // The keys are the protocol's own names: nothing in them to escape, for JSON Pointer
    // ("~", "/") or for JSON.
    patch += key;
    patch += '"';
    if (value) {
      patch += R"(,"value":)";
      patch += *value;
    }
    patch += '}';
  };
  auto a = from.begin(), b = to.begin();
  while (a != from.end() || b != to.end()) {
    // The same writer wrote both: the same key is mostly the very same text.
    const int order = a == from.end()    ? 1
                      : b == to.end()    ? -1
                      : a->key == b->key ? 0
                                         : std::strcmp(a->key, b->key);
    if (order < 0) {
      op("remove", a->key, nullptr);
      ++a;
    } else if (order > 0) {
      op("add", b->key, &b->value);
      ++b;
    } else {
      if (a->value != b->value) op("replace", b->key, &b->value);
      ++a;
      ++b;
    }
  }
}

// The object of `fields` and `more` (both in key order) as JSON text, appended to `out`.
void appendObject(std::string& out, const Fields& fields, const Fields& more = {}) {
  out += '{';
  bool first = true;
  auto put = [&](const Field& f) {
    if (!first) out += ',';
    first = false;
    out += '"';
    out += f.key;
    out += "\":";
    out += f.value;
  };
  auto a = fields.begin(), b = more.begin();
  while (a != fields.end() || b != more.end())
    put(b == more.end() || (a != fields.end() && std::strcmp(a->key, b->key) < 0) ? *a++ : *b++);
  out += '}';
}

}  // namespace

std::string Terminal::answer(std::int64_t have, const AnswerNote& note) {
  auto guard = lock();
  // The note's fields, in key order beside the state's or the patch's.
  Fields more;
  if (note.duplicate) more.push_back({"duplicate", "true"});
  if (note.error) more.push_back({"error", dump(*note.error)});
  std::string patch;
  std::string out;
  if (have > 0 && have == sent_ && changes(patch)) {
    more.insert(more.begin(), {"base", std::to_string(have)});
    more.push_back({"patch", "[" + patch + "]"});
    more.push_back({"sent", std::to_string(++sent_)});
    appendObject(out, {}, more);
    return out;
  }
  // The whole state, written from the pieces kept for the next answer.
  keep();
  std::string forms = "[";
  for (const SentForm& f : sentForms_) {
    if (forms.size() > 1) forms += ',';
    std::string controls = "[";
    for (const SentControl& c : f.controls) {
      if (controls.size() > 1) controls += ',';
      appendObject(controls, c.fields);
    }
    controls += ']';
    appendObject(forms, f.props, {{"controls", std::move(controls)}});
  }
  forms += ']';
  more.push_back({"forms", std::move(forms)});
  more.push_back({"sent", std::to_string(++sent_)});
  std::sort(more.begin(), more.end(),
            [](const Field& x, const Field& y) { return std::strcmp(x.key, y.key) < 0; });
  appendObject(out, sentTop_, more);
  return out;
}

void Terminal::keep() {
  sentForms_.clear();
  for (const ui::Form* form : session_->forms()) {
    SentForm& f = sentForms_.emplace_back();
    f.name = form->name();
    formFields(*form, f.props);
    for (const ui::Control* c : form->controls()) {
      SentControl& sc = f.controls.emplace_back();
      sc.id = c->id();
      sc.revision = c->revision();
      controlFields(*c, sc.fields);
    }
  }
  stateFields(*session_, info(), sentTop_);
}

bool Terminal::changes(std::string& patch) {
  const auto forms = session_->forms();
  if (forms.size() != sentForms_.size()) return false;
  for (size_t i = 0; i < forms.size(); ++i)
    if (forms[i]->name() != sentForms_[i].name ||
        forms[i]->controls().size() != sentForms_[i].controls.size())
      return false;

  // The state's own fields and each form's: few, written again and compared.
  stateFields(*session_, info(), scratch_);
  diffFields(sentTop_, scratch_, "", patch);
  std::swap(sentTop_, scratch_);
  std::string at;
  for (size_t i = 0; i < forms.size(); ++i) {
    const std::string form = "/forms/" + std::to_string(i);
    formFields(*forms[i], scratch_);
    diffFields(sentForms_[i].props, scratch_, form, patch);
    std::swap(sentForms_[i].props, scratch_);
    const auto& controls = forms[i]->controls();
    for (size_t k = 0; k < controls.size(); ++k) {
      const ui::Control& c = *controls[k];
      SentControl& sc = sentForms_[i].controls[k];
      if (c.id() == sc.id && c.revision() == sc.revision) continue;  // untouched since sent
      controlFields(c, scratch_);
      at = form;
      at += "/controls/";
      appendNumber(at, static_cast<std::int64_t>(k));
      diffFields(sc.fields, scratch_, at, patch);
      std::swap(sc.fields, scratch_);
      sc.id = c.id();
      sc.revision = c.revision();
    }
  }
  return true;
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
