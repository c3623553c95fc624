// The stock count of operator 7 over the back-office table inventario: opening (operator,
// total, the article of "Vedo articolo", no back office), lookups by barcode and by article
// code, the standing quantity of the scans, one line per article, the quantity limits of
// Enter and of the confirm button, the fields of the line, "Elimina", "Annulla", browsing
// with the Down arrow and the focus colours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basic/regional.h"
#include "entry/quova05.h"
#include "entry_store.h"
#include "ui/colours.h"
#include "ui/text_box.h"

using namespace negozio;
using namespace negozio::testing;
using entry::Quova05;

namespace {

class Quova05Test : public EntryStore {
 protected:
  // Each helper names the form "quova05" and a control, so every test below drives the same form.
  // After open() the form is on screen, and later calls reach its controls by their names as they
  // stand.
  void open() { t_.start("quova05"); }
  std::string text(const std::string& control) { return t_.text("quova05", control); }
  // A scan is modelled as the code put in eanw and then Enter on that field. quantity() and
  // byCode() follow the same pattern on quanw and codcasaw, so a test that only types a value,
  // without Enter, leaves it standing instead.
  void scan(const std::string& code) {
    t_.type("quova05", "eanw", code);
    t_.enter("quova05", "eanw");
  }
  void quantity(const std::string& q) {
    t_.type("quova05", "quanw", q);
    t_.enter("quova05", "quanw");
  }
  void byCode(const std::string& code) {
    t_.type("quova05", "codcasaw", code);
    t_.enter("quova05", "codcasaw");
  }
  // Expectations below compare this against barcode:codcasa:colli:quantita entries joined by a
  // space, so an empty string means no row at all.
  std::string righe() { return lines("inventario"); }
  // colli is spliced into the SQL unquoted, so "NULL" and "2.5" arrive as SQL literals. The same
  // value is written to both colli and quantita, which is why seeded lines read back as n:n.
  void addLine(int oper, const std::string& ean, int codcasa, const std::string& colli) {
    exec("INSERT INTO inventario (oper, eanrig, codcasa, colli, quantita) VALUES (" +
         std::to_string(oper) + ", '" + ean + "', " + std::to_string(codcasa) + ", " + colli +
         ", " + colli + ")");
  }
};

TEST_F(Quova05Test, OpeningShowsOperatorAndTheOperatorsTotal) {
  addLine(kOperatore, kBiscotti1, 9101, "3");
  addLine(kOperatore, kDetersivo, 9102, "2.5");
  addLine(kOperatore, kDodici, 9105, "NULL");  // a line without packages counts as nothing
  addLine(8, kOtto, 9104, "10");               // another operator's line
  open();
  EXPECT_EQ(text("operw"), "7");
  // 3 + 2.5 gives 5,5 with a comma decimal; the NULL line adds nothing and operator 8's 10 is left
  // out.
  EXPECT_EQ(text("totqw"), "5,5");
  EXPECT_EQ(text("eanw"), "");
  EXPECT_EQ(text("descrw"), "");
  // Opening also fills the price-list code and the document year in modulo1.
  EXPECT_EQ(t_.modulo1().codListino.str(), "01");
  EXPECT_EQ(t_.modulo1().annoDoc, 2026);
  EXPECT_EQ(t_.session().focusName(), "quova05.eanw");
  EXPECT_FALSE(t_.pendingDialog());
  EXPECT_EQ(t_.get<ui::TextBox>("quova05", "descrw").hint(), "Clicca qui per ricercare Articolo");
}

TEST_F(Quova05Test, OpeningWithoutBackOfficeSaysSoAndStaysEmpty) {
  // eanCorr is set to an article here, yet nothing of it is shown, and the "01" set before opening
  // is lost.
  t_.modulo1().dbGestionale = "";
  t_.modulo1().codListino = "01";
  t_.modulo1().eanCorr = kBiscotti1;
  open();
  ASSERT_TRUE(t_.pendingDialog());
  EXPECT_EQ(t_.pendingDialog()->text, "ATTENZIONE !!!. Non è stato selezionato l'archivio dati");
  EXPECT_EQ(t_.pendingDialog()->icon, ui::Icon::Information);
  // Exactly one message is raised; the missing archive does not produce a second dialog.
  EXPECT_EQ(t_.pendingTexts().size(), 1u);
  t_.ok();
  EXPECT_EQ(text("totqw"), "");
  EXPECT_EQ(text("descrw"), "");
  EXPECT_EQ(text("operw"), "7");
  // The price-list code ends as two spaces, not the "01" it held before opening.
  EXPECT_EQ(t_.modulo1().codListino.str(), "  ");
}

// "Vedo articolo" of the inventory grid leaves the article in eanCorr.
TEST_F(Quova05Test, OpeningOnAnArticleShowsItAtOnce) {
  // The existing line's 4 appears in qinvw, and the unchanged row below proves that opening on an
  // article only shows it.
  addLine(kOperatore, kBiscotti2, 9101, "4");
  t_.modulo1().eanCorr = kBiscotti2;
  open();
  EXPECT_EQ(text("eanw"), kBiscotti2);
  EXPECT_EQ(text("descrw"), "BISCOTTI FROLLINI 500 G");
  EXPECT_EQ(text("codcasaw"), "9101");
  EXPECT_EQ(text("imballow"), "12");
  EXPECT_EQ(text("costow"), "1,40");
  EXPECT_EQ(text("Prezzow"), "2,90");
  EXPECT_EQ(text("qinvw"), "4");
  EXPECT_EQ(righe(), std::string(kBiscotti2) + ":9101:4:4");  // nothing written
}

// Each case pairs what is typed with the barcode eanw should show afterwards. The last case also
// proves surrounding spaces are trimmed.
TEST_F(Quova05Test, ShortCodesAreReadWithLeadingZeros) {
  struct Case {
    std::string typed, ean, description;
  } cases[] = {
      {"12345", kCinque, "PANE CASERECCIO"},
      {"80012345", kOtto, "GOMME DA MASTICARE"},
      {"401234567893", kDodici, "TONNO ALL'OLIO 3X80 G"},
      {std::string("  ") + kBiscotti1 + "  ", kBiscotti1, "BISCOTTI FROLLINI 500 G"},
  };
  // One open form serves every case; since quanw is never filled, each scan only shows its
  // article.
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    scan(c.typed);
    EXPECT_EQ(text("eanw"), c.ean);
    EXPECT_EQ(text("descrw"), c.description);
  }
  EXPECT_EQ(righe(), "");  // no quantity standing: a scan only shows the article
}

