// The selling-price change: opening (no terminal file, an article handed over), the code entry
// (article codes whole, /10, /100, EANs, codes that are no number), the figures of an article
// (VAT rule, offer, margin, markup stored or computed), the new price from a markup, from a
// margin and typed (on the keypad or not), the checks of "Conferma", and the save: price list,
// every barcode of the article, the register of price changes, all in one transaction and only
// on the article shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "prices/colori.h"
#include "prices/quova08b.h"
#include "prices_store.h"
#include "ui/colours.h"
#include "ui/controls.h"

using namespace negozio;
using namespace negozio::testing;
using prices::Quova08b;

namespace {

class Quova08bTest : public PricesStore {
 protected:
  void open() { t_.start("quova08b"); }
  Quova08b& screen() { return static_cast<Quova08b&>(*t_.session().form("quova08b")); }
  std::string text(const std::string& control) { return t_.text("quova08b", control); }
  void type(const std::string& control, const std::string& text) {
    t_.type("quova08b", control, text);
  }
  void enter(const std::string& control, const std::string& text) {
    type(control, text);
    t_.enter("quova08b", control);
  }
  void scan(const std::string& code) { enter("eanw", code); }
  void click(const std::string& control) { t_.click("quova08b", control); }
  void keys(const std::string& digits) {
    for (char c : digits) click(std::string("cifra") + c);
  }
  bool keypadShown() { return t_.control("quova08b", "tastiera").visible(); }
  // "terminale:codart:prezzoprec:prezzonuovo:modo" of every row of the register.
  std::string registro() {
    std::string r;
    auto rs = query("SELECT * FROM variazioniprezzi");
    for (; !rs->eof(); rs->moveNext()) {
      if (!r.empty()) r += " ";
      r += rs->field("terminale").toText() + ":" + rs->field("codart").toText() + ":" +
           rs->field("prezzoprec").toText() + ":" + rs->field("prezzonuovo").toText() + ":" +
           rs->field("modo").toText();
    }
    return r;
  }
  void expectNothingSaved() {
    EXPECT_EQ(listino(9201, "przpub"), "1,59");
    EXPECT_EQ(codici(9201),
              "8009201000005::::: 8009201000012::A:1,59:0:0 8009201000029::A:1,59:6:9,54");
    EXPECT_EQ(registro(), "");
  }
};

// ---- opening -----------------------------------------------------------------------------

TEST_F(Quova08bTest, OpeningWithoutTerminalFileSaysSoAndLoadsNothing) {
  t_.modulo1().dbTerminale = "";
  t_.modulo1().eanCorr = kPasta;
  open();
  ASSERT_TRUE(t_.pendingDialog());
  EXPECT_EQ(t_.pendingDialog()->text, "ATTENZIONE !!!. Non è stato selezionato l'archivio dati");
  EXPECT_EQ(t_.pendingDialog()->icon, ui::Icon::Information);
  EXPECT_EQ(text("descrw"), "");
  EXPECT_EQ(t_.modulo1().codListino.str(), "01");
  EXPECT_EQ(t_.modulo1().annoDoc, 2026);
}

// The label screen hands its article over in eanCorr: it is shown whole, with its code in the
// EAN field, and its price can be changed at once.
TEST_F(Quova08bTest, ArticleHandedOverIsShownWholeAndCanBeSaved) {
  t_.modulo1().eanCorr = kPastaA;
  open();
  EXPECT_FALSE(t_.pendingDialog());
  EXPECT_EQ(text("eanw"), kPastaA);
  EXPECT_EQ(text("descrw"), "PASTA DI SEMOLA 500 G");
  EXPECT_EQ(text("codcasaw"), "9201");
  EXPECT_EQ(text("Prezzow"), "1,59");
  EXPECT_EQ(text("nuovopvw"), "1,59");
  EXPECT_EQ(text("margw"), "23,27");
  EXPECT_EQ(t_.session().focusName(), "quova08b.ricaw");
  type("ricaw", "30");
  click("Command5");
  EXPECT_EQ(listino(9201, "przpub"), "1,6");
  EXPECT_EQ(registro(), "TERM1:9201:1,59:1,6:R");
}

// ---- code entry --------------------------------------------------------------------------

TEST_F(Quova08bTest, CodeEntryFindsArticleCodesThenEans) {
  struct Case {
    std::string typed, ean, description, codice;
  } cases[] = {
      {"9201", kPasta, "PASTA DI SEMOLA 500 G", "9201"},       // article code
      {"92015", kPasta, "PASTA DI SEMOLA 500 G", "9201"},      // without its last digit
      {"920157", kPasta, "PASTA DI SEMOLA 500 G", "9201"},     // without its last two
      {"80012345", "80012345", "GOMME DA MASTICARE", "9205"},  // no article: an EAN
      {kOlio, kOlio, "OLIO EXTRAVERGINE 1 L", "9202"},
      {kIgnoto, kIgnoto, "???? Articolo non esiste ...", ""},
  };
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    click("Command13(0)");
    scan(c.typed);
    EXPECT_FALSE(t_.pendingDialog());
    EXPECT_EQ(text("eanw"), c.ean);
    EXPECT_EQ(text("descrw"), c.description);
    EXPECT_EQ(text("codcasaw"), c.codice);
    EXPECT_EQ(t_.session().focusName(), c.codice.empty() ? "quova08b.eanw" : "quova08b.ricaw");
  }
}

