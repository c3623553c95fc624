#include "web/json.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/session.h"
#include "ui/text_box.h"

namespace negozio::web {

using nlohmann::json;

namespace {

json rowsJson(const ui::Grid& g, int from, int count) {
  json rows = json::array();
  const int end = std::min(g.rows(), from + std::max(0, count));
  for (int r = std::max(0, from); r < end; ++r) {
    json cells = json::array();
    for (int c = 0; c < g.cols(); ++c) cells.push_back(g.textMatrix(r, c));
    rows.push_back(std::move(cells));
  }
  return rows;
}

json gridJson(const ui::Grid& g) {
  const int first = std::clamp(g.topRow(), 1, std::max(1, g.rows()));
  return {{"rows", g.rows()},
          {"cols", g.cols()},
          {"colWidths", g.colWidths()},
          {"rowHeight", g.rowHeight()},
          {"row", g.row()},
          {"col", g.col()},
          {"first", first},
          {"header", g.rows() > 0 ? rowsJson(g, 0, 1).at(0) : json::array()},
          {"cells", rowsJson(g, first, kGridWindow)}};
}

json dialogJson(const ui::Dialog* d) {
  if (!d) return nullptr;
  const json buttons = d->buttons == ui::Buttons::YesNo ? json{"yes", "no"} : json{"ok"};
  return {{"text", d->text},
          {"title", d->title},
          {"icon", ui::iconName(d->icon)},
          {"buttons", buttons},
          {"default", d->defaultButton}};
}

std::string stringField(const json& body, const char* name, bool required) {
  auto it = body.find(name);
  if (it == body.end() || it->is_null()) {
    if (required) throw std::invalid_argument(std::string("manca il campo ") + name);
    return {};
  }
  if (!it->is_string()) throw std::invalid_argument(std::string(name) + " deve essere un testo");
  return it->get<std::string>();
}

std::optional<std::int64_t> intField(const json& body, const char* name) {
  auto it = body.find(name);
  if (it == body.end() || it->is_null()) return std::nullopt;
  if (!it->is_number_integer())
    throw std::invalid_argument(std::string(name) + " deve essere un numero intero");
  return it->get<std::int64_t>();
}

std::optional<int> cellField(const json& body, const char* name) {
  const auto v = intField(body, name);
  if (v && (*v < 0 || *v > 10'000'000))
    throw std::invalid_argument(std::string(name) + " fuori intervallo");
  return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
}

}  // namespace

// A Windows control shows its text up to the first null character: a fixed text that was
// never assigned (all nulls) shows as empty.
static std::string_view shown(const std::string& s) {
  return std::string_view(s).substr(0, s.find('\0'));
}

namespace {

// The fields of the page's objects are listed once, in the writers below, for two readers:
// TreeOut builds the JSON value (the whole state), TextOut writes each value's JSON text
// (the answers that carry only what changed, compared field by field).
class TreeOut {
 public:
  template <class V>
  void field(const char* key, V&& value) {
    j_[key] = std::forward<V>(value);
  }
  void field(const char* key, std::string_view value) { j_[key] = std::string(value); }
  void field(const char* key, const ui::Font& f) {
    j_[key] = {{"name", f.name}, {"size", f.size}, {"bold", f.bold}};
  }
  json take() { return std::move(j_); }

 private:
  json j_ = json::object();
};

// A string as JSON text, as dump() writes it.
void appendString(std::string& out, std::string_view s) {
  // Plain ASCII goes as it is; anything else the way the JSON library writes it.
  const bool plain = std::all_of(
      s.begin(), s.end(), [](char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; });
  if (!plain) {
    out += dump(json(std::string(s)));
    return;
  }
  out += '"';
  out += s;
  out += '"';
}

template <class N>
void appendNumber(std::string& out, N n) {
  char b[24];
  const auto r = std::to_chars(b, b + sizeof b, n);
  out.append(b, r.ptr);
}

class TextOut {
 public:
  explicit TextOut(Fields& fields) : fields_(fields) { fields_.clear(); }
  ~TextOut() {
    std::sort(fields_.begin(), fields_.end(),
              [](const Field& a, const Field& b) { return std::strcmp(a.key, b.key) < 0; });
  }
  void field(const char* key, std::string_view v) { appendString(next(key), v); }
  void field(const char* key, const std::string& v) { field(key, std::string_view(v)); }
  void field(const char* key, const char* v) { field(key, std::string_view(v)); }
  void field(const char* key, bool v) { next(key) = v ? "true" : "false"; }
  void field(const char* key, int v) { appendNumber(next(key), v); }
  void field(const char* key, std::uint32_t v) { appendNumber(next(key), v); }  // a colour
  void field(const char* key, std::int64_t v) { appendNumber(next(key), v); }
  void field(const char* key, std::size_t v) { appendNumber(next(key), v); }
  void field(const char* key, std::nullptr_t) { next(key) = "null"; }
  void field(const char* key, const json& v) { next(key) = dump(v); }
  void field(const char* key, const ui::Font& f) {
    std::string& out = next(key);
    out = "{\"bold\":";
    out += f.bold ? "true" : "false";
    out += ",\"name\":";
    appendString(out, f.name);
    out += ",\"size\":";
    out += dump(json(f.size));
    out += '}';
  }