TEST_F(Quova05Test, LineCarriesThePriceListFieldsCutToTheirWidths) {
  open();
  scan(kDetersivo);
  // On the default chain a scan leaves the focus on eanw rather than moving to quanw.
  EXPECT_EQ(t_.session().focusName(), "quova05.eanw");
  quantity("2");
  auto rs = query("SELECT * FROM inventario");
  ASSERT_EQ(rs->recordCount(), 1);
  EXPECT_EQ(rs->field("codcasa").toNumber(), 9102);
  // eanrig is stored padded with seven trailing spaces, while description, supplier and group are
  // cut to 35, 35 and 20 characters.
  EXPECT_EQ(rs->field("eanrig").toText(), std::string(kDetersivo) + "       ");
  EXPECT_EQ(rs->field("descrizione").toText(), std::string(kDescrLunga).substr(0, 35));
  EXPECT_EQ(rs->field("desfor").toText(), std::string(kForLungo).substr(0, 35));
  EXPECT_EQ(rs->field("desgru").toText(), std::string(kGruLungo).substr(0, 20));
  EXPECT_EQ(rs->field("unitam").toText(), "CF");
  EXPECT_EQ(rs->field("prezzo").toNumber(), 8.0);
  EXPECT_EQ(rs->field("imballo").toNumber(), 6);
  EXPECT_EQ(rs->field("iva").toText(), "22");
  EXPECT_EQ(rs->field("colli").toNumber(), 2);
  EXPECT_EQ(rs->field("quantita").toNumber(), 2);
  EXPECT_EQ(rs->field("oper").toNumber(), kOperatore);
  // The entry is cleared for the next article; the quantity stands.
  for (const char* c : {"eanw", "descrw", "codcasaw", "imballow", "qinvw"})
    EXPECT_EQ(text(c), "") << c;
  // Only quanw survives the reset, so the next scan on this chain counts 2 again unless it is
  // emptied.
  EXPECT_EQ(text("quanw"), "2");
  EXPECT_EQ(text("totqw"), "2");
  EXPECT_EQ(t_.session().focusName(), "quova05.eanw");
  EXPECT_EQ(t_.modulo1().eanCorr.trimmed(), "");
  EXPECT_EQ(t_.modulo1().codartCorr, 0);
}

