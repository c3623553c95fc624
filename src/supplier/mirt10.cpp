/*
 * Shows the lines of one supplier order, numDoc of the current year, and links the order list to
 * the receiving screen. A row click or a scanned barcode sets progressivo in Modulo1; ricevi or
 * the scan then opens mirt09, which reads its line from it. Closing, deleting or leaving the order
 * goes back to mirt08. The grid query is kept in select_ and its sort clause in ordine.tag, since
 * mirt09 overwrites the shared sqlSelect. Header changes go through testata, which finds the order
 * again before touching it.
 */
#include "supplier/mirt10.h"

#include <initializer_list>

#include "basic/errors.h"
#include "basic/regional.h"
#include "basic/text.h"
#include "data/connection.h"
#include "state/modulo1.h"
#include "state/schermi.h"
#include "ui/colours.h"
#include "ui/session.h"

namespace negozio::supplier {

namespace {}  // namespace

Mirt10::Mirt10(ui::Session& s) : Form(s, schermi::mirt10, "Ordine Fornitore", {8940, 10950}) {
  for (ui::TextBox* t : {&numerow, &descliw, &sedew, &eanw}) t->setFont({"Arial Black", 14, true});
  for (ui::TextBox* t : {&numerow, &descliw, &sedew}) t->setLocked(true);
  ord.setFont({"Arial Black", 12, true});
  ord.setRowHeightMin(600);
  ord.setRows(1);
  ord.bind(ordine);
  const std::pair<ui::PictureButton*, const char*> pulsanti[] = {{&Command5, "Ricevi Riga"},
                                                                 {&Command3, "Etichette"},
                                                                 {&Command2, "Chiudi Ordine"},
                                                                 {&Command4, "Elimina Ordine"},
                                                                 {&Command1, "Torna all'elenco"}};
  for (auto [b, caption] : pulsanti) {
    b->setCaption(caption);
    b->setFont({"Arial Black", 11, true});
  }
  anteprima.setVisible(false);
  anteprima.setBackColour(ui::kWhite);
  Label5.setFont({"Arial Black", 12, true});
  Command6.setFont({"Arial Black", 14, true});
  Command7.setFont({"Arial Black", 14, true});

  onLoad([this] { load(); });
  eanw.onGotFocus([this] {
    chiaro();
    eanw.setBackColour(ui::kYellow);
  });
  eanw.onEnter([this] { leggi(); });
  ord.onClick([this] {
    Modulo1& m = modulo1();
    // Row 0 is the header, where column 2 sorts. A data row click only records the line number
    // (column 1) and barcode (column 2); opening is left to ricevi.
    if (ord.mouseRow() == 0) {
      if (ord.col() == 2) sort2();
    } else if (ord.row() >= 1 && ord.row() < ord.rows()) {
      m.progressivo = regional::cint(regional::val(ord.textMatrix(ord.row(), 1)));
      m.eanCorr = ord.textMatrix(ord.row(), 2);
    }
  });
  Command5.onClick([this] { ricevi(); });
  Command3.onClick([this] { etichette(); });
  Command2.onClick([this] { chiudiOrdine(); });
  Command4.onClick([this] { eliminaOrdine(); });
  Command1.onClick([this] { torna(); });
  Command8.onClick([this] { mostra(mostrata_ - 1); });
  Command9.onClick([this] { mostra(mostrata_ + 1); });
  Command6.onClick([this] { stampa(); });
  Command7.onClick([this] { annulla(); });
}

void Mirt10::load() {
  Modulo1& m = modulo1();
  m.codListino = "";
  m.codartCorr = 0;
  // annoDoc is reset to this year on every load, so only a current-year order is listed.
  m.annoDoc = session().clock().now().year;
  descliw.setText(m.descCliente.str());
  numerow.setText(std::to_string(m.numDoc));
  sedew.setText("");
  // The goods are scanned as soon as the order is shown.
  eanw.setFocus();
  if (m.dbTerminale.empty()) {
    msgBox(kNoArchivio, {}, ui::Icon::Information);
    return;
  }
  m.sqlSelect =
      "SELECT [bns] as Ns ,[eanrig] As Ean,[Descrizione],[quantita] as Qta,[bflag1] as St,"
      "[bnumer],[bannoc],[collic],[articoli] FROM ordini  WHERE bnumer = " +
      std::to_string(m.numDoc) + " and bannoc = " + std::to_string(m.annoDoc);
  select_ = m.sqlSelect;
  ordine.tag = kOrdinamento;
  if (esegui(m.sqlSelect + kOrdinamento)) vedo();
}

bool Mirt10::esegui(const std::string& query) {
  const Modulo1& m = modulo1();
  return ordine.carica(m.dbTerminale, query, name());
}

void Mirt10::vedo() {
  const int larghezze[] = {0, 300, 1000, 1200, 500};
  for (int c = 0; c < 5 && c < ord.cols(); ++c) ord.setColWidth(c, larghezze[c]);
}

void Mirt10::chiaro() {
  eanw.setBackColour(ui::kWindowColour);
}

// The description header re-sorts the order's lines, turning the shared direction round.
// The query is the order's own even after the receiving screen was opened and left.
void Mirt10::sort2() {
  Modulo1& m = modulo1();
  // select_ is empty only when load stopped for lack of an archive; then there is nothing to sort.
  if (select_.empty()) return;
  m.toggleVerso();
  m.sqlSelect = select_;
  ordine.tag = " ORDER BY [descrizione]" + m.verso.str();
  if (esegui(m.sqlSelect + ordine.tag)) vedo();
}

// A scanned barcode: a weight label of the store stands for its article code; longer
// supplier codes carry the EAN inside them. The weight on such a label is not recorded here:
// the delivered packages and units are typed on the receiving screen.
void Mirt10::leggi() {
  if (eanw.text().empty()) return;
  Modulo1& m = modulo1();
  m.rigaSel = static_cast<int16_t>(ord.row());
  const std::string letto = eanw.text();
  std::string ean = letto;
  // Examples: 2123456000123 gives 0000000212345, and a 14-character code gives its characters 2 to
  // 14. An 18-character code gives 13 characters from the 4th, losing the first three and the last
  // two. Other codes are used as read.
  if (letto.starts_with('2'))
    ean = "0000000" + text::left(letto, 6);
  else if (text::length(letto) == 14)
    ean = text::mid(letto, 2, 13);
  else if (text::length(letto) > 14)
    ean = text::mid(letto, 4, 13);
  m.eanCorr = ean;
  // A code whose first five characters are blank is dropped without a message.
  if (text::trim(text::left(m.eanCorr.str(), 5)).empty()) return;

  auto db = session().engine().open(session().root().database(m.dbTerminale));
  auto codean = db->openTable("codean");
  codean->setIndex("keyean");
  codean->seek(Value(m.eanCorr.str()));
  if (codean->noMatch()) {
    msgBox(kEanNonPresente, {}, ui::Icon::Information);
    return;
  }
  // The order line is matched by article, not by barcode, so any barcode linked to that article
  // opens the same line. With the article on two lines, findFirst opens the first.
  m.codartCorr = static_cast<int32_t>(codean->field("codare").toNumber());
  if (!ordine.hasRecordset()) return;
  data::Recordset& rs = ordine.recordset();
  rs.findFirst("bnumer =  " + std::to_string(m.numDoc) + " and  bannoc = " +
               std::to_string(m.annoDoc) + " and articoli = " + std::to_string(m.codartCorr) + " ");
  if (rs.noMatch()) {
    msgBox(kNonNellOrdine, {}, ui::Icon::Information);
    eanw.setText("");
    eanw.setFocus();
    return;
  }
  // Ns is the alias of bns in the grid query, the line number mirt09 puts in its WHERE.
  m.progressivo = regional::cint(rs.field("Ns").toNumber());
  eanw.setText("");
  session().show(schermi::mirt09);
}

void Mirt10::ricevi() {
  Modulo1& m = modulo1();
  m.eanCorr = "";
  m.rigaSel = static_cast<int16_t>(ord.row());
  if (ord.row() < 1 || ord.row() >= ord.rows()) return;
  m.progressivo = regional::cint(regional::val(ord.textMatrix(ord.row(), 1)));
  m.eanCorr = ord.textMatrix(ord.row(), 2);
  session().show(schermi::mirt09);
}

// Reads every order header and finds the one with this number and year. fatto runs only on a
// match, and the result tells the caller whether it ran; a missing order is reported here.
bool Mirt10::testata(const std::function<void(data::Recordset&)>& fatto) {
  const Modulo1& m = modulo1();
  auto db = session().engine().open(session().root().database(m.dbTerminale));
  auto rs = db->openRecordset("SELECT * FROM testao   ");
  rs->findFirst("numero=  " + std::to_string(m.numDoc) +
                " and  anno = " + std::to_string(m.annoDoc) + " ");
  if (rs->noMatch()) {
    msgBox(kNonPresente, {}, ui::Icon::Information);
    return false;
  }
  fatto(*rs);
  return true;
}

void Mirt10::chiudiOrdine() {
  if (modulo1().dbTerminale.empty()) return;
  // This first lookup only proves the order still exists before the question is asked; its
  // recordset is unused.
  testata([this](data::Recordset&) {
    ask(kChiudi, {}, ui::Icon::Question, [this](bool si) {
      if (!si) return;
      // Found again on the answer: the order may have gone meanwhile.
      if (!testata([](data::Recordset& rs) {
            rs.edit();
            // E is the closed state: mirt08 leaves such orders out of its list and refuses to open
            // them.
            rs.setField("fl1ts", Value("E"));
            rs.update();
          }))
        return;
      unload();
      session().show(schermi::mirt08);
    });
  });
}

// Header and every line of the grid go together or not at all.
void Mirt10::eliminaOrdine() {
  ask(kElimina, {}, ui::Icon::Question, [this](bool si) {
    if (!si) return;
    const Modulo1& m = modulo1();
    // Deleting needs at least one data row, since row 0 is the header. An order with no lines
    // shown stays in the archive, yet the screen still returns to the list.
    if (!m.dbTerminale.empty() && ord.rows() > 1 && ordine.hasRecordset()) {
      auto db = session().engine().open(session().root().database(m.dbTerminale));
      data::Transaction tx(db->connection());
      auto testa =
          db->openRecordset("SELECT * FROM testao  WHERE numero = " + std::to_string(m.numDoc) +
                            " and anno = " + std::to_string(m.annoDoc));
      if (!testa->eof()) {
        testa->moveFirst();
        testa->del();
      }
      data::Recordset& righe = ordine.recordset();
      for (righe.moveFirst(); !righe.eof(); righe.moveNext()) righe.del();
      tx.commit();
    }
    unload();
    session().show(schermi::mirt08);
  });
}

// Leaving the order: an order marked "A" while it was worked on is open again (" ").
void Mirt10::torna() {
  if (!modulo1().dbTerminale.empty())
    testata([](data::Recordset& rs) {
      // Only A is reset; E or any other state is left alone. If the order is gone, testata reports
      // it and the screen is left all the same.
      if (rs.field("fl1ts").toText() == "A") {
        rs.edit();
        rs.setField("fl1ts", Value(" "));
        rs.update();
      }
    });
  unload();
  session().show(schermi::mirt08);
}

}  // namespace negozio::supplier
