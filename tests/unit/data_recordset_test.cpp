// Recordsets as the screens use them: keyed lookup by seek, query loops, editing through
// a query, conversions on assignment, and the guarantees around missing files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "basic/errors.h"
#include "data/database.h"

namespace fs = std::filesystem;
using namespace negozio;
using namespace negozio::data;

namespace {

// Fixture for the recordset tests: each test gets a fresh store database in its own temporary
// directory, filled with four barcodes and three articles and opened through the fixture's Engine.
class RecordsetTest : public ::testing::Test {
 protected:
  // The directory name carries the process id and the test name, so concurrent test processes and
  // successive tests never share a file; remove_all first clears whatever an interrupted earlier
  // run left behind.
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("negozio-rs-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    file_ = dir_ / "dati.sqlite";
    // The rows are written through a plain connection before the engine opens the file, so every
    // test starts from the same data; the inserts rely on the store tables existing once
    // Connection::create returns.
    auto c = Connection::create(file_, DatabaseKind::Store);
    // The code 8001234567895 appears twice: padded to 20 characters with codare 1, and bare with
    // codare 4. Lookups must treat both forms as equal and still pick one definite row.
    c->exec(
        "INSERT INTO codean (eanare, codare, codafo, imballo) VALUES "
        "('8001234567895       ', 1, 'A1', 6), ('8009876543217       ', 2, 'B2', 12),"
        "('Q012345             ', 3, 'C3', 1), ('8001234567895', 4, 'D4', 1)");
    c->exec(
        "INSERT INTO articolo (codart, desart, przart, ivart) VALUES "
        "(1, 'pasta corta', 0.9, '4'), (2, 'Acqua minerale', 0.25, '22'), "
        "(3, 'PROSCIUTTO COTTO', 12.5, '10')");
    db_ = engine_.open(file_);
  }
  // The engine's connections are closed before the directory is deleted, so no open handle is left
  // on a file being removed.
  void TearDown() override {
    engine_.closeAll();
    db_.reset();
    fs::remove_all(dir_);
  }

  // file_ is kept apart from db_ because the concurrency test opens the same path through engines
  // of its own.
  fs::path dir_, file_;
  Engine engine_;
  std::shared_ptr<Database> db_;
};

// The seek ignores trailing blanks but not leading ones. The bare key and a key with extra
// trailing blanks both land on codare 1, the padded row that comes first by rowid among the two
// equal codes. A 12-digit prefix or a code with a leading blank finds nothing.
TEST_F(RecordsetTest, SeekFindsPaddedCodeByItsShortFormThroughTheIndex) {
  auto t = db_->openTable("codean");
  t->setIndex("keyean");
  struct Case {
    const char* key;
    bool found;
    int64_t codare;
  } cases[] = {
      {"8001234567895", true, 1},  // stored padded: the first one in index order
      {"8001234567895                  ", true, 1},
      {"8009876543217", true, 2},
      {"Q012345", true, 3},
      {"800123456789", false, 0},
      {" 8009876543217", false, 0},  // leading blanks are significant
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.key);
    t->seek(Value(c.key));
    // noMatch is checked before the field is read, because after a failed seek the current row is
    // not one the case describes.
    EXPECT_EQ(t->noMatch(), !c.found);
    if (c.found) {
      EXPECT_EQ(t->field("codare").whole(), c.codare);
    }
  }
  // The seek must use the index, not scan 200,000 rows on every scan of a barcode.
  auto plan = db_->connection().prepare(
      "EXPLAIN QUERY PLAN SELECT rowid,* FROM \"codean\" WHERE \"eanare\"=? ORDER BY "
      "\"eanare\",rowid LIMIT 1");
  // The statement mirrors the one the seek is expected to run. Column 3 of each EXPLAIN QUERY PLAN
  // row is SQLite's detail text, and all rows are joined so the index name can be found anywhere
  // in the plan.
  plan->bind(1, Value("8001234567895"));
  std::string detail;
  while (plan->step()) detail += plan->column(3).text() + ";";
  // When the index name is missing, the whole plan text is printed, showing what SQLite chose
  // instead.
  EXPECT_NE(detail.find("codean_keyean"), std::string::npos) << detail;
}

