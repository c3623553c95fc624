// Supplier orders (quova02f, table ordine) and returns (quova02r, table resi) on the file the
// supplier login chose: a scan records one package at once, a further entry replaces the
// quantity, the supplier chosen goes on the line, articles by code go under their first
// barcode, in-store codes, price and margin, the quantity limits, "Elimina", "Annulla",
// browsing and what each screen lacks.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "basic/regional.h"
#include "basic/text.h"
#include "entry/immissione_ordine.h"
#include "entry_store.h"
#include "ui/colours.h"
#include "ui/text_box.h"

using namespace negozio;
using namespace negozio::testing;
using entry::ImmissioneOrdine;

namespace {

// One parameter of the shared suite: the screen to open, the table its lines are written to, and
// the caption expected on the total label.
struct Schermo {
  std::string form;
  std::string table;
  std::string total;
};

// Googletest calls this to print the parameter in failure messages; only the form name is printed,
// so a failure reads as quova02f or quova02r.
void PrintTo(const Schermo& s, std::ostream* os) {
  *os << s.form;
}

// Each TEST_P below runs once per Schermo given at the end of the file, so orders and returns are
// held to the same behaviour; the supplier login runs before every test, ahead of any screen being
// opened.
class OrdineTest : public EntryStore, public ::testing::WithParamInterface<Schermo> {
 protected:
  OrdineTest() { loginFornitore(); }
  const std::string& form() const { return GetParam().form; }
  const std::string& table() const { return GetParam().table; }
  void open() { t_.start(form()); }
  std::string text(const std::string& control) { return t_.text(form(), control); }
  // A scan arrives as text in eanw followed by Enter; the tests show the line is written on that
  // Enter.
  void scan(const std::string& code) {
    t_.type(form(), "eanw", code);
    t_.enter(form(), "eanw");
  }
  void quantity(const std::string& q) {
    t_.type(form(), "quanw", q);
    t_.enter(form(), "quanw");
  }
  void byCode(const std::string& code) {
    t_.type(form(), "codcasaw", code);
    t_.enter(form(), "codcasaw");
  }
  // Lines come back as ean:codcasa:colli:quantita separated by spaces, which is the form the
  // expected strings below are written in.
  std::string righe() { return lines(table()); }
  // colli goes into the statement as raw SQL, so "NULL" stores a line with no quantity and "1.5" a
  // fractional one.
  void addLine(const std::string& ean, int codcasa, const std::string& colli) {
    exec("INSERT INTO " + table() + " (eanrig, codcasa, colli) VALUES ('" + ean + "', " +
         std::to_string(codcasa) + ", " + colli + ")");
  }
};

// 2 + 1.5 + nothing for the NULL line gives 3.5, shown with the regional comma as "3,5".
TEST_P(OrdineTest, OpeningCountsEveryLine) {
  addLine("A", 1, "2");
  addLine("B", 2, "NULL");
  addLine("C", 3, "1.5");
  open();
  EXPECT_EQ(text("totqw"), "3,5");
  EXPECT_EQ(t_.control(form(), "Label7").caption(), GetParam().total);
  EXPECT_EQ(t_.session().form(form())->caption(), "Immissione Ordine");
  EXPECT_EQ(t_.modulo1().codListino.str(), "01");
  EXPECT_EQ(t_.session().focusName(), form() + ".eanw");
}

// With no terminal database the screen reports kNoArchivio and loads no total, leaving totqw
// empty.
TEST_P(OrdineTest, OpeningWithoutTerminalDatabaseSaysSo) {
  t_.modulo1().dbTerminale = "";
  open();
  EXPECT_EQ(dialogText(), ImmissioneOrdine::kNoArchivio);
  EXPECT_EQ(t_.pendingDialog()->icon, ui::Icon::Information);
  t_.ok();
  EXPECT_EQ(text("totqw"), "");
}

// "Vedo articolo" of the consultation leaves the article in eanCorr: shown, not written.
TEST_P(OrdineTest, OpeningOnAnArticleShowsIt) {
  addLine(kBiscotti1, 9101, "3");
  t_.modulo1().eanCorr = kBiscotti1;
  open();
  EXPECT_EQ(text("eanw"), kBiscotti1);
  EXPECT_EQ(text("descrw"), "BISCOTTI FROLLINI 500 G");
  EXPECT_EQ(text("qinvw"), "3");
  EXPECT_EQ(text("quanw"), "1");
  EXPECT_EQ(text("Prezzow"), "2,90");
  EXPECT_EQ(righe(), std::string(kBiscotti1) + ":9101:3:");
  // Only the Enter in quanw writes the quantity: 4 packages of 12 pieces each give quantita 48.
  quantity("4");
  EXPECT_EQ(righe(), std::string(kBiscotti1) + ":9101:4:48");
}

// quantita is colli times imballo: one package of 6 gives 6. The stored descriptive fields are cut
// to 35 or 20 characters.
TEST_P(OrdineTest, ScanRecordsOnePackageAtOnce) {
  open();
  scan(kDetersivo);
  auto rs = query("SELECT * FROM " + table());
  ASSERT_EQ(rs->recordCount(), 1);
  EXPECT_EQ(rs->field("eanrig").toText(), std::string(kDetersivo) + "       ");
  EXPECT_EQ(rs->field("codcasa").toNumber(), 9102);
  EXPECT_EQ(rs->field("descrizione").toText(), std::string(kDescrLunga).substr(0, 35));
  EXPECT_EQ(rs->field("unitam").toText(), "CF");
  EXPECT_EQ(rs->field("prezzo").toNumber(), 8.0);
  EXPECT_EQ(rs->field("colli").toNumber(), 1);
  EXPECT_EQ(rs->field("quantita").toNumber(), 6);
  EXPECT_EQ(rs->field("imballo").toNumber(), 6);
  EXPECT_EQ(rs->field("iva").toText(), "22");
  EXPECT_EQ(rs->field("desfor").toText(), std::string(kFornitoreSel).substr(0, 35));
  EXPECT_EQ(rs->field("codfor").toNumber(), 12);
  EXPECT_EQ(rs->field("desgru").toText(), std::string(kGruLungo).substr(0, 20));
  // Ready for the next scan; the EAN of the line stays current.
  EXPECT_EQ(text("quanw"), "1");
  for (const char* c : {"eanw", "descrw", "codcasaw", "imballow", "qinvw", "costow", "Prezzow",
                        "margw", "offew", "statow"})
    EXPECT_EQ(text(c), "") << c;
  EXPECT_EQ(t_.session().focusName(), form() + ".eanw");
  EXPECT_EQ(t_.modulo1().eanCorr.trimmed(), kDetersivo);
  EXPECT_EQ(text("totqw"), "1");
}

// kBiscotti1 packs 12 per package, so a repeated scan leaves 1:12, and 3 typed before the scan
// gives 3:36 rather than a second line.
TEST_P(OrdineTest, SameBarcodeTwiceReplacesTheQuantity) {
  open();
  scan(kBiscotti1);
  scan(kBiscotti1);
  EXPECT_EQ(righe(), std::string(kBiscotti1) + ":9101:1:12");
  // A quantity typed before the scan is recorded, replacing the line's.
  t_.type(form(), "quanw", "3");
  scan(kBiscotti1);
  EXPECT_EQ(righe(), std::string(kBiscotti1) + ":9101:3:36");
  EXPECT_EQ(text("totqw"), "3");
  // Two barcodes of one article: two lines.
  scan(kBiscotti2);
  EXPECT_EQ(righe(), std::string(kBiscotti1) + ":9101:3:36 " + kBiscotti2 + ":9101:1:12");
}

// Writing a line clears the article fields, so a later Enter in quanw has nothing to write to and
// must not touch the stored line.
TEST_P(OrdineTest, AfterALineEnterInTheQuantityFindsNoArticle) {
  open();
  scan(kBiscotti1);
  quantity("4");
  EXPECT_EQ(dialogText(), "ATTENZIONE !!!! Articolo inesistente ...");
  EXPECT_EQ(t_.pendingDialog()->icon, ui::Icon::Critical);
  t_.ok();
  EXPECT_EQ(righe(), std::string(kBiscotti1) + ":9101:1:12");
  EXPECT_EQ(text("quanw"), "1");
}

// Spaces inside the typed code are dropped as well, as the last case shows.
TEST_P(OrdineTest, ShortCodesAreReadWithLeadingZeros) {
  struct Case {
    std::string typed, ean;
  } cases[] = {{"12345", kCinque},
               {"80012345", kOtto},
               {"401234567893", kDodici},
               {"8009 1010 00001", kBiscotti1}};
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    exec("DELETE FROM " + table());
    scan(c.typed);
    auto rs = query("SELECT eanrig FROM " + table());
    ASSERT_EQ(rs->recordCount(), 1);
    EXPECT_EQ(text::rtrim(rs->field("eanrig").toText()), c.ean);
  }
}

