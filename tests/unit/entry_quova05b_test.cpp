// The goods received by operator 7 into the back-office table carico: packages times pack
// size, one line per barcode that grows with each entry, the supplier chosen on the line,
// the packages field empty or wrong, articles the archive lacks, the quantity limit,
// "Elimina" and browsing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry/quova05b.h"
#include "entry_store.h"
#include "ui/colours.h"
#include "ui/text_box.h"

using namespace negozio;
using namespace negozio::testing;
using entry::Quova05b;

namespace {

class Quova05bTest : public EntryStore {
 protected:
  // Helpers address the "quova05b" form; Colliw holds packages and quanw the pieces worked out
  // from them.
  void open() { t_.start("quova05b"); }
  std::string text(const std::string& control) { return t_.text("quova05b", control); }
  void scan(const std::string& code) {
    t_.type("quova05b", "eanw", code);
    t_.enter("quova05b", "eanw");
  }
  void packages(const std::string& n) {
    t_.type("quova05b", "Colliw", n);
    t_.enter("quova05b", "Colliw");
  }
  void quantity(const std::string& q) {
    t_.type("quova05b", "quanw", q);
    t_.enter("quova05b", "quanw");
  }
  // Scan, packages, Enter on the pieces worked out.
  void receive(const std::string& code, const std::string& n) {
    scan(code);
    packages(n);
    t_.enter("quova05b", "quanw");
  }
  // Expectations read as barcode:codcasa:colli:quantita, so unlike quova05 the last two numbers
  // differ: packages, then pieces.
  std::string righe() { return lines("carico"); }
};

TEST_F(Quova05bTest, OpeningCountsTheOperatorsPackages) {
  // 2 counts, the NULL line adds nothing, and operator 9's 5 is left out, so the total is 2.
  exec("INSERT INTO carico (oper, eanrig, colli) VALUES (7, 'A', 2), (7, 'B', NULL), (9, 'C', 5)");
  open();
  EXPECT_EQ(text("totqw"), "2");
  EXPECT_EQ(text("operw"), "7");
  EXPECT_EQ(t_.modulo1().codListino.str(), "01");
  EXPECT_EQ(t_.control("quova05b", "Label7").caption(), "Totale Carico");
  EXPECT_EQ(t_.session().form("quova05b")->caption(), "Immissione Carico");
}

TEST_F(Quova05bTest, OpeningWithoutBackOfficeSaysSo) {
  t_.modulo1().dbGestionale = "";
  open();
  EXPECT_EQ(dialogText(), Quova05b::kNoArchivio);
  EXPECT_EQ(t_.pendingDialog()->icon, ui::Icon::Information);
}

// A pack size of 12 and 2 packages give 2 × 12 = 24 pieces in quanw. Writing the line then empties
// everything except Colliw.
TEST_F(Quova05bTest, PackagesTimesPackSizeAndTheLineGrows) {
  open();
  scan(kBiscotti1);
  EXPECT_EQ(t_.session().focusName(), "quova05b.Colliw");
  EXPECT_EQ(text("imballow"), "12");
  packages("2");
  EXPECT_EQ(text("quanw"), "24");
  EXPECT_EQ(t_.session().focusName(), "quova05b.quanw");
  t_.enter("quova05b", "quanw");
  EXPECT_EQ(righe(), std::string(kBiscotti1) + ":9101:2:24");
  // After the line: the packages stay, the rest is emptied.
  EXPECT_EQ(text("Colliw"), "2");
  for (const char* c : {"eanw", "quanw", "descrw", "codcasaw", "imballow", "qinvw"})
    EXPECT_EQ(text(c), "") << c;
  EXPECT_EQ(t_.session().focusName(), "quova05b.eanw");
  EXPECT_EQ(text("totqw"), "2");

  scan(kBiscotti1);
  EXPECT_EQ(text("qinvw"), "24");
  // Enter on the 2 still in Colliw recomputes 24, and the line grows to 2 + 2 = 4 packages and 24
  // + 24 = 48 pieces; totqw sums packages, so it shows 4.
  t_.enter("quova05b", "Colliw");  // the 2 standing
  t_.enter("quova05b", "quanw");
  EXPECT_EQ(righe(), std::string(kBiscotti1) + ":9101:4:48");
  EXPECT_EQ(text("totqw"), "4");
}

// Unlike quova05, each barcode keeps its own line even for the same article 9101: 1 × 12 = 12 and
// 3 × 12 = 36.
TEST_F(Quova05bTest, TwoBarcodesOfOneArticleKeepTwoLines) {
  open();
  receive(kBiscotti1, "1");
  receive(kBiscotti2, "3");
  EXPECT_EQ(righe(), std::string(kBiscotti1) + ":9101:1:12 " + kBiscotti2 + ":9101:3:36");
}

TEST_F(Quova05bTest, ScanEmptiesTheQuantityOfTheArticleBefore) {
  open();
  // A scan empties quanw, so a quantity typed beforehand is never written.
  t_.type("quova05b", "quanw", "5");
  scan(kBiscotti1);
  EXPECT_EQ(text("quanw"), "");
  EXPECT_EQ(righe(), "");
}

TEST_F(Quova05bTest, LineCarriesTheChosenSupplier) {
  open();
  receive(kDetersivo, "1");
  auto rs = query("SELECT * FROM carico");
  ASSERT_EQ(rs->recordCount(), 1);
  EXPECT_EQ(rs->field("descrizione").toText(), std::string(kDescrLunga).substr(0, 35));
  // The supplier written is kFornitoreSel with codfor 12, not the article's own kForLungo.
  // quantita is 1 package × pack size 6 = 6.
  EXPECT_EQ(rs->field("desfor").toText(), std::string(kFornitoreSel).substr(0, 35));
  EXPECT_EQ(rs->field("codfor").toNumber(), 12);
  EXPECT_EQ(rs->field("desgru").toText(), std::string(kGruLungo).substr(0, 20));
  EXPECT_EQ(rs->field("unitam").toText(), "CF");
  EXPECT_EQ(rs->field("prezzo").toNumber(), 8.0);
  EXPECT_EQ(rs->field("imballo").toNumber(), 6);
  EXPECT_EQ(rs->field("iva").toText(), "22");
  EXPECT_EQ(rs->field("oper").toNumber(), kOperatore);
  EXPECT_EQ(rs->field("colli").toNumber(), 1);
  EXPECT_EQ(rs->field("quantita").toNumber(), 6);
}

TEST_F(Quova05bTest, ShortCodesAreReadWithLeadingZeros) {
  struct Case {
    std::string typed, ean;
  } cases[] = {{"12345", kCinque}, {"80012345", kOtto}, {"401234567893", kDodici}};
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    scan(c.typed);
    EXPECT_EQ(text("eanw"), c.ean);
    // Only a found article is checked here, not its description text.
    EXPECT_NE(text("descrw"), Quova05b::kNonEsiste);
  }
}

