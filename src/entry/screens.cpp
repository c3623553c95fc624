/*
 * Registers every entry and consultation screen with the session under its schermi name. Each
 * registration stores a factory, so a screen is built only when the session asks for it.
 */
#include "entry/screens.h"

#include <memory>

#include "entry/quova02f.h"
#include "entry/quova02r.h"
#include "entry/quova03.h"
#include "entry/quova03f.h"
#include "entry/quova03r.h"
#include "entry/quova05.h"
#include "entry/quova05b.h"
#include "entry/quova05er.h"
#include "entry/quova06.h"
#include "entry/quova06b.h"
#include "entry/quova10.h"
#include "state/schermi.h"
#include "ui/session.h"

namespace negozio::entry {

namespace {

// The lambda captures nothing and builds a fresh Screen bound to the session that calls it.
template <class Screen>
void registra(ui::Session& s, const char* name) {
  s.registerForm(name, [](ui::Session& s) { return std::make_unique<Screen>(s); });
}

}  // namespace

void registerEntryScreens(ui::Session& s) {
  // The names must match the ones other screens use to open a form; Quova06 points at quova05
  // through the same schermi constant.
  registra<Quova02f>(s, schermi::quova02f);
  registra<Quova02r>(s, schermi::quova02r);
  registra<Quova05>(s, schermi::quova05);
  registra<Quova05b>(s, schermi::quova05b);
  registra<Quova05er>(s, schermi::quova05er);
  registra<Quova03>(s, schermi::quova03);
  registra<Quova03f>(s, schermi::quova03f);
  registra<Quova03r>(s, schermi::quova03r);
  registra<Quova06>(s, schermi::quova06);
  registra<Quova06b>(s, schermi::quova06b);
  registra<Quova10>(s, schermi::quova10);
}

}  // namespace negozio::entry
