// The store-order entry screen on terminal TERM2: lookups by barcode (plain, 12-digit, GS1,
// in-store weight) and by internal code, price and offer figures from the back office, the
// checks of "Conferma" and of Enter in the quantity, the line written into ordine2 with its
// running weight, deletion, and the small controls.
#include <gtest/gtest.h>

#include <string>

#include "orders/quova02.h"
#include "orders_store.h"
#include "ui/colours.h"
#include "ui/form.h"

using namespace negozio;
using namespace negozio::testing;
using orders::Quova02;

namespace {

class Quova02Test : public OrdersStore {
 protected:
  void open() { t_.start("quova02"); }
  // The lines of ordine2 in nseq order: "nseq:eanrig:colli".
  std::string lines() {
    std::string r;
    auto rs = query(kTerminale, "SELECT * FROM ordine2 ORDER BY nseq");
    for (; !rs->eof(); rs->moveNext())
      r += rs->field("nseq").toText() + ":" + rs->field("eanrig").toText() + ":" +
           rs->field("colli").toText() + " ";
    return r;
  }
  void addLine(int nseq, const std::string& ean) {
    exec("INSERT INTO ordine2 (nseq, eanrig, colli) VALUES (" + std::to_string(nseq) + ", '" + ean +
         "', 1)");
  }
};

TEST_F(Quova02Test, OpeningCountsTheLinesOfThisTerminal) {
  addLine(3, "A");
  addLine(7, "B");
  exec("INSERT INTO ordine (nseq, eanrig, colli) VALUES (40, 'X', 1)");
  t_.modulo1().eanCorr = "";
  open();
  EXPECT_EQ(text("totqw"), "2");
  EXPECT_EQ(t_.modulo1().progressivo, 8);
  EXPECT_EQ(t_.modulo1().codListino.str(), "01");
  EXPECT_EQ(t_.modulo1().annoDoc, 2026);
  EXPECT_EQ(text("umw"), "CT");
  EXPECT_EQ(t_.session().focusName(), "quova02.eanw");
}

TEST_F(Quova02Test, OpeningWithoutTerminalDatabaseSaysSoAndStaysEmpty) {
  t_.modulo1().dbTerminale = "";
  open();
  ASSERT_TRUE(t_.pendingDialog());
  EXPECT_EQ(t_.pendingDialog()->text, Quova02::kNoArchivio);
  EXPECT_EQ(t_.pendingDialog()->icon, ui::Icon::Information);
  EXPECT_EQ(text("totqw"), "");
}

TEST_F(Quova02Test, ScanShowsArticlePackOfferMarginAndStock) {
  open();
  scan(kAcqua);
  EXPECT_EQ(text("descrw"), "ACQUA NATURALE 1,5 L");
  EXPECT_EQ(text("codcasaw"), "AQ1");
  EXPECT_EQ(text("imballow"), "6");
  EXPECT_EQ(text("quanw"), "6");  // no quantity typed: one pack of six
  EXPECT_EQ(text("umw"), "PZ");
  EXPECT_EQ(text("Prezzow"), "1,00");
  EXPECT_EQ(text("costow"), "1,10");
  EXPECT_EQ(text("giacew"), "40,00");  // back-office stock replaces the terminal's figure
  EXPECT_EQ(text("cimpw"), "12");
  EXPECT_EQ(text("dtorprw"), "30/11/2026");
  EXPECT_EQ(text("offew"), "2,50");
  EXPECT_EQ(text("margw"), "-4,00");  // (1,00 - 1,10) / 2,50
  EXPECT_EQ(text("pesoprodottow"), "6");
  EXPECT_EQ(t_.session().focusName(), "quova02.quanw");
  EXPECT_EQ(t_.modulo1().codartCorr, 9001);
  EXPECT_EQ(t_.modulo1().eanCorr.str(), std::string(20, ' '));
}

TEST_F(Quova02Test, OfferShowsUntilItsLastDay) {
  struct Case {
    int day;
    std::string offer;
  } cases[] = {{1, "2,50"}, {15, "2,50"}, {16, "0"}};
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day);
    t_.clock().set(DateTime{2026, 12, c.day, 9, 0, 0, true});
    t_.click("quova02", "Command13");
    scan(kAcqua);
    EXPECT_EQ(text("offew"), c.offer);
  }
}

