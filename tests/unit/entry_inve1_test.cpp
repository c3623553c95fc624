// The inventory file INVE1.dat written by "Crea file testo INVE1.dat" on the inventory and
// goods-received grids: the bytes of each line, every operator's inventory lines whichever
// grid asks, the empty inventory, and a file that cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "entry/griglia.h"
#include "entry/inve1.h"
#include "entry/screens.h"
#include "orders_store.h"

using namespace negozio;
using namespace negozio::testing;
using entry::Griglia;
namespace fs = std::filesystem;

namespace {

TEST(RigaInve1, ThirteenCharactersOfCodeAndFourOfQuantity) {
  struct Caso {
    Value ean, quantita;
    std::string riga;
  } casi[] = {
      {Value("8001234567895"), Value(12.0), "80012345678950012"},
      {Value("80012345"), Value(12.0), "80012345     0012"},
      {Value("8001234567895       "), Value(int64_t{7}), "80012345678950007"},  // padded form
      {Value("80012345678951234"), Value(1.0), "80012345678950001"},            // cut to 13
      {Value("8001234567895"), Value(10000.0), "80012345678951000"},
      {Value("8001234567895"), Value(123456.0), "80012345678951234"},
      {Value("8001234567895"), Value(2.5), "80012345678950003"},  // the pattern rounds half up
      {Value("8001234567895"), Value(0.4), "80012345678950000"},
      {Value("8001234567895"), Value(0.0), "80012345678950000"},
      {Value("8001234567895"), Value(-3.0), "8001234567895-000"},
      {Value("8001234567895"), Value(), "80012345678950000"},  // no quantity
      {Value(), Value(5.0), "             0005"},              // no code
      {Value("CAFFÈ"), Value(1.0), "CAFFÈ        0001"},       // widths count characters
      {Value("800\r\n12"), Value(1.0), "800  12      0001"},   // never splits the line
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.riga);
    EXPECT_EQ(entry::rigaInve1(c.ean, c.quantita), c.riga);
  }
}

class Inve1 : public OrdersStore, public ::testing::WithParamInterface<const char*> {
 protected:
  Inve1() {
    entry::registerEntryScreens(t_.session());
    t_.registerForm("menu", [](ui::Session& s) {
      return std::make_unique<ui::Form>(s, "menu", "Menu", ui::Size{8940, 10950});
    });
    t_.start("menu");
    t_.modulo1().operatore = 7;
  }

