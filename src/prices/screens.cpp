/*
 * Registers how the session builds each of the two price screens, the shelf-label one and the
 * selling-price one, under their screen names.
 */
#include "prices/screens.h"

#include <memory>

#include "prices/quova08.h"
#include "prices/quova08b.h"
#include "state/schermi.h"
#include "ui/session.h"

namespace negozio::prices {

void registerPriceScreens(ui::Session& s) {
  s.registerForm(schermi::quova08, [](ui::Session& s) { return std::make_unique<Quova08>(s); });
  s.registerForm(schermi::quova08b, [](ui::Session& s) { return std::make_unique<Quova08b>(s); });
}

}  // namespace negozio::prices
