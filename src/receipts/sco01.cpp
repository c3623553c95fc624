/*
 * Builds the receipts menu: fonts and colours, a yellow highlight on whichever of the two text
 * boxes has focus, and buttons that lead to the entry, the open-receipt list and the deletion
 * screens, or close the form. Loading resets the shared module's current code and document year.
 * It stops with a message when no back-office database is chosen; otherwise it settles interrupted
 * hand-overs and then proposes a number. The entry button stores the checked number and the
 * customer description in the shared module before the entry screen reads them.
 */
#include "receipts/sco01.h"

#include <initializer_list>

#include "basic/errors.h"
#include "basic/text.h"
#include "data/database.h"
#include "lookup/operatore.h"
#include "receipts/trasferimento.h"
#include "state/modulo1.h"
#include "state/schermi.h"
#include "ui/colours.h"
#include "ui/session.h"

namespace negozio::receipts {

Sco01::Sco01(ui::Session& s) : Form(s, schermi::sco01, "GESTIONE SCONTRINI", {9120, 9360}) {
  for (ui::Control* c : controls()) c->setFont({"Arial Black", 16, true});
  for (ui::Label* l : {&Label1, &Label2}) l->setFont({"Arial Black", 8, true});
  Command1.setBackColour(ui::kLightYellow);
  descliw.setMaxLength(35);
  onLoad([this] { load(); });
  for (ui::TextBox* t : {&operw, &descliw})
    t->onGotFocus([this, t] {
      for (ui::TextBox* o : {&operw, &descliw}) o->setBackColour(ui::kWindowColour);
      t->setBackColour(ui::kYellow);
    });
  Command12.onClick([this] { inserisco(); });
  Command13.onClick([this] {
    descliw.setBackColour(ui::kWhite);
    session().show(schermi::sco03);
  });
  Command3.onClick([this] { session().show(schermi::sco05); });
  Command5.onClick([this] { unload(); });
}

void Sco01::load() {
  Modulo1& m = modulo1();
  m.eanCorr = "";
  m.annoDoc = session().clock().now().year;
  if (m.dbGestionale.empty()) {
    msgBox(kNoArchivio, {}, ui::Icon::Information);
    return;
  }
  riprendi();
  proponiNumero();
}

// Hand-overs that a stopped terminal left half-way are settled before any receipt is
// worked on, so none of them is listed as open while its register already has it.
void Sco01::riprendi() {
  ui::Session& s = session();
  const Ripresa r = riprendiTrasferimenti(s.engine(), s.root(), modulo1().dbGestionale);
  if (r.completati + r.annullati > 0)
    s.log("scontrini: trasferimenti ripresi " + std::to_string(r.completati) + " completati, " +
          std::to_string(r.annullati) + " annullati");
  if (r.inSospeso.empty()) return;
  std::string numeri;
  // Builds the list as "3, 7" for the message; `motivi` is read at the same index, so it must hold
  // a reason for each pending number.
  for (size_t i = 0; i < r.inSospeso.size(); ++i) {
    numeri += (i ? ", " : "") + std::to_string(r.inSospeso[i]);
    s.log("scontrino " + std::to_string(r.inSospeso[i]) + " in sospeso: " + r.motivi[i]);
  }
  msgBox(kInSospeso + numeri, {}, ui::Icon::Critical);
}

void Sco01::proponiNumero() {
  auto db = session().engine().open(session().root().database(modulo1().dbGestionale));
  auto rs = db->openRecordset("SELECT Max(oper) AS ultimo FROM scontrini");
  // An empty table gives a null maximum (or no row), so the proposal is 1; a highest stored number
  // of 41 proposes "42".
  const Value ultimo = rs->eof() ? Value() : rs->field("ultimo");
  operw.setText(std::to_string(ultimo.isNull() ? 1 : static_cast<int64_t>(ultimo.toNumber()) + 1));
}

void Sco01::inserisco() {
  const auto n = lookup::numeroOperatore(operw.text());
  // A number the operator lookup rejects stores nothing, and focus goes back to the field.
  if (!n) {
    operw.setFocus();
    return;
  }
  Modulo1& m = modulo1();
  m.operatore = *n;
  m.descCliente = descliw.text();
  m.eanCorr = "";
  descliw.setBackColour(ui::kWhite);
  session().show(schermi::sco02);
}

}  // namespace negozio::receipts