// A bare literal matches the row stored as '8009876543217' followed by blanks. The plan check
// shows that this blank-insensitive equality is still answered through codean_keyean rather than
// by a full scan.
TEST_F(RecordsetTest, SqlEqualityIgnoresTrailingBlanksOnCodes) {
  auto rs = db_->openRecordset("SELECT * FROM codean WHERE eanare = '8009876543217'");
  ASSERT_FALSE(rs->eof());
  EXPECT_EQ(rs->field("codafo").text(), "B2");
  auto plan = db_->connection().prepare(
      "EXPLAIN QUERY PLAN SELECT * FROM codean WHERE eanare = '8009876543217'");
  std::string detail;
  while (plan->step()) detail += plan->column(3).text() + ";";
  EXPECT_NE(detail.find("codean_keyean"), std::string::npos) << detail;
}

// With no index set, the table walks rows in stored order 1, 2, 3. After setIndex("primary"), a
// seek positions on codart 2 and navigation continues from there: next is 3, one more step reaches
// eof, and moveLast returns to 3.
TEST_F(RecordsetTest, TableNavigationInIndexOrderAndStoredOrder) {
  auto t = db_->openTable("articolo");
  std::vector<int64_t> stored;
  for (t->moveFirst(); !t->eof(); t->moveNext()) stored.push_back(t->field("codart").whole());
  EXPECT_EQ(stored, (std::vector<int64_t>{1, 2, 3}));
  t->setIndex("primary");
  t->seek(Value(2));
  ASSERT_FALSE(t->noMatch());
  t->moveNext();
  EXPECT_EQ(t->field("codart").whole(), 3);
  t->moveNext();
  EXPECT_TRUE(t->eof());
  t->moveLast();
  EXPECT_EQ(t->field("desart").text(), "PROSCIUTTO COTTO");
}

// Each del must leave the cursor where moveNext reaches the following row; a count of 4 proves no
// row was skipped. The table version relies on openTable starting on the first row without a
// moveFirst.
TEST_F(RecordsetTest, EmptyingLoopDeletesEveryRow) {
  // The screens empty a table by: delete, move next, until end of file.
  auto rs = db_->openRecordset("SELECT * FROM codean ");
  int deleted = 0;
  while (!rs->eof()) {
    rs->del();
    ++deleted;
    rs->moveNext();
  }
  EXPECT_EQ(deleted, 4);
  EXPECT_TRUE(db_->openRecordset("SELECT * FROM codean")->eof());

  auto t = db_->openTable("articolo");
  while (!t->eof()) {
    t->del();
    t->moveNext();
  }
  EXPECT_TRUE(db_->openRecordset("SELECT * FROM articolo")->eof());
}

