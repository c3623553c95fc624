/*
 * Receives one line of a supplier order, picked on the order detail through numDoc, annoDoc and
 * progressivo in Modulo1. load fills the ordered boxes from the line and the stock from listi01,
 * and Enter in the delivered packages computes the units. Saving goes through salvaInvio or
 * salvaPulsante, which check the ordered quantity; salva then writes the line and any new barcode
 * in one transaction. Saving and excluding both close this screen and the open order detail, then
 * show the detail again so it is built afresh.
 */
#include "supplier/mirt09.h"

#include "basic/regional.h"
#include "basic/text.h"
#include "data/connection.h"
#include "data/database.h"
#include "state/modulo1.h"
#include "state/schermi.h"
#include "ui/colours.h"
#include "ui/session.h"

namespace negozio::supplier {

namespace {
std::string testo(const Value& v) {
  return v.isNull() ? std::string() : v.toText();
}
}  // namespace

Mirt09::Mirt09(ui::Session& s) : Form(s, schermi::mirt09, "", {8940, 10950}) {
  for (ui::Control* c : controls())
    if (c != &Label1 && c != &Label2) c->setFont({"Arial Black", 14, true});
  Label1.setFont({"Arial Black", 16, true});
  Label2.setFont({"Arial Black", 16, true});
  for (ui::TextBox* t : {&giacew, &codicew, &descrw}) t->setLocked(true);
  Command5.setCaption("Conferma");
  Command1.setCaption("Uscita");

  onLoad([this] { load(); });
  for (ui::TextBox* t : {&collicw, &quanciw})
    t->onGotFocus([this, t] {
      chiaro();
      t->setBackColour(ui::kYellow);
    });
  Command5.onGotFocus([this] {
    chiaro();
    Command5.setBackColour(ui::kYellow);
  });
  collicw.onEnter([this] { calcolaQuantita(); });
  quanw.onEnter([this] { salvaInvio(); });
  quanciw.onEnter([this] { salvaInvio(); });
  Command5.onClick([this] { salvaPulsante(); });
  Command2.onClick([this] { escludi(); });
  Command1.onClick([this] { unload(); });
}

std::string Mirt09::whereRiga() const {
  const Modulo1& m = modulo1();
  return " WHERE bnumer = " + std::to_string(m.numDoc) +
         " and  bannoc = " + std::to_string(m.annoDoc) +
         " and bns = " + std::to_string(m.progressivo);
}

void Mirt09::load() {
  Modulo1& m = modulo1();
  // annoDoc is reset to the current year on every load, so the line is sought only in this year's
  // orders.
  m.annoDoc = session().clock().now().year;
  if (m.dbTerminale.empty()) return;
  auto db = session().engine().open(session().root().database(m.dbTerminale));
  m.sqlSelect = "SELECT * FROM ordini ";
  m.sqlWhere = whereRiga();
  m.sqlOrder = "";
  Data1.setDatabase(m.dbTerminale);
  Data1.recordSource = m.sqlSelect + m.sqlWhere + m.sqlOrder;
  Data1.refresh();
  data::Recordset& rs = Data1.recordset();
  if (!rs.eof()) {
    colliw.setText(testo(rs.field("colli")));
    quanw.setText(testo(rs.field("quantita")));
    imbw.setText(testo(rs.field("imballo")));
    codicew.setText(testo(rs.field("articoli")));
    descrw.setText(text::rtrim(testo(rs.field("descrizione"))));
    lottofw.setText(text::rtrim(testo(rs.field("lotto"))));
    // The barcode box is filled only when the line has one recorded; otherwise eanw keeps what it
    // held, which is empty after a save.
    if (const std::string ean = text::rtrim(testo(rs.field("eanrig"))); !ean.empty())
      eanw.setText(ean);
    m.codartCorr = regional::isNumeric(codicew.text()) ? regional::clng(codicew.text()) : 0;
    auto listi01 = db->openTable("listi01");
    listi01->setIndex("primary");
    listi01->seek(Value(m.codartCorr));
    if (!listi01->noMatch()) giacew.setText(testo(listi01->field("qgia")));
  }
  collicw.setFocus();
}

void Mirt09::chiaro() {
  for (ui::TextBox* t : {&collicw, &quanciw}) t->setBackColour(ui::kWindowColour);
  Command5.setBackColour(ui::kButtonFace);
}

// A pack size that is no number gives no units to compute: the operator types them.
void Mirt09::calcolaQuantita() {
  // Example: 3 packages with a pack size of 12 put 36 in the delivered units. An empty packages
  // box computes nothing but still moves on to the units; a non-numeric one is cleared and
  // refocused instead.
  if (!numeroValido(collicw)) return;
  if (!text::trim(collicw.text()).empty() && regional::isNumeric(imbw.text()))
    quanciw.setText(
        regional::plainNumber(regional::cdbl(collicw.text()) * regional::cdbl(imbw.text())));
  quanciw.setFocus();
}

void Mirt09::normalizza() {
  std::string n;
  // text::mid counts from 1, and an empty piece past the end becomes a blank. So 12.5 turns into
  // 12,5 followed by 11 blanks, and anything past the 15th character is dropped.
  for (size_t i = 1; i <= 15; ++i) {
    std::string c = text::mid(quanw.text(), i, 1);
    if (c.empty()) c = " ";
    n += c == "." ? "," : c;
  }
  quanw.setText(n);
}

bool Mirt09::numeroValido(ui::TextBox& box) {
  if (text::trim(box.text()).empty() || regional::isNumeric(box.text())) return true;
  msgBox(kQuantita);
  box.setText("");
  box.setFocus();
  return false;
}

void Mirt09::salvaInvio() {
  normalizza();
  // After normalizing, an empty box has become 15 blanks, so a leading blank is what marks it
  // empty; a value typed with a leading blank is replaced by 0 as well.
  if (quanw.text().empty() || quanw.text()[0] == ' ') quanw.setText("0");
  if (!regional::isNumeric(quanw.text()) || regional::cdbl(quanw.text()) >= kLimiteInvio) {
    msgBox(kQuantita);
    quanw.setText("");
    quanw.setFocus();
    return;
  }
  salva();
}

void Mirt09::salvaPulsante() {
  // The button checks the typed text before normalizing and against 99999, so 99999 is refused
  // here but accepted on Enter.
  if (quanw.text().empty()) quanw.setText("0");
  if (!regional::isNumeric(quanw.text()) || regional::cdbl(quanw.text()) >= kLimitePulsante) {
    msgBox(kQuantita);
    quanw.setText("");
    quanw.setFocus();
    return;
  }
  normalizza();
  salva();
}

// The line and the barcode found on the goods are written together: a failure leaves
// neither.
void Mirt09::salva() {
  Modulo1& m = modulo1();
  if (m.dbTerminale.empty()) return;
  m.eanCorr = eanw.text();
  auto db = session().engine().open(session().root().database(m.dbTerminale));
  Data1.refresh();
  data::Recordset& riga = Data1.recordset();
  if (!riga.eof()) {
    // Delivered boxes left empty take the ordered values, so confirming without typing records the
    // delivery as ordered. This happens before validation, so the copied values are checked too.
    if (collicw.text().empty()) collicw.setText(colliw.text());
    if (quanciw.text().empty()) quanciw.setText(quanw.text());
    if (!numeroValido(collicw) || !numeroValido(quanciw)) return;
  }
  auto numero = [](const std::string& t) { return text::trim(t).empty() ? Value() : Value(t); };
  data::Transaction tx(db->connection());
  if (!riga.eof()) {
    riga.edit();
    riga.setField("bflag1", Value("C"));
    riga.setField("eanrig", Value(m.eanCorr.str()));
    riga.setField("collic", numero(collicw.text()));
    riga.setField("quanci", numero(quanciw.text()));
    // The supplier's lot, when one was typed; an empty box keeps the lot already recorded.
    if (!text::trim(lottofw.text()).empty()) riga.setField("lotto", Value(lottofw.text()));
    riga.update();
  }
  // A code starting with 2 is reduced as the order detail's scan does: 2123456000123 becomes
  // 0000000212345.
  if (m.eanCorr.str().starts_with('2')) m.eanCorr = "0000000" + text::left(m.eanCorr.str(), 6);
  m.codartCorr = regional::isNumeric(codicew.text()) ? regional::clng(codicew.text()) : 0;
  // No code on the goods, or no article: there is no barcode to make known.
  if (!text::trim(m.eanCorr.str()).empty() && m.codartCorr != 0) {
    auto codean = db->openTable("codean");
    codean->setIndex("keyean");
    codean->seek(Value(m.eanCorr.str()));
    if (codean->noMatch()) {
      codean->addNew();
      codean->setField("codare", Value(m.codartCorr));
      codean->setField("eanare", Value(m.eanCorr.str()));
      codean->update();
    }
  }
  // The line update and the new barcode become lasting together here; every early return above
  // comes before the transaction starts.
  tx.commit();
  for (ui::TextBox* t : {&eanw, &quanw, &descrw}) t->setText("");
  m.eanCorr = "";
  m.codartCorr = 0;
  unload();
  // The detail is unloaded before show, so it loads again and lists the line's new state.
  if (ui::Form* dettaglio = session().form(schermi::mirt10)) dettaglio->unload();
  session().show(schermi::mirt10);
}

void Mirt09::escludi() {
  ask(kEscludi, {}, ui::Icon::Question, [this](bool si) {
    if (!si) return;
    Modulo1& m = modulo1();
    if (!m.dbTerminale.empty()) {
      Data1.refresh();
      data::Recordset& riga = Data1.recordset();
      if (!riga.eof()) {
        riga.edit();
        // E marks the line excluded; the line itself stays in ordini.
        riga.setField("bflag1", Value("E"));
        riga.update();
      }
    }
    unload();
    if (ui::Form* dettaglio = session().form(schermi::mirt10)) dettaglio->unload();
    session().show(schermi::mirt10);
  });
}

}  // namespace negozio::supplier
