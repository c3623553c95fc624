#include "app/mirt07.h"

#include "app/menus.h"
#include "state/modulo1.h"
#include "state/schermi.h"
#include "ui/session.h"

namespace negozio::app {

Mirt07::Mirt07(ui::Session& s) : Form(s, schermi::mirt07, "ORDINI FORNITORI", {4215, 6360}) {
  menu::titleBar(Label1);
  menu::touchFont({&Command1, &Command2}, 14);
  Label2.setFont({"Arial Black", 10, true});
  opew.setFont({"Arial Black", 14, true});

  onLoad([this] {
    modulo1().eanCorr = "";
    opew.setText("");
  });
  Command1.onClick([this] { menu::open(session(), schermi::quova01f); });
  Command2.onClick([this] { menu::open(session(), schermi::mirt08); });
  esci.onClick([this] { uscita(); });
}

// The main screen's third button keeps opening the labels menu; only its caption changes,
// and stays so until the program restarts.
void Mirt07::uscita() {
  unload();
  if (ui::Form* main = session().form(schermi::quovam))
    if (ui::Control* button = main->find("Command2")) button->setCaption(kOrdiniFornitori);
}

}  // namespace negozio::app
