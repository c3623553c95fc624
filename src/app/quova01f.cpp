/*
 * Wires the supplier-order menu: entry, list and confirmation each open their own screen, and
 * emptying asks before it clears the lines the query selects from the terminal database. Opening
 * the menu clears the current barcode.
 */
#include "app/quova01f.h"

#include "app/menus.h"
#include "state/modulo1.h"
#include "state/schermi.h"
#include "ui/session.h"

namespace negozio::app {

Quova01f::Quova01f(ui::Session& s) : Form(s, schermi::quova01f, "GESTIONE ORDINE", {4215, 9000}) {
  menu::titleBar(Label1);
  menu::touchFont({&Command1, &Command2, &Command3, &Command4}, 14);

  onLoad([this] { modulo1().eanCorr = ""; });
  Command1.onClick([this] { menu::open(session(), schermi::quova02f); });
  Command2.onClick([this] { menu::open(session(), schermi::quova03f); });
  Command3.onClick([this] { menu::open(session(), schermi::cnfordf); });
  Command4.onClick([this] {
    menu::askToEmpty(*this, menu::kCancelloOrdine, menu::kTitoloOrdine, [this] {
      // A fixed query on table `ordine`, not the per-user `sqlOrdine` that the store-order menu
      // empties.
      menu::emptyTable(session(), modulo1().dbTerminale, "SELECT * FROM ordine");
    });
  });
  esci.onClick([this] { unload(); });
}

}  // namespace negozio::app
