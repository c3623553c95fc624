#include "entry/griglia.h"

#include <initializer_list>
#include <utility>

#include "basic/regional.h"
#include "basic/text.h"
#include "data/database.h"
#include "lookup/scorrimento.h"
#include "state/modulo1.h"
#include "ui/colours.h"
#include "ui/session.h"

namespace negozio::entry {

Griglia::Griglia(ui::Session& s, Membro membro)
    : Form(s, membro.nome, membro.titolo, {8940, 10950}), membro_(std::move(membro)) {
  for (ui::Control* c : std::initializer_list<ui::Control*>{&eanw, &ricw, &totqw, &Command5})
    c->setFont({"Arial Black", 14, true});
  ord.setFont({"Arial Black", 12, true});
  ord.setRowHeightMin(kAltezzaRiga);
  ord.setRows(1);  // no data row until the query has run
  ord.bind(dati);
  Command1.setCaption("Uscita programma");
  totqw.setLocked(true);
  Label2.setCaption(membro_.etichettaTotale);
  Label2.setVisible(!membro_.etichettaTotale.empty());
  Command5.setVisible(!membro_.schedaArticolo.empty());

  onLoad([this] { load(); });
  for (ui::TextBox* t : {&eanw, &ricw})
    t->onGotFocus([this, t] {
      chiaro();
      t->setBackColour(ui::kYellow);
    });
  eanw.onClick([this] {
    modulo1().eanCorr = eanw.text();
    modulo1().codartCorr = 0;
  });
  eanw.onChange([this] {
    modulo1().eanCorr = eanw.text();
    if (membro_.layout == Layout::Inventario) cercaEan(false);
  });
  eanw.onKeyDown([this](const std::string& key) {
    if (key == "down") cercaEan(true);
  });
  ricw.onChange([this] {
    ricw.setBackColour(ui::kYellow);
    cercaDescrizione();
  });
  // A touch on the header row re-sorts by the column touched; data rows only select.
  ord.onClick([this] {
    if (ord.mouseRow() != 0) return;
    if (ord.col() == 2)
      sort2();
    else if (ord.col() == 1)
      sort1();
  });
  Command5.onClick([this] { vedoArticolo(); });
  Command1.onClick([this] { unload(); });
}

// ---- query pieces of the working tables ---------------------------------------------------

std::string Griglia::selectElenco() const {
  return "SELECT [eanrig] as Ean,[Descrizione],[colli] as Qta FROM " + tabella();
}

std::string Griglia::selectTutto() const {
  return "SELECT * FROM " + tabella();
}

std::string Griglia::whereDescrizione(const std::string& testo) const {
  return " WHERE descrizione  >='" + testo + "'  ";
}

std::string Griglia::whereEan(const std::string& ean) const {
  return " where eanrig > '" + ean + "' ";
}

// ---- opening ------------------------------------------------------------------------------

void Griglia::load() {
  Modulo1& m = modulo1();
  m.codListino = "";
  m.codartCorr = 0;
  m.annoDoc = session().clock().now().year;
  if (archivio().empty()) {
    msgBox(kNoArchivio, {}, ui::Icon::Information);
    return;
  }
  esegui(queryCarico());
  caltot();
  vedo();
}

const std::string& Griglia::archivio() const {
  const Modulo1& m = modulo1();
  return membro_.archivio == Archivio::Terminale ? m.dbTerminale : m.dbGestionale;
}

bool Griglia::esegui(const std::string& query) {
  // Without a database the grid stays as the opening left it: empty, after the message.
  if (archivio().empty()) return false;
  dati.setDatabase(archivio());
  dati.recordSource = query;
  dati.refresh();
  // A reloaded grid has its first row on top again, whatever an earlier grid left.
  if (membro_.scorrimento) lookup::paginaIniziale(modulo1(), ord);
  return true;
}

void Griglia::conservaOrdinamento(const std::string& orderBy) {
  if (membro_.layout == Layout::Ordine)
    dati.tag = orderBy;
  else
    modulo1().sqlOrder = orderBy;
}

// ---- fixed procedures ---------------------------------------------------------------------

void Griglia::vedo() {
  const auto& l = membro_.larghezze;
  const int larghezze[] = {0, l[0], l[1], l[2]};
  // A query over every field has more columns: only the first ones are sized.
  for (int c = 0; c < 4 && c < ord.cols(); ++c) ord.setColWidth(c, larghezze[c]);
}

// The sum of the quantities shown at opening; searches and re-sorts leave it as it is.
void Griglia::caltot() {
  totqw.setText("0");
  if (!dati.hasRecordset()) return;
  data::Recordset& rs = dati.recordset();
  double totale = 0;
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
    const Value qta = rs.field("Qta");
    if (!qta.isNull()) totale += qta.toNumber();
  }
  rs.moveFirst();
  totqw.setText(regional::plainNumber(totale));
}