 private:
  std::string& next(const char* key) {
    fields_.push_back({key, {}});
    return fields_.back().value;
  }
  Fields& fields_;
};

template <class Out>
void writeControl(const ui::Control& c, Out& out) {
  const ui::Rect& r = c.rect();
  out.field("name", c.name());
  out.field("kind", ui::kindName(c.kind()));
  if (c.parent())
    out.field("parent", c.parent()->name());
  else
    out.field("parent", nullptr);
  out.field("caption", shown(c.caption()));
  out.field("left", r.left);
  out.field("top", r.top);
  out.field("width", r.width);
  out.field("height", r.height);
  out.field("visible", c.visible());
  out.field("enabled", c.enabled());
  out.field("back", c.backColour());
  out.field("fore", c.foreColour());
  out.field("font", c.font());
  out.field("tabIndex", c.tabIndex());
  // A label or picture that answers a touch is drawn as something to touch.
  if (c.kind() == ui::Kind::Label || c.kind() == ui::Kind::Picture)
    out.field("touchable", c.touchable());
  if (auto* t = dynamic_cast<const ui::TextBox*>(&c)) {
    out.field("text", shown(t->text()));
    out.field("locked", t->locked());
    out.field("hint", t->hint());
    out.field("maxLength", t->maxLength());
    out.field("selStart", t->selStart());
    out.field("selLength", t->selLength());
    return;
  }
  if (auto* g = dynamic_cast<const ui::Grid*>(&c)) {
    out.field("text", g->rows() > 0 && g->cols() > 0 ? std::string_view(g->text()) : "");
    out.field("grid", gridJson(*g));
    return;
  }
  out.field("text", "");
  if (auto* b = dynamic_cast<const ui::CheckBox*>(&c)) {
    out.field("checked", b->checked());
  } else if (auto* p = dynamic_cast<const ui::PictureButton*>(&c)) {
    out.field("picture", p->picture());
  } else if (auto* p = dynamic_cast<const ui::Picture*>(&c)) {
    out.field("picture", p->picture());
  } else if (auto* p = dynamic_cast<const ui::ProgressBar*>(&c)) {
    out.field("value", p->value());
    out.field("min", p->min());
    out.field("max", p->max());
  }
}

template <class Out>
void writeForm(const ui::Form& f, Out& out) {
  out.field("name", f.name());
  out.field("caption", f.caption());
  out.field("visible", f.visible());
  out.field("width", f.design().width);
  out.field("height", f.design().height);
}

template <class Out>
void writeState(ui::Session& session, const StateInfo& info, Out& out) {
  const ui::Form* active = session.activeForm();
  out.field("version", info.version);
  out.field("title", info.title);
  out.field("screen", json{{"width", info.screen.width}, {"height", info.screen.height}});
  out.field("ended", session.ended());
  if (active)
    out.field("active", active->name());
  else
    out.field("active", nullptr);
  out.field("focus", session.focusName());
  out.field("dialog", dialogJson(session.pendingDialog()));
  out.field("dialogs", session.dialogs().size());
}

}  // namespace

json controlJson(const ui::Control& c) {
  TreeOut out;
  writeControl(c, out);
  return out.take();
}

void controlFields(const ui::Control& c, Fields& fields) {
  TextOut out(fields);
  writeControl(c, out);
}

json formJson(const ui::Form& f, bool withControls) {
  TreeOut out;
  writeForm(f, out);
  json j = out.take();
  if (withControls) {
    json controls = json::array();
    for (const ui::Control* c : f.controls()) controls.push_back(controlJson(*c));
    j["controls"] = std::move(controls);
  }
  return j;
}

void formFields(const ui::Form& f, Fields& fields) {
  TextOut out(fields);
  writeForm(f, out);
}

json stateJson(ui::Session& session, const StateInfo& info, bool withForms) {
  TreeOut out;
  writeState(session, info, out);
  json j = out.take();
  if (withForms) {
    json forms = json::array();
    for (const ui::Form* f : session.forms()) forms.push_back(formJson(*f, true));
    j["forms"] = std::move(forms);
  }
  return j;
}

void stateFields(ui::Session& session, const StateInfo& info, Fields& fields) {
  TextOut out(fields);
  writeState(session, info, out);
}

json gridRowsJson(const ui::Grid& grid, int from, int count) {
  return {{"first", from}, {"rows", grid.rows()}, {"cells", rowsJson(grid, from, count)}};
}

PageEvent parseEvent(const json& body) {
  if (!body.is_object()) throw std::invalid_argument("l'evento deve essere un oggetto JSON");
  PageEvent p;
  const std::string type = stringField(body, "type", true);
  const auto t = ui::parseEventType(type);
  if (!t) throw std::invalid_argument("tipo di evento sconosciuto: " + type);
  ui::Event& e = p.event;
  e.type = *t;
  const bool answer = e.type == ui::EventType::Answer;
  e.form = stringField(body, "form", !answer);
  e.control = stringField(body, "control", !answer);
  if (body.contains("text") && !body["text"].is_null()) e.text = stringField(body, "text", true);
  e.key = stringField(body, "key", false);
  e.row = cellField(body, "row");
  e.col = cellField(body, "col");
  p.seq = intField(body, "seq").value_or(0);
  if (p.seq < 0) throw std::invalid_argument("seq deve essere positivo");
  p.client = stringField(body, "client", false);
  if (p.client.size() > 64) throw std::invalid_argument("client troppo lungo");
  return p;
}

std::string dump(const json& j) {
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace negozio::web
