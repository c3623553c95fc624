// Receiving one line of a supplier order: units from packages, what a save records, the
// quantity limits of Enter and of the button, the barcode on the goods, the lot, exclusion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basic/text.h"
#include "supplier/mirt09.h"
#include "supplier_store.h"

using namespace negozio;
using namespace negozio::testing;
using supplier::Mirt09;

namespace {

using Receiving = SupplierStore;

constexpr const char* kRiga2 =
    "SELECT bflag1, collic, quanci, eanrig, lotto FROM ordini WHERE bnumer = 15 AND bns = 2";

TEST_F(Receiving, OpensOnTheLineWithStock) {
  apriRiga("2");
  EXPECT_EQ(t_.text("mirt09", "colliw"), "3");
  EXPECT_EQ(t_.text("mirt09", "quanw"), "18");
  EXPECT_EQ(t_.text("mirt09", "imbw"), "6");
  EXPECT_EQ(t_.text("mirt09", "codicew"), "9101");
  EXPECT_EQ(t_.text("mirt09", "eanw"), kBiscotti);
  EXPECT_EQ(t_.text("mirt09", "giacew"), "75");
  EXPECT_EQ(t_.text("mirt09", "lottofw"), "L-OLD");
}

TEST_F(Receiving, ThreePackagesOfSixAreEighteenUnits) {
  apriRiga("2");
  t_.type("mirt09", "collicw", "3");
  t_.enter("mirt09", "collicw");
  EXPECT_EQ(t_.text("mirt09", "quanciw"), "18");
  EXPECT_EQ(t_.session().focusName(), "mirt09.quanciw");
  t_.enter("mirt09", "quanciw");
  EXPECT_EQ(dump(kRiga2), "C|3|18|8009101000001       |L-OLD / ");
  // The detail is shown again, reloaded: the received line sinks below the open ones.
  EXPECT_FALSE(aperto("mirt09"));
  EXPECT_EQ(colonna("mirt10", 1), "1 3 2");
}

// Without a pack size there are no units to compute: the operator types them.
TEST_F(Receiving, WithoutAPackSizeTheUnitsAreTyped) {
  exec("UPDATE ordini SET imballo = NULL WHERE bnumer = 15 AND bns = 2");
  apriRiga("2");
  t_.type("mirt09", "collicw", "3");
  t_.enter("mirt09", "collicw");
  EXPECT_EQ(t_.pendingTexts(), std::vector<std::string>{});
  EXPECT_EQ(t_.text("mirt09", "quanciw"), "");
  EXPECT_EQ(t_.session().focusName(), "mirt09.quanciw");
}

TEST_F(Receiving, SavingWithEmptyBoxesRecordsWhatWasOrdered) {
  apriRiga("1");
  t_.click("mirt09", "Command5");
  EXPECT_EQ(dump("SELECT bflag1, collic, quanci, eanrig FROM ordini WHERE bnumer = 15 AND bns = 1"),
            std::string("C|2|24|") + kAcqua + "        / ");  // padded to 20
}

TEST_F(Receiving, EnterInTheOrderedQuantityPadsItToFifteen) {
  apriRiga("2");
  auto& quanw = t_.get<ui::TextBox>("mirt09", "quanw");
  // A refused value keeps the screen open so the padded text can be seen.
  t_.type("mirt09", "quanw", "12");
  Mirt09& m = dynamic_cast<Mirt09&>(*t_.session().form("mirt09"));
  m.normalizza();
  EXPECT_EQ(quanw.text(), "12" + std::string(13, ' '));
  t_.type("mirt09", "quanw", "2.5");
  m.normalizza();
  EXPECT_EQ(text::rtrim(quanw.text()), "2,5");
  // Saved with the delivered units empty, "2.5" ordered is received as two and a half.
  t_.enter("mirt09", "quanw");
  EXPECT_EQ(value("SELECT quanci FROM ordini WHERE bnumer = 15 AND bns = 2"), "2,5");
}

TEST_F(Receiving, QuantityLimitsOfEnterAndOfTheButton) {
  struct Caso {
    const char* quanw;
    bool pulsante;
    bool salvata;
  } casi[] = {
      {"99998", true, true},   {"99999", true, false},   {"99999", false, true},
      {"999998", false, true}, {"999999", false, false}, {"1.000.000", false, false},
      {"abc", true, false},    {"", true, true},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.quanw) + (c.pulsante ? " button" : " Enter"));
    exec("UPDATE ordini SET bflag1 = NULL WHERE bnumer = 15");
    apriRiga("2");
    t_.type("mirt09", "collicw", "1");
    t_.type("mirt09", "quanciw", "6");
    t_.type("mirt09", "quanw", c.quanw);
    if (c.pulsante)
      t_.click("mirt09", "Command5");
    else
      t_.enter("mirt09", "quanw");
    EXPECT_EQ(value("SELECT bflag1 FROM ordini WHERE bnumer = 15 AND bns = 2"),
              c.salvata ? "C" : "(null)");
    if (!c.salvata) {
      ASSERT_TRUE(t_.pendingDialog());
      EXPECT_EQ(t_.pendingDialog()->text, Mirt09::kQuantita);
      t_.ok();
      EXPECT_EQ(t_.text("mirt09", "quanw"), "");
      t_.click("mirt09", "Command1");
    }
    t_.click("mirt10", "Command1");
    t_.click("mirt08", "Command1");
  }
}