// A code that is not a number is said, and the article shown before goes away.
TEST_F(Quova08bTest, CodeThatIsNoNumberGetsAMessage) {
  open();
  scan(kPasta);
  scan("PASTA");
  ASSERT_TRUE(t_.pendingDialog());
  EXPECT_EQ(t_.pendingDialog()->text, Quova08b::kCodiceNonNumerico);
  t_.ok();
  EXPECT_EQ(text("eanw"), "PASTA");
  for (const char* c : {"descrw", "codcasaw", "Prezzow", "costow", "nuovopvw", "margw"})
    EXPECT_EQ(text(c), "") << c;
  EXPECT_EQ(t_.session().focusName(), "quova08b.eanw");
  click("Command5");  // nothing to save
  expectNothingSaved();
}

TEST_F(Quova08bTest, ByArticleCodeShowsTheArticleWithItsBarcode) {
  open();
  scan(kOlio);
  enter("codcasaw", "9201");
  EXPECT_EQ(text("eanw"), kPasta);  // not the code of the article shown before
  EXPECT_EQ(text("descrw"), "PASTA DI SEMOLA 500 G");
  EXPECT_EQ(text("codicenorlw"), "9201");
  EXPECT_EQ(text("Prezzow"), "1,59");
  EXPECT_EQ(text("offew"), "0");
  EXPECT_EQ(text("margw"), "23,27");
  EXPECT_EQ(t_.session().focusName(), "quova08b.ricaw");
  type("ricaw", "30");
  click("Command5");
  EXPECT_EQ(listino(9201, "przpub"), "1,6");
  EXPECT_EQ(listino(9202, "przpub"), "7,9");
}

TEST_F(Quova08bTest, MissingArticlesAreSaid) {
  struct Case {
    std::string code;
    bool byCode;
    std::string description, message;
  } cases[] = {
      {kSenzaListino, false, "", Quova08b::kInesistente},
      {kIgnoto, false, "???? Articolo non esiste ...", ""},
      {"7777", true, "", Quova08b::kInesistente},
      {"SETTE", true, "", Quova08b::kCodiceNonNumerico},
  };
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    click("Command13(1)");
    enter(c.byCode ? "codcasaw" : "eanw", c.code);
    EXPECT_EQ(text("descrw"), c.description);
    EXPECT_EQ(dialogText(), c.message);
    if (t_.pendingDialog()) t_.ok();
  }
}

