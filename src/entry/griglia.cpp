#include "entry/griglia.h"

#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "basic/errors.h"
#include "basic/regional.h"
#include "basic/text.h"
#include "data/database.h"
#include "entry/inve1.h"
#include "lookup/scorrimento.h"
#include "platform/files.h"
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
  if (!membro_.uscita.empty()) {
    Command1.setPicture("");
    Command1.setCaption(membro_.uscita);
    Command1.setFont({"Arial Black", 14, true});
  }
  Command2.setFont({"Arial Black", 10, true});
  Command2.setVisible(membro_.layout == Layout::Inventario);
  if (membro_.layout == Layout::Inventario)
    Command5.setWidth(Command2.left() - 105 - Command5.left());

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
  Command2.onClick([this] { esportaInventario(); });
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
  return interroga(archivio(), query);
}

bool Griglia::interroga(const std::string& database, const std::string& query) {
  // Without a database the grid stays as the opening left it: empty, after the message.
  if (!dati.carica(database, query, membro_.nome)) return false;
  // A reloaded grid has its first row on top again, whatever an earlier grid left.
  if (membro_.scorrimento) lookup::paginaIniziale(modulo1(), ord);
  return true;
}

// A control character (a NUL above all) can neither be typed nor stand in a description or
// a code; it cannot end up in a statement either.
bool Griglia::testoValido(const std::string& testo) {
  for (char c : testo)
    if (static_cast<unsigned char>(c) < 0x20) {
      msgBox(kTestoNonValido, {}, ui::Icon::Exclamation);
      return false;
    }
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
  const std::string orderBy = ordineDescrizione() + m.verso.str();
  conservaOrdinamento(orderBy);
  esegui(m.sqlSelect + orderBy);
}

// The lines from the typed description on, ascending; an apostrophe is searched for.
void Griglia::cercaDescrizione() {
  if (!testoValido(ricw.text())) return;
  Modulo1& m = modulo1();
  m.sqlWhere = whereDescrizione(data::sqlEscape(ricw.text()));
  m.sqlSelect = selectElenco();
  conservaOrdinamento(ordineDescrizione());
  if (esegui(m.sqlSelect + m.sqlWhere + ordineDescrizione())) vedo();
}

// The lines whose EAN sorts after the typed code padded to 20 characters.
void Griglia::cercaEan(bool freccia) {
  Modulo1& m = modulo1();
  m.eanCorr = eanw.text();
  if (membro_.layout == Layout::Ordine && !freccia) return;
  if (!testoValido(m.eanCorr.str())) return;
  const std::string where = whereEan(data::sqlEscape(m.eanCorr.str())) + ordineEan();
  if (membro_.layout == Layout::Inventario) {
    if (esegui((freccia ? selectTutto() : selectElenco()) + where)) vedo();
    return;
  }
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

// The earlier file is replaced (an empty inventory leaves an empty file) only once every
// line is written, through a temporary file: a failure leaves the earlier file as it was and
// never half a file. The folder is never created: a missing one is the store's to fix.
void Griglia::esportaInventario() {
  if (modulo1().dbGestionale.empty()) {
    msgBox(kNoArchivio, {}, ui::Icon::Information);
    return;
  }
  namespace fs = std::filesystem;
  const fs::path file = session().root().resolve(kFileInventario);
  std::error_code ec;
  if (!fs::is_directory(file.parent_path(), ec)) {
    session().log(membro_.nome + ": cartella mancante per " + file.string());
    msgBox(kCartellaMancante, {}, ui::Icon::Critical);
    return;
  }
  // The grid now shows the whole inventory table, every field.
  if (!interroga(modulo1().dbGestionale, kQueryInventario)) return;
  std::vector<std::string> righe;
  data::Recordset& rs = dati.recordset();
  for (rs.moveFirst(); !rs.eof(); rs.moveNext())
    righe.push_back(rigaInve1(rs.field("eanrig"), rs.field("quantita")));
  rs.moveFirst();
  try {
    const fs::path temporaneo = platform::writeLinesTemporary(file, righe);
    try {
      platform::commitFile(temporaneo, file);
    } catch (...) {
      fs::remove(temporaneo, ec);
      throw;
    }
  } catch (const FileError& e) {
    session().log(membro_.nome + ": " + e.what());
    msgBox(kFileNonScritto, {}, ui::Icon::Critical);
    return;
  }
  if (righe.empty()) {
    msgBox(kNonCiSonoDati, {}, ui::Icon::Information);
    return;
  }
  unload();
}

void Griglia::su() {
  lookup::rigaSu(modulo1(), ord);
}

void Griglia::giu() {
  lookup::rigaGiu(modulo1(), ord);
}

}  // namespace negozio::entry
