/*
 * Turns the UI session into the JSON the browser page reads, and reads the page's events back.
 * Each object's fields are named once, in the writeControl, writeForm and writeState templates,
 * which emit keys in sorted order. TreeOut gathers those fields into a JSON object for the full
 * state. TextOut instead turns each field into JSON text identical to dump's, in a Fields list, so
 * changes can be found field by field. Event bodies are checked, and bad input throws
 * std::invalid_argument with the operator's message.
 */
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
  // Negative counts give no rows, and the end stops at the grid's last row: with 10 rows, from 8
  // and count 5, the result is rows 8 and 9.
  const int end = std::min(g.rows(), from + std::max(0, count));
  for (int r = std::max(0, from); r < end; ++r) {
    json cells = json::array();
    for (int c = 0; c < g.cols(); ++c) cells.push_back(g.textMatrix(r, c));
    rows.push_back(std::move(cells));
  }
  return rows;
}

json gridJson(const ui::Grid& g) {
  // Row 0 is the header and is sent apart, so the window starts at 1 at least; with no rows, first
  // is 1 and cells comes back empty.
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
  // Anything but YesNo is shown with a single ok button.
  const json buttons = d->buttons == ui::Buttons::YesNo ? json{"yes", "no"} : json{"ok"};
  return {{"text", d->text},
          {"title", d->title},
          {"icon", ui::iconName(d->icon)},
          {"buttons", buttons},
          {"default", d->defaultButton}};
}

std::string stringField(const json& body, const char* name, bool required) {
  auto it = body.find(name);
  // An absent or null field gives an empty text unless it is required.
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
  // Only JSON integers pass: 3.0 or "3" is refused.
  if (!it->is_number_integer())
    throw std::invalid_argument(std::string(name) + " deve essere un numero intero");
  return it->get<std::int64_t>();
}

std::optional<int> cellField(const json& body, const char* name) {
  const auto v = intField(body, name);
  // The bound keeps the cast to int below from overflowing.
  if (v && (*v < 0 || *v > 10'000'000))
    throw std::invalid_argument(std::string(name) + " fuori intervallo");
  return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
}

}  // namespace

// A Windows control shows its text up to the first null character: a fixed text that was
// never assigned (all nulls) shows as empty.
static std::string_view shown(const std::string& s) {
  // find gives npos when there is no null, and substr then keeps the whole string.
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
    // Takes any value the JSON library can convert: numbers, bools, strings, null and nested JSON.
    j_[key] = std::forward<V>(value);
  }
  void field(const char* key, std::string_view value) { j_[key] = std::string(value); }
  void field(const char* key, const ui::Font& f) {
    // The JSON object sorts these keys as bold, name, size, the same order TextOut writes by hand.
    j_[key] = {{"name", f.name}, {"size", f.size}, {"bold", f.bold}};
  }
  void field(const char* key, const ScreenSize& s) {
    j_[key] = {{"width", s.width}, {"height", s.height}};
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
  // Control characters, quotes, backslashes and every byte from 0x7F up, whether char is signed or
  // not, take this path, where dump escapes them and replaces invalid UTF-8.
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
  // 24 bytes hold any 64-bit integer: at most 20 digits plus a sign.
  char b[24];
  const auto r = std::to_chars(b, b + sizeof b, n);
  out.append(b, r.ptr);
}

// A double as dump() writes it: the font sizes are whole or halves, and a whole one is
// written with ".0" as the JSON library does.
void appendDouble(std::string& out, double v) {
  // Example: 12.0 is written as "12" then ".0"; 10.5, and values outside the range, go through
  // dump.
  if (v > 0 && v < 1e6 && v == static_cast<double>(static_cast<int>(v))) {
    appendNumber(out, static_cast<int>(v));
    out += ".0";
    return;
  }
  out += dump(json(v));
}

class TextOut {
 public:
  // Clearing first makes each writer call rebuild the whole list.
  explicit TextOut(Fields& fields) : fields_(fields) { fields_.clear(); }
  void field(const char* key, std::string_view v) { appendString(next(key), v); }
  void field(const char* key, const std::string& v) { field(key, std::string_view(v)); }
  void field(const char* key, const char* v) { field(key, std::string_view(v)); }
  void field(const char* key, bool v) { next(key) = v ? "true" : "false"; }
  void field(const char* key, int v) { appendNumber(next(key), v); }
  void field(const char* key, std::uint32_t v) { appendNumber(next(key), v); }  // a colour
  void field(const char* key, std::int64_t v) { appendNumber(next(key), v); }
  void field(const char* key, std::size_t v) { appendNumber(next(key), v); }
  void field(const char* key, std::nullptr_t) { next(key) = "null"; }
  // Nested values such as a grid or a dialog are dumped whole, the same text stateJson would
  // contain.
  void field(const char* key, const json& v) { next(key) = v.is_null() ? "null" : dump(v); }
  void field(const char* key, const ui::Font& f) {
    std::string& out = next(key);
    // Keys follow the JSON library's sorted order, so this text equals dump of the TreeOut value.
    out = "{\"bold\":";
    out += f.bold ? "true" : "false";
    out += ",\"name\":";
    appendString(out, f.name);
    out += ",\"size\":";
    appendDouble(out, f.size);
    out += '}';
  }
  void field(const char* key, const ScreenSize& s) {
    std::string& out = next(key);
    out = "{\"height\":";
    appendNumber(out, s.height);
    out += ",\"width\":";
    appendNumber(out, s.width);
    out += '}';
  }