// Each case gives the chain, where the focus must be after three scans, and the resulting rows.
// With 3 standing, a counting chain adds 3 on every scan, so 3 × 3 = 9 lands on one line; VUNE
// writes nothing and moves to quanw, and trailing spaces in the chain make no difference.
TEST_F(Quova05Test, ChainDecidesWhetherAScanCountsTheStandingQuantity) {
  struct Case {
    std::string chain;
    std::string focus;
    std::string lines;
  } cases[] = {
      {"VUNE", "quova05.quanw", ""},
      {"VUNE  ", "quova05.quanw", ""},  // trimmed
      {"SUPE", "quova05.eanw", std::string(kBiscotti1) + ":9101:9:9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chain);
    // The table is emptied and the form closed with Command1 at the end of each case, so every
    // case opens afresh with a different catena.
    exec("DELETE FROM inventario");
    t_.modulo1().catena = c.chain;
    open();
    t_.type("quova05", "quanw", "3");
    for (int i = 0; i < 3; ++i) scan(kBiscotti1);
    EXPECT_EQ(t_.session().focusName(), c.focus);
    EXPECT_EQ(text("quanw"), "3");
    EXPECT_EQ(righe(), c.lines);
    EXPECT_FALSE(t_.pendingDialog());
    t_.click("quova05", "Command1");
  }
}

// On the chain that types each quantity: scan, quantity, Enter.
TEST_F(Quova05Test, VuneCountsWhatIsTyped) {
  // Under VUNE a scan after a line leaves the old 2 in quanw without counting it. Only Enter in
  // quanw writes, so the rows are 2 and then 5, not 2, 2 and 5.
  t_.modulo1().catena = "VUNE";
  open();
  scan(kBiscotti1);
  quantity("2");
  scan(kDetersivo);
  EXPECT_EQ(text("quanw"), "2");
  quantity("5");
  EXPECT_EQ(righe(), std::string(kBiscotti1) + ":9101:2:2 " + kDetersivo + ":9102:5:5");
}

// Each case is a standing quantity and whether the scan must complain. abc, 1001 and 1,,2 raise
// kQtaErrata with no icon, then empty quanw and take the focus there. Empty and 0 pass silently,
// and in every case the article is still shown and nothing is written.
TEST_F(Quova05Test, StandingQuantityTheCountWouldRefuseIsSaidNotCounted) {
  struct Case {
    std::string standing;
    bool message;
  } cases[] = {{"abc", true}, {"1001", true}, {"1,,2", true}, {"", false}, {"0", false}};
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.standing);
    t_.type("quova05", "quanw", c.standing);
    scan(kBiscotti1);
    EXPECT_EQ(dialogText(), c.message ? Quova05::kQtaErrata : "");
    if (c.message) {
      EXPECT_EQ(t_.pendingDialog()->icon, ui::Icon::None);
      t_.ok();
      EXPECT_EQ(text("quanw"), "");
      EXPECT_EQ(t_.session().focusName(), "quova05.quanw");
    }
    EXPECT_EQ(text("descrw"), "BISCOTTI FROLLINI 500 G");
    EXPECT_EQ(righe(), "");
  }
}

