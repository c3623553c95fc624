// The returns confirmation: one open note per supplier and year, a new note numbered after
// every supplier's, its header and lines, the returned goods leaving the stock, and an
// addition that merges lines of one barcode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "transfer/cnfordr.h"
#include "transfer_store.h"

using namespace negozio;
using namespace negozio::testing;
using transfer::Cnfordr;

namespace {

constexpr const char* kRiga =
    "SELECT codutente, bannoc, bnumer, bns, codtipdoc, bdator, articoli, unitam, imballo, costof, "
    "prezzo, colli, quantita, descrizione, iva, desgru, eanrig, tipmov, bflag1, totrig "
    "FROM resmo ";

TEST_F(TransferStore, ReturnsOpenOnTheSuppliersOpenNote) {
  struct Case {
    const char* reste;  // (numero, anno, cliente, regis) rows
    bool aperto;
    const char* numerow;
    const char* numulw;
  } cases[] = {
      {"(4, 2026, 12, 'P'), (6, 2026, 30, 'P'), (2, 2026, 12, 'R')", true, "5", "4"},
      {"(3, 2026, 12, 'P'), (6, 2026, 12, 'P')", true, "7", "6"},  // the last one
      // Only registered notes: a new one after the year's highest of every supplier.
      {"(2, 2026, 12, 'R'), (5, 2026, 12, 'R'), (7, 2026, 30, 'P')", false, "8", "7"},
      // Last year's open note is last year's.
      {"(9, 2025, 12, 'P')", false, "1", "0"},
  };
  line(kResi, 9101, kBiscotti, "2");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reste);
    exec("DELETE FROM reste");
    exec(std::string("INSERT INTO reste (numero, anno, cliente, regis) VALUES ") + c.reste);
    open(kResi);
    EXPECT_EQ(t_.pendingTexts(), std::vector<std::string>{});
    EXPECT_EQ(text(kResi, "numerow"), c.numerow);
    EXPECT_EQ(text(kResi, "numulw"), c.numulw);
    EXPECT_EQ(std::to_string(t_.modulo1().numDoc), c.aperto ? c.numulw : c.numerow);
    EXPECT_EQ(checked(kResi, "Check1"), c.aperto);
    EXPECT_EQ(checked(kResi, "Check2"), !c.aperto);
    // While a note is open, adding to it is the only choice.
    EXPECT_EQ(control(kResi, "Check2").visible(), !c.aperto);
    EXPECT_EQ(control(kResi, "numerow").visible(), !c.aperto);
    EXPECT_EQ(control(kResi, "Command1").visible(), !c.aperto);
    EXPECT_EQ(control(kResi, "Command2").visible(), c.aperto);
    EXPECT_FALSE(control(kResi, "ProgressBar1").visible());
    t_.click(kResi.nome, "Annulla");
  }
}

TEST_F(TransferStore, NewReturnWritesHeaderAndLinesAndTakesTheGoodsOutOfStock) {
  line(kResi, 9101, kBiscotti, "2");
  open(kResi);
  t_.type(kResi.nome, "datorw", "01/12/2026");
  t_.click(kResi.nome, "Command1");

  ASSERT_TRUE(t_.pendingDialog());
  EXPECT_EQ(t_.pendingDialog()->text, Cnfordr::kCreato);
  EXPECT_EQ(t_.pendingDialog()->icon, ui::Icon::Information);
  t_.ok();
  EXPECT_FALSE(isOpen(kResi));
  EXPECT_EQ(dump("SELECT codutente, anno, numero, dataor, dsccliente, cliente, codlis, fl1ts, "
                 "regis, datafa, tipodoc, codtipdoc FROM reste"),
            std::string("1|2026|1|01/12/2026|") + kDesFornitore35 +
                "|12|01| |P|12/12/2026|DDTRESFOR   |RF / ");
  EXPECT_EQ(dump(kRiga),
            "1|2026|1|1|RF|12/12/2026|9101|PZ|6|1,25|1,25|2|12|"
            "BISCOTTI FROLLINI AL BURRO DI MONTA|10|DOLCIARIO CONFEZIONA|8009101000001|AR|V|15 / ");
  EXPECT_EQ(counter("RF"), "1");
  EXPECT_EQ(stock(9101), "100|20|17|40|63|7,88 / ");
  EXPECT_EQ(eanStock(kBiscotti), "30|2|13|6|13 / ");
  // A new note records no last packages.
  EXPECT_EQ(dump("SELECT colliuo, datauo FROM listi01 WHERE codart = 9101"), "9|05/01/2026 / ");
  EXPECT_EQ(working(kResi), "");
}