TEST_F(Quova02Test, BarcodeForms) {
  struct Case {
    std::string scan;
    std::string ean;
    std::string description;
    std::string quantity;
    std::string weight;
  } cases[] = {
      {kCodice12, "0123456789012", "CAFFE' MOKA 250 G", "10", "10"},
      {"2123456012505", "2123456012505", "PROSCIUTTO CRUDO", "1,250", "1,250"},
      {"0108009001000001"
       "3103001250",
       "8009001000001", "ACQUA NATURALE 1,5 L", "1,25", "1,25"},
  };
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scan);
    t_.click("quova02", "Command13");
    scan(c.scan);
    EXPECT_EQ(text("eanw"), c.ean);
    EXPECT_EQ(text("descrw"), c.description);
    EXPECT_EQ(text("quanw"), c.quantity);
    EXPECT_EQ(text("pesoprodottow"), c.weight);
  }
}

TEST_F(Quova02Test, LongCodeWithoutItemNumberChangesNothing) {
  open();
  const std::string junk = "99" + std::string(30, '1');
  scan(junk);
  EXPECT_EQ(text("eanw"), junk);
  EXPECT_EQ(text("descrw"), "");
  EXPECT_EQ(text("quanw"), "");
  EXPECT_EQ(t_.session().activeForm()->name(), "quova02");

  // Ignored as a whole: even a quantity that is no number raises nothing.
  t_.type("quova02", "quanw", "1,,2");
  scan(junk);
  EXPECT_FALSE(t_.pendingDialog());
  EXPECT_EQ(text("quanw"), "1,,2");
}

TEST_F(Quova02Test, CodeWithoutArticleOpensThePromptOverAPreparedScreen) {
  open();
  scan(kSenzaArticolo);
  ASSERT_NE(t_.session().activeForm(), nullptr);
  EXPECT_EQ(t_.session().activeForm()->name(), "quova02er");
  ui::Form* prepared = t_.session().form("quova02");
  ASSERT_NE(prepared, nullptr);
  EXPECT_FALSE(prepared->visible());
  EXPECT_EQ(text("eanw"), kSenzaArticolo);
  EXPECT_EQ(text("descrw"), Quova02::kNonEsiste);
  EXPECT_EQ(t_.modulo1().eanCorr.str(), std::string(20, ' '));
}

TEST_F(Quova02Test, ConfirmWritesTheLineAndTheRunningWeight) {
  open();
  scan(kAcqua);
  t_.type("quova02", "quanw", "2,5");
  t_.click("quova02", "Command5");
  EXPECT_FALSE(t_.pendingDialog());
  auto rs = query(kTerminale, "SELECT * FROM ordine2");
  ASSERT_EQ(rs->recordCount(), 1);
  EXPECT_EQ(rs->field("nseq").toNumber(), 1);
  EXPECT_EQ(rs->field("codcasa").toNumber(), 9001);
  EXPECT_EQ(rs->field("eanrig").toText(), "8009001000001       ");
  EXPECT_EQ(rs->field("codafo").toText(), "AQ1");
  EXPECT_EQ(rs->field("descrizione").toText(), "ACQUA NATURALE 1,5 L");
  EXPECT_EQ(rs->field("unitam").toText(), "PZ");
  EXPECT_EQ(rs->field("prezzo").toNumber(), 1.1);
  EXPECT_EQ(rs->field("colli").toNumber(), 2.5);
  EXPECT_EQ(rs->field("imballo").toNumber(), 6);
  EXPECT_EQ(rs->field("quantita").toNumber(), 15);
  EXPECT_EQ(rs->field("iva").toText(), "10");
  EXPECT_EQ(rs->field("desfor").toText(), app::kDemoStoreName);
  EXPECT_EQ(rs->field("desgru").toText(), ".");
  // Fields emptied, lines counted, focus back on the barcode.
  for (const char* f : {"eanw", "quanw", "descrw", "codcasaw", "imballow", "Prezzow", "offew",
                        "margw", "umw", "pesoprodottow"})
    EXPECT_EQ(text(f), "") << f;
  EXPECT_EQ(text("totqw"), "1");
  EXPECT_EQ(t_.session().focusName(), "quova02.eanw");

  // The same article again: the stored weight adds to the new quantity.
  scan(kAcqua);
  EXPECT_EQ(text("pesoprodottow"), "12,000");
  t_.click("quova02", "Command5");
  auto pesi = query(kTerminale, "SELECT * FROM pesoprodotti WHERE codart = 9001");
  ASSERT_EQ(pesi->recordCount(), 1);
  EXPECT_EQ(pesi->field("operatore").toText(), "TERM2");
  EXPECT_EQ(pesi->field("pesoprodotto").toNumber(), 12);
  EXPECT_EQ(lines(), "1:8009001000001       :2,5 2:8009001000001       :6 ");
}

