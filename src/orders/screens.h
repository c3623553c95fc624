#pragma once
// The store-order screens: the order entry "quova02" and its not-in-archive prompt
// "quova02er".
namespace negozio::ui {
class Session;
}

namespace negozio::orders {

void registerOrderScreens(ui::Session& s);

}  // namespace negozio::orders
