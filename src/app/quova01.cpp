#include "app/quova01.h"

#include <initializer_list>

#include "app/menus.h"
#include "basic/text.h"
#include "data/database.h"
#include "state/modulo1.h"
#include "state/schermi.h"
#include "ui/session.h"

namespace negozio::app {

Quova01::Quova01(ui::Session& s) : Form(s, schermi::quova01, "GESTIONE ORDINI", {9015, 11520}) {
  menu::titleBar(Command1);
  menu::touchFont({&Command2, &Command3, &Command4, &Command5, &Command6, &Command7}, 20);
  Label1.setFont({"Arial Black", 10, true});
  descliw.setFont({"Arial Black", 14, true});
  descliw.setMaxLength(static_cast<int>(decltype(Modulo1::descCliente)::width()));
  tastiera.setVisible(false);

  onLoad([this] { load(); });
  // The order lines carry descCliente, and "Inserisco Articoli" trusts the field: every
  // change is the customer, even when the operator leaves the keyboard without "FATTO".
  descliw.onChange([this] { modulo1().descCliente = descliw.text(); });
  descliw.onClick([this] { keyboard_.show(); });
  Command2.onClick([this] { inseriscoArticoli(); });
  Command3.onClick([this] { menu::open(session(), schermi::quova03); });
  Command4.onClick([this] { menu::open(session(), schermi::cnford); });
  Command5.onClick([this] { cancelloOrdine(); });
  // "Confronta PV" has no function on this terminal.
  Command7.onClick([this] { unload(); });
}

// A customer typed earlier comes back while the order still has lines.
void Quova01::load() {
  Modulo1& m = modulo1();
  m.eanCorr = "";
  auto db = session().engine().open(session().root().database(m.dbTerminale));
  auto rs = db->openRecordset(m.sqlOrdine);
  if (!rs->eof()) {
    descliw.setText(text::rtrim(rs->field("desfor").toText()));
    m.descCliente = descliw.text();
  }
  for (ui::Control* c :
       std::initializer_list<ui::Control*>{&Label1, &descliw, &tastiera, &Command2, &Command3,
                                           &Command4, &Command5, &Command6, &Command7})
    stretchTop(*c);
}

// Order lines need a customer: without one the button does nothing.
void Quova01::inseriscoArticoli() {
  if (text::trim(descliw.text()).empty()) return;
  menu::open(session(), schermi::quova02);
}

void Quova01::fatto() {
  modulo1().descCliente = descliw.text();
  keyboard_.hide();
}

void Quova01::cancelloOrdine() {
  menu::askToEmpty(*this, menu::kCancelloOrdine, menu::kTitoloOrdine, [this] {
    menu::emptyTable(session(), modulo1().dbTerminale, modulo1().sqlOrdine);
  });
}

}  // namespace negozio::app
