#pragma once
// The page's protocol: a session's forms, focus and pending message box as JSON, windows of
// grid rows, and the events the page sends. The screens know nothing of it.
#include <cstdint>
#include <string>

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
// A fingerprint of everything controlJson() reads: equal prints, equal JSON (as far as a
// 64-bit hash tells), without building it. Lets an answer skip the controls that did not change.
std::uint64_t controlPrint(const ui::Control& control);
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