TEST_F(Quova02Test, QuantityChecks) {
  struct Case {
    const char* how;  // "enter" or "conferma"
    std::string ean;
    std::string quantity;
    std::string message;     // "" when the line is written
    std::string afterwards;  // quantity field afterwards
  } cases[] = {
      {"enter", kAcqua, "9999", "", ""},
      {"enter", kAcqua, "10000", Quova02::kQtaEccessiva, ""},
      {"enter", kAcqua, "999999", Quova02::kQtaErrata, "999999"},
      {"enter", kAcqua, "0", Quova02::kQtaErrata, "0"},
      {"enter", kAcqua, "", Quova02::kQtaErrata, "0"},
      {"enter", kAcqua, "tre", Quova02::kQtaErrata, "tre"},
      {"enter", kAcqua, "12.000", Quova02::kQtaEccessiva, ""},
      {"conferma", kAcqua, "0", Quova02::kCodiceOQtaErrati, "1"},
      {"conferma", "", "3", Quova02::kCodiceOQtaErrati, "1"},
      {"conferma", kAcqua, "tre", Quova02::kCodiceOQtaErrati, "tre"},
      {"conferma", kAcqua, "10000", Quova02::kQtaEccessiva, ""},
  };
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.how) + " " + c.ean + " [" + c.quantity + "]");
    exec("DELETE FROM ordine2");
    t_.click("quova02", "Command13");
    if (!c.ean.empty()) scan(c.ean);
    t_.type("quova02", "quanw", c.quantity);
    if (std::string(c.how) == "enter")
      t_.enter("quova02", "quanw");
    else
      t_.click("quova02", "Command5");
    const bool written = c.message.empty();
    EXPECT_EQ(rows("SELECT * FROM ordine2"), written ? 1 : 0);
    if (!written) {
      ASSERT_TRUE(t_.pendingDialog());
      EXPECT_EQ(t_.pendingDialog()->text, c.message);
      t_.ok();
    }
    EXPECT_EQ(text("quanw"), c.afterwards);
  }
}

// A barcode that reaches the code field without its Enter (typed ahead while a message box
// was up) must not be written with the article still on screen: the article is set aside at
// once, and the confirmation looks the code up instead of writing; the next one writes the
// article of that code.
TEST_F(Quova02Test, ACodeNotLookedUpIsNeverWrittenWithTheArticleOnScreen) {
  struct Case {
    const char* how;  // how the line is confirmed: "enter" in the quantity or "conferma"
  } cases[] = {{"enter"}, {"conferma"}};
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    exec("DELETE FROM ordine2");
    t_.click("quova02", "Command13");
    scan(kAcqua);
    t_.type("quova02", "quanw", ",");
    t_.enter("quova02", "quanw");
    ASSERT_TRUE(t_.pendingDialog());
    EXPECT_EQ(t_.pendingDialog()->text, Quova02::kQtaErrata);
    t_.ok();
    t_.type("quova02", "eanw", kCodice12);  // its Enter went to the message box
    EXPECT_EQ(text("descrw"), "");
    EXPECT_EQ(text("codcasaw"), "");
    EXPECT_EQ(t_.modulo1().codartCorr, 0);
    t_.type("quova02", "quanw", "2");
    auto confirm = [&] {
      if (std::string(c.how) == "enter")
        t_.enter("quova02", "quanw");
      else
        t_.click("quova02", "Command5");
    };
    confirm();
    EXPECT_FALSE(t_.pendingDialog());
    EXPECT_EQ(rows("SELECT * FROM ordine2"), 0);
    EXPECT_EQ(text("descrw"), "CAFFE' MOKA 250 G");
    EXPECT_EQ(text("eanw"), "0123456789012");
    EXPECT_EQ(text("quanw"), "2");  // the operator's quantity stays
    EXPECT_EQ(t_.session().focusName(), "quova02.quanw");
    confirm();
    auto rs = query(kTerminale, "SELECT * FROM ordine2");
    ASSERT_EQ(rs->recordCount(), 1);
    EXPECT_EQ(rs->field("eanrig").toText(), "0123456789012       ");
    EXPECT_EQ(rs->field("codcasa").toNumber(), 9004);
    EXPECT_EQ(rs->field("codafo").toText(), "CF1");
    EXPECT_EQ(rs->field("descrizione").toText(), "CAFFE' MOKA 250 G");
    EXPECT_EQ(rs->field("colli").toNumber(), 2);
  }
}