// Text is converted by the kind of the target field. "2,5" reads as 2.5 with a comma decimal, and
// "1.234,50" as 1234.5 with the dot as thousands separator. The padded EAN keeps its blanks in a
// text field.
TEST_F(RecordsetTest, AssignmentConvertsTextByFieldKind) {
  auto rs = db_->openRecordset("SELECT * FROM ordine2");
  rs->addNew();
  rs->setField("nseq", Value("3"));
  rs->setField("colli", Value("2,5"));
  rs->setField("prezzo", Value("1.234,50"));
  rs->setField("eanrig", Value("8001234567895       "));
  rs->setField("descrizione", Value(12.5));  // a number into a text field reads "12,5"
  rs->update();
  auto back = db_->openRecordset("SELECT * FROM ordine2 where nseq = 3");
  ASSERT_FALSE(back->eof());
  EXPECT_DOUBLE_EQ(back->field("colli").number(), 2.5);
  EXPECT_DOUBLE_EQ(back->field("prezzo").number(), 1234.5);
  EXPECT_EQ(back->field("descrizione").text(), "12,5");
  EXPECT_EQ(back->field("eanrig").text(), "8001234567895       ");

  // A date field accepts "12/12/2026" and reads back as a Date value, not as the text that was
  // given.
  auto h = db_->openRecordset("SELECT * FROM testa");
  h->addNew();
  h->setField("anno", Value(2026));
  h->setField("numero", Value(7));
  h->setField("dataor", Value("12/12/2026"));
  h->update();
  auto hb = db_->openRecordset("SELECT * FROM testa");
  ASSERT_FALSE(hb->eof());
  ASSERT_EQ(hb->field("dataor").kind(), Value::Kind::Date);
  EXPECT_EQ(hb->field("dataor").date(), (DateTime{2026, 12, 12}));

  // Text that does not convert fails the assignment and writes nothing.
  auto bad = db_->openRecordset("SELECT * FROM ordine2");
  bad->addNew();
  // "due" is not a number, so the assignment throws before anything is stored.
  EXPECT_THROW(bad->setField("colli", Value("due")), ConversionError);
  // ordine2 has no dataor column, so this fails as an unknown field whatever the value, with
  // DatabaseError rather than ConversionError.
  EXPECT_THROW(bad->setField("dataor", Value("31/02/2026")), DatabaseError);  // no such field
  // cancelUpdate drops the pending new row, so nothing is added to ordine2.
  bad->cancelUpdate();
  auto hbad = db_->openRecordset("SELECT * FROM testa");
  hbad->addNew();
  // On testa, where dataor exists, 31 February is refused as a date that does not exist.
  EXPECT_THROW(hbad->setField("dataor", Value("31/02/2026")), ConversionError);
}

// fieldName returns the alias given in the SELECT, not the base column name. On the full
// recordset, an edit writes "13,10" through the comma-decimal conversion, and the row reads back
// at once as 13.1 without reopening.
TEST_F(RecordsetTest, EditThroughAliasedQueryAndFindFirst) {
  auto rs = db_->openRecordset("SELECT [codafo] as Codice,[desart] as Descrizione FROM articolo ");
  ASSERT_EQ(rs->fieldCount(), 2);
  EXPECT_EQ(rs->fieldName(0), "Codice");
  auto all = db_->openRecordset("SELECT * FROM articolo");
  all->findFirst("codart = 3 ");
  ASSERT_FALSE(all->noMatch());
  EXPECT_EQ(all->field("desart").text(), "PROSCIUTTO COTTO");
  all->edit();
  all->setField("przart", Value("13,10"));
  all->update();
  EXPECT_DOUBLE_EQ(all->field("przart").number(), 13.1);
  all->findFirst("codart = 99 ");
  EXPECT_TRUE(all->noMatch());
  // After the failed search the recordset still sits on codart 3, the row found before.
  EXPECT_EQ(all->field("codart").whole(), 3);  // position unchanged on no match

  // findFirst criteria follow the same rule as SQL equality: the bare code finds the row stored
  // padded, codare 2.
  auto codes = db_->openRecordset("SELECT * FROM codean");
  codes->findFirst("eanare = '8009876543217'");
  ASSERT_FALSE(codes->noMatch());
  EXPECT_EQ(codes->field("codare").whole(), 2);
}

// Sorting ignores case. In plain byte order lower-case letters come after upper-case ones, so
// "pasta corta" would head a descending list above "PROSCIUTTO COTTO". The direction is also glued
// to the closing bracket, as the screens write it.
TEST_F(RecordsetTest, DescriptionsSortWithoutRegardToCase) {
  auto rs = db_->openRecordset("SELECT * FROM articolo ORDER BY [desart]DESC");
  std::vector<std::string> got;
  for (; !rs->eof(); rs->moveNext()) got.push_back(rs->field("desart").text());
  EXPECT_EQ(got, (std::vector<std::string>{"PROSCIUTTO COTTO", "pasta corta", "Acqua minerale"}));
}