  const char* griglia() const { return GetParam(); }
  fs::path cartella() { return t_.session().root().resolve("C:\\veltro"); }
  fs::path file() { return t_.session().root().resolve(Griglia::kFileInventario); }
  std::string contenuto() {
    std::ifstream in(file(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void inventario(const std::string& valori) {
    db(kGestionale)
        ->execute("INSERT INTO inventario (oper, eanrig, colli, quantita) VALUES " + valori);
  }
  Griglia& apri() {
    t_.session().show(griglia());
    EXPECT_TRUE(t_.pendingTexts().empty());
    return static_cast<Griglia&>(*t_.session().form(griglia()));
  }
  void esporta() {
    auto r = t_.click(griglia(), "Command2");
    EXPECT_FALSE(r.failed) << r.error;
  }
  // Files the export may have left beside INVE1.dat (a temporary one above all).
  std::vector<std::string> altriFile() {
    std::vector<std::string> r;
    for (const auto& e : fs::directory_iterator(cartella()))
      if (e.path().filename() != "inve1.dat") r.push_back(e.path().filename().string());
    return r;
  }
};

// Every inventory line of every operator, in stored order, the quantity in pieces; the
// goods-received grid exports the inventory too. Then the grid closes.
TEST_P(Inve1, WritesEveryInventoryLineAndCloses) {
  inventario(
      "(7, '8001234567895', 1, 12), (8, '80012345', 1, 12), (7, '8009001000001       ', 2, "
      "10000), (9, '8001234567895', 1, 2.5), (7, '8002000000002', 1, 0), (7, NULL, 1, NULL)");
  db(kGestionale)
      ->execute("INSERT INTO carico (oper, eanrig, colli, quantita) VALUES (7, '7777', 1, 99)");
  {
    std::ofstream old(file(), std::ios::binary);
    old << "RIGA PRECEDENTE CHE NON DEVE RESTARE\r\n";
  }
  apri();
  esporta();

  EXPECT_EQ(contenuto(),
            "80012345678950012\r\n"
            "80012345     0012\r\n"
            "80090010000011000\r\n"
            "80012345678950003\r\n"
            "80020000000020000\r\n"
            "             0000\r\n");
  EXPECT_TRUE(t_.pendingTexts().empty());
  EXPECT_EQ(t_.session().form(griglia()), nullptr);
  EXPECT_TRUE(altriFile().empty());
  EXPECT_TRUE(t_.log().empty());
}

// No inventory lines: the message, an empty file in place of the earlier one, and the grid
// stays open on the (empty) inventory table.
TEST_P(Inve1, EmptyInventoryGivesAnEmptyFileAndStaysOpen) {
  db(kGestionale)
      ->execute("INSERT INTO carico (oper, eanrig, colli, quantita) VALUES (7, '7777', 1, 99)");
  {
    std::ofstream old(file(), std::ios::binary);
    old << "80012345678950012\r\n";
  }
  Griglia& f = apri();
  esporta();

  ASSERT_TRUE(t_.pendingDialog());
  EXPECT_EQ(t_.pendingDialog()->text, "ATTENZIONE !!!. Non ci sono dati ");
  EXPECT_EQ(t_.pendingDialog()->icon, ui::Icon::Information);
  t_.ok();
  ASSERT_TRUE(fs::exists(file()));
  EXPECT_EQ(fs::file_size(file()), 0u);
  ASSERT_NE(t_.session().form(griglia()), nullptr);
  EXPECT_EQ(f.dati.recordSource, "SELECT * FROM inventario");
  EXPECT_EQ(f.ord.rows(), 1);
  EXPECT_EQ(f.ord.textMatrix(0, 1), "oper");
  EXPECT_TRUE(altriFile().empty());
}

// The file cannot be written: the operator is told plainly (the details are logged), the
// grid stays open, no half file is left and no folder is created.
TEST_P(Inve1, FileThatCannotBeWrittenIsReportedAndNothingIsLeft) {
  inventario("(7, '8001234567895', 1, 12)");
  struct Caso {
    const char* come;
    std::string messaggio;
  } casi[] = {{"folder missing", Griglia::kCartellaMancante},
              {"a folder in the file's place", Griglia::kFileNonScritto}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.come);
    fs::remove_all(cartella());
    if (c.messaggio == Griglia::kFileNonScritto) fs::create_directories(file());
    apri();
    esporta();

    ASSERT_EQ(t_.pendingTexts(), std::vector<std::string>{c.messaggio});
    EXPECT_EQ(t_.pendingDialog()->icon, ui::Icon::Critical);
    EXPECT_EQ(c.messaggio.find('\\'), std::string::npos);
    EXPECT_EQ(c.messaggio.find('/'), std::string::npos);
    t_.ok();
    ASSERT_FALSE(t_.log().empty());
    EXPECT_NE(t_.log().back().find("inve1.dat"), std::string::npos);
    EXPECT_NE(t_.session().form(griglia()), nullptr);
    if (c.messaggio == Griglia::kCartellaMancante) {
      EXPECT_FALSE(fs::exists(cartella()));
    } else {
      EXPECT_TRUE(fs::is_directory(file()));
      EXPECT_TRUE(altriFile().empty());
    }
    t_.click(griglia(), "Command1");
  }
}

TEST_P(Inve1, WithoutBackOfficeDatabaseWritesNothing) {
  fs::remove(file());
  t_.modulo1().dbGestionale = "";
  t_.session().show(griglia());
  t_.ok();  // the opening says so already
  esporta();
  EXPECT_EQ(t_.pendingTexts(), std::vector<std::string>{Griglia::kNoArchivio});
  t_.ok();
  EXPECT_FALSE(fs::exists(file()));
  EXPECT_NE(t_.session().form(griglia()), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Griglie, Inve1, ::testing::Values("quova06", "quova06b"));

}  // namespace
