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
  return static_cast<Quova02&>(s.load(schermi::quova02));
}

}  // namespace

Quova02er::Quova02er(ui::Session& s)
    : Form(s, schermi::quova02er, "Immissione Ordine", {7215, 6495}) {
  for (ui::Control* c : std::initializer_list<ui::Control*>{&Label15, &Label16, &Label17})
    c->setFont({"Arial Black", 20, true});
  for (ui::TextBox* t : {&Prezzow, &margw, &offew}) t->setLocked(true);
  onLoad([this] { load(); });
  Label16.onClick([this] { si(); });
  Label17.onClick([this] { no(); });
}

void Quova02er::load() {
  Modulo1& m = modulo1();
  m.codListino = "";
  m.codartCorr = 0;
  m.annoDoc = session().clock().now().year;
  if (m.dbTerminale.empty()) {
    msgBox(Quova02::kNoArchivio, {}, ui::Icon::Information);
    return;
  }
  if (m.codListino.trimmed().empty()) m.codListino = "01";
  Data1.setDatabase(m.dbTerminale);
  Data1.recordSource = "SELECT * FROM articolo";
  Data2.setDatabase(m.dbTerminale);
  Data2.recordSource = "SELECT * FROM ordine";
}

// Record the code anyway: the line of what the order screen holds.
void Quova02er::si() {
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