// Both barcodes belong to article 9101, so the counts merge: 2 from the quantity, 2 again from the
// standing value on the second scan, then 5, giving 2 + 2 + 5 = 9 under kBiscotti2.
TEST_F(Quova05Test, TwoBarcodesOfOneArticleAddToOneLineUnderTheFirst) {
  open();
  scan(kBiscotti2);
  quantity("2");
  scan(kBiscotti1);  // the 2 standing counts again
  t_.type("quova05", "quanw", "5");
  scan(kBiscotti1);
  EXPECT_EQ(righe(), std::string(kBiscotti2) + ":9101:9:9");
  EXPECT_EQ(text("totqw"), "9");
  // With no quantity standing a scan of the line's barcode shows what the line holds.
  t_.click("quova05", "quanw");
  scan(kBiscotti2);
  EXPECT_EQ(text("qinvw"), "9");
}

TEST_F(Quova05Test, LinesOfAnotherOperatorAreLeftAlone) {
  addLine(8, kBiscotti1, 9101, "10");
  open();
  scan(kBiscotti1);
  // qinvw ignores operator 8's 10, and the 2 goes on a new line for operator 7, leaving the total
  // at 2.
  EXPECT_EQ(text("qinvw"), "");
  quantity("2");
  EXPECT_EQ(lines("inventario", " WHERE oper = 8"), std::string(kBiscotti1) + ":9101:10:10");
  EXPECT_EQ(lines("inventario", " WHERE oper = 7"), std::string(kBiscotti1) + ":9101:2:2");
  EXPECT_EQ(text("totqw"), "2");
}

// Enter accepts 1000 and 1000,5 but refuses 1001 and 999999. It also refuses zero, empty, letters
// and a doubled comma, and reads "1.000" as 1000 with the dot as a thousands mark.
TEST_F(Quova05Test, EnterInQuantityChecksItsLimits) {
  struct Case {
    std::string typed;
    std::string written;  // colli of the line, empty when refused
  } cases[] = {
      {"1001", ""}, {"1000", "1000"}, {"1000,5", "1000,5"}, {"999999", ""}, {"0", ""},
      {"", ""},     {"abc", ""},      {"1,,2", ""},         {"2,5", "2,5"}, {"1.000", "1000"},
  };
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Rows are cleared per case so each check sees at most the one line this case wrote.
    exec("DELETE FROM inventario");
    scan(kBiscotti1);
    quantity(c.typed);
    if (c.written.empty()) {
      // Exactly one message, kQtaErrata, is pending; after it quanw is emptied, the focus returns
      // to quanw, and Command13 clears the entry before the next case.
      EXPECT_EQ(t_.pendingTexts(), std::vector<std::string>{Quova05::kQtaErrata});
      t_.ok();
      EXPECT_EQ(text("quanw"), "");
      EXPECT_EQ(t_.session().focusName(), "quova05.quanw");
      EXPECT_EQ(righe(), "");
      t_.click("quova05", "Command13");
    } else {
      EXPECT_FALSE(t_.pendingDialog());
      auto rs = query("SELECT colli FROM inventario");
      ASSERT_EQ(rs->recordCount(), 1);
      EXPECT_EQ(regional::plainNumber(rs->field("colli").toNumber()), c.written);
      // quanw is emptied so the next case's scan does not count this accepted value as a standing
      // quantity.
      t_.type("quova05", "quanw", "");
    }
  }
}