// The row is inserted with the apostrophe doubled inside the literal. The search then uses the "*"
// wildcard, lower-case text and sqlEscape, and must still find codart 4.
TEST_F(RecordsetTest, ApostropheInUserTextNeverChangesTheStatement) {
  db_->connection().exec("INSERT INTO articolo (codart, desart) VALUES (4, 'PANE D''ALTAMURA')");
  auto rs = db_->openRecordset("SELECT * FROM articolo WHERE  desart  like '*" +
                               sqlEscape("d'alta") + "*'");
  ASSERT_FALSE(rs->eof());
  EXPECT_EQ(rs->field("codart").whole(), 4);
  // sqlText wraps and escapes the hostile text, so it compares as one literal value and no row
  // matches.
  auto hostile =
      db_->openRecordset("SELECT * FROM articolo WHERE desart = " + sqlText("x' OR '1'='1"));
  EXPECT_TRUE(hostile->eof());
  // A second statement after ";" makes openRecordset throw, and the following check shows the
  // DELETE never ran.
  EXPECT_THROW(db_->openRecordset("SELECT * FROM articolo; DELETE FROM articolo"), DatabaseError);
  EXPECT_FALSE(db_->openRecordset("SELECT * FROM articolo")->eof());
}

// The inner transaction's commit is not final. When the exception unwinds the outer one without a
// commit, both deletes are undone, and the counts go back to the 4 barcodes and 3 articles set up
// in SetUp.
TEST_F(RecordsetTest, TransactionRollsBackEveryRowOnFailure) {
  auto& c = db_->connection();
  try {
    Transaction t(c);
    db_->execute("DELETE FROM codean");
    {
      Transaction inner(c);
      db_->execute("DELETE FROM articolo");
      inner.commit();
    }
    throw std::runtime_error("interrotto");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(db_->openRecordset("SELECT * FROM codean")->recordCount(), 4);
  EXPECT_EQ(db_->openRecordset("SELECT * FROM articolo")->recordCount(), 3);
}

// Sessions of one server, each with its own connections, writing one file at the same time:
// each numbers its line from what it read inside its transaction; some give up their
// transaction half-way. Every committed line is kept with its own number, none fails.
TEST_F(RecordsetTest, SessionsWritingOneFileTakeTurnsAndLoseNothing) {
  // Six threads make 20 attempts each. Every thread opens its own Engine, so no connection is
  // shared between threads.
  constexpr int kSessions = 6, kWrites = 20;
  std::atomic<int> failures{0};
  std::vector<std::thread> sessions;
  for (int s = 0; s < kSessions; ++s)
    sessions.emplace_back([&] {
      Engine engine;
      auto db = engine.open(file_);
      for (int i = 0; i < kWrites; ++i) {
        try {
          Transaction t(db->connection());
          // The maximum is read inside the transaction. If two sessions read the same maximum and
          // both committed, COUNT(DISTINCT nseq) below would fall short of COUNT(*).
          const auto n = db->openRecordset("SELECT MAX(nseq) AS n FROM ordine")->field("n");
          db->execute("INSERT INTO ordine (nseq, colli) VALUES (" +
                      std::to_string((n.isNull() ? 0 : n.whole()) + 1) + ", 1)");
          if (i % 5 != 4) t.commit();  // every fifth is abandoned: rolled back
        } catch (const std::exception&) {
          ++failures;
        }
      }
      // Each session closes its own engine's connections before its thread ends.
      engine.closeAll();
    });
  for (auto& t : sessions) t.join();
  // Zero failures means no session ever got an error while waiting on another's write; each had to
  // wait its turn.
  EXPECT_EQ(failures, 0);
  auto rs = db_->openRecordset(
      "SELECT COUNT(*) AS righe, COUNT(DISTINCT nseq) AS numeri, MAX(nseq) AS ultimo FROM ordine");
  // i % 5 == 4 skips the commit for i = 4, 9, 14 and 19, so each session commits 16 of 20 and the
  // six together commit 96. Numbers 1 to 96, none repeated and the highest equal to the count,
  // mean no gaps and no duplicates.
  const int64_t committed = kSessions * kWrites * 4 / 5;
  EXPECT_EQ(rs->field("righe").whole(), committed);
  EXPECT_EQ(rs->field("numeri").whole(), committed);
  EXPECT_EQ(rs->field("ultimo").whole(), committed);
}

// A server keeps its connections open all day: the write-ahead log that its commits fill must
// still go back into the file (on a thread of its own, not inside a tablet's commit), or the
// log grows without end and every read walks it.
TEST_F(RecordsetTest, LogGoesBackIntoTheFileWhileConnectionsStayOpen) {
  // 30 commits of 50 rows, each with a 3,000-byte text, write about 4.5 MB. The main file can only
  // grow by the asserted 3,000,000 bytes once the log's pages are copied back into it.
  auto& c = db_->connection();
  const auto before = fs::file_size(file_);
  const std::string blob(3000, 'x');
  // About 1,500 pages in commits of 50, past the mark at which a checkpoint is asked for.
  for (int commit = 0; commit < 30; ++commit) {
    Transaction t(c);
    for (int i = 0; i < 50; ++i)
      db_->execute("INSERT INTO ordine (nseq, descrizione) VALUES (" +
                   std::to_string(commit * 50 + i) + ", '" + blob + "')");
    t.commit();
  }
  // The copy happens apart from the commits, so the size is polled every 20 ms for up to 20
  // seconds instead of being checked once.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (fs::file_size(file_) < before + 3'000'000 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_GE(fs::file_size(file_), before + 3'000'000) << "the log was never copied back";
  // 30 × 50 = 1,500 rows, all committed through the one connection that stayed open throughout.
  EXPECT_EQ(db_->openRecordset("SELECT COUNT(*) AS n FROM ordine")->field("n").whole(), 1500);
}

// The path sits two levels below a directory removed just before, so nothing along it exists. open
// must throw a DatabaseError whose message contains the full path, and must create neither the
// file nor its parent directory.
TEST(DatabaseOpen, MissingFileIsAnErrorNamingItAndCreatesNothing) {
  fs::path missing = fs::temp_directory_path() / "negozio-missing" / "zoror" / "dati.sqlite";
  fs::remove_all(missing.parent_path().parent_path());
  Engine engine;
  try {
    engine.open(missing);
    FAIL() << "opened a missing database";
  } catch (const DatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find(missing.string()), std::string::npos) << e.what();
  }
  EXPECT_FALSE(fs::exists(missing));
  EXPECT_FALSE(fs::exists(missing.parent_path()));
}

