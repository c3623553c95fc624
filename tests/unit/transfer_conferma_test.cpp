// What the confirmation screens share: the progress rule, the 13-digit barcode, the
// article of a line and the stock recomputation, and the flow of a screen that keeps the
// default reactions (a minimal screen over `carico` and `testaof` stands for them).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/connection.h"
#include "data/database.h"
#include "state/modulo1.h"
#include "test_terminal.h"
#include "transfer/conferma.h"
#include "transfer/righe.h"

using namespace negozio;
using namespace negozio::testing;
using namespace negozio::transfer;

namespace fs = std::filesystem;

namespace {

TEST(Progress, StepIsAThousandthRoundedHalfToEven) {
  struct Case {
    long lines;
    int16_t step;
  } cases[] = {{0, 0},    {1, 1000}, {3, 333},  {7, 143},  {400, 2},
               {1999, 1}, {2000, 0}, {2001, 0}, {40000, 0}};
  for (const Case& c : cases) EXPECT_EQ(progressStep(c.lines), c.step) << c.lines;
}

// The next position is position + step, kept while it stays at or below 1100: 800 + 300 = 1100
// stays, 801 + 300 = 1101 wraps to 0, and 1100 + 0 stays at 1100.
TEST(Progress, PositionStartsAgainPast1100) {
  struct Case {
    int16_t position, step, next;
  } cases[] = {{0, 333, 333}, {999, 1, 1000},  {800, 300, 1100},
               {801, 300, 0}, {1000, 1000, 0}, {1100, 0, 1100}};
  for (const Case& c : cases)
    EXPECT_EQ(nextProgress(c.position, c.step), c.next) << c.position << "+" << c.step;
}

// Trailing blanks are dropped before padding, so a code stored padded to 20 normalises like its
// bare form; 13 digits pass unchanged, and 14 digits are kept whole, not cut.
TEST(Barcode, ShortCodesGetLeadingZeros) {
  struct Case {
    const char* ean;
    const char* normalised;
  } cases[] = {{"80012345", "0000080012345"},
               {"123456789012", "0123456789012"},
               {"8009001000001", "8009001000001"},
               {"12345678901234", "12345678901234"},
               {"80012345            ", "0000080012345"},  // stored padded to 20
               {"", "0000000000000"}};
  for (const Case& c : cases) EXPECT_EQ(eanNormalizzato(c.ean), c.normalised) << c.ean;
}

// The process id, suite name and test name together keep concurrent runs and separate tests from
// sharing or deleting each other's directory.
fs::path tempDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return fs::temp_directory_path() / ("negozio-conferma-" + std::to_string(::getpid()) + "-" +
                                      info->test_suite_name() + "-" + info->name());
}

// A back-office file with two articles and their barcodes.
class BackOffice : public ::testing::Test {
 protected:
  // Leftovers of an aborted run are removed before the store is created; article 10 has every
  // field filled, while article 11 has only its code and description, so the Null handling can be
  // seen.
  BackOffice() : dir_(tempDir()) {
    fs::remove_all(dir_);
    const fs::path file = dir_ / "c/zoror/dati.sqlite";
    data::Connection::create(file, data::DatabaseKind::Store)
        ->exec(
            "INSERT INTO listi01 (codart, desart, imbart, przart, cofart, ivart, umart, desgru, "
            "qacq, qinv, qres, qven, cosmp) VALUES "
            "(10, 'BISCOTTI AL CIOCCOLATO CON NOCCIOLE INTERE', 12, 1.5, 1.25, '22', 'PZ', "
            "'DOLCIARIO', 100, 20, 5, 40.5, 0.335),"
            "(11, 'SALE', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);"
            "INSERT INTO codean (eanare, codare, eacq, einv, eres, even) VALUES "
            "('0000080012345', 10, 30, 2, 1, 6.5);");
    db_ = engine_.open(file);
  }
  // The recordset and every engine connection are closed before the directory is removed, so no
  // open file holds it.
  ~BackOffice() override {
    db_.reset();
    engine_.closeAll();
    fs::remove_all(dir_);
  }
  // The index is set before returning because the helpers under test look records up through the
  // table's current index.
  std::unique_ptr<data::TableRecordset> table(const char* name, const char* index) {
    auto t = db_->openTable(name);
    t->setIndex(index);
    return t;
  }

  fs::path dir_;
  data::Engine engine_;
  std::shared_ptr<data::Database> db_;
};

