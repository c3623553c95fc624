// The not-in-archive prompt of the order screen: "NO" back to the prepared screen with the
// code selected, "SI" writing what the prepared screen holds (or nothing without a quantity).
#include <gtest/gtest.h>

#include <string>

#include "orders/quova02.h"
#include "orders_store.h"
#include "ui/text_box.h"

using namespace negozio;
using namespace negozio::testing;
using orders::Quova02;

namespace {

class Quova02erTest : public OrdersStore {
 protected:
  void scanMissing(const std::string& code) {
    t_.start("quova02");
    scan(code);
    ASSERT_EQ(t_.session().activeForm()->name(), "quova02er");
  }
};

TEST_F(Quova02erTest, NoGoesBackWithTheCodeSelected) {
  scanMissing(kSconosciuto);
  t_.click("quova02er", "Label17");
  EXPECT_EQ(t_.session().form("quova02er"), nullptr);
  EXPECT_EQ(t_.session().activeForm()->name(), "quova02");
  EXPECT_EQ(t_.session().focusName(), "quova02.eanw");
  auto& ean = t_.get<ui::TextBox>("quova02", "eanw");
  EXPECT_EQ(ean.text(), kSconosciuto);
  EXPECT_EQ(ean.selLength(), 13);
  EXPECT_EQ(text("descrw"), Quova02::kNonEsiste);
  EXPECT_EQ(rows("SELECT * FROM ordine2"), 0);
  // The next scan replaces the code and works as usual.
  scan(kAcqua);
  EXPECT_EQ(text("descrw"), "ACQUA NATURALE 1,5 L");
}

TEST_F(Quova02erTest, YesWithoutQuantityWritesNothingAndAsksForIt) {
  scanMissing(kSconosciuto);
  t_.click("quova02er", "Label16");
  EXPECT_EQ(t_.session().activeForm()->name(), "quova02");
  EXPECT_EQ(rows("SELECT * FROM ordine2"), 0);
  EXPECT_EQ(text("eanw"), kSconosciuto);
  EXPECT_EQ(t_.session().focusName(), "quova02.quanw");
  // The operator types the quantity and confirms: the code is recorded as scanned.
  t_.type("quova02", "quanw", "2");
  t_.click("quova02", "Command5");
  auto rs = query(kTerminale, "SELECT * FROM ordine2");
  ASSERT_EQ(rs->recordCount(), 1);
  EXPECT_EQ(rs->field("eanrig").toText(), std::string(kSconosciuto) + "       ");
  EXPECT_EQ(rs->field("colli").toNumber(), 2);
}

TEST_F(Quova02erTest, YesWritesWhatThePreparedScreenHolds) {
  // The barcode is in the terminal's list but its article is missing: the code lookup
  // still proposes one pack.
  scanMissing(kSenzaArticolo);
  EXPECT_EQ(text("quanw"), "1");
  t_.click("quova02er", "Label16");
  auto rs = query(kTerminale, "SELECT * FROM ordine2");
  ASSERT_EQ(rs->recordCount(), 1);
  EXPECT_EQ(rs->field("eanrig").toText(), std::string(kSenzaArticolo) + "       ");
  EXPECT_EQ(rs->field("codcasa").toNumber(), 9003);
  EXPECT_EQ(rs->field("colli").toNumber(), 1);
  EXPECT_EQ(rs->field("nseq").toNumber(), 1);
  EXPECT_EQ(t_.session().activeForm()->name(), "quova02");
  EXPECT_EQ(text("eanw"), "");
  EXPECT_EQ(text("totqw"), "1");
}

TEST_F(Quova02erTest, CodeOfLettersStaysAsTyped) {
  scanMissing("ABC'123");
  t_.click("quova02er", "Label17");
  EXPECT_EQ(text("eanw"), "ABC'123");
}

TEST_F(Quova02erTest, PromptWithoutTerminalDatabaseSaysSo) {
  t_.modulo1().dbTerminale = "";
  t_.start("quova02er");
  ASSERT_TRUE(t_.pendingDialog());
  EXPECT_EQ(t_.pendingDialog()->text, Quova02::kNoArchivio);
  EXPECT_EQ(t_.pendingDialog()->icon, ui::Icon::Information);
}

}  // namespace