// ---- what an article shows ---------------------------------------------------------------

TEST_F(Quova08bTest, FiguresOfAnArticle) {
  struct Case {
    std::string ean;
    int day;
    std::string prezzo, costo, offerta, margine, ricarica, nuovo;
  } cases[] = {
      // VAT 22 %: 1,00 + 0,22; margin (1,59 - 1,22) / 1,59; the stored markup.
      {kPasta, 12, "1,59", "1,22", "0", "23,27", "30,00", "1,59"},
      // Offer running: the offer cost with VAT and the margin on the offer price.
      {kOlio, 12, "7,90", "4,95", "6,90", "42,75", "40,00", "7,90"},
      {kOlio, 20, "7,90", "4,95", "6,90", "42,75", "40,00", "7,90"},
      {kOlio, 21, "7,90", "5,50", "0", "30,38", "40,00", "7,90"},  // over
      // VAT code 60 is no rate; no stored markup: it is computed from the price (95 %), and
      // the proposal follows from it, rounded to 5 cents, with its margin.
      {kAcqua, 12, "0,39", "0,20", "0", "50,00", "95,00", "0,40"},
  };
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ean + " day " + std::to_string(c.day));
    t_.clock().set(DateTime{2026, 12, c.day, 9, 0, 0, true});
    click("Command13(0)");
    scan(c.ean);
    EXPECT_FALSE(t_.pendingDialog()) << dialogText();
    EXPECT_EQ(text("Prezzow"), c.prezzo);
    EXPECT_EQ(text("costow"), c.costo);
    EXPECT_EQ(text("offew"), c.offerta);
    EXPECT_EQ(text("margw"), c.margine);
    EXPECT_EQ(text("ricaw"), c.ricarica);
    EXPECT_EQ(text("nuovopvw"), c.nuovo);
  }
}

// Filling the markup with the text it already holds is no change: the proposal stays the price
// in force, whatever the markup field held before.
TEST_F(Quova08bTest, StoredMarkupDoesNotReplaceThePriceInForce) {
  open();
  for (const char* ean : {kPasta, kOlio, kPasta, kPasta}) {
    SCOPED_TRACE(ean);
    scan(ean);
    EXPECT_FALSE(t_.pendingDialog()) << dialogText();
    EXPECT_EQ(text("nuovopvw"), text("Prezzow"));
    EXPECT_EQ(screen().modo(), prices::Modo::Prezzo);
  }
}

// ---- the new price -----------------------------------------------------------------------

TEST_F(Quova08bTest, PriceFromMarkup) {
  struct Case {
    std::string ricarica, nuovo, margine, message, focus;
  } cases[] = {
      {"30", "1,60", "23,75", "", "ricaw"},
      {"25,2", "1,55", "21,29", "", "ricaw"},  // 1,5274 -> 1,53 -> 1,55
      {"1000,99", "13,45", "90,93", "", "ricaw"},
      {"-10", "1,10", "-10,91", "", "ricaw"},
      {"1001", "1,59", "23,27", Quova08b::kRicaricaOltre1000, "ricaw"},
      {"0", "1,59", "23,27", Quova08b::kRicaricaZero, "ricaw"},
      {"-100", "1,59", "23,27", Quova08b::kRicaricaSotto100, "ricaw"},
  };
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ricarica);
    click("Command13(0)");
    scan(kPasta);
    type("ricaw", c.ricarica);
    EXPECT_EQ(text("nuovopvw"), c.nuovo);
    EXPECT_EQ(text("margw"), c.margine);
    EXPECT_EQ(dialogText(), c.message);
    if (t_.pendingDialog()) {
      EXPECT_EQ(t_.pendingDialog()->icon, ui::Icon::Information);
      t_.ok();
    }
    EXPECT_EQ(t_.session().focusName(), "quova08b." + c.focus);
  }
}

