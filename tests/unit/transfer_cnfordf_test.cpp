// The supplier-order confirmation: an open order with nothing received, the last packages
// ordered per article, no stock moved, and an addition that grows the lines it has.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "transfer/cnfordf.h"
#include "transfer_store.h"

using namespace negozio;
using namespace negozio::testing;
using transfer::Cnfordf;

namespace {

constexpr const char* kRiga =
    "SELECT codutente, bannoc, bnumer, bns, bdator, articoli, unitam, imballo, costob, costof, "
    "quantita, quanci, collic, colli, descrizione, iva, desgru, eanrig, tipmov, totrig "
    "FROM ordini ";

TEST_F(TransferStore, NewSupplierOrderIsOpenAndMovesNoStock) {
  const std::string stock9101 = stock(9101);
  const std::string ean9101 = eanStock(kBiscotti);
  line(kOrdine, 9101, kBiscotti, "3");  // 3 packages of 6
  line(kOrdine, 9102, kAcqua, "0");
  open(kOrdine);
  t_.type(kOrdine.nome, "datorw", "01/12/2026");
  t_.click(kOrdine.nome, "Command1");

  ASSERT_TRUE(t_.pendingDialog());
  EXPECT_EQ(t_.pendingDialog()->text, Cnfordf::kCreato);
  EXPECT_EQ(t_.pendingDialog()->icon, ui::Icon::Information);
  t_.ok();
  EXPECT_FALSE(isOpen(kOrdine));
  EXPECT_EQ(
      dump("SELECT codutente, anno, numero, dataor, dscfornitore, codfor, codlis, fl1ts, "
           "fl3ts, fl2ts, dataco, tipodoc FROM testao WHERE numero = 3"),
      std::string("1|2026|3|01/12/2026|") + kDesFornitore35 + "|12|01| |N|O|12/12/2026|ORDFOR / ");
  EXPECT_EQ(dump(kRiga + std::string("WHERE bnumer = 3")),
            "1|2026|3|1|12/12/2026|9101|PZ|6|1,5|1,5|18|0|0|18|"
            "BISCOTTI FROLLINI AL BURRO DI MONTA|10|DOLCIARIO CONFEZIONA|8009101000001|AR|27 / ");
  EXPECT_EQ(counter("OF"), "3");
  // The last packages ordered and the day; the other line's article is untouched.
  EXPECT_EQ(dump("SELECT colliuo, datauo FROM listi01 WHERE codart = 9101"), "3|12/12/2026 / ");
  EXPECT_EQ(dump("SELECT colliuo, datauo FROM listi01 WHERE codart = 9102"), "(null)|(null) / ");
  EXPECT_EQ(stock(9101), stock9101);
  EXPECT_EQ(eanStock(kBiscotti), ean9101);
  EXPECT_EQ(working(kOrdine), "");
}

// Adding an article the order has grows its line (units, packages as units, total); the
// other lines follow the order's last; no message, no number, no header.
TEST_F(TransferStore, AdditionToAnOrderGrowsTheLineOfAnArticleItHas) {
  exec("DELETE FROM ordini WHERE bnumer = 2");
  exec(std::string("INSERT INTO ordini (codutente, bannoc, bnumer, bns, eanrig, quantita, colli, "
                   "quanci, collic, costof, totrig) VALUES (1, 2026, 2, 1, '") +
       kBiscotti + "', 12, 12, 0, 0, 1.5, 18), (1, 2026, 2, 4, '" + kAcqua +
       "', 12, 12, 0, 0, 0.2, 2.4), (1, 2025, 2, 9, '" + kBiscotti + "', 6, 6, 0, 0, 1.5, 9)");
  const std::string header = dump("SELECT * FROM testao ORDER BY numero");
  line(kOrdine, 9101, kBiscotti, "2");
  line(kOrdine, 9104, kOtto, "1");
  line(kOrdine, 9101, kBiscotti, "1");
  open(kOrdine);
  EXPECT_EQ(text(kOrdine, "numulw"), "2");
  t_.click(kOrdine.nome, "Check1");
  t_.click(kOrdine.nome, "Command2");

  EXPECT_EQ(t_.pendingTexts(), std::vector<std::string>{});
  EXPECT_FALSE(isOpen(kOrdine));
  EXPECT_EQ(working(kOrdine), "");
  EXPECT_EQ(docLines(kOrdine, 2),
            "1:8009101000001:30:30 4:8009102000008:12:12 5:0000080012345:1:1 ");
  EXPECT_EQ(dump("SELECT quanci, collic, totrig FROM ordini WHERE bnumer = 2 AND bannoc = 2026 "
                 "AND bns = 1"),
            "0|0|45 / ");
  EXPECT_EQ(dump(kRiga + std::string("WHERE bnumer = 2 AND bannoc = 2026 AND bns = 5")),
            "1|2026|2|5|12/12/2026|9104|PZ|1|2|2|1|0|0|1|CARAMELLE                          |10|"
            "DOLCIARIO           |0000080012345|AR|2 / ");
  EXPECT_EQ(docLines(kOrdine, 2, 2025), "9:8009101000001:6:6 ");
  EXPECT_EQ(dump("SELECT * FROM testao ORDER BY numero"), header);
  EXPECT_EQ(counter("OF"), "2");
  EXPECT_EQ(dump("SELECT colliuo FROM listi01 WHERE codart = 9101"), "1 / ");
}

}  // namespace
