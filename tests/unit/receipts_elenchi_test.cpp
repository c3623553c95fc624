// The receipts menu, the list of open pre-receipts, the receipt view with its register panel
// and the deletion screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "receipts_store.h"
#include "ui/grid.h"

using namespace negozio;
using namespace negozio::testing;

namespace {

// Adds grid reading and register counting to the shared receipt store.
class ElenchiTest : public ReceiptStore {
 protected:
  // Reads column col of grid "ord" from row 1 on, skipping the heading row, so an empty grid gives
  // an empty vector.
  std::vector<std::string> column(const std::string& form, int col) {
    auto& g = t_.get<ui::Grid>(form, "ord");
    std::vector<std::string> out;
    for (int r = 1; r < g.rows(); ++r) out.push_back(g.textMatrix(r, col));
    return out;
  }
  // Counts every row of movimentiT in the database of register n.
  long registerRecords(int n) { return rowsIn(*cassa(n), "SELECT * FROM movimentiT"); }
};

TEST_F(ElenchiTest, TheMenuProposesTheNextNumber) {
  struct Caso {
    std::vector<int> stored;
    std::string proposed;
  };
  // With no receipt stored, 1 is proposed. With 1, 2 and 5 stored, 6 is proposed: one above the
  // highest, not the gap at 3.
  const Caso cases[] = {{{}, "1"}, {{1, 2, 5}, "6"}};
  for (const Caso& c : cases) {
    // Each case starts from an empty table, so numbers from the previous case do not count.
    exec("DELETE FROM scontrini");
    for (int n : c.stored) header(n);
    // The menu is unloaded and started again so the proposed number is read afresh from the table.
    t_.session().unload("sco01");
    t_.start("sco01");
    EXPECT_EQ(t_.text("sco01", "operw"), c.proposed);
  }
}

TEST_F(ElenchiTest, TheMenuOpensTheEntryWithTheNumberAndCustomer) {
  t_.start("sco01");
  t_.type("sco01", "operw", "0");
  // Number 0 is refused: no entry form opens and the focus goes back to the number field.
  t_.click("sco01", "Command12");
  EXPECT_EQ(t_.session().form("sco02"), nullptr);
  EXPECT_EQ(t_.session().focusName(), "sco01.operw");
  t_.type("sco01", "operw", "4");
  t_.type("sco01", "descliw", "BAR CENTRALE");
  t_.click("sco01", "Command12");
  EXPECT_EQ(t_.session().activeForm()->name(), "sco02");
  // The header written on opening carries the typed number and customer. dump separates fields
  // with "|" and ends each row with " / ".
  EXPECT_EQ(dump("SELECT oper, descrizione FROM scontrini"), "4|BAR CENTRALE / ");
}

TEST_F(ElenchiTest, OpenListAndDeletionList) {
  header(1, "APERTO");
  // Receipt 2 is marked "T", so the open list shows only 1 and 3, while the deletion list further
  // down shows all three.
  header(2, "PASSATO ALLA CASSA", "T");
  line(2, kPane, "PANE", 1.2, 1, "T");
  header(3, "ALTRO APERTO");
  t_.start("sco03");
  EXPECT_EQ(column("sco03", 1), (std::vector<std::string>{"1", "3"}));
  EXPECT_EQ(column("sco03", 2), (std::vector<std::string>{"APERTO", "ALTRO APERTO"}));
  // Column 0 exists but is hidden by a width of 0.
  EXPECT_EQ(t_.get<ui::Grid>("sco03", "ord").colWidth(0), 0);
  // The searches look among the open pre-receipts.
  t_.type("sco03", "ricw", "AP");
  // Only 1 remains: "ALTRO APERTO" also holds "AP", but not at its start.
  EXPECT_EQ(column("sco03", 1), (std::vector<std::string>{"1"}));
  t_.type("sco03", "eanw", "2");
  EXPECT_EQ(column("sco03", 1), (std::vector<std::string>{"3"}));
  t_.session().unload("sco03");
  t_.start("sco05");
  EXPECT_EQ(column("sco05", 1), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(ElenchiTest, TheViewShowsLinesWithoutTheHeaderAndTheirTotal) {
  header(5, "SIG. BIANCHI");
  line(5, kPane, "PANE", 1.2, 2);
  line(5, kProsciutto, "PROSCIUTTO", 2.5, 1.5);
  t_.start("sco03");
  // Clicking a row of the open list opens the view sco04 on that receipt.
  t_.clickCell("sco03", "ord", 1, 1);
  EXPECT_EQ(t_.session().activeForm()->name(), "sco04");
  EXPECT_EQ(t_.text("sco04", "operw"), "5");
  EXPECT_EQ(t_.text("sco04", "descliw"), "SIG. BIANCHI");
  // Only the two article lines are listed; the header row (codope 13) is not.
  EXPECT_EQ(column("sco04", 2), (std::vector<std::string>{"PANE", "PROSCIUTTO"}));
  // totqw adds the quantities, 2 + 1.5 = 3,5, written with a decimal comma.
  EXPECT_EQ(t_.text("sco04", "totqw"), "3,5");
  // A line opens the entry on it.
  t_.clickCell("sco04", "ord", 2, 1);
  EXPECT_EQ(t_.session().activeForm()->name(), "sco02");
  EXPECT_EQ(t_.text("sco02", "eanw"), kProsciutto);
  EXPECT_EQ(t_.text("sco02", "quanw"), "1,5");
}

// Back from the entry, the view shows the lines as they are now.
TEST_F(ElenchiTest, TheViewIsCurrentAfterTheEntry) {
  header(5, "SIG. BIANCHI");
  line(5, kPane, "PANE", 1.2, 2);
  t_.start("sco03");
  t_.clickCell("sco03", "ord", 1, 1);
  // Command5 opens the entry form from the view.
  t_.click("sco04", "Command5");
  ASSERT_EQ(t_.session().activeForm()->name(), "sco02");
  t_.type("sco02", "eanw", kProsciutto);
  t_.enter("sco02", "eanw");
  t_.type("sco02", "quanw", "3");
  t_.enter("sco02", "quanw");
  // Command1 leaves the entry and goes back to the view.
  t_.click("sco02", "Command1");
  EXPECT_EQ(t_.session().activeForm()->name(), "sco04");
  // The new line's description is the article name cut to 35 characters: "PROSCIUTTO COTTO ALTA
  // QUALITA AFFET".
  EXPECT_EQ(column("sco04", 2),
            (std::vector<std::string>{"PANE", "PROSCIUTTO COTTO ALTA QUALITA AFFET"}));
  // 2 + 3 = 5.
  EXPECT_EQ(t_.text("sco04", "totqw"), "5");
}

TEST_F(ElenchiTest, RegisterWithoutItsRowIsRefusedAlike) {
  header(5);
  line(5, kPane, "PANE", 1.2, 2);
  // Only register 2 keeps its row in casse, so registers 1 and 3 have no row.
  exec("DELETE FROM casse WHERE numero <> 2");
  t_.start("sco03");
  t_.clickCell("sco03", "ord", 1, 1);
  // Command2 shows the register panel Frame1.
  t_.click("sco04", "Command2");
  EXPECT_TRUE(t_.get<ui::Frame>("sco04", "Frame1").visible());
  // Command3 sends to register 1 and Command6 to register 3. Each is refused with a critical
  // message naming its register.
  for (const auto& [button, n] : {std::pair{"Command3", 1}, std::pair{"Command6", 3}}) {
    t_.click("sco04", button);
    ASSERT_TRUE(t_.pendingDialog()) << n;
    EXPECT_EQ(t_.pendingDialog()->text,
              "Attenzione.... Cassa " + std::to_string(n) + " non collegata");
    EXPECT_EQ(t_.pendingDialog()->icon, ui::Icon::Critical);
    t_.ok();
  }
  // The refusals wrote nothing to any register and marked no line as sent.
  EXPECT_EQ(registerRecords(1) + registerRecords(2) + registerRecords(3), 0);
  EXPECT_EQ(rows("SELECT * FROM scontrini WHERE trx = 'T'"), 0);
  // Register 2 has its row: the receipt goes there and leaves the open list.
  t_.click("sco04", "Command4");
  EXPECT_FALSE(t_.pendingDialog());
  EXPECT_TRUE(t_.get<ui::Button>("sco04", "Command9").visible());
  // The header and the one line give two records in register 2.
  EXPECT_EQ(registerRecords(2), 2);
  // A second send is refused and adds no record.
  t_.click("sco04", "Command4");
  ASSERT_TRUE(t_.pendingDialog());
  EXPECT_EQ(t_.pendingDialog()->text, "ATTENZIONE !!! Scontrino già trasferito alla cassa");
  t_.ok();
  EXPECT_EQ(registerRecords(2), 2);
  // Command8 returns to the open list, which is now empty because receipt 5 is marked as sent.
  t_.click("sco04", "Command8");
  EXPECT_EQ(t_.session().activeForm()->name(), "sco03");
  EXPECT_TRUE(column("sco03", 1).empty());
}

TEST_F(ElenchiTest, DeletionRemovesTheWholeReceiptUnlessItIsOnItsWay) {
  header(1);
  line(1, kPane, "PANE", 1.2, 1);
  header(2, "PASSATO", "T");
  line(2, kPane, "PANE", 1.2, 1, "T");
  t_.start("sco05");
  // Row 2 of the deletion list is receipt 2, which is offered even though it was already passed to
  // the register.
  t_.clickCell("sco05", "ord", 2, 1);
  EXPECT_EQ(t_.text("sco05", "numerow"), "2");
  EXPECT_EQ(t_.text("sco05", "desw"), "PASSATO");
  // Command4 deletes with no confirmation and closes the form. Both rows of receipt 2 go, and
  // receipt 1 remains.
  t_.click("sco05", "Command4");
  EXPECT_FALSE(t_.pendingDialog());
  EXPECT_EQ(t_.session().form("sco05"), nullptr);
  EXPECT_EQ(dump("SELECT DISTINCT oper FROM scontrini"), "1 / ");
  // A receipt booked for a register stays.
  db()->connection().exec(
      "CREATE TABLE IF NOT EXISTS scontriniincassa (chiave TEXT, oper INTEGER, numcassa INTEGER, "
      "percorso TEXT, fase TEXT, righe TEXT, biglietti TEXT, terminale TEXT)");
  // A booking in phase 'R' for receipt 1 must block its deletion.
  exec("INSERT INTO scontriniincassa (chiave, oper, fase) VALUES ('x', 1, 'R')");
  t_.start("sco05");
  t_.clickCell("sco05", "ord", 1, 1);
  t_.click("sco05", "Command4");
  ASSERT_TRUE(t_.pendingDialog());
  EXPECT_EQ(t_.pendingDialog()->text,
            "ATTENZIONE !!! Scontrino in trasferimento alla cassa: non è stato eliminato");
  t_.ok();
  // Both rows of receipt 1, header and line, are still there.
  EXPECT_EQ(rows("SELECT * FROM scontrini"), 2);
}

TEST_F(ElenchiTest, GridsWithoutTheBackOfficeSaySo) {
  // With no back-office database named, each grid form shows an information message instead of its
  // rows.
  t_.modulo1().dbGestionale = "";
  for (const char* form : {"sco03", "sco04", "sco05"}) {
    t_.start(form);
    ASSERT_TRUE(t_.pendingDialog()) << form;
    EXPECT_EQ(t_.pendingDialog()->text, "ATTENZIONE !!!. Non è stato selezionato l'archivio dati");
    EXPECT_EQ(t_.pendingDialog()->icon, ui::Icon::Information);
    t_.ok();
    t_.session().unload(form);
  }
}

}  // namespace