TEST_F(Quova08bTest, MarkupWithoutCostSaysSo) {
  open();
  type("ricaw", "30");
  EXPECT_EQ(dialogText(), Quova08b::kCostoNonValido);
  t_.ok();
  EXPECT_EQ(t_.session().focusName(), "quova08b.costow");
}

// A zero cost warns and still computes: the price is then 0 and the margin stays as it was.
TEST_F(Quova08bTest, ZeroCostWarnsAndComputes) {
  exec("UPDATE listi01 SET cofart = 0 WHERE codart = 9201");
  open();
  scan(kPasta);
  EXPECT_EQ(text("costow"), "0,00");
  type("ricaw", "40");
  EXPECT_EQ(dialogText(), Quova08b::kCostoNullo);
  t_.ok();
  EXPECT_EQ(text("nuovopvw"), "0,00");
  EXPECT_EQ(text("margw"), "100,00");
}

TEST_F(Quova08bTest, PriceFromMargin) {
  struct Case {
    std::string margine, nuovo, margineDopo, message;
  } cases[] = {
      {"25", "1,63", "25,00", ""},  // 1,22 / 0,75 = 1,6267: not rounded to 5 cents
      {"-10", "1,11", "-10,00", ""},
      {"0", "", "0", ""},  // nothing to compute
      {"100", "", "100", Quova08b::kMargineOltre100},
      {"150", "", "150", Quova08b::kMargineOltre100},
      {"abc", "", "", Quova08b::kMargineZero},
  };
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.margine);
    click("Command13(0)");
    scan(kPasta);
    type("nuovopvw", "");  // the price is computed only into an empty field
    enter("margw", c.margine);
    EXPECT_EQ(text("nuovopvw"), c.nuovo);
    EXPECT_EQ(text("margw"), c.margineDopo);
    EXPECT_EQ(dialogText(), c.message);
    if (t_.pendingDialog()) t_.ok();
  }
  // With a price in the field the margin changes nothing.
  click("Command13(0)");
  scan(kPasta);
  enter("margw", "25");
  EXPECT_EQ(text("nuovopvw"), "1,59");
}

TEST_F(Quova08bTest, PriceFromMarginIsRegisteredAsSuch) {
  open();
  scan(kPasta);
  type("nuovopvw", "");
  enter("margw", "25");
  click("Command5");
  EXPECT_FALSE(t_.pendingDialog()) << dialogText();
  EXPECT_EQ(listino(9201, "przpub"), "1,63");
  EXPECT_EQ(listino(9201, "marg"), "25");
  EXPECT_EQ(registro(), "TERM1:9201:1,59:1,63:M");
}

// ---- keypad and "INVIO" ------------------------------------------------------------------

TEST_F(Quova08bTest, KeypadTypesThePriceInCentsAfterATouchOnIt) {
  open();
  scan(kPasta);
  EXPECT_FALSE(keypadShown());
  click("nuovopvw");
  EXPECT_EQ(text("nuovopvw"), "");
  EXPECT_TRUE(keypadShown());
  EXPECT_TRUE(screen().digitaPrezzo());
  EXPECT_FALSE(screen().digitaRicarica());
  keys("125");
  click("Command16");
  EXPECT_FALSE(t_.pendingDialog()) << dialogText();
  // Markup and margin follow the price: (1,25 - 1,22) / 1,22 and (1,25 - 1,22) / 1,25.
  EXPECT_EQ(listino(9201, "przpub"), "1,25");
  EXPECT_EQ(listino(9201, "ricart"), "2,46");
  EXPECT_EQ(listino(9201, "marg"), "2,4");
  EXPECT_EQ(registro(), "TERM1:9201:1,59:1,25:P");
  EXPECT_FALSE(screen().digitaPrezzo());
  EXPECT_EQ(text("eanw"), "");
  EXPECT_EQ(t_.session().focusName(), "quova08b.eanw");
}

