#include "entry/screens.h"

#include <memory>

#include "entry/quova02f.h"
#include "entry/quova02r.h"
#include "entry/quova03.h"
#include "entry/quova05.h"
#include "entry/quova05b.h"
#include "entry/quova05er.h"
#include "state/schermi.h"
#include "ui/session.h"

namespace negozio::entry {

void registerEntryScreens(ui::Session& s) {
  s.registerForm(schermi::quova05, [](ui::Session& s) { return std::make_unique<Quova05>(s); });
  s.registerForm(schermi::quova05b, [](ui::Session& s) { return std::make_unique<Quova05b>(s); });
  s.registerForm(schermi::quova05er, [](ui::Session& s) { return std::make_unique<Quova05er>(s); });
  s.registerForm(schermi::quova02f, [](ui::Session& s) { return std::make_unique<Quova02f>(s); });
  s.registerForm(schermi::quova02r, [](ui::Session& s) { return std::make_unique<Quova02r>(s); });
  s.registerForm(schermi::quova03, [](ui::Session& s) { return std::make_unique<Quova03>(s); });
}

}  // namespace negozio::entry
