// The supplier-order list and the order detail: what is listed and how it sorts, opening,
// scanning the goods, closing, deleting and leaving an order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basic/text.h"
#include "supplier/mirt08.h"
#include "supplier/mirt10.h"
#include "supplier_store.h"

using namespace negozio;
using namespace negozio::testing;
using supplier::Mirt08;
using supplier::Mirt10;

namespace {

using SupplierOrders = SupplierStore;

TEST_F(SupplierOrders, ListShowsTheOpenOrdersOfTheSupplierByNumber) {
  t_.start("mirt08");
  const auto& g = t_.get<ui::Grid>("mirt08", "ord");
  EXPECT_EQ(g.textMatrix(0, 1) + "," + g.textMatrix(0, 2) + "," + g.textMatrix(0, 4),
            "Num,Fornitore,St");
  // Closed 17 and supplier 13's order are not listed; last year's 18 is.
  EXPECT_EQ(colonna("mirt08", 1), "15 16 18");
  EXPECT_EQ(g.colWidths()[1], 400);
  EXPECT_EQ(g.colWidths()[2], 1400);
  EXPECT_EQ(g.colWidths()[3], 1200);
  EXPECT_EQ(g.colWidths()[4], 400);
  EXPECT_EQ(t_.text("mirt08", "totqw"), "0");
  // An order whose shop assistant is 0 is left without one; others keep theirs.
  EXPECT_EQ(dump("SELECT numero, commesso FROM testao WHERE numero IN (15, 16) ORDER BY numero"),
            "15|(null) / 16|3 / ");
  EXPECT_EQ(modulo1().annoDoc, 2026);
}

TEST_F(SupplierOrders, SearchListsEverySuppliersOpenOrdersFromTheName) {
  t_.start("mirt08");
  const auto& g = t_.get<ui::Grid>("mirt08", "ord");
  t_.type("mirt08", "ricw", "B");
  EXPECT_EQ(g.rows(), 4);  // 15, 16, 18 of "FRATELLI..."; "ALFA" sorts before B
  EXPECT_EQ(colonna("mirt08", 1).find("20"), std::string::npos);
  t_.type("mirt08", "ricw", "A");
  EXPECT_EQ(colonna("mirt08", 1).substr(0, 2), "20");
  t_.type("mirt08", "ricw", "D'A");  // an apostrophe is searched for, not an error
  EXPECT_EQ(t_.pendingTexts(), std::vector<std::string>{});
  EXPECT_EQ(g.rows(), 4);
}

// The supplier header keeps what the list shows and turns the direction round each touch.
TEST_F(SupplierOrders, SupplierHeaderSortsTheListShownByName) {
  t_.start("mirt08");
  t_.type("mirt08", "ricw", "A");
  t_.clickCell("mirt08", "ord", 0, 2);
  const std::string primo = colonna("mirt08", 2).substr(0, 8);
  t_.clickCell("mirt08", "ord", 0, 2);
  const std::string secondo = colonna("mirt08", 2).substr(0, 8);
  EXPECT_NE(primo, secondo);
  EXPECT_TRUE(primo == "ALFA DIS" || secondo == "ALFA DIS");
  // Without a search the supplier's filter stays: no other supplier, no closed order.
  t_.click("mirt08", "Command1");
  t_.start("mirt08");
  t_.clickCell("mirt08", "ord", 0, 2);
  EXPECT_EQ(colonna("mirt08", 4).find('E'), std::string::npos);
  EXPECT_EQ(colonna("mirt08", 1).find("20"), std::string::npos);
  EXPECT_EQ(t_.get<ui::Grid>("mirt08", "ord").rows(), 4);
}

TEST_F(SupplierOrders, OpeningAnOrder) {
  struct Caso {
    const char* numero;
    const char* prima;  // SQL run after the list is shown
    const char* messaggio;
  } casi[] = {
      {"15", "", nullptr},
      {"18", "", Mirt08::kNonPresente},  // last year: the lookup is on the current year
      {"15", "DELETE FROM testao WHERE numero = 15", Mirt08::kNonPresente},
      {"16", "UPDATE testao SET fl1ts = 'E' WHERE numero = 16", Mirt08::kNonPresente},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.numero) + " " + c.prima);
    t_.start("mirt08");
    const int riga = rigaDi("mirt08", c.numero);
    if (*c.prima) exec(c.prima);
    t_.clickCell("mirt08", "ord", riga, 1);
    t_.click("mirt08", "Command5");
    if (c.messaggio) {
      ASSERT_TRUE(t_.pendingDialog());
      EXPECT_EQ(t_.pendingDialog()->text, c.messaggio);
      t_.ok();
      EXPECT_TRUE(aperto("mirt08"));
      EXPECT_FALSE(aperto("mirt10"));
      t_.click("mirt08", "Command1");
    } else {
      EXPECT_FALSE(aperto("mirt08"));
      ASSERT_TRUE(aperto("mirt10"));
      EXPECT_EQ(t_.text("mirt10", "numerow"), "15");
      EXPECT_EQ(t_.text("mirt10", "descliw"), kDesFornitore35);
      t_.click("mirt10", "Command1");
      t_.click("mirt08", "Command1");
    }
  }
}