// Without the touch on the price the same digits are euros.
TEST_F(Quova08bTest, KeypadDigitsAreEurosWithoutTheTouchOnThePrice) {
  open();
  scan(kPasta);
  type("nuovopvw", "");
  t_.focus("quova08b", "margw");  // the margin brings the keypad up
  EXPECT_TRUE(keypadShown());
  keys("125");
  EXPECT_EQ(text("nuovopvw"), "125");
  click("Command16");
  EXPECT_EQ(listino(9201, "przpub"), "125");
}

// A price typed is saved as typed: "INVIO" computes markup and margin from it and does not turn
// it into the price of that markup rounded to 5 cents.
TEST_F(Quova08bTest, TypedPriceIsNotRoundedToFiveCents) {
  open();
  scan(kPasta);
  click("nuovopvw");
  keys("123");
  click("Command16");
  EXPECT_EQ(listino(9201, "przpub"), "1,23");
  EXPECT_EQ(listino(9201, "ricart"), "0,82");
  EXPECT_EQ(registro(), "TERM1:9201:1,59:1,23:P");
}

TEST_F(Quova08bTest, KeypadTypesTheMarkupAfterATouchOnIt) {
  open();
  scan(kPasta);
  click("ricaw");
  EXPECT_EQ(text("ricaw"), "");
  EXPECT_TRUE(screen().digitaRicarica());
  keys("30");
  EXPECT_EQ(text("nuovopvw"), "1,60");
  click("Command15");  // USCITA hides the keypad
  EXPECT_FALSE(keypadShown());
  click("Command5");
  EXPECT_EQ(listino(9201, "przpub"), "1,6");
  EXPECT_EQ(listino(9201, "ricart"), "30");
  EXPECT_EQ(listino(9201, "marg"), "23,75");
  EXPECT_EQ(registro(), "TERM1:9201:1,59:1,6:R");
}

// ---- "Conferma" and Enter in the price ---------------------------------------------------

TEST_F(Quova08bTest, ConfirmSavesPriceBarcodesAndRegisterTogether) {
  open();
  scan(kPasta);
  type("ricaw", "30");
  click("Command5");
  EXPECT_FALSE(t_.pendingDialog()) << dialogText();
  EXPECT_EQ(listino(9201, "przpub"), "1,6");
  EXPECT_EQ(listino(9201, "marg"), "23,75");
  EXPECT_EQ(listino(9201, "ricart"), "30");
  // Every barcode marked for labels; those with a price of their own take the new one, a pack
  // that said no pieces counting as one.
  EXPECT_EQ(codici(9201),
            "8009201000005:S:::: 8009201000012:S:A:1,6:1:1,6 8009201000029:S:A:1,6:6:9,6");
  auto rs = query("SELECT * FROM variazioniprezzi");
  ASSERT_FALSE(rs->eof());
  EXPECT_EQ(rs->field("dataora").date(), kTestNow);
  EXPECT_EQ(registro(), "TERM1:9201:1,59:1,6:R");
  EXPECT_EQ(codici(9202), "8009202000004:::::");  // other articles untouched
  for (const char* c : {"eanw", "descrw", "codcasaw", "Prezzow", "costow", "margw", "offew",
                        "nuovopvw", "codicenorlw", "ricaw"})
    EXPECT_EQ(text(c), "") << c;
  EXPECT_EQ(t_.modulo1().eanCorr.trimmed(), "");
  EXPECT_EQ(t_.session().focusName(), "quova08b.eanw");
}

