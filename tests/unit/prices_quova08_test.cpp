// The shelf-label selection: the next selection number read from the table at every opening,
// a confirmed scan marking its article at once for one label (its first barcode and the one
// scanned, the same row twice), the number of labels of an entry by code or by a code typed
// without Enter, the count of marked rows, the figures shown, and the way to the price change
// and back.
#include <gtest/gtest.h>

#include <string>

#include "prices/quova08.h"
#include "prices_store.h"
#include "ui/colours.h"

using namespace negozio;
using namespace negozio::testing;
using prices::Quova08;

namespace {

class Quova08Test : public PricesStore {
 protected:
  void open() { t_.start("quova08"); }
  std::string text(const std::string& control) { return t_.text("quova08", control); }
  void enter(const std::string& control, const std::string& text) {
    t_.type("quova08", control, text);
    t_.enter("quova08", control);
  }
  void scan(const std::string& code) { enter("eanw", code); }
  // "eanare:neti:taglia" of every marked row, by selection number.
  std::string marcati() {
    std::string r;
    auto rs =
        query("SELECT * FROM codean WHERE flagean = 'S' AND sta_eti = 'S' ORDER BY taglia, eanare");
    for (; !rs->eof(); rs->moveNext()) {
      if (!r.empty()) r += " ";
      r += text::rtrim(rs->field("eanare").toText()) + ":" + rs->field("neti").toText() + ":" +
           rs->field("taglia").toText();
    }
    return r;
  }
};

TEST_F(Quova08Test, OpeningTakesTheLastSelectionNumberFromTheTable) {
  struct Case {
    std::string setup;
    int before, after;
  } cases[] = {
      {"UPDATE codean SET taglia = NULL", 7, 7},  // no numbers: the last one handed out
      {"UPDATE codean SET taglia = CASE WHEN codare = 3 THEN 41 ELSE NULL END", 7, 41},
      {"UPDATE codean SET taglia = 0", 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setup);
    exec(c.setup);
    t_.modulo1().ultimaTaglia = static_cast<int16_t>(c.before);
    t_.session().unload("quova08");
    t_.session().show("quova08");
    EXPECT_EQ(t_.modulo1().ultimaTaglia, c.after);
  }
  // Numbering goes on after it.
  scan(kOlio);
  EXPECT_EQ(marcati(), std::string(kOlio) + ":1:2");
}

TEST_F(Quova08Test, OpeningCountsMarkedRowsAndNeedsTheTerminalFile) {
  exec("UPDATE codean SET flagean = 'S' WHERE codare IN (1, 2, 9201)");
  open();
  EXPECT_FALSE(t_.pendingDialog());
  EXPECT_EQ(text("totqw"),
            std::to_string(query("SELECT * FROM codean WHERE flagean = 'S'")->recordCount()));
  EXPECT_EQ(t_.modulo1().codListino.str(), "01");
  EXPECT_EQ(t_.session().focusName(), "quova08.eanw");

  t_.session().unload("quova08");
  t_.modulo1().dbTerminale = "";
  t_.session().show("quova08");
  EXPECT_EQ(dialogText(), Quova08::kNoArchivio);
  EXPECT_EQ(t_.pendingDialog()->icon, ui::Icon::Information);
}

// A confirmed scan marks at once, one label: the article's first barcode (it was found by this
// entry) and the barcode scanned. When they are one row it is marked twice and the selection
// number moves by two; another barcode of the article marks the first one too.
TEST_F(Quova08Test, ScanMarksAtOnceByTheDoubleRule) {
  exec("UPDATE codean SET taglia = 10 WHERE codare = 1");
  struct Case {
    std::string ean;
    std::string marked;
    int ultima;
  } cases[] = {
      {kOlio, std::string(kOlio) + ":1:12", 12},
      {kPastaSei, std::string(kPasta) + ":1:13 " + kPastaSei + ":1:14", 14},
  };
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ean);
    exec("UPDATE codean SET flagean = '', sta_eti = '' WHERE codare <> 1");
    scan(c.ean);
    EXPECT_FALSE(t_.pendingDialog()) << dialogText();
    EXPECT_EQ(marcati(), c.marked);
    EXPECT_EQ(t_.modulo1().ultimaTaglia, c.ultima);
    for (const char* f : {"eanw", "quanw", "descrw", "codcasaw", "Prezzow", "costow", "margw"})
      EXPECT_EQ(text(f), "") << f;
    EXPECT_EQ(t_.session().focusName(), "quova08.eanw");
    EXPECT_EQ(t_.modulo1().eanCorr.trimmed(), "");
  }
}

