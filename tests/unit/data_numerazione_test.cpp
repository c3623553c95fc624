// Document numbering in the back office: the numbering type of a document type, the next
// number from a header table and from the counters, and the recording of a number given,
// also inside the caller's own transaction.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "basic/errors.h"
#include "data/connection.h"
#include "data/database.h"
#include "data/numerazione.h"

namespace fs = std::filesystem;
using namespace negozio;
using namespace negozio::data;

namespace {

class NumerazioneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("negozio-num-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    auto c = Connection::create(dir_ / "dati.sqlite", DatabaseKind::Store);
    // Codes stored as the back office happens to write them: padded or not.
    c->exec(
        "INSERT INTO tipodoc (coddoc, dscdoc, numeratore) VALUES "
        "('INVENTARIO', 'INVENTARIO DI MAGAZZINO', 'IN'), "
        "('DDTRESFOR   ', 'DDT DI RESO', 'RF'), "
        "('FATTACQIMM', 'CARICO MERCE', 'C'), "
        "('ORDFOR      ', 'ORDINE A FORNITORE', 'OFX')");
    c->exec(
        "INSERT INTO numeri (codutente, tipo, anno, ultnum) VALUES "
        "(1, 'IN', 2026, 41), (1, 'IN', 2025, 300), (2, 'IN', 2026, 90), "
        "(1, 'CF', 2026, 12), (1, 'RF', 2026, NULL)");
    db_ = engine_.open(dir_ / "dati.sqlite");
  }
  void TearDown() override {
    engine_.closeAll();
    db_.reset();
    fs::remove_all(dir_);
  }

  // Every counter by "codutente tipo anno", with its last number ("Null" when none).
  std::map<std::string, std::string> counters() {
    std::map<std::string, std::string> r;
    for (auto rs = db_->openRecordset("SELECT * FROM numeri"); !rs->eof(); rs->moveNext())
      r[rs->field("codutente").toText() + " " + rs->field("tipo").toText() + " " +
        rs->field("anno").toText()] =
          rs->field("ultnum").isNull() ? "Null" : rs->field("ultnum").toText();
    return r;
  }
  int64_t ultnum(int codUtente, const char* tipo, int anno) {
    auto rs = db_->openRecordset(
        "SELECT ultnum FROM numeri WHERE codutente = " + std::to_string(codUtente) +
        " AND tipo = " + sqlText(tipo) + " AND anno = " + std::to_string(anno));
    return rs->field("ultnum").whole();
  }

  fs::path dir_;
  Engine engine_;
  std::shared_ptr<Database> db_;
};

TEST_F(NumerazioneTest, DocumentTypeGivesItsNumberingTypeOfTwoCharacters) {
  struct Case {
    const char* tipoDoc;
    std::optional<std::string> numeratore;
  } cases[] = {
      {"INVENTARIO", "IN"},             // stored without trailing blanks
      {"INVENTARIO  ", "IN"},           // asked as the headers carry it
      {"DDTRESFOR", "RF"},              // stored padded to 12
      {"FATTACQIMM", "C "},             // a short numbering type is padded
      {"ORDFOR", "OF"},                 // a long one is cut
      {"INVENTARIO DI", std::nullopt},  // cut to 12 it is another code
      {"INVENT", std::nullopt},
      {"", std::nullopt},
      {"L'INVENTARIO", std::nullopt},  // an apostrophe is a character like any other
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("tipoDoc \"") + c.tipoDoc + "\"");
    EXPECT_EQ(cercaTipoDoc(*db_, c.tipoDoc), c.numeratore);
  }
}

TEST_F(NumerazioneTest, CounterGivesTheNumberAfterTheLastOne) {
  struct Case {
    int16_t codUtente;
    const char* tipo;
    int32_t anno;
    std::optional<int32_t> prossimo;
  } cases[] = {
      {1, "IN", 2026, 42},
      {1, "IN ", 2026, 42},  // the type as 2 characters
      {1, "IN", 2025, 301},
      {2, "IN", 2026, 91},
      {1, "RF", 2026, 1},             // a counter not given a number yet
      {1, "IN", 2027, std::nullopt},  // no counter for the year
      {1, "OF", 2026, std::nullopt},
      {3, "IN", 2026, std::nullopt},
      {0, "IN", 2026, std::nullopt},  // the lookup takes the user code as it is
      {1, "I", 2026, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.codUtente) + " \"" + c.tipo + "\" " + std::to_string(c.anno));
    EXPECT_EQ(prossimoDaNumeri(*db_, c.codUtente, c.tipo, c.anno), c.prossimo);
  }
}

TEST_F(NumerazioneTest, CounterAtTheLimitOfItsFieldIsAFailureNotANegativeNumber) {
  db_->execute("UPDATE numeri SET ultnum = 2147483647 WHERE tipo = 'CF'");
  EXPECT_THROW(prossimoDaNumeri(*db_, 1, "CF", 2026), OverflowError);
}

