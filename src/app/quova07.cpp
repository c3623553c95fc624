#include "app/quova07.h"

#include "app/menus.h"
#include "data/connection.h"
#include "data/database.h"
#include "state/modulo1.h"
#include "state/schermi.h"
#include "ui/session.h"

namespace negozio::app {

Quova07::Quova07(ui::Session& s) : Form(s, schermi::quova07, "STAMPA FRONTALINI", {9015, 11520}) {
  menu::titleBar(Command1);
  menu::touchFont({&Command2, &Command3, &Command4, &Command5, &Command6}, 20);

  onLoad([this] { modulo1().eanCorr = ""; });
  Command2.onClick([this] { menu::open(session(), schermi::quova08); });
  Command3.onClick([this] { menu::open(session(), schermi::quova10); });
  Command4.onClick([this] { menu::open(session(), schermi::quova08b); });
  Command5.onClick([this] { annulloSelezione(); });
  Command6.onClick([this] { unload(); });
}

// Clears the mark of every barcode selected for labels in the back office, all or none,
// without asking; the button goes away once the selection is cleared.
void Quova07::annulloSelezione() {
  auto db = session().engine().open(session().root().database(modulo1().dbGestionale));
  data::Transaction tx(db->connection());
  auto rs = db->openRecordset("SELECT * FROM codean  Where flagean = 'S' ");
  while (!rs->eof()) {
    rs->edit();
    rs->setField("flagean", Value(""));
    rs->update();
    rs->moveNext();
  }
  tx.commit();
  Command5.setVisible(false);
}

}  // namespace negozio::app