// The confirm button only refuses an empty or zero quantity.
TEST_F(Quova05Test, ConfirmButtonHasNoUpperLimit) {
  // Command5 accepts 1001, which Enter in quanw would refuse.
  open();
  scan(kBiscotti1);
  t_.type("quova05", "quanw", "1001");
  t_.click("quova05", "Command5");
  EXPECT_FALSE(t_.pendingDialog());
  EXPECT_EQ(righe(), std::string(kBiscotti1) + ":9101:1001:1001");

  for (const char* q : {"0", "", "abc"}) {
    SCOPED_TRACE(q);
    // Clicking quanw first drops the 1001 left standing; otherwise the scan would add it again
    // before the refused value is tried.
    t_.click("quova05", "quanw");
    scan(kBiscotti1);
    t_.type("quova05", "quanw", q);
    t_.click("quova05", "Command5");
    EXPECT_EQ(dialogText(), Quova05::kQtaErrata);
    t_.ok();
    EXPECT_EQ(text("quanw"), "");
  }
  EXPECT_EQ(righe(), std::string(kBiscotti1) + ":9101:1001:1001");
}

// The confirm button reads the EAN field again: a code typed without Enter is counted.
TEST_F(Quova05Test, ConfirmButtonReadsTheCodeTyped) {
  // 80012345 is never confirmed with Enter, yet Command5 reads it from eanw, pads it to kOtto and
  // writes a line under 9104.
  open();
  t_.type("quova05", "eanw", "80012345");
  t_.type("quova05", "quanw", "4");
  t_.click("quova05", "Command5");
  EXPECT_EQ(righe(), std::string(kOtto) + ":9104:4:4");
}

TEST_F(Quova05Test, AfterALineTheArticleIsGone) {
  open();
  scan(kBiscotti1);
  quantity("2");
  // Enter again in the quantity: no article is left; the count asks whether to insert one.
  quantity("2");
  // The second Enter finds no article, so the row stays at 2 rather than growing to 4.
  EXPECT_EQ(righe(), std::string(kBiscotti1) + ":9101:2:2");
}

TEST_F(Quova05Test, ArticleByCodeIsCountedUnderItsFirstBarcode) {
  open();
  // A code lookup shows the article's first barcode and moves the focus to quanw, skipping the
  // scan step.
  byCode("9101");
  EXPECT_EQ(text("eanw"), kBiscotti1);
  EXPECT_EQ(text("descrw"), "BISCOTTI FROLLINI 500 G");
  EXPECT_EQ(t_.session().focusName(), "quova05.quanw");
  quantity("3");
  EXPECT_EQ(righe(), std::string(kBiscotti1) + ":9101:3:3");

  // A code with a line already shows the line's barcode and quantity.
  byCode("9101");
  // The second lookup finds the existing line, and 3 + 1 gives 4 on the same row.
  EXPECT_EQ(text("qinvw"), "3");
  quantity("1");
  EXPECT_EQ(righe(), std::string(kBiscotti1) + ":9101:4:4");
}

TEST_F(Quova05Test, ArticleWithoutBarcodeIsNotCounted) {
  open();
  // The article has a code but no barcode, so eanw stays empty. The refusal comes only when the
  // quantity is entered, as a Critical dialog, and then the description is cleared.
  byCode(std::to_string(kSenzaEan));
  EXPECT_EQ(text("descrw"), "SACCHETTI GELO 20 PZ");
  EXPECT_EQ(text("eanw"), "");
  quantity("2");
  ASSERT_TRUE(t_.pendingDialog());
  EXPECT_EQ(t_.pendingDialog()->text, "ATTENZIONE !!!! Articolo senza codice Ean ...");
  EXPECT_EQ(t_.pendingDialog()->icon, ui::Icon::Critical);
  t_.ok();
  EXPECT_EQ(righe(), "");
  EXPECT_EQ(text("descrw"), "");
  EXPECT_EQ(active(), "quova05");
}

TEST_F(Quova05Test, CodeOfLettersIsNoArticle) {
  open();
  byCode("abc");
  // Letters are answered in descrw with kNonEsiste, not with a dialog.
  EXPECT_EQ(text("descrw"), Quova05::kNonEsiste);
  EXPECT_FALSE(t_.pendingDialog());
}

