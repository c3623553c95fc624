/*
 * Shows a receipt list whose query comes from the subclass. On opening it resets the shared
 * current article and document year, then runs the query only when a back-office database has been
 * chosen. The grid is bound to `dati`. A touch on a data row goes to the subclass, and
 * `dopoCarico` runs once, after the opening query has loaded.
 */
#include "receipts/elenco.h"

#include <initializer_list>

#include "basic/errors.h"
#include "state/modulo1.h"
#include "ui/session.h"

namespace negozio::receipts {

ElencoScontrini::ElencoScontrini(ui::Session& s, Lista lista)
    : Form(s, lista.nome, lista.titolo, {8940, 10950}), lista_(std::move(lista)) {
  for (ui::Control* c : std::initializer_list<ui::Control*>{&totqw, &Command1})
    c->setFont({"Arial Black", 14, true});
  Label2.setFont({"Arial Black", 8, true});
  ord.setFont({"Arial Black", 12, true});
  ord.setRowHeightMin(600);
  // Keeps the grid to the header row alone, so no stale rows show if the query fails.
  ord.setRows(1);  // no data row until the query has run
  ord.bind(dati);
  totqw.setLocked(true);
  Label2.setCaption(lista_.etichettaTotale);
  // Both the label and the total box stay hidden when the list has no total label.
  for (ui::Control* c : std::initializer_list<ui::Control*>{&Label2, &totqw})
    c->setVisible(!lista_.etichettaTotale.empty());
  onLoad([this] { load(); });
  ord.onClick([this] {
    // Row 0 is the header, so a touch on it is ignored.
    if (ord.mouseRow() > 0) rigaToccata(ord.mouseRow());
  });
  Command1.onClick([this] { unload(); });
}

const std::string& ElencoScontrini::archivio() const {
  return modulo1().dbGestionale;
}

void ElencoScontrini::load() {
  Modulo1& m = modulo1();
  // These shared values are reset even when no database is chosen and the query never runs.
  m.codartCorr = 0;
  m.annoDoc = session().clock().now().year;
  if (archivio().empty()) {
    msgBox(kNoArchivio, {}, ui::Icon::Information);
    return;
  }
  if (!carica()) return;
  dopoCarico();
}

bool ElencoScontrini::carica() {
  // On failure the grid keeps whatever it showed before.
  if (!dati.carica(archivio(), query(), lista_.nome)) return false;
  vedo();
  return true;
}

void ElencoScontrini::vedo() {
  ord.setColWidth(0, 0);
  // The bound on `ord.cols()` skips widths for columns the query did not return.
  for (int c = 1; c <= 3 && c < ord.cols(); ++c) ord.setColWidth(c, lista_.larghezze[c - 1]);
}

}  // namespace negozio::receipts