// Packages left empty count as none; packages that are not a number stop the line.
TEST_F(Quova05bTest, PackagesEmptyOrWrong) {
  // An empty Colliw writes colli 0, with the 5 pieces typed straight into quanw.
  open();
  scan(kBiscotti1);
  t_.type("quova05b", "Colliw", "");
  quantity("5");
  EXPECT_EQ(righe(), std::string(kBiscotti1) + ":9101:0:5");

  scan(kBiscotti1);
  t_.type("quova05b", "Colliw", "abc");
  quantity("5");
  // Letters in Colliw stop the line at Enter in quanw with one kQtaErrata, leaving the 0:5 row
  // unchanged.
  EXPECT_EQ(t_.pendingTexts(), std::vector<std::string>{Quova05b::kQtaErrata});
  t_.ok();
  EXPECT_EQ(righe(), std::string(kBiscotti1) + ":9101:0:5");

  // Enter in the packages says it at once.
  scan(kBiscotti1);
  packages("2x");
  EXPECT_EQ(dialogText(), Quova05b::kQtaErrata);
  t_.ok();
  EXPECT_EQ(text("Colliw"), "");
  EXPECT_EQ(t_.session().focusName(), "quova05b.Colliw");
}

// The cases show that 999998 and 1001 are accepted while 999999 is refused, so the 1000 limit of
// quova05 does not apply here. Zero, empty and letters are also refused, and after the message the
// focus stays on quanw.
TEST_F(Quova05bTest, QuantityLimits) {
  struct Case {
    std::string typed;
    bool written;
  } cases[] = {{"999999", false}, {"999998", true}, {"1001", true},
               {"0", false},      {"", false},      {"abc", false}};
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Rows are cleared per case, and the scan empties quanw, so no earlier value leaks into the
    // next case.
    exec("DELETE FROM carico");
    scan(kBiscotti1);
    t_.type("quova05b", "Colliw", "1");
    quantity(c.typed);
    EXPECT_EQ(righe().empty(), !c.written);
    EXPECT_EQ(dialogText(), c.written ? "" : Quova05b::kQtaErrata);
    if (!c.written) {
      t_.ok();
      EXPECT_EQ(t_.session().focusName(), "quova05b.quanw");
    }
  }
}

