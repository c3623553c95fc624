#include "web/json.h"

#include <algorithm>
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
static std::string shown(const std::string& s) {
  return s.substr(0, s.find('\0'));
}

json controlJson(const ui::Control& c) {
  const ui::Rect& r = c.rect();
  json j = {{"name", c.name()},
            {"kind", ui::kindName(c.kind())},
            {"parent", c.parent() ? json(c.parent()->name()) : json(nullptr)},
            {"caption", shown(c.caption())},
            {"text", ""},
            {"left", r.left},
            {"top", r.top},
            {"width", r.width},
            {"height", r.height},
            {"visible", c.visible()},
            {"enabled", c.enabled()},
            {"back", c.backColour()},
            {"fore", c.foreColour()},
            {"font", {{"name", c.font().name}, {"size", c.font().size}, {"bold", c.font().bold}}},
            {"tabIndex", c.tabIndex()}};
  // A label or picture that answers a touch is drawn as something to touch.
  if (c.kind() == ui::Kind::Label || c.kind() == ui::Kind::Picture) j["touchable"] = c.touchable();
  if (auto* t = dynamic_cast<const ui::TextBox*>(&c)) {
    j["text"] = shown(t->text());
    j["locked"] = t->locked();
    j["hint"] = t->hint();
    j["maxLength"] = t->maxLength();
    j["selStart"] = t->selStart();
    j["selLength"] = t->selLength();
  } else if (auto* b = dynamic_cast<const ui::CheckBox*>(&c)) {
    j["checked"] = b->checked();
  } else if (auto* p = dynamic_cast<const ui::PictureButton*>(&c)) {
    j["picture"] = p->picture();
  } else if (auto* p = dynamic_cast<const ui::Picture*>(&c)) {
    j["picture"] = p->picture();
  } else if (auto* p = dynamic_cast<const ui::ProgressBar*>(&c)) {
    j["value"] = p->value();
    j["min"] = p->min();
    j["max"] = p->max();
  } else if (auto* g = dynamic_cast<const ui::Grid*>(&c)) {
    j["text"] = g->rows() > 0 && g->cols() > 0 ? g->text() : "";
    j["grid"] = gridJson(*g);
  }
  return j;
}

namespace {

// FNV-1a over the fields, each ended so that ("ab","c") and ("a","bc") differ.
class Print {
 public:
  Print& operator<<(std::string_view s) {
    for (unsigned char c : s) mix(c);
    mix(0xFF);
    return *this;
  }
  Print& operator<<(double v) {
    unsigned char b[sizeof v];
    std::memcpy(b, &v, sizeof v);
    for (unsigned char c : b) mix(c);
    return *this;
  }
  std::uint64_t value() const { return h_; }

 private:
  void mix(unsigned char c) {
    h_ ^= c;
    h_ *= 1099511628211ULL;
  }
  std::uint64_t h_ = 14695981039346656037ULL;
};

}  // namespace

// Field for field what controlJson() writes; a field added there is added here.
std::uint64_t controlPrint(const ui::Control& c) {
  const ui::Rect& r = c.rect();
  Print p;
  p << c.name() << ui::kindName(c.kind()) << (c.parent() ? c.parent()->name() : "\x01")
    << c.caption() << r.left << r.top << r.width << r.height << double(c.visible())
    << double(c.enabled()) << double(c.backColour()) << double(c.foreColour()) << c.font().name
    << c.font().size << double(c.font().bold) << double(c.tabIndex());
  if (auto* t = dynamic_cast<const ui::TextBox*>(&c)) {
    p << t->text() << double(t->locked()) << t->hint() << double(t->maxLength())
      << double(t->selStart()) << double(t->selLength());
  } else if (auto* b = dynamic_cast<const ui::CheckBox*>(&c)) {
    p << double(b->checked());
  } else if (auto* pb = dynamic_cast<const ui::PictureButton*>(&c)) {
    p << pb->picture();
  } else if (auto* pic = dynamic_cast<const ui::Picture*>(&c)) {
    p << pic->picture();
  } else if (auto* pr = dynamic_cast<const ui::ProgressBar*>(&c)) {
    p << double(pr->value()) << double(pr->min()) << double(pr->max());
  } else if (auto* g = dynamic_cast<const ui::Grid*>(&c)) {
    p << double(g->rows()) << double(g->cols()) << double(g->rowHeight()) << double(g->row())
      << double(g->col()) << double(g->topRow());
    if (g->rows() > 0 && g->cols() > 0) p << g->text();
    for (int w : g->colWidths()) p << double(w);
    const int first = std::clamp(g->topRow(), 1, std::max(1, g->rows()));
    const int end = std::min(g->rows(), first + kGridWindow);
    if (g->rows() > 0)  // the header row
      for (int col = 0; col < g->cols(); ++col) p << g->textMatrix(0, col);
    for (int row = first; row < end; ++row)
      for (int col = 0; col < g->cols(); ++col) p << g->textMatrix(row, col);
  }
  return p.value();
}

json formJson(const ui::Form& f, bool withControls) {
  json j = {{"name", f.name()},
            {"caption", f.caption()},
            {"visible", f.visible()},
            {"width", f.design().width},
            {"height", f.design().height}};
  if (withControls) {
    json controls = json::array();
    for (const ui::Control* c : f.controls()) controls.push_back(controlJson(*c));
    j["controls"] = std::move(controls);
  }
  return j;
}

json stateJson(ui::Session& session, const StateInfo& info, bool withForms) {
  const ui::Form* active = session.activeForm();
  json j = {{"version", info.version},
            {"title", info.title},
            {"screen", {{"width", info.screen.width}, {"height", info.screen.height}}},
            {"ended", session.ended()},
            {"active", active ? json(active->name()) : json(nullptr)},
            {"focus", session.focusName()},
            {"dialog", dialogJson(session.pendingDialog())},
            {"dialogs", session.dialogs().size()}};
  if (withForms) {
    json forms = json::array();
    for (const ui::Form* f : session.forms()) forms.push_back(formJson(*f, true));
    j["forms"] = std::move(forms);
  }
  return j;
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
