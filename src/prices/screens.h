#pragma once
// The shelf-label and selling-price screens.
namespace negozio::ui {
class Session;
}

namespace negozio::prices {

void registerPriceScreens(ui::Session& s);

}  // namespace negozio::prices