TEST_F(BackOffice, ArticleOfALine) {
  auto listi01 = table("listi01", "primary");
  const ArticoloListino found = cercaArticolo(*listi01, 10, "cofart");
  EXPECT_TRUE(found.trovato);
  EXPECT_EQ(found.codice, 10);
  // A 43-character description is cut to its first 35 characters.
  EXPECT_EQ(found.descrizione, "BISCOTTI AL CIOCCOLATO CON NOCCIOLE");
  EXPECT_EQ(found.descrizione.size(), 35u);
  EXPECT_EQ(found.imballo, 12);
  EXPECT_EQ(found.costo, 1.25);
  EXPECT_EQ(found.iva.toText(), "22");
  EXPECT_EQ(found.unita, "PZ");
  // The group is padded with blanks to 20 characters.
  EXPECT_EQ(found.gruppo, "DOLCIARIO" + std::string(11, ' '));
  // The third argument names the column read as cost: "cofart" gave 1.25, "przart" gives 1.5.
  EXPECT_EQ(cercaArticolo(*listi01, 10, "przart").costo, 1.5);

  // Found with empty fields: zeros and blanks, never a failure on Null.
  const ArticoloListino bare = cercaArticolo(*listi01, 11, "przart");
  EXPECT_TRUE(bare.trovato);
  EXPECT_EQ(bare.imballo, 0);
  EXPECT_EQ(bare.costo, 0);
  EXPECT_EQ(bare.iva.toText(), "0");
  EXPECT_EQ(bare.unita, "  ");

  // The code asked for is kept even when not found, so the caller can still write a placeholder
  // line for it.
  const ArticoloListino missing = cercaArticolo(*listi01, 99, "przart");
  EXPECT_FALSE(missing.trovato);
  EXPECT_EQ(missing.codice, 99);
  EXPECT_EQ(missing.descrizione, "Articolo non Trovato !!!!!!!       ");
  EXPECT_EQ(missing.imballo, 0);
  EXPECT_EQ(missing.costo, 0);
  EXPECT_EQ(missing.iva.toText(), "0");
  EXPECT_EQ(missing.unita, "00");
  EXPECT_EQ(missing.gruppo, std::string(20, ' '));
}

TEST_F(BackOffice, StockIsRecomputedFromTheCounters) {
  auto listi01 = table("listi01", "primary");
  auto codean = table("codean", "keyean");
  ricalcolaGiacenze(*listi01, *codean, 10, "0000080012345");
  // valgia is qgia times the average cost cosmp: 74.5 × 0.335.
  auto a = db_->openRecordset("SELECT * FROM listi01 WHERE codart = 10");
  EXPECT_EQ(a->field("qgia").toNumber(), 74.5);     // 100 + 20 - 5 - 40,5
  EXPECT_EQ(a->field("valgia").toNumber(), 24.96);  // 24,9575 to the cent
  auto e = db_->openRecordset("SELECT * FROM codean WHERE codare = 10");
  // The barcode row keeps its own counters, recomputed the same way from eacq, einv, eres and
  // even.
  EXPECT_EQ(e->field("egia").toNumber(), 24.5);  // 30 + 2 - 1 - 6,5

  // Missing records are skipped; empty counters count as 0.
  ricalcolaGiacenze(*listi01, *codean, 99, "0000000000099");
  // Article 11 exists, but all its counters are Null.
  ricalcolaGiacenze(*listi01, *codean, 11, "0000000000099");
  EXPECT_EQ(db_->openRecordset("SELECT * FROM listi01 WHERE codart = 11")->field("qgia").toNumber(),
            0);
}

// ---- the shared flow, with the default reactions --------------------------------------

// A receiving-like screen: lines of `carico` visited in stored order, a `testaof` header.
class Prova : public Conferma {
 public:
  explicit Prova(ui::Session& s)
      : Conferma(s, "prova", "Prova",
                 {"Primo Libero", "Ultimo ordine", "Confermi nuovo Carico", "Aggiunge a Carico",
                  "Data Ordine", "", "esci"}) {}
  // Records each line's codcasa in the order trasferisci receives it.
  std::vector<std::string> visti;
  bool chiusa = false;

 protected:
  bool daConfermare() override { return true; }
  const char* tabellaTestate() const override { return "testaof"; }
  std::string tabellaRighe() const override { return "carico"; }
  // The year and number come from modulo1(), which the tick boxes and the number fields have set
  // before a confirmation.
  void scriviTestata(data::Database& db) override {
    db.execute("INSERT INTO testaof (anno, numero) VALUES (" + std::to_string(modulo1().annoDoc) +
               ", " + std::to_string(modulo1().numDoc) + ")");
  }
  // A line with zero packages returns false and stays in the working table; the others leave it.
  bool trasferisci(data::RecordsetBase& riga, bool) override {
    visti.push_back(riga.field("codcasa").toText());
    return riga.field("colli").toNumber() != 0;
  }
  void concluso(bool) override { chiusa = true; }
};

