/*
 * Binds each of the five receipt screen classes to its schermi name, as a factory that builds a
 * new screen for the session it is given.
 */
#include "receipts/screens.h"

#include <memory>

#include "receipts/sco01.h"
#include "receipts/sco02.h"
#include "receipts/sco03.h"
#include "receipts/sco04.h"
#include "receipts/sco05.h"
#include "state/schermi.h"
#include "ui/session.h"

namespace negozio::receipts {

namespace {

template <class Screen>
void registra(ui::Session& s, const char* name) {
  // The lambda captures nothing; it receives the session at creation time.
  s.registerForm(name, [](ui::Session& s) { return std::make_unique<Screen>(s); });
}

}  // namespace

void registerReceiptScreens(ui::Session& s) {
  registra<Sco01>(s, schermi::sco01);
  registra<Sco02>(s, schermi::sco02);
  registra<Sco03>(s, schermi::sco03);
  registra<Sco04>(s, schermi::sco04);
  registra<Sco05>(s, schermi::sco05);
}

}  // namespace negozio::receipts
