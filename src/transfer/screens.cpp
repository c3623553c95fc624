#include "transfer/screens.h"

#include <memory>

#include "state/schermi.h"
#include "transfer/cnford.h"
#include "ui/session.h"

namespace negozio::transfer {

void registerTransferScreens(ui::Session& s) {
  s.registerForm(schermi::cnford, [](ui::Session& s) { return std::make_unique<Cnford>(s); });
}

}  // namespace negozio::transfer
