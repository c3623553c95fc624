/*
 * Registers the four order-confirmation screens with the session, each under its screen name, with
 * a factory that builds a new form bound to the session it is given.
 */
#include "transfer/screens.h"

#include <memory>

#include "state/schermi.h"
#include "transfer/cnford.h"
#include "transfer/cnfordc.h"
#include "transfer/cnfordf.h"
#include "transfer/cnfordr.h"
#include "ui/session.h"

namespace negozio::transfer {

void registerTransferScreens(ui::Session& s) {
  s.registerForm(schermi::cnford, [](ui::Session& s) { return std::make_unique<Cnford>(s); });
  s.registerForm(schermi::cnfordc, [](ui::Session& s) { return std::make_unique<Cnfordc>(s); });
  s.registerForm(schermi::cnfordf, [](ui::Session& s) { return std::make_unique<Cnfordf>(s); });
  s.registerForm(schermi::cnfordr, [](ui::Session& s) { return std::make_unique<Cnfordr>(s); });
}

}  // namespace negozio::transfer