class SharedFlow : public ::testing::Test {
 protected:
  // Header 2026/7 makes 8 the proposed new number and 7 the last. The lines are stored as 30, 10,
  // 20, out of key order, so the visit order shows the stored order. Both database paths must be
  // set before start, because the screen opens them when it loads.
  SharedFlow() : dir_(tempDir()) {
    fs::remove_all(dir_);
    data::Connection::create(dir_ / "c/zoror/dati.sqlite", data::DatabaseKind::Store)
        ->exec(
            "INSERT INTO testaof (anno, numero) VALUES (2026, 7);"
            "INSERT INTO carico (codcasa, colli) VALUES (30, 1), (10, 0), (20, 2);");
    t_ = std::make_unique<TestTerminal>(dir_);
    t_->registerForm("prova", [](ui::Session& s) { return std::make_unique<Prova>(s); });
    t_->modulo1().dbTerminale = "c:\\zoror\\dati.mdb";
    t_->modulo1().dbOrigine = "c:\\zoror\\dati.mdb";
    t_->start("prova");
  }
  ~SharedFlow() override {
    t_->session().engine().closeAll();
    fs::remove_all(dir_);
  }
  // The cast holds because only Prova is registered under "prova".
  Prova& screen() { return static_cast<Prova&>(*t_->session().form("prova")); }
  // Opens the same database the screen writes to, by resolving the terminal's path through the
  // session root.
  long rows(const std::string& sql) {
    return t_->session()
        .engine()
        .open(t_->session().root().database("c:\\zoror\\dati.mdb"))
        ->openRecordset(sql)
        ->recordCount();
  }

  fs::path dir_;
  std::unique_ptr<TestTerminal> t_;
};

// Opening ticks "Primo Libero" (Check2), so the new number 8 is chosen and only Command1 is shown.
TEST_F(SharedFlow, TickBoxesChooseTheNumberAndTheButton) {
  EXPECT_EQ(t_->text("prova", "numerow"), "8");
  EXPECT_EQ(t_->text("prova", "numulw"), "7");
  EXPECT_EQ(t_->modulo1().numDoc, 8);
  EXPECT_TRUE(t_->control("prova", "Command1").visible());
  EXPECT_FALSE(t_->control("prova", "Command2").visible());

  t_->click("prova", "Check1");
  EXPECT_EQ(t_->modulo1().numDoc, 7);
  EXPECT_FALSE(t_->get<ui::CheckBox>("prova", "Check2").checked());
  EXPECT_FALSE(t_->control("prova", "Command1").visible());
  EXPECT_TRUE(t_->control("prova", "Command2").visible());

  // The reaction runs on a touch that unticks the box too.
  t_->click("prova", "Check1");
  EXPECT_FALSE(t_->get<ui::CheckBox>("prova", "Check1").checked());
  EXPECT_EQ(t_->modulo1().numDoc, 7);
  EXPECT_TRUE(t_->control("prova", "Command2").visible());

  // A typed number counts only when a box is ticked afterwards.
  t_->type("prova", "numerow", "12");
  t_->click("prova", "Check2");
  EXPECT_EQ(t_->modulo1().numDoc, 12);
}

TEST_F(SharedFlow, LinesAreVisitedInStoredOrderAndLeaveWhenTransferred) {
  t_->click("prova", "Command1");
  EXPECT_EQ(screen().visti, (std::vector<std::string>{"30", "10", "20"}));
  EXPECT_TRUE(screen().chiusa);
  EXPECT_EQ(rows("SELECT * FROM carico"), 1);
  EXPECT_EQ(rows("SELECT * FROM testaof WHERE anno = 2026 AND numero = 8"), 1);
  EXPECT_EQ(screen().avanzamento(), 999);  // step 333, every visited line
}

TEST_F(SharedFlow, AnAdditionContinuesTheProgressAndAddsNoHeader) {
  t_->click("prova", "Command1");
  t_->session()
      .engine()
      .open(t_->session().root().database("c:\\zoror\\dati.mdb"))
      ->execute("INSERT INTO carico (codcasa, colli) VALUES (40, 1), (50, 1)");
  t_->click("prova", "Check1");
  t_->click("prova", "Command2");
  // 999 + 333 is past 1100: 0, then 333 and 666 (a new document would end at 999).
  EXPECT_EQ(screen().avanzamento(), 666);
  // The original header 7 and the new 8; the addition wrote no third.
  EXPECT_EQ(rows("SELECT * FROM testaof"), 2);
}

}  // namespace