 private:
  // Each call appends one record in writer order and returns its value for filling.
  std::string& next(const char* key) {
    fields_.push_back({key, {}});
    return fields_.back().value;
  }
  Fields& fields_;
};

// The writers give the keys in the order of the whole state (sorted, as the JSON library
// keeps an object's keys), so the text of the fields is in that order without sorting.
template <class Out>
void writeControl(const ui::Control& c, Out& out) {
  const ui::Rect& r = c.rect();
  // A TextBox is never treated as a grid; grid stays null for it.
  const auto* box = dynamic_cast<const ui::TextBox*>(&c);
  const auto* grid = box ? nullptr : dynamic_cast<const ui::Grid*>(&c);
  const auto* tick = dynamic_cast<const ui::CheckBox*>(&c);
  const auto* bar = dynamic_cast<const ui::ProgressBar*>(&c);
  const std::string* picture = nullptr;
  if (auto* p = dynamic_cast<const ui::PictureButton*>(&c)) picture = &p->picture();
  // When both casts succeed, the Picture's image wins.
  if (auto* p = dynamic_cast<const ui::Picture*>(&c)) picture = &p->picture();
  // A new field must go in its byte-sorted place, where max comes before maxLength and maxLength
  // before min. Fields a kind lacks are left out, not sent as null.
  out.field("back", c.backColour());
  out.field("caption", shown(c.caption()));
  if (tick) out.field("checked", tick->checked());
  out.field("enabled", c.enabled());
  out.field("font", c.font());
  out.field("fore", c.foreColour());
  if (grid) out.field("grid", gridJson(*grid));
  out.field("height", r.height);
  if (box) out.field("hint", box->hint());
  out.field("kind", ui::kindName(c.kind()));
  out.field("left", r.left);
  if (box) out.field("locked", box->locked());
  if (bar) out.field("max", bar->max());
  if (box) out.field("maxLength", box->maxLength());
  if (bar) out.field("min", bar->min());
  out.field("name", c.name());
  // Top-level controls send parent as null.
  if (c.parent())
    out.field("parent", c.parent()->name());
  else
    out.field("parent", nullptr);
  if (picture) out.field("picture", *picture);
  if (box) out.field("selLength", box->selLength());
  if (box) out.field("selStart", box->selStart());
  out.field("tabIndex", c.tabIndex());
  // A grid's text is read only when it has at least one cell; empty grids and other kinds send an
  // empty text.
  if (box)
    out.field("text", shown(box->text()));
  else if (grid && grid->rows() > 0 && grid->cols() > 0)
    out.field("text", grid->text());
  else
    out.field("text", "");
  out.field("top", r.top);
  // A label or picture that answers a touch is drawn as something to touch.
  if (c.kind() == ui::Kind::Label || c.kind() == ui::Kind::Picture)
    out.field("touchable", c.touchable());
  if (bar) out.field("value", bar->value());
  out.field("visible", c.visible());
  out.field("width", r.width);
}

template <class Out>
void writeForm(const ui::Form& f, Out& out) {
  out.field("caption", f.caption());
  // Width and height come from the form's design size, not from any later sizing.
  out.field("height", f.design().height);
  out.field("name", f.name());
  out.field("visible", f.visible());
  out.field("width", f.design().width);
}

template <class Out>
void writeState(ui::Session& session, const StateInfo& info, Out& out) {
  const ui::Form* active = session.activeForm();
  // No active form sends null.
  if (active)
    out.field("active", active->name());
  else
    out.field("active", nullptr);
  // null when no dialog waits; dialogs is the number of dialogs the session holds.
  out.field("dialog", dialogJson(session.pendingDialog()));
  out.field("dialogs", session.dialogs().size());
  out.field("ended", session.ended());
  out.field("focus", session.focusName());
  out.field("screen", info.screen);
  out.field("title", info.title);
  out.field("version", info.version);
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
  // controls is added after take, so formFields has no counterpart of it.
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
  // forms is added after take, so stateFields carries only the session's own fields.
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

// A window of grid rows: first echoes from as given, while cells is clamped as in rowsJson.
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
  // A dialog answer needs no form or control; every other event type must name both.
  const bool answer = e.type == ui::EventType::Answer;
  e.form = stringField(body, "form", !answer);
  e.control = stringField(body, "control", !answer);
  // text is set only when sent and not null, and keeps the event's own default otherwise.
  if (body.contains("text") && !body["text"].is_null()) e.text = stringField(body, "text", true);
  e.key = stringField(body, "key", false);
  e.row = cellField(body, "row");
  e.col = cellField(body, "col");
  // A missing seq counts as 0; negatives are refused.
  p.seq = intField(body, "seq").value_or(0);
  if (p.seq < 0) throw std::invalid_argument("seq deve essere positivo");
  p.client = stringField(body, "client", false);
  // client may be at most 64 characters.
  if (p.client.size() > 64) throw std::invalid_argument("client troppo lungo");
  return p;
}

std::string dump(const json& j) {
  // Compact output with UTF-8 kept as it is; invalid UTF-8 becomes U+FFFD instead of throwing.
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace negozio::web