// An article code typed and confirmed without its Enter is looked up first as well.
TEST_F(Quova02Test, AnArticleCodeNotLookedUpIsLookedUpBeforeTheLine) {
  open();
  scan(kAcqua);
  t_.type("quova02", "codcasaw", "9004");
  t_.click("quova02", "Command5");
  EXPECT_EQ(rows("SELECT * FROM ordine2"), 0);
  EXPECT_EQ(text("descrw"), "CAFFE' MOKA 250 G");
  t_.click("quova02", "Command5");
  auto rs = query(kTerminale, "SELECT * FROM ordine2");
  ASSERT_EQ(rs->recordCount(), 1);
  EXPECT_EQ(rs->field("codcasa").toNumber(), 9004);
}

// Text in the weight field that is no number gets the screen's quantity message, not a
// failure of the database, and the line waits with everything on screen.
TEST_F(Quova02Test, AWeightThatIsNoNumberGetsTheQuantityMessage) {
  open();
  scan(kAcqua);
  t_.type("quova02", "pesoprodottow", "1,5 kg");
  t_.click("quova02", "Command5");
  ASSERT_TRUE(t_.pendingDialog());
  EXPECT_EQ(t_.pendingDialog()->text, Quova02::kQtaErrata);
  EXPECT_NE(t_.pendingDialog()->icon, ui::Icon::Critical);
  t_.ok();
  EXPECT_EQ(rows("SELECT * FROM ordine2"), 0);
  EXPECT_EQ(text("descrw"), "ACQUA NATURALE 1,5 L");
  EXPECT_EQ(t_.session().focusName(), "quova02.pesoprodottow");
  t_.type("quova02", "pesoprodottow", "1,5");
  t_.click("quova02", "Command5");
  EXPECT_FALSE(t_.pendingDialog());
  EXPECT_EQ(rows("SELECT * FROM ordine2"), 1);
}

// Scans in a row without a quantity: the second lands in the quantity field. It is no
// quantity: the quantity message, nothing written, the field emptied, and the code field
// focused with its text selected so the next scan replaces it.
TEST_F(Quova02Test, AScanInTheQuantityIsRefusedAndTheCodeFieldTakesTheNext) {
  open();
  scan(kAcqua);
  EXPECT_EQ(t_.session().focusName(), "quova02.quanw");
  auto& f = static_cast<Quova02&>(*t_.session().form("quova02"));
  EXPECT_EQ(f.quanw.selLength(), 1);  // the proposed pack, replaced by what is typed
  t_.type("quova02", "quanw", kCodice12);
  t_.enter("quova02", "quanw");
  ASSERT_TRUE(t_.pendingDialog());
  EXPECT_EQ(t_.pendingDialog()->text, Quova02::kQtaErrata);
  t_.ok();
  EXPECT_EQ(rows("SELECT * FROM ordine2"), 0);
  EXPECT_EQ(text("quanw"), "");
  EXPECT_EQ(t_.session().focusName(), "quova02.eanw");
  EXPECT_EQ(f.eanw.selStart(), 0);
  EXPECT_EQ(f.eanw.selLength(), 13);
  scan(kCodice12);
  EXPECT_EQ(text("descrw"), "CAFFE' MOKA 250 G");
  EXPECT_EQ(text("quanw"), "10");
}

