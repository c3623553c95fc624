/*
 * Registers the three supplier-order screens with the session, each under its schermi identifier,
 * with a factory that builds a new form on the session that asks for it.
 */
#include "supplier/screens.h"

#include <memory>

#include "state/schermi.h"
#include "supplier/mirt08.h"
#include "supplier/mirt09.h"
#include "supplier/mirt10.h"
#include "ui/session.h"

namespace negozio::supplier {

void registerSupplierScreens(ui::Session& s) {
  s.registerForm(schermi::mirt08, [](ui::Session& s) { return std::make_unique<Mirt08>(s); });
  s.registerForm(schermi::mirt10, [](ui::Session& s) { return std::make_unique<Mirt10>(s); });
  s.registerForm(schermi::mirt09, [](ui::Session& s) { return std::make_unique<Mirt09>(s); });
}

}  // namespace negozio::supplier