// A 13-character code the barcodes lack but whose characters 4 to 12 are a listed article.
TEST_P(OrdineTest, InStoreCodeFindsTheArticleByItsCode) {
  open();
  t_.type(form(), "quanw", "");
  scan("2000000091018");
  EXPECT_EQ(righe(), "2000000091018:9101:1:12");

  struct Case {
    std::string code;
  } unknown[] = {{"2000000099998"}, {"200ABCDEFGHI8"}, {kSconosciuto}};
  // An unknown code gives no dialog: the message goes into descrw and eanw is emptied for the next
  // scan.
  for (const Case& c : unknown) {
    SCOPED_TRACE(c.code);
    t_.type(form(), "eanw", c.code);
    t_.enter(form(), "eanw");
    EXPECT_EQ(text("descrw"), "???? Articolo non esiste ...");
    EXPECT_EQ(text("eanw"), "");
    EXPECT_FALSE(t_.pendingDialog());
  }
  EXPECT_EQ(righe(), "2000000091018:9101:1:12");
}

TEST_P(OrdineTest, BarcodeWhoseArticleIsNotListed) {
  open();
  scan(kSenzaListino);
  EXPECT_EQ(dialogText(), "ATTENZIONE !!!! Articolo inesistente ...");
  EXPECT_EQ(t_.pendingDialog()->icon, ui::Icon::Critical);
  t_.ok();
  EXPECT_EQ(righe(), "");
  EXPECT_EQ(t_.session().focusName(), form() + ".eanw");
}