TEST_F(Quova02Test, ExcessiveQuantityKeepsTheBarcode) {
  open();
  scan(kAcqua);
  t_.type("quova02", "quanw", "10000");
  t_.enter("quova02", "quanw");
  ASSERT_TRUE(t_.pendingDialog());
  EXPECT_EQ(t_.pendingDialog()->icon, ui::Icon::Critical);
  t_.ok();
  EXPECT_EQ(text("eanw"), kAcqua);
  EXPECT_EQ(text("descrw"), "");
  EXPECT_EQ(rows("SELECT * FROM pesoprodotti WHERE codart = 9001"), 0);
}

TEST_F(Quova02Test, NextLineFollowsTheHighestNumberAfterADeletion) {
  addLine(1, "A");
  addLine(2, "B");
  addLine(3, "C");
  open();
  t_.type("quova02", "eanw", "B");
  t_.click("quova02", "Command12");
  t_.answer(true);
  EXPECT_EQ(text("totqw"), "2");
  scan(kAcqua);
  t_.click("quova02", "Command5");
  EXPECT_EQ(lines(), "1:A:1 3:C:1 4:8009001000001       :6 ");
}

TEST_F(Quova02Test, LineNumberTakenMeanwhileIsNotLost) {
  open();
  addLine(1, "ALTRA SESSIONE");
  scan(kAcqua);
  t_.click("quova02", "Command5");
  EXPECT_EQ(lines(), "1:ALTRA SESSIONE:1 2:8009001000001       :6 ");
}

// Terminals sharing a table: another one's confirmation empties it while this screen is open.
// The next line starts again from 1 instead of the number counted before.
TEST_F(Quova02Test, LineNumberRestartsWhenTheTableWasEmptiedMeanwhile) {
  addLine(32766, "A");
  open();
  exec("DELETE FROM ordine2");
  scan(kAcqua);
  t_.click("quova02", "Command5");
  EXPECT_EQ(lines(), "1:8009001000001       :6 ");
  EXPECT_EQ(text("totqw"), "1");
}

TEST_F(Quova02Test, DeleteRemovesOnlyTheFirstLineOfTheCodeAfterYes) {
  addLine(1, kAcqua);
  addLine(2, kAcqua);
  addLine(3, "ALTRO");
  open();
  t_.type("quova02", "eanw", kAcqua);
  t_.click("quova02", "Command12");
  auto d = t_.pendingDialog();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->text, Quova02::kCancellare);
  EXPECT_EQ(d->title, Quova02::kTitoloCancellazione);
  EXPECT_EQ(d->buttons, ui::Buttons::YesNo);
  EXPECT_EQ(d->defaultButton, "no");
  t_.answer(false);
  EXPECT_EQ(rows("SELECT * FROM ordine2"), 3);
  EXPECT_EQ(text("eanw"), "");

  t_.type("quova02", "eanw", kAcqua);
  t_.click("quova02", "Command12");
  t_.answer(true);
  EXPECT_EQ(lines(), "2:8009001000001:1 3:ALTRO:1 ");
  EXPECT_EQ(t_.session().focusName(), "quova02.eanw");
}

TEST_F(Quova02Test, InternalCodeLookup) {
  open();
  t_.type("quova02", "codcasaw", "9004");
  t_.enter("quova02", "codcasaw");
  EXPECT_EQ(text("descrw"), "CAFFE' MOKA 250 G");
  EXPECT_EQ(text("codcasaw"), "9004");
  EXPECT_EQ(text("imballow"), "10");
  EXPECT_EQ(text("quanw"), "1");
  EXPECT_EQ(text("costow"), "2,44");
  EXPECT_EQ(t_.session().focusName(), "quova02.quanw");

  // Text that is no code is refused and nothing changes.
  for (const char* bad : {"abc", "", "99999999999"}) {
    SCOPED_TRACE(bad);
    t_.type("quova02", "codcasaw", bad);
    t_.enter("quova02", "codcasaw");
    ASSERT_TRUE(t_.pendingDialog());
    EXPECT_EQ(t_.pendingDialog()->text, Quova02::kCodiceOQtaErrati);
    t_.ok();
    EXPECT_EQ(text("descrw"), "CAFFE' MOKA 250 G");
    EXPECT_EQ(t_.modulo1().codartCorr, 9004);
  }
}

