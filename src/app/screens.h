#pragma once
// Every screen of the terminal, registered by form name in a session.
namespace negozio::ui {
class Session;
}

namespace negozio::app {

void registerScreens(ui::Session& s);

}  // namespace negozio::app
