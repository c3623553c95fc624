/*
 * Binds the two order screen names to factories, so the session can build a Quova02 or a Quova02er
 * when one is loaded.
 */
#include "orders/screens.h"

#include <memory>

#include "orders/quova02.h"
#include "orders/quova02er.h"
#include "state/schermi.h"
#include "ui/session.h"

namespace negozio::orders {

void registerOrderScreens(ui::Session& s) {
  s.registerForm(schermi::quova02, [](ui::Session& s) { return std::make_unique<Quova02>(s); });
  s.registerForm(schermi::quova02er, [](ui::Session& s) { return std::make_unique<Quova02er>(s); });
}

}  // namespace negozio::orders
