#include "app/quova01b.h"

#include "app/menus.h"
#include "basic/regional.h"
#include "state/modulo1.h"
#include "state/schermi.h"
#include "ui/session.h"

namespace negozio::app {

Quova01b::Quova01b(ui::Session& s) : Form(s, schermi::quova01b, "RICEVIMENTO MERCI", {4215, 9600}) {
  menu::titleBar(Label1);
  menu::touchFont({&Command1, &Command2, &Command3, &Command4}, 14);
  Label2.setFont({"Arial Black", 10, true});
  operw.setFont({"Arial Black", 14, true});

  onLoad([this] { modulo1().eanCorr = ""; });
  Command1.onClick([this] { inseriscoArticoli(); });
  Command2.onClick([this] { menu::open(session(), schermi::quova06b); });
  Command3.onClick([this] { menu::open(session(), schermi::cnfordc); });
  // Emptying clears this terminal's order table, as the store-order menu does.
  Command4.onClick([this] {
    menu::askToEmpty(*this, menu::kCancelloOrdine, menu::kTitoloOrdine, [this] {
      menu::emptyTable(session(), modulo1().dbTerminale, modulo1().sqlOrdine);
    });
  });
  esci.onClick([this] { unload(); });
}

// The receiving lines are kept per operator: a number from 1 up is needed. The leading
// number of the field counts ("3 rossi" is operator 3); what rounds below 1 or beyond the
// 16-bit range is refused like 0 rather than stored as an operator.
void Quova01b::inseriscoArticoli() {
  const auto n = menu::numeroOperatore(operw.text());
  if (!n) {
    msgBox(kOperatoreMancante);
    operw.setFocus();
    return;
  }
  modulo1().operatore = *n;
  menu::open(session(), schermi::quova05b);
}

}  // namespace negozio::app
