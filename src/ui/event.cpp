/*
 * Converts event types to and from their names through one table, so both directions use the same
 * spellings.
 */
#include "ui/event.h"

#include <array>
#include <utility>

namespace negozio::ui {

namespace {
constexpr std::array<std::pair<EventType, const char*>, 7> kNames{{
    {EventType::Click, "click"},
    {EventType::DblClick, "dblclick"},
    {EventType::Enter, "enter"},
    {EventType::KeyDown, "keydown"},
    {EventType::Change, "change"},
    {EventType::Focus, "focus"},
    {EventType::Answer, "answer"},
}};
}  // namespace

const char* eventTypeName(EventType type) {
  for (const auto& [t, n] : kNames)
    if (t == type) return n;
  // A type missing from the table yields an empty name, and an unknown name parses to nullopt.
  return "";
}

std::optional<EventType> parseEventType(std::string_view name) {
  for (const auto& [t, n] : kNames)
    if (name == n) return t;
  return std::nullopt;
}

}  // namespace negozio::ui