// Looking up by code moves focus to quanw, because no line is written until a quantity is entered.
TEST_P(OrdineTest, ArticleByCodeGoesUnderItsFirstBarcode) {
  open();
  byCode("9101");
  EXPECT_EQ(text("eanw"), kBiscotti1);
  EXPECT_EQ(text("descrw"), "BISCOTTI FROLLINI 500 G");
  EXPECT_EQ(text("quanw"), "1");
  EXPECT_EQ(text("costow"), "1,50");
  EXPECT_EQ(text("Prezzow"), "2,90");
  EXPECT_EQ(text("margw"), "48,28");  // (2,90 - 1,50) / 2,90
  EXPECT_EQ(t_.session().focusName(), form() + ".quanw");
  quantity("2");
  EXPECT_EQ(righe(), std::string(kBiscotti1) + ":9101:2:24");
  // Again by code: the line of that barcode is shown, and replaced.
  byCode("9101");
  EXPECT_EQ(text("qinvw"), "2");
  quantity("5");
  EXPECT_EQ(righe(), std::string(kBiscotti1) + ":9101:5:60");
}

// The missing-barcode dialog leaves no article current, so the quantity that follows meets
// kInesistente and nothing is stored.
TEST_P(OrdineTest, ArticleWithoutBarcodeIsNotWritten) {
  open();
  byCode(std::to_string(kSenzaEan));
  EXPECT_EQ(dialogText(), "ATTENZIONE !!!! Articolo senza codice Ean ...");
  EXPECT_EQ(t_.pendingDialog()->icon, ui::Icon::Critical);
  t_.ok();
  quantity("2");
  EXPECT_EQ(dialogText(), ImmissioneOrdine::kInesistente);
  t_.ok();
  EXPECT_EQ(righe(), "");

  // A code that is not a number is handled like an unknown article: the message goes into descrw
  // with no dialog.
  byCode("abc");
  EXPECT_EQ(text("descrw"), ImmissioneOrdine::kNonEsiste);
  EXPECT_FALSE(t_.pendingDialog());
}

