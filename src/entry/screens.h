#pragma once
// The line-entry and consultation screens: for now the consultation grids.
namespace negozio::ui {
class Session;
}

namespace negozio::entry {

void registerEntryScreens(ui::Session& s);

}  // namespace negozio::entry