TEST_F(SupplierOrders, WithoutTheDatabaseNothingIsListed) {
  modulo1().dbTerminale = "";
  t_.start("mirt08");
  ASSERT_TRUE(t_.pendingDialog());
  EXPECT_EQ(t_.pendingDialog()->text, Mirt08::kNoArchivio);
  EXPECT_EQ(t_.get<ui::Grid>("mirt08", "ord").rows(), 1);
}

// Lines not yet received come first, then received and excluded ones, each by description.
TEST_F(SupplierOrders, DetailShowsTheOpenLinesFirst) {
  exec("UPDATE ordini SET bflag1 = 'C' WHERE bnumer = 15 AND bns = 1");
  apriOrdine();
  EXPECT_EQ(colonna("mirt10", 1), "2 3 1");
  const auto& g = t_.get<ui::Grid>("mirt10", "ord");
  EXPECT_EQ(g.colWidths()[1], 300);
  EXPECT_EQ(g.colWidths()[4], 500);
  t_.clickCell("mirt10", "ord", 0, 2);
  const std::string a = colonna("mirt10", 1);
  t_.clickCell("mirt10", "ord", 0, 2);
  EXPECT_NE(colonna("mirt10", 1), a);
  // A line looked at on the receiving screen and left unsaved: the re-sort still shows only
  // this order's lines.
  t_.clickCell("mirt10", "ord", 1, 1);
  t_.click("mirt10", "Command5");
  t_.click("mirt09", "Command1");
  t_.clickCell("mirt10", "ord", 0, 2);
  EXPECT_EQ(colonna("mirt10", 6), "15 15 15");
}

TEST_F(SupplierOrders, ScanningTheGoodsOpensTheirLine) {
  exec("INSERT INTO codean (eanare, codare) VALUES ('0000000212345       ', 9102)");
  exec("INSERT INTO codean (eanare, codare) VALUES ('8001111111111       ', 1)");
  struct Caso {
    const char* letto;
    const char* eanCorr;    // what was looked up
    const char* messaggio;  // or nullptr: the receiving screen opens on `bns`
    int bns;
  } casi[] = {
      {kBiscotti, kBiscotti, nullptr, 2},
      {"18009101000001", kBiscotti, nullptr, 2},       // 14: without the first character
      {"0108009101000001", kBiscotti, nullptr, 2},     // 16: without the first three
      {"2123456012345", "0000000212345", nullptr, 1},  // weight label: the article part
      {"8009999999999", "8009999999999", Mirt10::kEanNonPresente, 0},
      {"8001111111111", "8001111111111", Mirt10::kNonNellOrdine, 0},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.letto);
    apriOrdine();
    t_.type("mirt10", "eanw", c.letto);
    t_.enter("mirt10", "eanw");
    EXPECT_EQ(text::rtrim(modulo1().eanCorr.str()), c.eanCorr);
    if (c.messaggio) {
      ASSERT_TRUE(t_.pendingDialog());
      EXPECT_EQ(t_.pendingDialog()->text, c.messaggio);
      t_.ok();
      EXPECT_FALSE(aperto("mirt09"));
    } else {
      EXPECT_EQ(t_.pendingTexts(), std::vector<std::string>{});
      ASSERT_TRUE(aperto("mirt09"));
      EXPECT_EQ(modulo1().progressivo, c.bns);
      EXPECT_EQ(t_.text("mirt10", "eanw"), "");
      t_.click("mirt09", "Command1");
    }
    t_.click("mirt10", "Command1");
    t_.click("mirt08", "Command1");
  }
}