// The accepted range ends at 999998. 999999, 0, empty and non-numeric input are refused, and "2,5"
// is read with a decimal comma.
TEST_P(OrdineTest, EnterInQuantityLimits) {
  struct Case {
    std::string typed;
    std::string colli;  // empty: refused
  } cases[] = {{"999999", ""}, {"999998", "999998"}, {"1001", "1001"}, {"0", ""},
               {"", ""},       {"abc", ""},          {"2,5", "2,5"}};
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    exec("DELETE FROM " + table());
    byCode("9101");
    quantity(c.typed);
    auto rs = query("SELECT colli FROM " + table());
    if (c.colli.empty()) {
      EXPECT_EQ(t_.pendingTexts(), std::vector<std::string>{ImmissioneOrdine::kQtaErrata});
      t_.ok();
      EXPECT_EQ(rs->recordCount(), 0);
      EXPECT_EQ(text("quanw"), "");
      EXPECT_EQ(t_.session().focusName(), form() + ".quanw");
      // "Annulla" clears the refused entry so that the next case starts from an empty screen.
      t_.click(form(), "Command13");
    } else {
      EXPECT_FALSE(t_.pendingDialog());
      ASSERT_EQ(rs->recordCount(), 1);
      EXPECT_EQ(regional::plainNumber(rs->field("colli").toNumber()), c.colli);
    }
  }
}

// A scan records the quantity standing only when the quantity check would pass it.
TEST_P(OrdineTest, ScanWithAnImpossibleQuantityStandingWritesNothing) {
  // The standing 999999 fails the same check as in quanw, so the scan writes no line.
  open();
  t_.type(form(), "quanw", "999999");
  scan(kBiscotti1);
  EXPECT_EQ(dialogText(), ImmissioneOrdine::kQtaErrata);
  t_.ok();
  EXPECT_EQ(righe(), "");
}

// Besides clearing the fields, "Annulla" empties eanCorr, so no article stays current for a later
// quantity.
TEST_P(OrdineTest, CancelClearsTheEntry) {
  open();
  byCode("9101");
  t_.type(form(), "quanw", "5");
  t_.click(form(), "Command13");
  for (const char* c : {"eanw", "quanw", "descrw", "codcasaw", "imballow", "qinvw", "cimpw",
                        "costow", "Prezzow", "margw", "offew", "statow"})
    EXPECT_EQ(text(c), "") << c;
  EXPECT_EQ(t_.modulo1().eanCorr.trimmed(), "");
  EXPECT_EQ(t_.session().focusName(), form() + ".eanw");
  quantity("5");  // nothing is left to write
  EXPECT_EQ(dialogText(), ImmissioneOrdine::kInesistente);
  t_.ok();
  EXPECT_EQ(righe(), "");
}

// Per the test's name, Down in eanw brings up the second stored line after the typed code. That
// line's current quantity and price are shown, and focus moves to quanw.
TEST_P(OrdineTest, DownArrowShowsTheSecondLineAfterTheCode) {
  addLine(kDodici, 9105, "2");
  addLine(kBiscotti1, 9101, "3");
  addLine(kDetersivo, 9102, "4");
  open();
  t_.type(form(), "eanw", "8009101000000");
  t_.down(form(), "eanw");
  EXPECT_EQ(text("eanw"), kDetersivo);
  EXPECT_EQ(text("qinvw"), "4");
  EXPECT_EQ(text("Prezzow"), "12,50");
  EXPECT_EQ(t_.session().focusName(), form() + ".quanw");
  quantity("7");
  EXPECT_EQ(lines(table(), " WHERE codcasa = 9102"), std::string(kDetersivo) + ":9102:7:42");
}