TEST_F(Quova08bTest, ConfirmChecks) {
  struct Case {
    std::string field, value, message, focus;
  } cases[] = {
      {"margw", "abc", Quova08b::kMargineZero, "margw"},
      {"margw", "0", Quova08b::kMargineZero, "margw"},
      {"nuovopvw", "", Quova08b::kInserirePrezzo, "nuovopvw"},
      {"nuovopvw", "0", Quova08b::kInserirePrezzo, "nuovopvw"},
      {"nuovopvw", "-1,50", Quova08b::kInserirePrezzo, "nuovopvw"},
      {"nuovopvw", "uno", Quova08b::kInserirePrezzo, "nuovopvw"},
  };
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field + "=" + c.value);
    click("Command13(0)");
    scan(kPasta);
    type(c.field, c.value);
    click("Command5");
    ASSERT_TRUE(t_.pendingDialog());
    EXPECT_EQ(t_.pendingDialog()->text, c.message);
    EXPECT_EQ(t_.pendingDialog()->icon, ui::Icon::None);
    t_.ok();
    EXPECT_EQ(text(c.field), "");
    EXPECT_EQ(t_.session().focusName(), "quova08b." + c.focus);
    expectNothingSaved();
  }
  // An empty markup: "Ricarica = 0 ".
  click("Command13(0)");
  scan(kPasta);
  click("ricaw");
  click("Command5");
  EXPECT_EQ(t_.pendingTexts(), std::vector<std::string>{Quova08b::kRicaricaNulla});
  t_.ok();
  EXPECT_EQ(t_.session().focusName(), "quova08b.ricaw");
  expectNothingSaved();
}

// A price of 0 refused by "Conferma" also ends the keypad typing.
TEST_F(Quova08bTest, ZeroPriceClearsTheKeypadFlags) {
  open();
  scan(kPasta);
  click("nuovopvw");
  keys("0");
  click("Command5");
  EXPECT_EQ(dialogText(), Quova08b::kInserirePrezzo);
  t_.ok();
  EXPECT_FALSE(screen().digitaPrezzo());
  EXPECT_FALSE(screen().digitaRicarica());
}

TEST_F(Quova08bTest, EnterInThePriceSavesAtOnce) {
  struct Case {
    std::string typed, saved;
  } cases[] = {
      {"1,99", "1,99"}, {"199", "1,99"},  // bare digits are cents
      {"0", "1,59"},                      // nothing saved
      {"-2", "1,59"},   {"uno", "1,59"},
  };
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    exec("UPDATE listi01 SET przpub = 1.59 WHERE codart = 9201");
    click("Command13(0)");
    scan(kPasta);
    enter("nuovopvw", c.typed);
    EXPECT_FALSE(t_.pendingDialog()) << dialogText();
    EXPECT_EQ(listino(9201, "przpub"), c.saved);
    if (c.saved == "1,59") {
      EXPECT_EQ(text("nuovopvw"), "");
      EXPECT_EQ(t_.session().focusName(), "quova08b.nuovopvw");
      EXPECT_EQ(text("descrw"), "PASTA DI SEMOLA 500 G");
    } else {
      EXPECT_EQ(text("descrw"), "");
    }
  }
}

// A code typed over the article shown without Enter does not take that article's new price.
TEST_F(Quova08bTest, PriceIsSavedOnlyOnTheArticleShown) {
  open();
  scan(kPasta);
  type("ricaw", "30");
  type("eanw", kOlio);
  click("Command5");
  EXPECT_EQ(dialogText(), Quova08b::kCodiceCambiato);
  t_.ok();
  EXPECT_EQ(listino(9202, "przpub"), "7,9");
  EXPECT_EQ(codici(9202), "8009202000004:::::");
  expectNothingSaved();
  EXPECT_EQ(text("nuovopvw"), "1,60");  // nothing lost: Enter on the code, or back to it
  EXPECT_EQ(t_.session().focusName(), "quova08b.eanw");
  type("eanw", kPastaSei);  // another barcode of the same article
  click("Command5");
  EXPECT_EQ(listino(9201, "przpub"), "1,6");
}

