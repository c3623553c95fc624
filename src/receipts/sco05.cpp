/*
 * Deletion screen listing every row with codope 13, each showing its number, description and date.
 * A touch copies the row's number and description into modulo1() and the two locked boxes. ELIMINA
 * ORDINE deletes that pre-receipt through eliminaScontrino and then closes the screen.
 */
#include "receipts/sco05.h"

#include <initializer_list>

#include "basic/regional.h"
#include "data/database.h"
#include "receipts/trasferimento.h"
#include "state/modulo1.h"
#include "state/schermi.h"
#include "ui/session.h"

namespace negozio::receipts {

Sco05::Sco05(ui::Session& s)
    : ElencoScontrini(s, {.nome = schermi::sco05,
                          .titolo = "Cancellazione Scontrini",
                          .larghezze = {900, 5000, 2000},
                          .etichettaTotale = ""}) {
  for (ui::Control* c : std::initializer_list<ui::Control*>{&numerow, &desw, &Command4})
    c->setFont({"Arial Black", 14, true});
  numerow.setLocked(true);
  desw.setLocked(true);
  Command4.onClick([this] { elimina(); });
}

void Sco05::rigaToccata(int riga) {
  Modulo1& m = modulo1();
  // Text to number through regional::val, truncated to the int16_t that operatore holds.
  m.operatore = static_cast<int16_t>(regional::val(ord.textMatrix(riga, 1)));
  m.descCliente = ord.textMatrix(riga, 2);
  numerow.setText(std::to_string(m.operatore));
  desw.setText(m.descCliente.trimmed());
}

// The chosen pre-receipt (or, without a touch, the current one) goes in one statement.
void Sco05::elimina() {
  if (archivio().empty()) return;
  auto db = session().engine().open(session().root().database(archivio()));
  // Refused while a transfer of this number is booked; the screen then stays open.
  if (!eliminaScontrino(*db, modulo1().operatore)) {
    msgBox(kInCassa, {}, ui::Icon::Critical);
    return;
  }
  unload();
}

}  // namespace negozio::receipts
