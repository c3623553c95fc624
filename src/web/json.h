#pragma once
// The page's protocol: a session's forms, focus and pending message box as JSON, windows of
// grid rows, and the events the page sends. The screens know nothing of it.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ui/event.h"
#include "web/screen.h"

namespace negozio::ui {
class Control;
class Form;
class Grid;
class Session;
}  // namespace negozio::ui

namespace negozio::web {

// Rows of a grid sent with the state, from its top row; the page asks for more.
inline constexpr int kGridWindow = 60;
// Most rows one request for more may ask.
inline constexpr int kGridMaxCount = 500;

struct StateInfo {
  std::int64_t version = 0;  // grows with every event the session handles
  std::string title;         // window title of the terminal
  ScreenSize screen;
};

// { version, title, screen, ended, forms (back to front), active, focus, dialog }; without
// `withForms`, all but the forms.
nlohmann::json stateJson(ui::Session& session, const StateInfo& info, bool withForms = true);
// { name, caption, visible, width, height, controls }; without `withControls`, all but those.
nlohmann::json formJson(const ui::Form& form, bool withControls);
nlohmann::json controlJson(const ui::Control& control);

// One field of an object as it goes on the wire: its value already written as JSON text,
// exactly as dump() writes it in the whole state.
struct Field {
  const char* key;
  std::string value;
};
// An object's fields, keys in the order of the whole state (sorted).
using Fields = std::vector<Field>;
// The fields stateJson(), formJson() and controlJson() write, as text, into `fields`
// (emptied first, its room kept): the state without its forms, a form without its controls.
void stateFields(ui::Session& session, const StateInfo& info, Fields& fields);
void formFields(const ui::Form& form, Fields& fields);
void controlFields(const ui::Control& control, Fields& fields);

// { first, cells }: up to `count` rows of the grid from row `from` (0 is the header row).
nlohmann::json gridRowsJson(const ui::Grid& grid, int from, int count);

// An event as the page sends it. `seq` and `client` let the server recognise a request the
// page sent again after a lost answer (0 / empty: not numbered).
struct PageEvent {
  ui::Event event;
  std::int64_t seq = 0;
  std::string client;
};
// std::invalid_argument naming what is wrong.
PageEvent parseEvent(const nlohmann::json& body);

// Text for the wire: invalid UTF-8 (a file read in another code page) becomes U+FFFD
// instead of failing the whole answer.
std::string dump(const nlohmann::json& j);

}  // namespace negozio::web
