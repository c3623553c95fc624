#include "supplier/mirt08.h"

#include <algorithm>

#include "basic/errors.h"
#include "basic/regional.h"
#include "data/database.h"
#include "state/modulo1.h"
#include "state/schermi.h"
#include "ui/colours.h"
#include "ui/session.h"

namespace negozio::supplier {

namespace {
constexpr const char* kTestoNonValido =
    "ATTENZIONE ! Il testo da cercare contiene caratteri non validi";
}  // namespace

Mirt08::Mirt08(ui::Session& s)
    : Form(s, schermi::mirt08, "Elenco ordini Fornitori", {8940, 10950}) {
  for (ui::Control* c : {static_cast<ui::Control*>(&girow), static_cast<ui::Control*>(&ricw),
                         static_cast<ui::Control*>(&totqw)})
    c->setFont({"Arial Black", 14, true});
  ord.setFont({"Arial Black", 12, true});
  ord.setRowHeightMin(600);
  ord.setRows(1);
  ord.bind(ordine);
  totqw.setLocked(true);
  Command1.setCaption("Uscita programma");
  Command5.setCaption("Vedo articolo");

  onLoad([this] { load(); });
  ricw.onGotFocus([this] {
    chiaro();
    ricw.setBackColour(ui::kYellow);
  });
  ricw.onChange([this] { cerca(); });
  ord.onClick([this] {
    if (ord.mouseRow() == 0 && ord.col() == 2) sort2();
  });
  Command5.onClick([this] { apri(); });
  Command1.onClick([this] { unload(); });
}

void Mirt08::load() {
  Modulo1& m = modulo1();
  m.codListino = "";
  m.codartCorr = 0;
  m.annoDoc = session().clock().now().year;
  girow.setText("");
  totqw.setText("0");
  if (m.dbTerminale.empty()) {
    msgBox(kNoArchivio, {}, ui::Icon::Information);
    return;
  }
  m.sqlSelect = kSelect;
  m.sqlWhere =
      " WHERE fl1ts <> '" + std::string("E") + "'  and  codfor = " + std::to_string(m.codforSel);
  m.sqlOrder = " ORDER BY [numero]";
  if (esegui(m.sqlSelect + m.sqlWhere + m.sqlOrder)) {
    vedo();
    caltot();
  }
}

bool Mirt08::esegui(const std::string& query) {
  const Modulo1& m = modulo1();
  return ordine.carica(m.dbTerminale, query, name());
}

void Mirt08::vedo() {
  const int larghezze[] = {0, 400, 1400, 1200, 400};
  for (int c = 0; c < 5 && c < ord.cols(); ++c) ord.setColWidth(c, larghezze[c]);
}

// No quantities on this list: the total shows 0. An order without a shop assistant has
// `commesso` 0 from the confirmation; the list leaves it without value instead.
void Mirt08::caltot() {
  totqw.setText("0");
  if (!ordine.hasRecordset()) return;
  data::Recordset& rs = ordine.recordset();
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
    const Value c = rs.field("commesso");
    if (!c.isNull() && regional::isNumeric(c) && regional::cdbl(c) == 0) {
      rs.edit();
      rs.setField("commesso", Value());
      rs.update();
    }
  }
  rs.moveFirst();
}

void Mirt08::chiaro() {
  ricw.setBackColour(ui::kWindowColour);
}

// The header of the supplier column re-sorts what the list shows (the supplier's orders, or
// the search result) by supplier name, turning the shared direction round each time.
void Mirt08::sort2() {
  Modulo1& m = modulo1();
  m.toggleVerso();
  m.sqlOrder = " ORDER BY [dscfornitore]" + m.verso.str();
  if (esegui(m.sqlSelect + m.sqlWhere + m.sqlOrder)) vedo();
}

// Open orders of every supplier from the typed name on.
void Mirt08::cerca() {
  ricw.setBackColour(ui::kYellow);
  for (char c : ricw.text())
    if (static_cast<unsigned char>(c) < 0x20) {
      msgBox(kTestoNonValido, {}, ui::Icon::Exclamation);
      return;
    }
  Modulo1& m = modulo1();
  m.sqlSelect = kSelect;
  m.sqlOrder = "ORDER BY [dscfornitore]";
  m.sqlWhere = " WHERE fl1ts <> '" + std::string("E") + "' and dscfornitore >= '" +
               data::sqlEscape(ricw.text()) + "' ";
  if (esegui(m.sqlSelect + m.sqlWhere + m.sqlOrder)) vedo();
}

void Mirt08::apri() {
  Modulo1& m = modulo1();
  m.eanCorr = "";
  const int riga = ord.row();
  if (riga < 1 || riga >= ord.rows() || !ordine.hasRecordset()) return;
  const std::string numero = ord.textMatrix(riga, 1);
  if (!regional::isNumeric(numero)) return;
  m.numDoc = regional::clng(numero);
  m.descCliente = ord.textMatrix(riga, 2);
  // The list is read again first: an order deleted or closed from another terminal meanwhile
  // is reported, not opened.
  if (!esegui(ordine.recordSource)) return;
  ord.setRow(std::min(riga, ord.rows() - 1));
  vedo();
  data::Recordset& rs = ordine.recordset();
  rs.findFirst("num=  " + std::to_string(m.numDoc) + " and  anno = " + std::to_string(m.annoDoc) +
               " ");
  if (rs.noMatch()) {
    msgBox(kNonPresente, {}, ui::Icon::Information);
    return;
  }
  if (rs.field("St").toText() == "E") {
    msgBox(kChiuso, {}, ui::Icon::Information);
    return;
  }
  unload();
  session().show(schermi::mirt10);
}

}  // namespace negozio::supplier
