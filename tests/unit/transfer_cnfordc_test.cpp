// The goods-receiving confirmation: the header and lines as the back office reads them,
// the article statistics and stock counters, and an addition to the last document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "transfer/cnfordc.h"
#include "transfer_store.h"

using namespace negozio;
using namespace negozio::testing;
using transfer::Cnfordc;

namespace {

constexpr const char* kRiga =
    "SELECT codutente, bannoc, bnumer, bns, bdator, articoli, unitam, imballo, costob, costof, "
    "quantita, quanci, collic, colli, descrizione, iva, desgru, eanrig, tipmov, totrig "
    "FROM ordinif ";

TEST_F(TransferStore, NewReceivingWritesHeaderLinesStatisticsAndStock) {
  // Two packages of six, eleven pieces counted: the pieces are what came in.
  line(kCarico, 9101, kBiscotti, "2", "11");
  open(kCarico);
  t_.type(kCarico.nome, "datorw", "01/12/2026");
  t_.click(kCarico.nome, "Command1");

  EXPECT_EQ(t_.pendingTexts(), std::vector<std::string>{});
  EXPECT_FALSE(isOpen(kCarico));
  EXPECT_EQ(
      dump("SELECT codutente, anno, numero, dataor, dscfornitore, codfor, fl1ts, fl3ts, "
           "fl2ts, dataco, tipodoc FROM testaof"),
      std::string("1|2026|1|01/12/2026|") + kDesFornitore35 + "|12|E|F||12/12/2026|FATTACQIMM / ");
  EXPECT_EQ(dump(kRiga),
            "1|2026|1|1|12/12/2026|9101|PZ|6|1,5|1,5|11|11|2|2|"
            "BISCOTTI FROLLINI AL BURRO DI MONTA|10|DOLCIARIO CONFEZIONA|8009101000001|AR|18 / ");
  EXPECT_EQ(counter("CF"), "1");
  // Last received: the packages, on the day of the confirmation.
  EXPECT_EQ(dump("SELECT qultcar, dultcar FROM listi01 WHERE codart = 9101"), "2|12/12/2026 / ");
  EXPECT_EQ(stock(9101), "111|20|5|40|86|10,75 / ");
  EXPECT_EQ(eanStock(kBiscotti), "41|2|1|6|36 / ");
  EXPECT_EQ(working(kCarico), "");

  // Nothing left to confirm.
  open(kCarico);
  EXPECT_EQ(t_.pendingTexts(), std::vector<std::string>{Cnfordc::kNessunCarico});
}

// Every line is its own document line, and each adds its pieces to the stock; counters
// never written count as 0.
TEST_F(TransferStore, ReceivingTwoLinesOfOneArticleAddsBoth) {
  line(kCarico, 9101, kBiscotti, "1", "6");
  line(kCarico, 9102, kAcqua, "1", "12");
  line(kCarico, 9101, kBiscotti, "2", "12");
  open(kCarico);
  t_.click(kCarico.nome, "Command1");
  EXPECT_EQ(docLines(kCarico, 1), "1:8009101000001:6:1 2:8009102000008:12:1 3:8009101000001:12:2 ");
  EXPECT_EQ(stock(9101), "118|20|5|40|93|11,62 / ");
  EXPECT_EQ(eanStock(kBiscotti), "48|2|1|6|43 / ");
  EXPECT_EQ(stock(9102), "12|(null)|(null)|(null)|12|3 / ");
  EXPECT_EQ(eanStock(kAcqua), "12|(null)|(null)|(null)|12 / ");
  EXPECT_EQ(dump("SELECT qultcar FROM listi01 WHERE codart = 9101"), "2 / ");
}

// The stock value is rounded to the cent, halves to the even cent.
TEST_F(TransferStore, StockValueRoundsHalfToEven) {
  struct Case {
    const char* cosmp;
    const char* quantita;
    const char* valgia;
  } cases[] = {{"0.125", "5", "0,62"},
               {"0.125", "3", "0,38"},
               {"0.125", "-3", "-0,38"},
               {"0.345", "1", "0,34"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cosmp) + " x " + c.quantita);
    exec(std::string("UPDATE listi01 SET qacq = 0, qinv = 0, qres = 0, qven = 0, cosmp = ") +
         c.cosmp + " WHERE codart = 9104");
    line(kCarico, 9104, kOtto, "1", c.quantita);
    open(kCarico);
    t_.click(kCarico.nome, "Command1");
    EXPECT_EQ(value("SELECT valgia FROM listi01 WHERE codart = 9104"), c.valgia);
  }
}

