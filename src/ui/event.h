#pragma once
// What the operator did, as the page reports it: a touch, Enter, a key, a text change, a
// focus move, or the answer to the pending message box.
#include <optional>
#include <string>
#include <string_view>

namespace negozio::ui {

enum class EventType { Click, DblClick, Enter, KeyDown, Change, Focus, Answer };

// "click", "dblclick", "enter", "keydown", "change", "focus", "answer".
const char* eventTypeName(EventType type);
std::optional<EventType> parseEventType(std::string_view name);

struct Event {
  Event() = default;
  Event(std::string form, std::string control, EventType type)
      : form(std::move(form)), control(std::move(control)), type(type) {}

  std::string form;
  std::string control;
  EventType type = EventType::Click;
  // Current text of the text box concerned (applied before its handler runs); for an
  // answer "yes", "no" or "ok" (empty: the default button).
  std::optional<std::string> text;
  std::string key;              // keydown: "down", "up", ...
  std::optional<int> row, col;  // grid cell touched
};

// `applied`: the event reached its control (false: refused, nothing changed, see `error`).
// `failed`: a handler failed; the failure is shown as a critical message box.
struct EventResult {
  bool applied = true;
  bool failed = false;
  std::string error;
};

}  // namespace negozio::ui
