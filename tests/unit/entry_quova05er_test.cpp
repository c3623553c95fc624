// The prompt of the stock count for a code the archive lacks: its texts, "SI" counting the
// pending code on its own line (at once with the standing quantity, or once a quantity is
// typed), "NO" back to the count with the code selected, and the prompt reached with no
// code at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry/quova05.h"
#include "entry/quova05er.h"
#include "entry_store.h"
#include "ui/controls.h"
#include "ui/text_box.h"

using namespace negozio;
using namespace negozio::testing;
using entry::Quova05;
using entry::Quova05er;

namespace {

class Quova05erTest : public EntryStore {
 protected:
  void SetUp() override { t_.start("quova05"); }
  std::string text(const std::string& control) { return t_.text("quova05", control); }
  void scan(const std::string& code) {
    t_.type("quova05", "eanw", code);
    t_.enter("quova05", "eanw");
  }
  void quantity(const std::string& q) {
    t_.type("quova05", "quanw", q);
    t_.enter("quova05", "quanw");
  }
  void yes() { t_.click("quova05er", "Label16"); }
  void no() { t_.click("quova05er", "Label17"); }
  std::string righe() { return lines("inventario"); }
  std::string sconosciuta(const std::string& ean, const std::string& q) {
    return ean + ":0:" + q + ":" + q;
  }
};

TEST_F(Quova05erTest, PromptTexts) {
  scan(kSenzaListino);
  ASSERT_EQ(active(), "quova05er");
  ui::Form* prompt = t_.session().form("quova05er");
  EXPECT_EQ(prompt->caption(), "Immissione Ordine");
  EXPECT_EQ(t_.get<ui::Label>("quova05er", "Label15").caption(), Quova05er::kDomanda);
  EXPECT_EQ(t_.get<ui::Label>("quova05er", "Label16").caption(), "     SI");
  EXPECT_EQ(t_.get<ui::Label>("quova05er", "Label17").caption(), "     NO");
  EXPECT_EQ(t_.modulo1().codartCorr, 0);
}

// Whether the barcode is unknown or its article is missing from the price list, "SI" counts
// the code on its own line with the standing quantity, and again on the next time.
TEST_F(Quova05erTest, YesCountsThePendingCodeWithTheStandingQuantity) {
  for (const char* code : {kSenzaListino, kSconosciuto}) {
    SCOPED_TRACE(code);
    exec("DELETE FROM inventario");
    t_.type("quova05", "quanw", "3");
    scan(code);
    ASSERT_EQ(active(), "quova05er");
    yes();
    EXPECT_EQ(t_.session().form("quova05er"), nullptr);
    EXPECT_EQ(active(), "quova05");
    EXPECT_EQ(righe(), sconosciuta(code, "3"));
    EXPECT_EQ(text("quanw"), "3");
    EXPECT_EQ(text("eanw"), "");
    EXPECT_EQ(text("totqw"), "3");
    EXPECT_EQ(t_.session().focusName(), "quova05.eanw");

    scan(code);
    yes();
    EXPECT_EQ(righe(), sconosciuta(code, "6"));
    EXPECT_FALSE(t_.pendingDialog());
  }
  auto rs = query("SELECT * FROM inventario");
  EXPECT_EQ(rs->field("descrizione").toText(), "???? Articolo non esiste ...");
  EXPECT_EQ(rs->field("oper").toNumber(), kOperatore);
}

TEST_F(Quova05erTest, YesWithoutQuantityWaitsForOne) {
  scan(kSenzaListino);
  ASSERT_EQ(active(), "quova05er");
  yes();
  EXPECT_EQ(active(), "quova05");
  EXPECT_EQ(righe(), "");
  EXPECT_EQ(text("eanw"), kSenzaListino);
  EXPECT_EQ(t_.session().focusName(), "quova05.quanw");
  quantity("4");
  EXPECT_EQ(righe(), sconosciuta(kSenzaListino, "4"));
  EXPECT_EQ(active(), "quova05");
  EXPECT_EQ(text("eanw"), "");
  EXPECT_FALSE(t_.pendingDialog());
}

// A quantity the count refuses is said; the code goes on waiting for a good one. An unknown
// barcode reaches the prompt without a usable quantity through the confirm button, which
// has no upper limit.
TEST_F(Quova05erTest, WaitingCodeSurvivesAWrongQuantity) {
  for (const char* code : {kSenzaListino, kSconosciuto}) {
    SCOPED_TRACE(code);
    if (code == kSenzaListino) {
      t_.click("quova05", "quanw");
      scan(code);
    } else {
      t_.type("quova05", "eanw", code);
      t_.type("quova05", "quanw", "5000");
      // A code not looked up is looked up first: the count refuses the standing quantity.
      t_.click("quova05", "Command5");
      ASSERT_TRUE(t_.pendingDialog());
      EXPECT_EQ(t_.pendingDialog()->text, lookup::Immissione::kQtaErrata);
      t_.ok();
      t_.type("quova05", "quanw", "5000");
      t_.click("quova05", "Command5");
    }
    ASSERT_EQ(active(), "quova05er");
    yes();
    EXPECT_EQ(righe(), "");
    for (const char* wrong : {"abc", "0", "1001"}) {
      SCOPED_TRACE(wrong);
      quantity(wrong);
      EXPECT_EQ(t_.pendingTexts(), std::vector<std::string>{Quova05::kQtaErrata});
      if (t_.pendingDialog()) t_.ok();
      EXPECT_EQ(active(), "quova05");
      EXPECT_EQ(text("eanw"), code);
      EXPECT_EQ(righe(), "");
    }
    quantity("2");
    EXPECT_EQ(righe(), sconosciuta(code, "2"));
    EXPECT_EQ(active(), "quova05");
    EXPECT_FALSE(t_.pendingDialog());
    exec("DELETE FROM inventario");
  }
}

TEST_F(Quova05erTest, NoGoesBackWithTheCodeSelected) {
  t_.type("quova05", "quanw", "3");
  scan(kSenzaListino);
  no();
  EXPECT_EQ(t_.session().form("quova05er"), nullptr);
  EXPECT_EQ(active(), "quova05");
  EXPECT_EQ(t_.session().focusName(), "quova05.eanw");
  auto& ean = t_.get<ui::TextBox>("quova05", "eanw");
  EXPECT_EQ(ean.text(), kSenzaListino);
  EXPECT_EQ(ean.selLength(), 13);
  EXPECT_EQ(text("quanw"), "3");
  EXPECT_EQ(righe(), "");
  // The next scan replaces the code and counts as usual.
  scan(kBiscotti1);
  EXPECT_EQ(righe(), std::string(kBiscotti1) + ":9101:3:3");
}

// Enter in the quantity with no article: the count asks, but there is no code to record.
TEST_F(Quova05erTest, PromptWithoutPendingCodeRecordsNothing) {
  for (bool answer : {true, false}) {
    SCOPED_TRACE(answer);
    t_.type("quova05", "eanw", "");
    quantity("3");
    ASSERT_EQ(active(), "quova05er");
    answer ? yes() : no();
    EXPECT_EQ(active(), "quova05");
    EXPECT_EQ(t_.session().form("quova05er"), nullptr);
    EXPECT_FALSE(t_.pendingDialog());
    EXPECT_EQ(righe(), "");
    EXPECT_EQ(text("eanw"), "");
    EXPECT_EQ(text("quanw"), "3");
    // The count goes on as usual.
    scan(kBiscotti1);
    EXPECT_EQ(righe(), std::string(kBiscotti1) + ":9101:3:3");
    exec("DELETE FROM inventario");
  }
}

// "Vedo articolo" on a line counted with "SI": the count opens on a code the price list
// lacks and asks at once; the prompt stays in front.
class Quova05erOpeningTest : public Quova05erTest {
 protected:
  void SetUp() override {}
};

TEST_F(Quova05erOpeningTest, OpeningOnACodeThePriceListLacksAsksAtOnce) {
  exec(std::string("INSERT INTO inventario (oper, eanrig, codcasa, colli, quantita) VALUES (7, '") +
       kSenzaListino + "', 0, 3, 3)");
  t_.modulo1().eanCorr = kSenzaListino;
  t_.start("quova05");
  EXPECT_EQ(active(), "quova05er");
  ui::Form* count = t_.session().form("quova05");
  EXPECT_TRUE(count == nullptr || !count->visible());
  no();
  EXPECT_EQ(active(), "quova05");
  EXPECT_EQ(text("eanw"), kSenzaListino);
  EXPECT_EQ(text("totqw"), "3");
  EXPECT_EQ(t_.session().focusName(), "quova05.eanw");
}

}  // namespace