// Two opens of the same path through one Engine return the same Database object, compared by
// pointer.
TEST(DatabaseOpen, ConnectionsAreCachedPerPath) {
  fs::path dir = fs::temp_directory_path() / ("negozio-cache-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  Connection::create(dir / "a.sqlite", DatabaseKind::Company);
  Engine engine;
  auto a = engine.open(dir / "a.sqlite");
  EXPECT_EQ(a.get(), engine.open(dir / "a.sqlite").get());
  engine.closeAll();
  fs::remove_all(dir);
}

}  // namespace

// A total is one row with no base row behind it: it reads, on a filled table and an empty
// selection alike, and refuses to be edited.
TEST_F(RecordsetTest, TotalsReadWithoutBaseRow) {
  // The imballo values add up to 6 + 12 + 1 + 1 = 20 over all barcodes and to 12 for codare 2. For
  // codare 9 no row matches, yet SUM still yields one row, whose value is Null.
  struct Case {
    const char* where;
    Value expected;
  } cases[] = {
      {"", Value(20.0)}, {" WHERE codare = 2", Value(12.0)}, {" WHERE codare = 9", Value()}};
  for (const auto& c : cases) {
    auto rs =
        db_->openRecordset(std::string("SELECT Sum(imballo) AS totale FROM codean") + c.where);
    ASSERT_FALSE(rs->eof()) << c.where;
    const Value v = rs->field("totale");
    // Nullness is compared first; the numbers are compared only when a value came back.
    EXPECT_EQ(v.isNull(), c.expected.isNull()) << c.where;
    if (!v.isNull()) {
      EXPECT_DOUBLE_EQ(v.toNumber(), c.expected.toNumber()) << c.where;
    }
    // edit and setField sit in one block, so the case passes whichever of the two refuses the
    // change.
    EXPECT_ANY_THROW({
      rs->edit();
      rs->setField("totale", Value(1.0));
    }) << c.where;
  }
}