// Only the focused field is yellow. Entering eanw selects all 5 typed characters, so the next scan
// replaces them.
TEST_P(OrdineTest, FocusOnTheEanFieldSelectsIt) {
  open();
  t_.type(form(), "eanw", "80091");
  t_.focus(form(), "quanw");
  EXPECT_EQ(t_.get<ui::TextBox>(form(), "quanw").backColour(), ui::kYellow);
  t_.focus(form(), "eanw");
  auto& ean = t_.get<ui::TextBox>(form(), "eanw");
  EXPECT_EQ(ean.backColour(), ui::kYellow);
  EXPECT_EQ(ean.selLength(), 5);
  EXPECT_EQ(t_.get<ui::TextBox>(form(), "quanw").backColour(), ui::kWindowColour);
}

// The name generator uses the form name, so results read as Entry/OrdineTest.X/quova02f and
// .../quova02r.
INSTANTIATE_TEST_SUITE_P(Entry, OrdineTest,
                         ::testing::Values(Schermo{"quova02f", "ordine", "Totale Ordine"},
                                           Schermo{"quova02r", "resi", "Totale Resi"}),
                         [](const auto& info) { return info.param.form; });

// Tests here cover what only the order screen has or lacks, so they are not parameterised.
class Quova02fTest : public EntryStore {
 protected:
  Quova02fTest() { loginFornitore(); }
};

// The line of the barcode shown goes at once; the fields keep what they show.
TEST_F(Quova02fTest, DeleteWithoutQuestion) {
  exec(std::string("INSERT INTO ordine (eanrig, codcasa, colli) VALUES ('") + kBiscotti1 +
       "', 9101, 2), ('" + kDetersivo + "', 9102, 3)");
  t_.start("quova02f");
  t_.type("quova02f", "eanw", kBiscotti1);
  t_.type("quova02f", "quanw", "4");
  // Command12 deletes the line whose barcode is in eanw, with no confirmation. The quantity typed
  // is ignored, and both fields keep what they showed.
  t_.click("quova02f", "Command12");
  EXPECT_FALSE(t_.pendingDialog());
  EXPECT_EQ(lines("ordine"), std::string(kDetersivo) + ":9102:3:");
  EXPECT_EQ(t_.text("quova02f", "eanw"), kBiscotti1);
  EXPECT_EQ(t_.text("quova02f", "quanw"), "4");
  EXPECT_EQ(t_.session().focusName(), "quova02f.eanw");
  EXPECT_EQ(active(), "quova02f");
}

// The returns screen hides confirm and delete, and a click sent to the hidden Command12 is not
// applied.
TEST_F(Quova02fTest, ReturnsHaveNoConfirmAndNoDelete) {
  t_.start("quova02r");
  EXPECT_FALSE(t_.control("quova02r", "Command5").visible());
  EXPECT_FALSE(t_.control("quova02r", "Command12").visible());
  EXPECT_FALSE(t_.send({"quova02r", "Command12", ui::EventType::Click}).applied);
  t_.session().unload("quova02r");
  t_.start("quova02f");
  EXPECT_TRUE(t_.control("quova02f", "Command5").visible());
  EXPECT_TRUE(t_.control("quova02f", "Command12").visible());
}

// Command5 checks for zero or empty only, so 999999, which Enter in quanw refuses, is stored here:
// 999999 × 12 = 11999988.
TEST_F(Quova02fTest, ConfirmButtonOnlyRefusesAnEmptyOrZeroQuantity) {
  t_.start("quova02f");
  t_.type("quova02f", "codcasaw", "9101");
  t_.enter("quova02f", "codcasaw");
  t_.type("quova02f", "quanw", "0");
  t_.click("quova02f", "Command5");
  EXPECT_EQ(dialogText(), ImmissioneOrdine::kQtaErrata);
  t_.ok();
  EXPECT_EQ(lines("ordine"), "");
  t_.type("quova02f", "quanw", "999999");
  t_.click("quova02f", "Command5");
  EXPECT_FALSE(t_.pendingDialog());
  EXPECT_EQ(lines("ordine"), std::string(kBiscotti1) + ":9101:999999:11999988");
}

}  // namespace
