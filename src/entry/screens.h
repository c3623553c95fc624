#pragma once
// The line-entry and consultation screens: for now the order consultation "quova03".
namespace negozio::ui {
class Session;
}

namespace negozio::entry {

void registerEntryScreens(ui::Session& s);

}  // namespace negozio::entry