TEST_F(Quova08Test, ScanningAMarkedArticleSaysSoAndMarksItAgain) {
  open();
  scan(kOlio);
  scan(kOlio);
  ASSERT_TRUE(t_.pendingDialog());
  EXPECT_EQ(t_.pendingDialog()->text, "ATTENZIONE !!!! Prodotto gia caricato ...");
  EXPECT_EQ(t_.pendingDialog()->icon, ui::Icon::Information);
  t_.ok();
  EXPECT_EQ(marcati(), std::string(kOlio) + ":1:4");
  EXPECT_EQ(text("totqw"), "1");
}

// The count is of marked rows, not of labels.
TEST_F(Quova08Test, ArticlesByCodeTakeTheNumberOfLabelsTyped) {
  open();
  EXPECT_EQ(text("totqw"), "0");
  for (const char* codice : {"9202", "9203"}) {
    enter("codcasaw", codice);
    EXPECT_EQ(text("quanw"), "1");
    EXPECT_EQ(t_.session().focusName(), "quova08.quanw");
    enter("quanw", "5");
  }
  EXPECT_EQ(marcati(), std::string(kOlio) + ":5:2 " + kAcqua + ":5:4");
  EXPECT_EQ(text("totqw"), "2");
}

// A code typed without Enter after another article was looked up marks its own row only: the
// earlier article's code is not trusted for it.
TEST_F(Quova08Test, CodeTypedWithoutEnterMarksOnlyItsOwnRow) {
  open();
  enter("codcasaw", "9201");
  EXPECT_EQ(text("eanw"), kPasta);
  t_.type("quova08", "eanw", kOlio);
  enter("quanw", "3");
  EXPECT_FALSE(t_.pendingDialog()) << dialogText();
  EXPECT_EQ(marcati(), std::string(kOlio) + ":3:1");
  // The same with Conferma.
  t_.type("quova08", "eanw", kAcqua);
  t_.type("quova08", "quanw", "2");
  t_.click("quova08", "Command5");
  EXPECT_EQ(marcati(), std::string(kOlio) + ":3:1 " + kAcqua + ":2:2");
}

TEST_F(Quova08Test, NumberOfLabelsMustBeAWholeNumberFrom1) {
  const std::string refused[] = {"", "0", "abc", "999999", "-2", "2,5"};
  open();
  for (const std::string& q : refused) {
    SCOPED_TRACE(q);
    enter("codcasaw", "9202");
    enter("quanw", q);
    ASSERT_TRUE(t_.pendingDialog());
    EXPECT_EQ(t_.pendingDialog()->text, "ATTENZIONE ! Inserire la Q.tà corretta");
    t_.ok();
    EXPECT_EQ(text("quanw"), "");
    EXPECT_EQ(t_.session().focusName(), "quova08.quanw");
    t_.type("quova08", "quanw", q);
    t_.click("quova08", "Command5");
    EXPECT_EQ(dialogText(), "ATTENZIONE ! Inserire la Q.tà corretta");
    t_.ok();
  }
  EXPECT_EQ(marcati(), "");
  enter("quanw", "999998");
  EXPECT_EQ(marcati(), std::string(kOlio) + ":999998:2");
}