// A barcode whose article the price list lacks still counts its pieces; the price list
// gains nothing.
TEST_F(TransferStore, ReceivingAnArticleMissingFromThePriceListCountsItsBarcode) {
  line(kCarico, 9199, kSenzaListino, "2", "5");
  open(kCarico);
  t_.click(kCarico.nome, "Command1");
  EXPECT_EQ(eanStock(kSenzaListino), "9|0|0|0|9 / ");
  EXPECT_EQ(rows("SELECT * FROM listi01 WHERE codart = 9199"), 0);
  EXPECT_EQ(value("SELECT totrig FROM ordinif WHERE articoli = 9199"), "0");
}

// An addition puts every line after the document's last, merges nothing, and moves the
// stock as a new document does: the goods are in the store all the same.
TEST_F(TransferStore, AdditionToTheLastReceivingFollowsItsLastLineAndMovesStock) {
  exec(
      "INSERT INTO testaof (codutente, anno, numero, codfor, tipodoc) VALUES "
      "(1, 2026, 4, 12, 'FATTACQIMM'), (1, 2025, 9, 12, 'FATTACQIMM')");
  exec(std::string("INSERT INTO ordinif (codutente, bannoc, bnumer, bns, eanrig, quantita, "
                   "colli) VALUES (1, 2026, 4, 1, '") +
       kBiscotti + "', 6, 1), (1, 2026, 4, 2, '" + kAcqua + "', 12, 1), (1, 2026, 4, 5, '" +
       kAcqua + "', 12, 1), (1, 2025, 9, 8, '" + kAcqua + "', 1, 1)");
  exec("UPDATE numeri SET ultnum = 4 WHERE tipo = 'CF'");
  const std::string header = dump("SELECT * FROM testaof ORDER BY anno");
  line(kCarico, 9101, kBiscotti, "1", "6");
  line(kCarico, 9102, kAcqua, "0", "3");
  line(kCarico, 9104, kOtto, "2", "2");
  open(kCarico);
  EXPECT_EQ(text(kCarico, "numulw"), "4");
  t_.click(kCarico.nome, "Check1");
  t_.click(kCarico.nome, "Command2");

  EXPECT_EQ(t_.pendingTexts(), std::vector<std::string>{});
  EXPECT_FALSE(isOpen(kCarico));
  EXPECT_EQ(working(kCarico), "");
  EXPECT_EQ(docLines(kCarico, 4),
            "1:8009101000001:6:1 2:8009102000008:12:1 5:8009102000008:12:1 "
            "6:8009101000001:6:1 7:0000080012345:2:2 ");
  EXPECT_EQ(dump(kRiga + std::string("WHERE bnumer = 4 AND bns = 7")),
            "1|2026|4|7|12/12/2026|9104|PZ|1|2|2|2|2|2|2|CARAMELLE                          |10|"
            "DOLCIARIO           |0000080012345|AR|4 / ");
  EXPECT_EQ(dump("SELECT * FROM testaof ORDER BY anno"), header);
  EXPECT_EQ(counter("CF"), "4");
  EXPECT_EQ(stock(9101), "106|20|5|40|81|10,12 / ");
  EXPECT_EQ(eanStock(kBiscotti), "36|2|1|6|31 / ");
  EXPECT_EQ(dump("SELECT qultcar, dultcar FROM listi01 WHERE codart = 9104"), "2|12/12/2026 / ");
  EXPECT_EQ(stock(9102), "(null)|(null)|(null)|(null)|(null)|(null) / ");
}

}  // namespace