TEST_F(Quova02Test, ScanWithAQuantityThatIsNoNumberIsRefused) {
  open();
  t_.type("quova02", "quanw", "due");
  scan(kAcqua);
  ASSERT_TRUE(t_.pendingDialog());
  EXPECT_EQ(t_.pendingDialog()->text, Quova02::kQtaErrata);
  t_.ok();
  EXPECT_EQ(text("descrw"), "");
  EXPECT_EQ(text("quanw"), "due");
}

TEST_F(Quova02Test, ApostrophesInCodesAndDescriptionsAreHarmless) {
  open();
  scan("L'ARTICOLO");
  EXPECT_FALSE(t_.pendingDialog());
  EXPECT_EQ(t_.session().activeForm()->name(), "quova02er");
  t_.click("quova02er", "Label17");
  scan(kCodice12);
  t_.type("quova02", "quanw", "1");
  t_.click("quova02", "Command5");
  EXPECT_EQ(query(kTerminale, "SELECT * FROM ordine2")->field("descrizione").toText(),
            "CAFFE' MOKA 250 G");
  t_.type("quova02", "eanw", "0123456789012'");
  t_.click("quova02", "Command12");
  t_.answer(true);
  EXPECT_FALSE(t_.pendingDialog());
  EXPECT_EQ(rows("SELECT * FROM ordine2"), 1);
}

TEST_F(Quova02Test, PlusMinusAndUnitCycle) {
  open();
  struct Case {
    std::string before;
    const char* button;
    std::string after;
  } cases[] = {
      {"", "Command2", "1"},    {"2", "Command2", "3"},   {"2,5", "Command2", "3,5"},
      {"", "Command3", "1"},    {"1", "Command3", "1"},   {"3", "Command3", "2"},
      {"0,5", "Command3", "1"}, {"xx", "Command2", "xx"},
  };
  for (const Case& c : cases) {
    t_.type("quova02", "quanw", c.before);
    t_.click("quova02", c.button);
    EXPECT_EQ(text("quanw"), c.after) << c.before << " " << c.button;
  }
  std::string seen;
  for (int i = 0; i < 4; ++i) {
    t_.dblclick("quova02", "umw");
    seen += text("umw") + " ";
  }
  EXPECT_EQ(seen, "BS PZ PD CT ");
  t_.type("quova02", "umw", "KG");
  t_.dblclick("quova02", "umw");
  EXPECT_EQ(text("umw"), "KG");
}

TEST_F(Quova02Test, FocusedFieldTurnsYellowAndTheOthersWhite) {
  open();
  auto back = [&](const char* c) { return t_.control("quova02", c).backColour(); };
  EXPECT_EQ(back("eanw"), ui::kYellow);
  t_.focus("quova02", "quanw");
  EXPECT_EQ(back("quanw"), ui::kYellow);
  EXPECT_EQ(back("eanw"), ui::kWindowColour);
  t_.focus("quova02", "Command5");
  EXPECT_EQ(back("Command5"), ui::kYellow);
  EXPECT_EQ(back("quanw"), ui::kWindowColour);
  // The barcode is selected so that the next scan replaces it.
  t_.type("quova02", "eanw", kAcqua);
  t_.focus("quova02", "codcasaw");
  t_.focus("quova02", "eanw");
  auto& ean = t_.get<ui::TextBox>("quova02", "eanw");
  EXPECT_EQ(ean.selLength(), 13);
}

TEST_F(Quova02Test, CancelAndExit) {
  open();
  scan(kAcqua);
  t_.click("quova02", "Command13");
  for (const char* f : {"eanw", "quanw", "descrw", "codcasaw", "Prezzow", "offew", "margw"})
    EXPECT_EQ(text(f), "") << f;
  EXPECT_EQ(t_.session().focusName(), "quova02.eanw");
  t_.modulo1().eanCorr = "X";
  t_.click("quova02", "Command1");
  EXPECT_EQ(t_.session().form("quova02"), nullptr);
  EXPECT_EQ(t_.modulo1().eanCorr.str(), std::string(20, ' '));
}