// Without its document type the note is made with the numbering type held from before,
// and that type's counter records it.
TEST_F(TransferStore, AReturnWithoutItsDocumentTypeKeepsTheNumberingTypeItHeld) {
  exec("DELETE FROM tipodoc WHERE coddoc = 'DDTRESFOR'");
  t_.modulo1().tipoNumeratore = "CF";
  line(kResi, 9101, kBiscotti, "2");
  open(kResi);
  t_.click(kResi.nome, "Command1");
  t_.ok();
  EXPECT_EQ(value("SELECT codtipdoc FROM reste"), "CF");
  EXPECT_EQ(value("SELECT codtipdoc FROM resmo"), "CF");
  EXPECT_EQ(counter("CF"), "1");
  EXPECT_EQ(counter("RF"), "0");
}

// Adding to the open note merges a barcode it has (the line counter still moves on), adds
// the others, records the last packages and takes the goods out of stock.
TEST_F(TransferStore, AdditionToTheOpenNoteMergesByBarcode) {
  exec(
      "INSERT INTO reste (codutente, anno, numero, cliente, regis, tipodoc, codtipdoc) VALUES "
      "(1, 2026, 3, 12, 'P', 'DDTRESFOR', 'RF')");
  exec(std::string("INSERT INTO resmo (codutente, bannoc, bnumer, bns, eanrig, colli, quantita, "
                   "costof, prezzo, totrig, tipmov, bflag1) VALUES (1, 2026, 3, 1, '") +
       kBiscotti + "', 2, 12, 1.25, 1.25, 15, 'AR', 'V'), (1, 2026, 3, 2, '" + kAcqua +
       "', 1, 12, 0.18, 0.18, 2.16, 'AR', 'V')");
  exec("UPDATE numeri SET ultnum = 3 WHERE tipo = 'RF'");
  const std::string header = dump("SELECT * FROM reste");
  line(kResi, 9101, kBiscotti, "1");
  line(kResi, 9102, kAcqua, "0");
  line(kResi, 9104, kOtto, "2");
  open(kResi);
  ASSERT_TRUE(control(kResi, "Command2").visible());
  t_.click(kResi.nome, "Command2");

  ASSERT_TRUE(t_.pendingDialog());
  EXPECT_EQ(t_.pendingDialog()->text, Cnfordr::kAggiunto);
  EXPECT_EQ(t_.pendingDialog()->icon, ui::Icon::Information);
  t_.ok();
  EXPECT_FALSE(isOpen(kResi));
  EXPECT_EQ(working(kResi), "");
  EXPECT_EQ(docLines(kResi, 3), "1:8009101000001:18:3 2:8009102000008:12:1 4:0000080012345:2:2 ");
  EXPECT_EQ(dump("SELECT totrig, tipmov, bflag1 FROM resmo WHERE bns = 1"), "22,5|AR|V / ");
  // An added line carries neither movement type nor flag.
  EXPECT_EQ(dump(kRiga + std::string("WHERE bns = 4")),
            "1|2026|3|4|RF|12/12/2026|9104|PZ|1|1,9|1,9|2|2|CARAMELLE                          |10|"
            "DOLCIARIO           |0000080012345|(null)|(null)|3,8 / ");
  EXPECT_EQ(dump("SELECT * FROM reste"), header);
  EXPECT_EQ(counter("RF"), "3");
  EXPECT_EQ(stock(9101), "100|20|11|40|69|8,62 / ");
  EXPECT_EQ(eanStock(kBiscotti), "30|2|7|6|19 / ");
  EXPECT_EQ(stock(9104), "0|0|2|0|-2|-2 / ");
  EXPECT_EQ(
      dump("SELECT colliuo, datauo FROM listi01 WHERE codart IN (9101, 9104) ORDER BY codart"),
      "1|12/12/2026 / 2|12/12/2026 / ");
  EXPECT_EQ(dump("SELECT colliuo FROM listi01 WHERE codart = 9102"), "(null) / ");
}

}  // namespace