void Griglia::chiaro() {
  eanw.setBackColour(ui::kWindowColour);
  ricw.setBackColour(ui::kWindowColour);
  Command5.setBackColour(ui::kButtonFace);
}

void Griglia::sort1() {}

// Each re-sort on any grid screen turns the shared direction round; the re-sorted list has
// no filter.
void Griglia::sort2() {
  Modulo1& m = modulo1();
  m.toggleVerso();
  m.sqlSelect = selectElenco();
  const std::string orderBy = kOrdineDescrizione + m.verso.str();
  conservaOrdinamento(orderBy);
  esegui(m.sqlSelect + orderBy);
}

// The lines from the typed description on, ascending; an apostrophe is searched for.
void Griglia::cercaDescrizione() {
  Modulo1& m = modulo1();
  m.sqlWhere = whereDescrizione(data::sqlEscape(ricw.text()));
  m.sqlSelect = selectElenco();
  conservaOrdinamento(kOrdineDescrizione);
  if (esegui(m.sqlSelect + m.sqlWhere + kOrdineDescrizione)) vedo();
}

// The lines whose EAN sorts after the typed code padded to 20 characters.
void Griglia::cercaEan(bool freccia) {
  Modulo1& m = modulo1();
  m.eanCorr = eanw.text();
  const std::string where = whereEan(data::sqlEscape(m.eanCorr.str()));
  if (membro_.layout == Layout::Inventario) {
    if (esegui((freccia ? selectTutto() : selectElenco()) + where)) vedo();
    return;
  }
  if (!freccia) return;
  if (esegui(selectTutto() + where)) {
    // The Down arrow steps past the first line found: the current code is the next one.
    data::Recordset& rs = dati.recordset();
    if (rs.recordCount() > 0) {
      rs.moveFirst();
      rs.moveNext();
      if (!rs.eof()) m.eanCorr = rs.field(campoEan()).toText();
    }
  }
  m.codartCorr = 0;
}

// The EAN of the selected row for the entry screen, which looks it up when it opens.
void Griglia::vedoArticolo() {
  Modulo1& m = modulo1();
  const int riga = ord.row();
  if (riga < ord.fixedRows() || riga >= ord.rows()) {
    m.eanCorr = "";
    return;
  }
  m.eanCorr = ord.textMatrix(riga, colonnaEan());
  if (membro_.layout == Layout::Inventario) unload();
  session().show(membro_.schedaArticolo);
}

// The EAN column by its header: after the Down-arrow search the grid shows every field of
// the table and column 1 is no longer the EAN.
int Griglia::colonnaEan() const {
  const std::string campo = text::upper(campoEan());
  for (int c = ord.fixedCols(); c < ord.cols(); ++c) {
    const std::string titolo = text::upper(ord.textMatrix(0, c));
    if (titolo == "EAN" || titolo == campo) return c;
  }
  return ord.fixedCols();
}

void Griglia::su() {
  lookup::rigaSu(modulo1(), ord);
}

void Griglia::giu() {
  lookup::rigaGiu(modulo1(), ord);
}

}  // namespace negozio::entry