TEST_F(SupplierOrders, ClosingAnOrderEndsItsFollowUp) {
  apriOrdine();
  t_.click("mirt10", "Command2");
  ASSERT_TRUE(t_.pendingDialog());
  EXPECT_EQ(t_.pendingDialog()->text, Mirt10::kChiudi);
  t_.answer(false);
  EXPECT_EQ(value("SELECT fl1ts FROM testao WHERE numero = 15"), " ");
  t_.click("mirt10", "Command2");
  t_.answer(true);
  EXPECT_EQ(value("SELECT fl1ts FROM testao WHERE numero = 15"), "E");
  EXPECT_FALSE(aperto("mirt10"));
  EXPECT_EQ(colonna("mirt08", 1), "16 18");
}

TEST_F(SupplierOrders, DeletingAnOrderRemovesHeaderAndLinesTogether) {
  apriOrdine();
  t_.click("mirt10", "Command4");
  EXPECT_EQ(t_.pendingDialog()->defaultButton, "no");
  t_.answer(true);
  EXPECT_EQ(rows("SELECT * FROM testao WHERE numero = 15"), 0);
  EXPECT_EQ(rows("SELECT * FROM ordini WHERE bnumer = 15"), 0);
  EXPECT_EQ(rows("SELECT * FROM ordini WHERE bnumer = 16"), 1);
  EXPECT_TRUE(aperto("mirt08"));

  // An order whose grid is empty: nothing is deleted.
  exec("DELETE FROM ordini WHERE bnumer = 16");
  t_.clickCell("mirt08", "ord", rigaDi("mirt08", "16"), 1);
  t_.click("mirt08", "Command5");
  t_.click("mirt10", "Command4");
  t_.answer(true);
  EXPECT_EQ(rows("SELECT * FROM testao WHERE numero = 16"), 1);
}

TEST_F(SupplierOrders, LeavingAnOrderMarkedAOpensItAgain) {
  struct Caso {
    const char* numero;
    const char* prima;
    const char* dopo;
  } casi[] = {{"16", "A", " "}, {"15", " ", " "}};
  for (const Caso& c : casi) {
    apriOrdine(c.numero);
    EXPECT_EQ(value(std::string("SELECT fl1ts FROM testao WHERE numero = ") + c.numero), c.prima);
    t_.click("mirt10", "Command1");
    EXPECT_EQ(value(std::string("SELECT fl1ts FROM testao WHERE numero = ") + c.numero), c.dopo);
    EXPECT_TRUE(aperto("mirt08"));
    t_.click("mirt08", "Command1");
  }
  // Gone meanwhile: told, and back to the list all the same.
  apriOrdine();
  exec("DELETE FROM testao WHERE numero = 15");
  t_.click("mirt10", "Command1");
  ASSERT_TRUE(t_.pendingDialog());
  EXPECT_EQ(t_.pendingDialog()->text, Mirt10::kNonPresente);
  t_.ok();
  EXPECT_TRUE(aperto("mirt08"));
}

}  // namespace
