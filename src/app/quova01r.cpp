/*
 * Wires the returns menu: entry, list and confirmation each open their own screen, and emptying
 * asks with the returns messages before it clears the lines the query selects. Opening the menu
 * clears the current barcode.
 */
#include "app/quova01r.h"

#include "app/menus.h"
#include "state/modulo1.h"
#include "state/schermi.h"
#include "ui/session.h"

namespace negozio::app {

Quova01r::Quova01r(ui::Session& s) : Form(s, schermi::quova01r, "GESTIONE RESI", {4215, 9000}) {
  menu::titleBar(Label1);
  menu::touchFont({&Command1, &Command2, &Command3, &Command4}, 14);

  onLoad([this] { modulo1().eanCorr = ""; });
  Command1.onClick([this] { menu::open(session(), schermi::quova02r); });
  Command2.onClick([this] { menu::open(session(), schermi::quova03r); });
  Command3.onClick([this] { menu::open(session(), schermi::cnfordr); });
  Command4.onClick([this] {
    menu::askToEmpty(*this, menu::kCancelloResi, menu::kTitoloResi, [this] {
      // A fixed query on table `Resi`, the same for every user of the terminal.
      menu::emptyTable(session(), modulo1().dbTerminale, "SELECT * FROM Resi");
    });
  });
  esci.onClick([this] { unload(); });
}

}  // namespace negozio::app
