#include "entry/screens.h"

#include <memory>

#include "entry/quova03.h"
#include "state/schermi.h"
#include "ui/session.h"

namespace negozio::entry {

void registerEntryScreens(ui::Session& s) {
  s.registerForm(schermi::quova03, [](ui::Session& s) { return std::make_unique<Quova03>(s); });
}

}  // namespace negozio::entry