TEST_F(Quova05bTest, ArticlesTheArchiveLacks) {
  open();
  // A barcode whose article the price list lacks: said at once, nothing written.
  scan(kSenzaListino);
  EXPECT_EQ(dialogText(), "ATTENZIONE !!!! Articolo inesistente ...");
  EXPECT_EQ(t_.pendingDialog()->icon, ui::Icon::Critical);
  t_.ok();
  EXPECT_EQ(active(), "quova05b");
  packages("1");
  quantity("3");
  EXPECT_EQ(t_.pendingTexts(), std::vector<std::string>{Quova05b::kInesistente});
  t_.ok();
  EXPECT_EQ(righe(), "");

  // An unknown barcode: shown as such, nothing written.
  scan(kSconosciuto);
  EXPECT_EQ(text("descrw"), "???? Articolo non esiste ...");
  EXPECT_FALSE(t_.pendingDialog());
  quantity("3");
  EXPECT_EQ(t_.pendingTexts(), std::vector<std::string>{Quova05b::kInesistente});
  t_.ok();
  EXPECT_EQ(righe(), "");

  // Nothing on screen at all.
  quantity("3");
  // With nothing on screen, the message matches the one raised by the scan above, not
  // kInesistente.
  EXPECT_EQ(dialogText(), "ATTENZIONE !!!! Articolo inesistente ...");
  t_.ok();
  EXPECT_EQ(righe(), "");
}

TEST_F(Quova05bTest, ArticleByCode) {
  open();
  t_.type("quova05b", "codcasaw", "9101");
  t_.enter("quova05b", "codcasaw");
  EXPECT_EQ(text("eanw"), kBiscotti1);
  // A code lookup sends the focus to quanw, skipping Colliw, so the pieces are typed rather than
  // worked out.
  EXPECT_EQ(t_.session().focusName(), "quova05b.quanw");
  t_.type("quova05b", "Colliw", "1");
  quantity("12");
  EXPECT_EQ(righe(), std::string(kBiscotti1) + ":9101:1:12");
}

// Goods received of an article without barcode are recorded on the line of its code.
TEST_F(Quova05bTest, ArticleWithoutBarcodeIsReceivedByCode) {
  open();
  // Each round records 1 package and 4 pieces on the same line with an empty eanrig, giving 2:8
  // and a total of 2 packages.
  for (int i = 0; i < 2; ++i) {
    t_.type("quova05b", "codcasaw", std::to_string(kSenzaEan));
    t_.enter("quova05b", "codcasaw");
    EXPECT_EQ(text("descrw"), "SACCHETTI GELO 20 PZ");
    EXPECT_EQ(text("eanw"), "");
    t_.type("quova05b", "Colliw", "1");
    quantity("4");
    EXPECT_FALSE(t_.pendingDialog());
  }
  EXPECT_EQ(righe(), ":9103:2:8");
  EXPECT_EQ(text("totqw"), "2");
}

TEST_F(Quova05bTest, DeleteAnsweredNoStillOpensTheGrid) {
  // The dialog text is the same as quova05's. Either answer closes the form and opens quova06b,
  // and only yes removes the 1:12 line.
  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    exec("DELETE FROM carico");
    open();
    receive(kBiscotti1, "1");
    t_.type("quova05b", "eanw", kBiscotti1);
    t_.click("quova05b", "Command12");
    EXPECT_EQ(dialogText(), "Attenzione  !!  Sei sicuro di voler Eliminare questo articolo ?");
    t_.answer(yes);
    EXPECT_EQ(t_.session().form("quova05b"), nullptr);
    EXPECT_EQ(active(), "quova06b");
    EXPECT_EQ(righe(), yes ? "" : std::string(kBiscotti1) + ":9101:1:12");
    t_.session().unload("quova06b");
  }
}

TEST_F(Quova05bTest, DownArrowBrowsesTheLines) {
  // The rows are inserted without quantita. Browsing down from the typed code reaches kDetersivo
  // on 9102 and moves the focus to quanw.
  exec(std::string("INSERT INTO carico (oper, eanrig, codcasa, colli) VALUES (7, '") + kBiscotti1 +
       "', 9101, 1), (7, '" + kBiscotti2 + "', 9101, 2), (7, '" + kDetersivo + "', 9102, 3)");
  open();
  t_.type("quova05b", "eanw", "8009101000001");
  t_.down("quova05b", "eanw");
  EXPECT_EQ(text("eanw"), kDetersivo);
  EXPECT_EQ(text("codcasaw"), "9102");
  EXPECT_EQ(t_.session().focusName(), "quova05b.quanw");
}

TEST_F(Quova05bTest, PackagesFieldTakesTheFocusColour) {
  open();
  t_.focus("quova05b", "Colliw");
  // Colliw turns yellow while focused and returns to kWindowColour when eanw takes the focus.
  EXPECT_EQ(t_.get<ui::TextBox>("quova05b", "Colliw").backColour(), ui::kYellow);
  t_.focus("quova05b", "eanw");
  EXPECT_EQ(t_.get<ui::TextBox>("quova05b", "Colliw").backColour(), ui::kWindowColour);
  EXPECT_EQ(t_.get<ui::TextBox>("quova05b", "eanw").backColour(), ui::kYellow);
}

}  // namespace