// A scan is a new article: the code shown before does not take its place.
TEST_F(Quova05Test, ScanForgetsTheArticleShownBefore) {
  // The scanned kDodici replaces 9101 entirely: its code is shown and its line written.
  open();
  byCode("9101");
  scan(kDodici);
  EXPECT_EQ(text("codcasaw"), "9105");
  quantity("2");
  EXPECT_EQ(righe(), std::string(kDodici) + ":9105:2:2");

  byCode("9101");
  scan(kSconosciuto);
  EXPECT_EQ(text("descrw"), Quova05::kNonEsiste);
  // After an unknown scan, the code and pack size left by 9101 are emptied, so nothing of the
  // earlier article can be counted.
  EXPECT_EQ(text("codcasaw"), "");
  EXPECT_EQ(text("imballow"), "");
  EXPECT_EQ(righe(), std::string(kDodici) + ":9105:2:2");
}

TEST_F(Quova05Test, UnknownCodeShowsSoAndWritesNothing) {
  open();
  scan(kSconosciuto);
  // The unknown code stays in eanw while the message goes into descrw, not a dialog.
  EXPECT_EQ(text("eanw"), kSconosciuto);
  EXPECT_EQ(text("descrw"), "???? Articolo non esiste ...");
  EXPECT_EQ(active(), "quova05");
  EXPECT_FALSE(t_.pendingDialog());
  EXPECT_EQ(righe(), "");
}

TEST_F(Quova05Test, ArticleMissingFromThePriceListHandsOverToThePrompt) {
  open();
  // The standing 3 is not counted: control passes to quova05er, which becomes active.
  t_.type("quova05", "quanw", "3");
  scan(kSenzaListino);
  EXPECT_EQ(active(), "quova05er");
  ui::Form* count = t_.session().form("quova05");
  ASSERT_NE(count, nullptr);  // hidden, with its standing quantity
  EXPECT_FALSE(count->visible());
  EXPECT_EQ(text("quanw"), "3");
  EXPECT_EQ(righe(), "");
}

// Command13 also empties quanw, unlike writing a line, and clears eanCorr.
TEST_F(Quova05Test, CancelClearsTheEntry) {
  open();
  scan(kBiscotti1);
  t_.type("quova05", "quanw", "5");
  t_.click("quova05", "Command13");
  for (const char* c : {"eanw", "quanw", "descrw", "codcasaw", "imballow", "qinvw"})
    EXPECT_EQ(text(c), "") << c;
  EXPECT_EQ(t_.modulo1().eanCorr.trimmed(), "");
  EXPECT_EQ(t_.session().focusName(), "quova05.eanw");
  EXPECT_EQ(righe(), "");
}

TEST_F(Quova05Test, ExitForgetsTheArticle) {
  open();
  scan(kBiscotti1);
  // Command1 unloads the form and blanks eanCorr, so the next opening does not show this article.
  t_.click("quova05", "Command1");
  EXPECT_EQ(t_.session().form("quova05"), nullptr);
  EXPECT_EQ(t_.modulo1().eanCorr.trimmed(), "");
}

TEST_F(Quova05Test, DeleteAsksThenOpensTheGridWhateverTheAnswer) {
  // The same run is tried for both answers. The dialog is Critical and YesNo with "no" as default,
  // and either way quova05 is unloaded and quova06 opens. Yes removes only operator 7's line;
  // operator 8's 5 stays.
  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    exec("DELETE FROM inventario");
    addLine(kOperatore, kBiscotti1, 9101, "3");
    addLine(8, kBiscotti1, 9101, "5");
    open();
    t_.type("quova05", "eanw", kBiscotti1);
    t_.click("quova05", "Command12");
    auto d = t_.pendingDialog();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->text, "Attenzione  !!  Sei sicuro di voler Eliminare questo articolo ?");
    EXPECT_EQ(d->title, "Elimina articolo");
    EXPECT_EQ(d->icon, ui::Icon::Critical);
    EXPECT_EQ(d->buttons, ui::Buttons::YesNo);
    EXPECT_EQ(d->defaultButton, "no");
    t_.answer(yes);
    EXPECT_EQ(t_.session().form("quova05"), nullptr);
    EXPECT_EQ(active(), "quova06");
    EXPECT_EQ(lines("inventario", " WHERE oper = 7"),
              yes ? "" : std::string(kBiscotti1) + ":9101:3:3");
    EXPECT_EQ(lines("inventario", " WHERE oper = 8"), std::string(kBiscotti1) + ":9101:5:5");
    // quova06 is unloaded so the next pass starts without it.
    t_.session().unload("quova06");
  }
}

