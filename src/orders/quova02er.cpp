/*
 * Answers the not-in-archive question for the order screen. Opening binds Data1 and Data2 to the
 * terminal database's articolo and ordine tables. Each answer unloads the prompt, fetches the
 * order screen through the session and shows it again. SI first lets the order screen record its
 * line and then shows it; NO shows the screen first and then hands it back the pending code.
 */
#include "orders/quova02er.h"

#include <initializer_list>

#include "basic/text.h"
#include "orders/quova02.h"
#include "state/modulo1.h"
#include "state/schermi.h"
#include "ui/session.h"

namespace negozio::orders {

namespace {

// The order screen the prompt answers for: the one prepared behind it, or a fresh one.
Quova02& orderScreen(ui::Session& s) {
  // The cast holds because registerOrderScreens binds schermi::quova02 to a Quova02 factory.
  return static_cast<Quova02&>(s.load(schermi::quova02));
}

}  // namespace

Quova02er::Quova02er(ui::Session& s)
    : Domanda(s, {.nome = schermi::quova02er,
                  .dimensioni = {7215, 6495},
                  .riquadro = {120, 120, 6855, 5895},
                  .domanda = {240, 240, 6375, 2295},
                  .si = {240, 2760, 3015, 1575},
                  .no = {3600, 2760, 3015, 1575},
                  .testoDomanda = kDomanda,
                  .testoSi = "SI",
                  .testoNo = "NO",
                  .prezzo = {240, 4560, 1455, 255},
                  .margine = {1800, 4560, 1455, 255},
                  .offerta = {3360, 4560, 1455, 255},
                  .precedente = {4920, 4560, 1695, 255}}) {}

void Quova02er::apertura() {
  Modulo1& m = modulo1();
  // Without a terminal database the message is shown and both data controls stay unbound.
  if (m.dbTerminale.empty()) {
    msgBox(Quova02::kNoArchivio, {}, ui::Icon::Information);
    return;
  }
  // A blank list code, such as "  ", falls back to "01".
  if (m.codListino.trimmed().empty()) m.codListino = "01";
  Data1.setDatabase(m.dbTerminale);
  Data1.recordSource = "SELECT * FROM articolo";
  Data2.setDatabase(m.dbTerminale);
  Data2.recordSource = "SELECT * FROM ordine";
}

// Record the code anyway: the line of what the order screen holds.
void Quova02er::si() {
  // The session reference is taken first; after unload() the method goes only through s and the
  // order screen.
  ui::Session& s = session();
  unload();
  Quova02& ordine = orderScreen(s);
  ordine.registraDaPrompt();
  s.show(schermi::quova02);
}

void Quova02er::no() {
  ui::Session& s = session();
  unload();
  Quova02& ordine = orderScreen(s);
  s.show(schermi::quova02);
  ordine.ritornoDaPrompt();
}

}  // namespace negozio::orders
