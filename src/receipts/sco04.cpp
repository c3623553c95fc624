/*
 * Consultation screen for one pre-receipt, the one whose number is in modulo1().operatore. It
 * lists that pre-receipt's rows, then fills in the number, the customer and the package total. A
 * touched line, or INSERISCO ARTICOLI, opens sco02 with modulo1().eanCorr set. The register
 * panel's buttons run a Trasferimento into the register's database and report its Esito. The
 * screens talk to each other only through modulo1(), and aggiorna_ makes the lines reload only
 * when coming back from the entry screen.
 */
#include "receipts/sco04.h"

#include <initializer_list>

#include "basic/regional.h"
#include "data/database.h"
#include "receipts/trasferimento.h"
#include "state/modulo1.h"
#include "state/schermi.h"
#include "ui/session.h"

namespace negozio::receipts {

Sco04::Sco04(ui::Session& s)
    : ElencoScontrini(s, {.nome = schermi::sco04,
                          .titolo = "Consultazione Scontrino",
                          .larghezze = {2500, 5000, 800},
                          .etichettaTotale = "Totale Q.tà"}) {
  // Every control gets 14-point bold first, and the next loop then raises the four register
  // buttons to 28. Swapping the two loops would shrink those buttons back to 14.
  for (ui::Control* c : std::initializer_list<ui::Control*>{
           &operw, &descliw, &Command5, &Command2, &Frame1, &Command3, &Command4, &Command6,
           &Command7, &Command8, &Command9})
    c->setFont({"Arial Black", 14, true});
  for (ui::Control* c :
       std::initializer_list<ui::Control*>{&Command3, &Command4, &Command6, &Command7})
    c->setFont({"Arial Black", 28, true});
  // These two boxes are filled from modulo1() in dopoCarico, so they are locked against typing.
  operw.setLocked(true);
  descliw.setLocked(true);
  Frame1.setVisible(false);
  // "Scontrino Confermato" stays hidden until a transfer ends with Esito::Trasferito.
  Command9.setVisible(false);
  Command5.onClick([this] {
    // Cleared so the entry screen opens without a chosen article; rigaToccata sets it from the
    // touched line instead.
    modulo1().eanCorr = "";
    apriEntrata();
  });
  Command2.onClick([this] {
    // Puts the panel at the position it is declared with, over the lower half of the screen.
    Frame1.setTop(6120);
    Frame1.setLeft(0);
    Frame1.setVisible(true);
  });
  Command3.onClick([this] { cassa(1); });
  Command4.onClick([this] { cassa(2); });
  Command6.onClick([this] { cassa(3); });
  Command8.onClick([this] { esciDalPannello(); });
  // Back from the receipt entry: the lines as they are now.
  onActivate([this] {
    // The flag is cleared before reloading, so any later activation not caused by apriEntrata
    // leaves the grid alone.
    if (!aggiorna_) return;
    aggiorna_ = false;
    if (!archivio().empty()) dopoCarico();
  });
}

// Rows with codope 13 are left out here; sco05 lists exactly those rows.
std::string Sco04::query() const {
  return "SELECT [eanrig] as Ean,[Descrizione],[colli] as Qta FROM scontrini WHERE oper = " +
         std::to_string(modulo1().operatore) + " and codope <> 13";
}

// Number, customer, lines and the total of their packages.
void Sco04::dopoCarico() {
  const Modulo1& m = modulo1();
  operw.setText(std::to_string(m.operatore));
  descliw.setText(m.descCliente.trimmed());
  carica();
  // The total uses the same filter as query(), so it adds up the very quantities shown in the
  // grid.
  auto db = session().engine().open(session().root().database(archivio()));
  auto rs = db->openRecordset("SELECT Sum(colli) AS totale FROM scontrini WHERE oper = " +
                              std::to_string(m.operatore) + " and codope <> 13");
  const Value t = rs->eof() ? Value() : rs->field("totale");
  // Sum() over no matching rows gives NULL, which is shown as 0.
  totqw.setText(regional::plainNumber(t.isNull() ? 0.0 : t.toNumber()));
}

void Sco04::rigaToccata(int riga) {
  // Column 1 holds the first selected field, Ean; sco05 reads its Num from the same column.
  modulo1().eanCorr = ord.textMatrix(riga, 1);
  apriEntrata();
}

void Sco04::apriEntrata() {
  // Set before showing sco02, so the onActivate handler reloads the lines on the way back.
  aggiorna_ = true;
  session().show(schermi::sco02);
}

void Sco04::cassa(int numero) {
  ui::Session& s = session();
  Modulo1& m = modulo1();
  const std::string n = std::to_string(numero);
  auto db = s.engine().open(s.root().database(archivio()));
  // The register number is chosen through the numero column of casse, and percorsoint gives the
  // path of that register's database.
  auto rs = db->openRecordset("SELECT * FROM casse WHERE numero = " + n);
  // Every register without its row is refused alike: an earlier register's database must
  // never receive the receipt.
  if (rs->eof() || rs->field("percorsoint").isNull() || rs->field("percorsoint").toText().empty()) {
    msgBox("Attenzione.... Cassa " + n + " non collegata", {}, ui::Icon::Critical);
    return;
  }
  m.dbCassa = rs->field("percorsoint").toText();
  // Settles any booking left by an interrupted transfer first. Otherwise a stale booking for this
  // pre-receipt would make esegui answer InCorso. Its result is not checked.
  riprendiTrasferimenti(s.engine(), s.root(), archivio());
  Trasferimento t(s.engine(), s.root());
  const Resoconto r = t.esegui({.oper = m.operatore,
                                .numcassa = numero,
                                .gestionale = archivio(),
                                .cassa = m.dbCassa,
                                .terminale = m.nomeUtente,
                                .adesso = s.clock().now()});
  // progressivo receives the number of pre-receipt rows sent, even when the transfer did not go
  // through.
  m.progressivo = static_cast<int16_t>(r.righe);
  // Logged whatever the outcome, including a Trasferito whose "T" mark was deferred.
  if (!r.motivo.empty()) s.log("sco04: scontrino " + std::to_string(m.operatore) + ": " + r.motivo);
  switch (r.esito) {
    case Esito::Trasferito:
      // The panel's confirmation appears only on success; Vuoto gives no message at all.
      Command9.setVisible(true);
      break;
    case Esito::Vuoto:
      break;
    case Esito::GiaTrasferito:
      msgBox(kGiaTrasferito, {}, ui::Icon::Critical);
      break;
    case Esito::InCorso:
      msgBox(kInCorso, {}, ui::Icon::Critical);
      break;
    case Esito::CassaIrraggiungibile:
      msgBox("Attenzione.... Cassa " + n + " non raggiungibile: scontrino non trasferito", {},
             ui::Icon::Critical);
      break;
    case Esito::BigliettoIlleggibile:
      msgBox(kBiglietto, {}, ui::Icon::Critical);
      break;
    case Esito::Interrotto:
      msgBox(kInterrotto, {}, ui::Icon::Critical);
      break;
  }
}

// The panel's exit: back to the open pre-receipts, the menu ready for a new one.
void Sco04::esciDalPannello() {
  ui::Session& s = session();
  Frame1.setVisible(false);
  unload();
  // If sco01 is loaded, its number and customer boxes are emptied. dynamic_cast yields null when a
  // name is missing or names another kind of control, and then that box is skipped.
  if (ui::Form* menu = s.form(schermi::sco01)) {
    for (const char* campo : {"operw", "descliw"})
      if (auto* t = dynamic_cast<ui::TextBox*>(menu->find(campo))) t->setText("");
  }
  // sco03 is unloaded before it is shown, so it comes back built anew rather than as it was left.
  s.unload(schermi::sco03);
  s.show(schermi::sco03);
}

}  // namespace negozio::receipts
