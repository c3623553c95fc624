// The receipt entry of pre-receipt 7: header on first opening, price barcodes, one line per
// code, the quantity limits, the totals, unknown codes, the hand-over from the receipt view
// and "Elimina".
#include <gtest/gtest.h>

#include <string>

#include "receipts/sco02.h"
#include "receipts_store.h"

using namespace negozio;
using namespace negozio::testing;

namespace {

// Drives the entry form sco02 for one pre-receipt number, by default 7.
class Sco02Test : public ReceiptStore {
 protected:
  // Sets the operator number before starting the form, because the form writes the header under
  // that number on its first opening.
  void open(int oper = 7) {
    t_.modulo1().operatore = static_cast<int16_t>(oper);
    t_.start("sco02");
  }
  std::string text(const std::string& control) { return t_.text("sco02", control); }
  // Types the code and presses Enter, as a scanner would.
  void scan(const std::string& code) {
    t_.type("sco02", "eanw", code);
    t_.enter("sco02", "eanw");
  }
  void quantity(const std::string& q) {
    t_.type("sco02", "quanw", q);
    t_.enter("sco02", "quanw");
  }
  // Returns the article lines (codope 2) of receipt 7 in the order they were written.
  std::string lines() {
    return dump(
        "SELECT rtrim(eanrig), codcasa, descrizione, quantita, colli, prezzo, codope, trx "
        "FROM scontrini WHERE oper = 7 AND codope = 2 ORDER BY rowid");
  }
};

TEST_F(Sco02Test, FirstOpeningWritesTheHeaderOnce) {
  open();
  EXPECT_EQ(text("operw"), "7");
  // The header keeps its number in eanrig, codope 13 and trx P, puts the customer in both
  // descrizione and desfor, and stores quantity 0 with colli empty.
  EXPECT_EQ(dump("SELECT oper, rtrim(eanrig), codope, trx, descrizione, desfor, data, quantita, "
                 "colli, prezzo FROM scontrini"),
            "7|7|13|P|SIG. ROSSI|SIG. ROSSI|12/12/2026|0|(null)|0 / ");
  t_.session().unload("sco02");
  // Reopening finds the header and writes no second one.
  open();
  EXPECT_EQ(rows("SELECT * FROM scontrini"), 1);
  EXPECT_EQ(text("totqw"), "0");
  EXPECT_EQ(text("qinvw"), "0,00");
}

TEST_F(Sco02Test, PriceBarcodesCarryTheirPrice) {
  open();
  // "2": the article of the first 7 characters, the price from characters 8 to 12.
  scan("2123456012349");
  // The first 7 characters, "2123456", find article 9203, and characters 8 to 12, "01234", give
  // 12,34.
  EXPECT_EQ(text("codcasaw"), "9203");
  EXPECT_EQ(text("descrw"), "FORMAGGIO AL BANCO");
  EXPECT_EQ(text("Prezzow"), "12,34");
  EXPECT_EQ(text("quanw"), "1");
  EXPECT_EQ(t_.session().focusName(), "sco02.quanw");
  // Enter on the proposed quantity writes the line with quantity 1.
  t_.enter("sco02", "quanw");
  // "99": one fixed article for every ticket, each line with its own price.
  scan("9900042012345");
  // The second ticket's characters 8 to 12, "00050", give 0,50.
  t_.enter("sco02", "quanw");
  scan("9900043000500");
  // Command5 confirms the last scan without an Enter on the quantity.
  t_.click("sco02", "Command5");
  // The ticket article is looked up in codean, not fixed in the case.
  const std::string scale =
      value("SELECT codare FROM codean WHERE mid(eanare,1,12) = '990000000000'");
  EXPECT_EQ(dump("SELECT rtrim(eanrig), codcasa, prezzo, quantita FROM scontrini "
                 "WHERE codope = 2 ORDER BY rowid"),
            "2123456012349|9203|12,34|1 / 9900042012345|" + scale + "|12,34|1 / 9900043000500|" +
                scale + "|0,5|1 / ");
  // 12,34 + 12,34 + 0,50 = 25,18. Three lines of quantity 1 make totqw 3.
  EXPECT_EQ(text("qinvw"), "25,18");
  EXPECT_EQ(text("totqw"), "3");
}

TEST_F(Sco02Test, TheSameCodeAgainChangesItsLine) {
  open();
  scan(kProsciutto);
  EXPECT_EQ(text("Prezzow"), "2,50");
  quantity("2");
  scan(kProsciutto);
  // Entering 3 next replaces that quantity rather than adding to it, so the line ends at 3, not 5.
  EXPECT_EQ(text("quanw"), "2");  // the quantity already on the receipt
  quantity("3");
  // colli follows the quantity, and the description is cut to 35 characters.
  EXPECT_EQ(lines(), "8009201000003|9201|PROSCIUTTO COTTO ALTA QUALITA AFFET|3|3|2,5|2|P / ");
  EXPECT_EQ(text("totqw"), "3");
  // 3 × 2,50 = 7,50.
  EXPECT_EQ(text("qinvw"), "7,50");
}

TEST_F(Sco02Test, QuantityLimitsOnEnter) {
  struct Caso {
    const char* quantity;
    bool accepted;
  };
  // 1000,5 and 1000 are accepted, 1001 is refused, and an empty field is accepted.
  const Caso cases[] = {{"1000,5", true}, {"1000", true}, {"1001", false}, {"", true}};
  open();
  for (const Caso& c : cases) {
    // Each case starts without lines, so the count is that case's alone.
    exec("DELETE FROM scontrini WHERE codope = 2");
    scan(kPane);
    quantity(c.quantity);
    if (c.accepted) {
      EXPECT_FALSE(t_.pendingDialog()) << c.quantity;
      EXPECT_EQ(rows("SELECT * FROM scontrini WHERE codope = 2"), 1) << c.quantity;
    } else {
      ASSERT_TRUE(t_.pendingDialog()) << c.quantity;
      EXPECT_EQ(t_.pendingDialog()->text, "ATTENZIONE ! Inserire la Q.tà corretta");
      t_.ok();
      EXPECT_EQ(rows("SELECT * FROM scontrini WHERE codope = 2"), 0) << c.quantity;
      // A refused quantity is cleared from the field.
      EXPECT_EQ(text("quanw"), "");
    }
  }
  // An empty quantity is one piece.
  EXPECT_EQ(dump("SELECT quantita FROM scontrini WHERE codope = 2"), "1 / ");
}

TEST_F(Sco02Test, KeypadAndConfirmButton) {
  open();
  // Command5 with no code scanned only warns.
  t_.click("sco02", "Command5");
  ASSERT_TRUE(t_.pendingDialog());
  EXPECT_EQ(t_.pendingDialog()->text, "ATTENZIONE ! Inserire un codice");
  t_.ok();
  scan(kPane);
  // cifraCanc clears the proposed quantity before the keypad builds "1,5".
  t_.click("sco02", "cifraCanc");
  for (const char* k : {"cifra1", "cifraVirgola", "cifra5"}) t_.click("sco02", k);
  EXPECT_EQ(text("quanw"), "1,5");
  t_.click("sco02", "Command5");
  EXPECT_EQ(dump("SELECT quantita, prezzo FROM scontrini WHERE codope = 2"), "1,5|1,2 / ");
  // 1,5 × 1,20 = 1,80, and the code field is cleared for the next scan.
  EXPECT_EQ(text("qinvw"), "1,80");
  EXPECT_EQ(text("eanw"), "");
}

// Codes that name no article: said on screen, nothing written, the operator stays here.
TEST_F(Sco02Test, UnknownCodesStayOnTheReceipt) {
  open();
  // An EAN missing from codean, a short non-numeric code, and a "2" price barcode whose first 7
  // characters match no article.
  for (const char* code : {"8000000000000", "ABC123", "2999999000100"}) {
    scan(code);
    EXPECT_EQ(text("descrw"), "???? Articolo non esiste ...") << code;
    t_.click("sco02", "Command5");
    ASSERT_TRUE(t_.pendingDialog()) << code;
    EXPECT_EQ(t_.pendingDialog()->text, "ATTENZIONE !!!! Articolo inesistente ...");
    t_.ok();
    // The form stays open after the message is dismissed.
    EXPECT_TRUE(t_.session().form("sco02")->visible()) << code;
  }
  // An article without any barcode: its line could not be told apart.
  exec("INSERT INTO listi01 (codart, desart, przpub) VALUES (9299, 'SENZA CODICE', 1)");
  // The article is chosen by its code in codcasaw, not by a barcode.
  t_.type("sco02", "codcasaw", "9299");
  t_.enter("sco02", "codcasaw");
  EXPECT_EQ(text("descrw"), "SENZA CODICE");
  EXPECT_EQ(text("eanw"), "");  // not the code of the article before
  // Confirming a quantity for an article with no barcode shows kSenzaEan and writes no line.
  quantity("1");
  ASSERT_TRUE(t_.pendingDialog());
  EXPECT_EQ(t_.pendingDialog()->text, receipts::Sco02::kSenzaEan);
  t_.ok();
  EXPECT_EQ(rows("SELECT * FROM scontrini WHERE codope = 2"), 0);
}

// A short number is first an article code of the terminal's barcodes.
TEST_F(Sco02Test, ArticleCodeTypedInTheEanField) {
  open();
  // "9202" is found as an article code among the terminal's barcodes, so the field is filled with
  // that article's barcode.
  scan("9202");
  EXPECT_EQ(text("eanw"), kPane);
  EXPECT_EQ(text("descrw"), "PANE");
  // An article code typed in codcasaw shows the full description from the article list, uncut, and
  // fills in its barcode.
  t_.type("sco02", "codcasaw", "9201");
  t_.enter("sco02", "codcasaw");
  EXPECT_EQ(text("descrw"), "PROSCIUTTO COTTO ALTA QUALITA AFFETTATO FINE");
  EXPECT_EQ(text("eanw"), kProsciutto);
}

TEST_F(Sco02Test, HandOverFromTheReceiptViewShowsTheLine) {
  header(7);
  line(7, "9900042012345       ", "BILANCIA", 12.34, 2);
  // eanCorr names the line to show when the entry opens from the receipt view.
  t_.modulo1().eanCorr = "9900042012345";
  open();
  EXPECT_EQ(text("eanw"), "9900042012345");
  EXPECT_EQ(text("Prezzow"), "12,34");
  EXPECT_EQ(text("quanw"), "2");
  // The new quantity replaces 2 on that same line.
  quantity("3");
  EXPECT_EQ(dump("SELECT quantita FROM scontrini WHERE codope = 2"), "3 / ");
}

TEST_F(Sco02Test, EliminaReturnsToTheReceiptView) {
  open();
  scan(kPane);
  quantity("2");
  scan(kProsciutto);
  quantity("1");
  scan(kPane);
  // Command12 deletes the line of the code last scanned (bread), after a confirmation whose
  // default answer is "no".
  t_.click("sco02", "Command12");
  ASSERT_TRUE(t_.pendingDialog());
  EXPECT_EQ(t_.pendingDialog()->title, "Elimina articolo");
  EXPECT_EQ(t_.pendingDialog()->defaultButton, "no");
  t_.answer(true);
  EXPECT_EQ(t_.session().form("sco02"), nullptr);
  EXPECT_EQ(t_.session().activeForm()->name(), "sco04");
  // Two grid rows: the heading row and the prosciutto line, whose quantity 1 is the total.
  EXPECT_EQ(t_.get<ui::Grid>("sco04", "ord").rows(), 2);
  EXPECT_EQ(t_.text("sco04", "totqw"), "1");
  // The header row is kept.
  EXPECT_EQ(rows("SELECT * FROM scontrini WHERE codope = 13"), 1);
}

// The Down arrow walks this receipt's lines in code order, never another receipt's.
TEST_F(Sco02Test, DownArrowMovesToTheNextLineOfThisReceipt) {
  header(7);
  line(7, kProsciutto, "PROSCIUTTO COTTO", 2.5, 4);
  line(8, "8009201500000", "ALTRO SCONTRINO", 1, 1);
  line(7, kPane, "PANE", 1.2, 2);
  open();
  // The typed code sorts before the prosciutto line. Receipt 8's "8009201500000" sorts between
  // prosciutto and bread and must be skipped.
  t_.type("sco02", "eanw", "8009201000000");
  t_.down("sco02", "eanw");
  EXPECT_EQ(text("eanw"), kProsciutto);
  EXPECT_EQ(text("quanw"), "4");
  EXPECT_EQ(t_.session().focusName(), "sco02.quanw");
  t_.down("sco02", "eanw");
  EXPECT_EQ(text("eanw"), kPane);
  EXPECT_EQ(text("quanw"), "2");
  t_.down("sco02", "eanw");  // the last line: nothing further
  EXPECT_EQ(text("eanw"), kPane);
}

// Lines of a receipt already at the register are not changed.
TEST_F(Sco02Test, ATransferredReceiptTakesNoLines) {
  // The header is already marked "T", so adding a line is refused with kChiuso.
  header(7, "SIG. ROSSI", "T");
  open();
  scan(kPane);
  quantity("1");
  ASSERT_TRUE(t_.pendingDialog());
  EXPECT_EQ(t_.pendingDialog()->text, receipts::Sco02::kChiuso);
  t_.ok();
  EXPECT_EQ(rows("SELECT * FROM scontrini WHERE codope = 2"), 0);
}

}  // namespace