// Down arrow: the second line after the code typed, among every operator's lines.
TEST_F(Quova05Test, DownArrowShowsTheNextLines) {
  // Operator 8's kDetersivo line holds 6 and operator 7's holds 4. Browsing lands on kDetersivo,
  // but qinvw shows 4, and Enter with 1 gives 4 + 1 = 5 on operator 7's line only.
  addLine(kOperatore, kDodici, 9105, "1");
  addLine(kOperatore, kBiscotti1, 9101, "2");
  addLine(8, kDetersivo, 9102, "6");
  addLine(kOperatore, kDetersivo, 9102, "4");
  open();
  t_.type("quova05", "eanw", "8009101000000");
  t_.down("quova05", "eanw");
  EXPECT_EQ(text("eanw"), kDetersivo);
  EXPECT_EQ(text("descrw").substr(0, 9), "DETERSIVO");
  EXPECT_EQ(text("qinvw"), "4");  // this operator's line
  EXPECT_EQ(t_.session().focusName(), "quova05.quanw");
  quantity("1");
  EXPECT_EQ(lines("inventario", " WHERE oper = 7 AND codcasa = 9102"),
            std::string(kDetersivo) + ":9102:5:5");

  // No second line after the code: the code typed is looked up as it is.
  t_.type("quova05", "eanw", "8009199000000");
  // With no line to move to, the typed code is looked up unchanged and answered with kNonEsiste.
  t_.down("quova05", "eanw");
  EXPECT_EQ(text("eanw"), "8009199000000");
  EXPECT_EQ(text("descrw"), Quova05::kNonEsiste);
}

// The focused control turns yellow. A text box that loses focus goes back to kWindowColour, while
// Command5 goes back to kButtonFace.
TEST_F(Quova05Test, FocusTurnsTheFieldYellow) {
  open();
  t_.focus("quova05", "quanw");
  EXPECT_EQ(t_.get<ui::TextBox>("quova05", "quanw").backColour(), ui::kYellow);
  EXPECT_EQ(t_.get<ui::TextBox>("quova05", "eanw").backColour(), ui::kWindowColour);
  t_.focus("quova05", "Command5");
  EXPECT_EQ(t_.control("quova05", "Command5").backColour(), ui::kYellow);
  EXPECT_EQ(t_.get<ui::TextBox>("quova05", "quanw").backColour(), ui::kWindowColour);
  t_.focus("quova05", "codcasaw");
  EXPECT_EQ(t_.control("quova05", "Command5").backColour(), ui::kButtonFace);
  EXPECT_EQ(t_.get<ui::TextBox>("quova05", "codcasaw").backColour(), ui::kYellow);
}

// Clicking quanw empties it. Clicking eanw copies the typed code into eanCorr and zeroes
// codartCorr, even though codartCorr was just set to 9101.
TEST_F(Quova05Test, TouchesOnTheFields) {
  open();
  t_.type("quova05", "quanw", "7");
  t_.click("quova05", "quanw");
  EXPECT_EQ(text("quanw"), "");
  t_.modulo1().codartCorr = 9101;
  t_.type("quova05", "eanw", kBiscotti1);
  t_.click("quova05", "eanw");
  EXPECT_EQ(t_.modulo1().eanCorr.trimmed(), kBiscotti1);
  EXPECT_EQ(t_.modulo1().codartCorr, 0);
}

}  // namespace
