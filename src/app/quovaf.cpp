/*
 * Supplier menu: loading it clears the current barcode, sets the user code to 1 and shows the
 * chosen supplier's trimmed name as both label and window title. The buttons open supplier orders,
 * goods receiving and returns.
 */
#include "app/quovaf.h"

#include "app/menus.h"
#include "state/modulo1.h"
#include "state/schermi.h"
#include "ui/session.h"

namespace negozio::app {

Quovaf::Quovaf(ui::Session& s) : Form(s, schermi::quovaf, "Fornitore", {4215, 7440}) {
  menu::titleBar(Label1);
  menu::touchFont({&Command1, &Command2, &Command3}, 14);

  onLoad([this] {
    Modulo1& m = modulo1();
    m.eanCorr = "";
    m.codUtente = 1;
    Label1.setCaption(m.desforSel.trimmed());
    setCaption(m.desforSel.trimmed());
  });
  Command1.onClick([this] { menu::open(session(), schermi::mirt07); });
  Command2.onClick([this] { menu::open(session(), schermi::quova01b); });
  Command3.onClick([this] { menu::open(session(), schermi::quova01r); });
  esci.onClick([this] { uscita(); });
}

// Leaving the supplier work brings back the login panel, so the operator logs in anew.
void Quovaf::uscita() {
  // The panel is looked up by name on the main screen and shown only when that screen and the
  // control both exist; either way this form unloads.
  if (ui::Form* main = session().form(schermi::quovam))
    if (ui::Control* login = main->find("selfor")) login->setVisible(true);
  unload();
}

}  // namespace negozio::app