TEST_F(NumerazioneTest, RecordingOverwritesTheLastNumberOfThatCounterOnly) {
  struct Case {
    int16_t codUtente;
    const char* tipo;
    int32_t anno;
    int32_t numDoc;
    const char* recordedIn;  // counter that changes; empty when none
  } cases[] = {
      {1, "IN", 2026, 50, "1 IN 2026"},
      {1, "IN", 2026, 7, "1 IN 2026"},  // lower than ultnum: overwritten, not kept at the maximum
      {0, "IN", 2026, 8, "1 IN 2026"},  // user code 0 stands for 1
      {2, "IN", 2026, 95, "2 IN 2026"},
      {1, "RF", 2026, 3, "1 RF 2026"},  // a counter without a number yet
      {1, "CF ", 2026, 13, "1 CF 2026"},
      {1, "IN", 2027, 1, ""},  // no counter: nothing recorded
      {5, "IN", 2026, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.codUtente) + " \"" + c.tipo + "\" " + std::to_string(c.anno) +
                 " <- " + std::to_string(c.numDoc));
    auto expected = counters();
    if (*c.recordedIn) expected[c.recordedIn] = std::to_string(c.numDoc);
    EXPECT_EQ(registraNumero(*db_, c.codUtente, c.tipo, c.anno, c.numDoc), *c.recordedIn != 0);
    EXPECT_EQ(counters(), expected);
  }
}

TEST_F(NumerazioneTest, HeaderTableGivesTheNumberAfterTheHighestOfTheYear) {
  db_->execute(
      "INSERT INTO testaof (codutente, anno, numero) VALUES "
      "(1, 2025, 40), (1, 2025, 3), (1, 2026, 7), (1, 2026, 3), (1, 2027, 90)");
  struct Case {
    int32_t anno;
    int32_t prossimo;
  } cases[] = {{2026, 8}, {2025, 41}, {2027, 91}, {2024, 1}, {2028, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.anno);
    const NumeriTestate n = prossimoDaTestate(*db_, "testaof", c.anno);
    EXPECT_EQ(n.prossimo, c.prossimo);
    EXPECT_EQ(n.ultimo, c.prossimo - 1);
  }
}

// The returns look only at the supplier's open documents.
TEST_F(NumerazioneTest, HeaderTableNarrowedByTheCallersCondition) {
  db_->execute(
      "INSERT INTO reste (codutente, anno, numero, cliente, regis) VALUES "
      "(1, 2026, 1, 10, 'R'), (1, 2026, 2, 20, 'P'), (1, 2026, 3, 10, 'P'), "
      "(1, 2026, 4, 20, 'R'), (1, 2025, 9, 10, 'P')");
  const Condizione aperti{"cliente = ? AND regis <> 'R'", {Value(int64_t{10})}};
  NumeriTestate n = prossimoDaTestate(*db_, "reste", 2026, aperti);
  EXPECT_EQ(n.prossimo, 4);
  EXPECT_EQ(n.ultimo, 3);
  n = prossimoDaTestate(*db_, "reste", 2026, {"cliente = ? AND regis <> 'R'", {Value(30)}});
  EXPECT_EQ(n.prossimo, 1);
  EXPECT_EQ(prossimoDaTestate(*db_, "reste", 2026).prossimo, 5);
}

TEST_F(NumerazioneTest, OnlyHeaderTablesOfTheCatalogueAreAsked) {
  for (const char* tabella : {"codean", "nessuna", "testa; DELETE FROM numeri", ""}) {
    SCOPED_TRACE(tabella);
    EXPECT_THROW(prossimoDaTestate(*db_, tabella, 2026), DatabaseError);
  }
  EXPECT_EQ(db_->openRecordset("SELECT * FROM numeri")->recordCount(), 5);
}

// The first receiving document of a year has no header yet: it is number 1 whatever the
// counter says, and recording it sets the counter back to 1.
TEST_F(NumerazioneTest, FirstDocumentOfTheYearIsOneAndSetsTheCounterBack) {
  db_->execute("INSERT INTO testaof (codutente, anno, numero) VALUES (1, 2025, 60)");
  const NumeriTestate n = prossimoDaTestate(*db_, "testaof", 2026);
  ASSERT_EQ(n.prossimo, 1);
  EXPECT_TRUE(registraNumero(*db_, 1, "CF", 2026, n.prossimo));
  EXPECT_EQ(ultnum(1, "CF", 2026), 1);
}

// A confirmation takes and records its number inside its own transaction: a failure after
// it leaves the counter as it was.
TEST_F(NumerazioneTest, RecordingGoesWithTheCallersTransaction) {
  {
    Transaction tx(db_->connection());
    const auto numero = prossimoDaNumeri(*db_, 1, "IN", 2026);
    ASSERT_EQ(numero, 42);
    ASSERT_TRUE(registraNumero(*db_, 1, "IN", 2026, *numero));
    EXPECT_EQ(prossimoDaNumeri(*db_, 1, "IN", 2026), 43);
  }  // not committed
  EXPECT_EQ(ultnum(1, "IN", 2026), 41);
  {
    Transaction tx(db_->connection());
    registraNumero(*db_, 1, "IN", 2026, 42);
    tx.commit();
  }
  EXPECT_EQ(ultnum(1, "IN", 2026), 42);
}

}  // namespace