TEST_F(Quova08Test, NothingIsMarkedWithoutAnArticle) {
  struct Case {
    std::string code, description, message;
  } cases[] = {
      {kIgnoto, "???? Articolo non esiste ...", ""},
      {"OLIO", "???? Articolo non esiste ...", ""},
      {kSenzaListino, "", Quova08::kInesistente},
  };
  open();
  t_.type("quova08", "quanw", "4");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    scan(c.code);
    EXPECT_EQ(text("descrw"), c.description);
    EXPECT_EQ(dialogText(), c.message);
    if (t_.pendingDialog()) t_.ok();
    EXPECT_EQ(text("eanw"), "");
  }
  // Conferma without a code says so.
  t_.type("quova08", "quanw", "4");
  t_.click("quova08", "Command5");
  EXPECT_EQ(dialogText(), Quova08::kInserireCodice);
  t_.ok();
  EXPECT_EQ(marcati(), "");
  EXPECT_EQ(text("totqw"), "0");
}

TEST_F(Quova08Test, FiguresOfTheArticle) {
  struct Case {
    std::string codice;
    int day;
    std::string costo, prezzo, offerta, margine;
  } cases[] = {
      {"9201", 12, "1,22", "1,59", "", "23,27"},
      {"9202", 12, "4,95", "7,90", "6,90", "42,75"},  // the margin on the promotional price
      // The promotional price is shown whatever its days: labels are prepared before an offer.
      {"9202", 25, "4,95", "7,90", "6,90", "42,75"},
      {"9203", 12, "0,20", "0,39", "", "48,72"},  // VAT code 60 is no rate
  };
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codice + " day " + std::to_string(c.day));
    t_.clock().set(DateTime{2026, 12, c.day, 9, 0, 0, true});
    t_.click("quova08", "Command13");
    enter("codcasaw", c.codice);
    EXPECT_EQ(text("costow"), c.costo);
    EXPECT_EQ(text("Prezzow"), c.prezzo);
    EXPECT_EQ(text("offew"), c.offerta);
    EXPECT_EQ(text("margw"), c.margine);
  }
}

TEST_F(Quova08Test, CancelAndDeleteClearTheEntryAndKeepTheMarks) {
  open();
  scan(kOlio);
  for (const char* button : {"Command13", "Command12"}) {
    SCOPED_TRACE(button);
    enter("codcasaw", "9201");
    t_.click("quova08", button);
    for (const char* f :
         {"eanw", "quanw", "descrw", "codcasaw", "Prezzow", "costow", "margw", "offew"})
      EXPECT_EQ(text(f), "") << f;
    EXPECT_EQ(t_.modulo1().eanCorr.trimmed(), "");
    EXPECT_EQ(t_.session().focusName(), "quova08.eanw");
  }
  EXPECT_EQ(marcati(), std::string(kOlio) + ":1:2");
}

// A double touch on the price hands the article over to the price change; back from it, the
// new price shows and the article is marked as before.
TEST_F(Quova08Test, PriceChangeAndBack) {
  open();
  enter("codcasaw", "9201");
  t_.dblclick("quova08", "Prezzow");
  ASSERT_EQ(t_.session().activeForm()->name(), "quova08b");
  EXPECT_EQ(t_.text("quova08b", "descrw"), "PASTA DI SEMOLA 500 G");
  t_.type("quova08b", "ricaw", "30");
  t_.click("quova08b", "Command5");
  EXPECT_FALSE(t_.pendingDialog()) << dialogText();
  t_.click("quova08b", "Command1");
  ASSERT_EQ(t_.session().activeForm()->name(), "quova08");
  EXPECT_EQ(text("Prezzow"), "1,60");
  EXPECT_EQ(text("margw"), "23,75");
  // The price change marked every barcode of the article; the labels' number is set here.
  enter("quanw", "2");
  EXPECT_EQ(marcati(), std::string(kPasta) + ":2:2");
  EXPECT_EQ(text("totqw"), "3");
}

}  // namespace