// Delivered boxes that are no number are refused before anything is written.
TEST_F(Receiving, DeliveredTextThatIsNoNumberIsRefused) {
  const std::string prima = dump(kRiga2);
  for (const char* box : {"collicw", "quanciw"}) {
    SCOPED_TRACE(box);
    apriRiga("2");
    t_.type("mirt09", box, "tre");
    if (std::string(box) == "collicw")
      t_.enter("mirt09", box);
    else
      t_.click("mirt09", "Command5");
    ASSERT_TRUE(t_.pendingDialog());
    EXPECT_EQ(t_.pendingDialog()->text, Mirt09::kQuantita);
    t_.ok();
    EXPECT_EQ(t_.text("mirt09", box), "");
    EXPECT_EQ(dump(kRiga2), prima);
    t_.click("mirt09", "Command1");
    t_.click("mirt10", "Command1");
    t_.click("mirt08", "Command1");
  }
}

TEST_F(Receiving, TheBarcodeOnTheGoodsBecomesKnown) {
  struct Caso {
    const char* letto;
    const char* eanrig;  // on the line
    const char* codean;  // row added for article 9101
  } casi[] = {
      {"8009101999995", "8009101999995", "8009101999995"},
      {"2101234005678", "2101234005678", "0000000210123"},  // weight label: article part
      {kBiscotti, kBiscotti, nullptr},                      // already known
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.letto);
    const long prima = rows("SELECT * FROM codean");
    apriRiga("2");
    t_.type("mirt09", "eanw", c.letto);
    t_.click("mirt09", "Command5");
    EXPECT_EQ(text::rtrim(value("SELECT eanrig FROM ordini WHERE bnumer = 15 AND bns = 2")),
              c.eanrig);
    if (c.codean) {
      EXPECT_EQ(value(std::string("SELECT codare FROM codean WHERE eanare = '") + c.codean + "'"),
                "9101");
    }
    EXPECT_EQ(rows("SELECT * FROM codean"), prima + (c.codean ? 1 : 0));
    t_.click("mirt10", "Command1");
    t_.click("mirt08", "Command1");
  }
}

TEST_F(Receiving, TheSuppliersLotReachesTheLine) {
  apriRiga("2");
  t_.type("mirt09", "lottofw", "LOT-2026-44");
  t_.click("mirt09", "Command5");
  EXPECT_EQ(value("SELECT lotto FROM ordini WHERE bnumer = 15 AND bns = 2"), "LOT-2026-44");
  t_.click("mirt10", "Command1");
  t_.click("mirt08", "Command1");
  // A save with an empty box keeps the lot recorded.
  apriRiga("2");
  t_.type("mirt09", "lottofw", "");
  t_.click("mirt09", "Command5");
  EXPECT_EQ(value("SELECT lotto FROM ordini WHERE bnumer = 15 AND bns = 2"), "LOT-2026-44");
}

TEST_F(Receiving, ExcludingALineKeepsItInTheOrder) {
  apriRiga("1");
  t_.click("mirt09", "Command2");
  EXPECT_EQ(t_.pendingDialog()->text, Mirt09::kEscludi);
  t_.answer(true);
  EXPECT_EQ(value("SELECT bflag1 FROM ordini WHERE bnumer = 15 AND bns = 1"), "E");
  EXPECT_EQ(colonna("mirt10", 1), "2 3 1");
}

// The line went meanwhile: nothing is written to the order, the code still becomes known.
TEST_F(Receiving, ALineDeletedMeanwhileIsNotWritten) {
  apriRiga("2");
  exec("DELETE FROM ordini WHERE bnumer = 15 AND bns = 2");
  t_.type("mirt09", "eanw", "8009101999995");
  t_.click("mirt09", "Command5");
  EXPECT_EQ(rows("SELECT * FROM ordini WHERE bnumer = 15 AND bns = 2"), 0);
  EXPECT_EQ(value("SELECT codare FROM codean WHERE eanare = '8009101999995'"), "9101");
  EXPECT_TRUE(aperto("mirt10"));
}

}  // namespace
