#include "app/quova04.h"

#include <string>

#include "app/menus.h"
#include "basic/errors.h"
#include "basic/regional.h"
#include "basic/text.h"
#include "data/database.h"
#include "data/numerazione.h"
#include "state/modulo1.h"
#include "state/schermi.h"
#include "ui/session.h"

namespace negozio::app {

Quova04::Quova04(ui::Session& s) : Form(s, schermi::quova04, "GESTIONE INVENTARIO", {9015, 11520}) {
  menu::titleBar(Command1);  // title only, no action
  menu::touchFont({&Command4, &Command6, &Command7, &Command8, &Command9, &Command12, &Command13,
                   &Command3, &Command2, &Command5},
                  20);
  Label1.setFont({"Arial Black", 10, true});
  operw.setFont({"Arial Black", 14, true});

  onLoad([this] { load(); });
  operw.onGotFocus([this] { highlightFocus(operw); });
  Command4.onClick([this] { operw.setText("1"); });
  Command6.onClick([this] { operw.setText("2"); });
  Command7.onClick([this] { operw.setText("3"); });
  Command8.onClick([this] { operw.setText("4"); });
  Command9.onClick([this] { operw.setText("5"); });
  Command12.onClick([this] { apri(schermi::quova05); });
  Command13.onClick([this] { apri(schermi::quova06); });
  Command3.onClick([this] { cancelloInventario(); });
  Command2.onClick([this] { confermoInventario(); });
  Command5.onClick([this] { unload(); });
}

// The counted lines are kept per operator: a number from 1 up is needed. The leading number
// of the field counts ("3 rossi" is operator 3), as on the receiving menu; what rounds below
// 1 or beyond the 16-bit range is refused like 0 rather than stored as an operator.
std::optional<int16_t> Quova04::numeroOperatore(const std::string& typed) {
  const double n = regional::roundHalfEven(regional::val(typed));
  if (text::trim(typed).empty() || n < 1 || n > 32767) return std::nullopt;
  return regional::cint(n);
}

// The number proposed here is the one the confirmation will give the inventory.
void Quova04::load() {
  Modulo1& m = modulo1();
  m.eanCorr = "";
  m.tipoDoc = kTipoDoc;
  m.annoDoc = session().clock().today().year;
  // A number left by another screen's document must not pass for this inventory's: without
  // a counter the confirmation finds 0 and refuses.
  m.numDoc = 0;
  auto db = gestionale();
  if (!db) return;
  const auto numeratore = data::cercaTipoDoc(*db, m.tipoDoc.str());
  if (!numeratore) {
    msgBox(kTipoMancante);
    return;
  }
  m.tipoNumeratore = *numeratore;
  const auto numero = data::prossimoDaNumeri(*db, m.codUtente, m.tipoNumeratore.str(), m.annoDoc);
  if (!numero) {
    msgBox(kNumerazioneMancante);
    return;
  }
  m.numDoc = *numero;
}

// Whether the back-office database can be opened; the operator is told when it cannot (the
// menu reached before a login, or a file gone missing) and the details are logged.
std::shared_ptr<data::Database> Quova04::gestionale() {
  const std::string& path = modulo1().dbGestionale;
  if (text::trim(path).empty()) {
    msgBox(kSenzaGestionale);
    return nullptr;
  }
  try {
    return session().engine().open(session().root().database(path));
  } catch (const DatabaseError& e) {
    session().log(std::string("quova04: ") + e.what());
    msgBox(kGestionaleNonDisponibile, "", ui::Icon::Critical);
    return nullptr;
  }
}

bool Quova04::operatoreScelto() {
  const auto n = numeroOperatore(operw.text());
  if (!n) {
    msgBox(kOperatoreMancante);
    operw.setFocus();
    return false;
  }
  modulo1().operatore = *n;
  return true;
}

// Entry and list read the operator from the shared record.
void Quova04::apri(const char* schermo) {
  if (operatoreScelto()) menu::open(session(), schermo);
}

// Removes the operator's counted lines, all or none; the button stays hidden until the menu
// is opened again.
void Quova04::cancelloInventario() {
  if (!operatoreScelto() || !gestionale()) return;
  const int16_t operatore = modulo1().operatore;
  ask(kCancello, kTitoloCancello, ui::Icon::Critical, [this, operatore](bool yes) {
    if (!yes) return;
    menu::emptyTable(session(), modulo1().dbGestionale,
                     "SELECT * FROM inventario WHERE oper = " + std::to_string(operatore));
    Command3.setVisible(false);
    msgBox(kCancellato, "", ui::Icon::Information);
  });
}

// The confirmation of the counted lines into an inventory document joins the other
// confirmations; until then the button checks the operator and does nothing more.
void Quova04::confermoInventario() {
  if (!operatoreScelto()) return;
}

}  // namespace negozio::app