TEST_F(Quova02Test, TouchOnTheQuantityEmptiesItAndBringsTheKeypad) {
  t_.modulo1().altezzaSchermo = 23040;
  open();
  t_.type("quova02", "quanw", "4");
  t_.click("quova02", "quanw");
  EXPECT_EQ(text("quanw"), "");
  auto& keypad = t_.control("quova02", "tastiera");
  EXPECT_TRUE(keypad.visible());
  EXPECT_EQ(keypad.left(), 0);
  EXPECT_EQ(keypad.top(), 12240);
  EXPECT_EQ(t_.control("quova02", "Command5").top(), 15360);
}

}  // namespace

namespace {

// The keyboards on the order screen: a description typed on the letter keys finds the
// article, a touch on the result picks it; quantity digits come from the keypad.
TEST_F(Quova02Test, LetterKeyboardSearchAndKeypadFillTheLine) {
  open();
  t_.click("quova02", "descrw");
  ASSERT_TRUE(t_.control("quova02", "tastiera2").shown());
  for (const char* key : {"tastoA", "tastoC", "tastoQ", "tastoU", "tastoA"})
    t_.click("quova02", key);
  EXPECT_EQ(text("descrw"), "ACQUA");
  t_.click("quova02", "tastoCerca");
  EXPECT_FALSE(t_.control("quova02", "tastiera2").shown());
  ASSERT_TRUE(t_.control("quova02", "Frame1").shown());
  auto& grid = t_.get<ui::Grid>("quova02", "ord");
  int row = 0;
  for (int r = 1; r < grid.rows(); ++r) {
    EXPECT_NE(grid.textMatrix(r, 2).find("ACQUA"), std::string::npos);
    if (grid.textMatrix(r, 2) == "ACQUA NATURALE 1,5 L") row = r;
  }
  ASSERT_GT(row, 0);

  t_.clickCell("quova02", "ord", row, 2);
  EXPECT_FALSE(t_.control("quova02", "Frame1").shown());
  EXPECT_EQ(text("eanw"), kAcqua);
  EXPECT_EQ(text("descrw"), "ACQUA NATURALE 1,5 L");

  t_.click("quova02", "quanw");
  for (const char* key : {"cifra1", "cifra2"}) t_.click("quova02", key);
  t_.click("quova02", "cifraFatto");
  EXPECT_EQ(text("quanw"), "12");
  EXPECT_FALSE(t_.control("quova02", "tastiera").shown());
}

}  // namespace

// Whatever the search field holds, the operator never reads a statement, a library's text or
// a path: odd text is searched for or refused in the operator's words.
TEST_F(Quova02Test, OddSearchTextNeverShowsAStatementOrAPath) {
  const std::string cases[] = {std::string("AC\0QUA", 6), std::string(50000, 'A'),
                               std::string(2000, '%') + "'"};
  open();
  for (const std::string& search : cases) {
    SCOPED_TRACE(search.size());
    t_.click("quova02", "descrw");
    t_.type("quova02", "descrw", search);
    t_.click("quova02", "tastoCerca");
    if (auto d = t_.pendingDialog()) {
      for (const char* leak : {"SELECT", "sqlite", "LIKE", "/", "\\", "syntax", "error"})
        EXPECT_EQ(d->text.find(leak), std::string::npos) << d->text;
      t_.ok();
    }
    t_.click("quova02", "Command13");
  }
}

// On a portrait tablet the layout stretches to the taller screen: no label may end up on the
// field it names ("Codice Ean" used to sit under the code field).
TEST_F(Quova02Test, OnATallScreenNoLabelCoversItsField) {
  t_.modulo1().altezzaSchermo = 11520 * 2;
  open();
  const std::pair<const char*, const char*> pairs[] = {
      {"Label1", "eanw"},         {"Label2", "codcasaw"}, {"Label3", "quanw"},
      {"Label4", "imballow"},     {"Label7", "totqw"},    {"Label5", "umw"},
      {"Label6", "pesoprodottow"}};
  for (auto [label, field] : pairs) {
    SCOPED_TRACE(label);
    const ui::Control& l = t_.control("quova02", label);
    const ui::Control& f = t_.control("quova02", field);
    EXPECT_LE(l.top() + l.height(), f.top());
    EXPECT_GE(l.top() + l.height(), f.top() - 400);  // still beside its field
  }
}