TEST_F(Quova08bTest, ArticleWithoutBarcodeIsSavedByItsCode) {
  open();
  enter("codcasaw", std::to_string(kSenzaEan));
  EXPECT_EQ(text("descrw"), "SACCHETTO CARTA");
  EXPECT_EQ(text("eanw"), "");
  type("ricaw", "100");
  click("Command5");
  EXPECT_FALSE(t_.pendingDialog()) << dialogText();
  // Cost 0,05 + 0,01 of VAT, doubled: 0,12, down to 0,10.
  EXPECT_EQ(listino(kSenzaEan, "przpub"), "0,1");
}

// A barcode whose article the price list lacks: nothing is written, not even the label marks.
TEST_F(Quova08bTest, NothingIsWrittenWithoutTheArticle) {
  open();
  type("eanw", kSenzaListino);
  enter("nuovopvw", "1,50");
  EXPECT_EQ(dialogText(), Quova08b::kInesistente);
  EXPECT_EQ(t_.pendingDialog()->icon, ui::Icon::Critical);
  t_.ok();
  EXPECT_EQ(codici(9299), "8009299000001:::::");
  expectNothingSaved();
}

// ---- the register in files made before it ------------------------------------------------

TEST_F(Quova08bTest, OldFileGetsTheRegisterWithItsFirstChange) {
  exec("DROP TABLE variazioniprezzi");
  open();
  scan(kPasta);
  type("ricaw", "30");
  click("Command5");
  EXPECT_FALSE(t_.pendingDialog()) << dialogText();
  EXPECT_EQ(registro(), "TERM1:9201:1,59:1,6:R");
  EXPECT_EQ(listino(9201, "przpub"), "1,6");
}

// A failure half-way leaves the price list, the barcodes and the register as they were, and
// the operator reads that the change was not made.
TEST_F(Quova08bTest, FailedChangeWritesNothing) {
  exec("CREATE TRIGGER rifiuto BEFORE UPDATE ON listi01 BEGIN SELECT RAISE(ABORT, 'no'); END");
  open();
  scan(kPasta);
  type("ricaw", "30");
  click("Command5");
  ASSERT_TRUE(t_.pendingDialog());
  EXPECT_EQ(t_.pendingDialog()->text, ui::Session::kErroreArchivio);
  t_.ok();
  expectNothingSaved();
  EXPECT_EQ(text("nuovopvw"), "1,60");  // the entry stays, to try again
}

// ---- buttons and colours -----------------------------------------------------------------

TEST_F(Quova08bTest, NewAndCancelClearTheEntryButTheMarkup) {
  open();
  for (const char* button : {"Command13(0)", "Command13(1)"}) {
    SCOPED_TRACE(button);
    scan(kPasta);
    click(button);
    for (const char* c : {"eanw", "descrw", "codcasaw", "Prezzow", "costow", "margw", "offew",
                          "nuovopvw", "codicenorlw"})
      EXPECT_EQ(text(c), "") << c;
    EXPECT_EQ(text("ricaw"), "30,00");
    EXPECT_EQ(t_.session().focusName(), "quova08b.eanw");
  }
  scan(kPasta);
  click("Command1");
  EXPECT_EQ(t_.session().form("quova08b"), nullptr);
  EXPECT_EQ(t_.modulo1().eanCorr.trimmed(), "");
}

TEST_F(Quova08bTest, FocusColours) {
  open();
  scan(kPasta);  // focus on the markup
  auto colour = [&](const char* c) { return t_.control("quova08b", c).backColour(); };
  EXPECT_EQ(colour("ricaw"), ui::kYellow);
  EXPECT_EQ(colour("margw"), prices::kRossoChiaro);
  EXPECT_EQ(colour("Command5"), prices::kBordoAttivo);
  EXPECT_EQ(colour("eanw"), ui::kWindowColour);
  click("nuovopvw");
  EXPECT_EQ(colour("nuovopvw"), ui::kYellow);
  EXPECT_EQ(colour("ricaw"), prices::kBordoAttivo);
}

}  // namespace
