/*
 * Registers every screen of the terminal in a session: the main screen under its form name, with a
 * factory that builds it when asked, then each module's screens through that module's own
 * registration function.
 */
#include "app/screens.h"

#include <memory>

#include "app/menus.h"
#include "app/quovam.h"
#include "entry/screens.h"
#include "orders/screens.h"
#include "prices/screens.h"
#include "receipts/screens.h"
#include "state/schermi.h"
#include "supplier/screens.h"
#include "transfer/screens.h"
#include "ui/session.h"

namespace negozio::app {

void registerScreens(ui::Session& s) {
  s.registerForm(schermi::quovam, [](ui::Session& s) { return std::make_unique<Quovam>(s); });
  registerMenus(s);
  orders::registerOrderScreens(s);
  entry::registerEntryScreens(s);
  transfer::registerTransferScreens(s);
  prices::registerPriceScreens(s);
  supplier::registerSupplierScreens(s);
  receipts::registerReceiptScreens(s);
}

}  // namespace negozio::app
