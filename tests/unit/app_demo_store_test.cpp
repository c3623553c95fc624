// The demo store: every file with every table, valid barcodes, a price list whose figures
// agree, an import file that reproduces the terminal's tables, a scale ticket the back office
// knows, repeatable output, and no overwriting of an existing folder.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/article_import.h"
#include "app/demo_store.h"
#include "data/catalog.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace fs = std::filesystem;
using namespace negozio;

namespace {

// A fixed day keeps the promotion windows (ended, running, coming) and the year-2025 numbering
// identical on every run.
constexpr DateTime kToday{2025, 3, 14};
// The suite's store is built with this many articles, and the listi01 counts are checked against
// it.
constexpr int kArticles = 60;

// The process id in the name keeps concurrent test processes from sharing a folder.
fs::path tempDir(const std::string& name) {
  return fs::temp_directory_path() / ("negozio-demo-" + std::to_string(::getpid()) + "-" + name);
}

// Read-only access with the stock SQLite library, as any outside tool would have.
class Sqlite {
 public:
  // A file that does not open is recorded as a test failure rather than thrown. Later queries then
  // fail to prepare and report that too.
  explicit Sqlite(const fs::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
      ADD_FAILURE() << "cannot open " << file;
  }
  ~Sqlite() { sqlite3_close(db_); }
  Sqlite(const Sqlite&) = delete;
  Sqlite& operator=(const Sqlite&) = delete;

  // Rows as vectors of texts; NULL reads as "<null>".
  std::vector<std::vector<std::string>> rows(const std::string& sql) {
    // A statement that does not prepare gives a failure and no rows.
    std::vector<std::vector<std::string>> out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
      return out;
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int i = 0; i < sqlite3_column_count(st); ++i) {
        // sqlite3_column_text gives a null pointer for NULL, so the "<null>" marker stands in for
        // it and lets tests tell NULL from empty text.
        auto t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        row.push_back(t ? t : "<null>");
      }
      out.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    return out;
  }
  std::string value(const std::string& sql) {
    auto r = rows(sql);
    return r.empty() ? "<none>" : r[0][0];
  }

 private:
  sqlite3* db_ = nullptr;
};

// Example: "8001234567895       " becomes "8001234567895". For an all-space string,
// find_last_not_of gives npos, npos + 1 wraps to 0, and the whole string is erased.
std::string trimRight(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// getline gives no field after a final separator, so one is added: "a|b|" splits into "a", "b",
// "". An empty line gives no fields.
std::vector<std::string> split(const std::string& line, char sep) {
  std::vector<std::string> out;
  std::stringstream in(line);
  for (std::string f; std::getline(in, f, sep);) out.push_back(f);
  if (!line.empty() && line.back() == sep) out.push_back("");
  return out;
}

// Weights alternate 1, 3 from the first digit, and the last digit must be (10 − sum mod 10) mod
// 10. For "2000000000008" the sum is 2 and the check digit is 8. The outer mod turns a sum ending
// in 0 into check digit 0, not 10.
bool validEan13(const std::string& code) {
  if (code.size() != 13 || code.find_first_not_of("0123456789") != std::string::npos) return false;
  int sum = 0;
  for (int i = 0; i < 12; ++i) sum += (code[i] - '0') * (i % 2 ? 3 : 1);
  return (10 - sum % 10) % 10 == code[12] - '0';
}

// Binary mode keeps the "\r\n" line ends and single-byte characters exactly as written, for the
// byte checks on the import file.
std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// One demo store is built for the whole suite in SetUpTestSuite. Every test here opens it only
// through the read-only Sqlite class, so no test can change what the next one sees.
class DemoStoreTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = tempDir("store");
    // Leftovers must go, because createDemoStore refuses a folder that is not empty.
    fs::remove_all(dir_);
    app::createDemoStore(dir_, kArticles, kToday);
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }

  static platform::DataRoot root() { return platform::DataRoot(dir_); }
  // Each Windows path resolves under the suite's temporary folder through DataRoot.
  static fs::path backOffice() { return root().database("c:\\zoror\\dati.mdb"); }
  static fs::path terminal() { return root().database("c:\\vovezavazud\\dati.mdb"); }
  static fs::path importFile() { return root().resolve("c:\\vovezavazud\\articoli.txt"); }

  static fs::path dir_;
};
fs::path DemoStoreTest::dir_;

// Compares the set of tables in each file with the catalog of its kind, so an extra table fails as
// surely as a missing one. Both dati.mdb files are Store databases.
TEST_F(DemoStoreTest, EveryDatabaseHoldsEveryTableOfItsKind) {
  const std::pair<const char*, data::DatabaseKind> files[] = {
      {"c:\\vesk\\zoror.mdb", data::DatabaseKind::Company},
      {"c:\\zoror\\dati.mdb", data::DatabaseKind::Store},
      {"c:\\vovezavazud\\dati.mdb", data::DatabaseKind::Store},
      {"c:\\casse\\cassa1.mdb", data::DatabaseKind::Register},
      {"c:\\casse\\cassa2.mdb", data::DatabaseKind::Register},
      {"c:\\casse\\cassa3.mdb", data::DatabaseKind::Register},
  };
  for (const auto& [path, kind] : files) {
    SCOPED_TRACE(path);
    const fs::path file = root().database(path);
    ASSERT_TRUE(fs::exists(file)) << file;
    std::set<std::string> expected, actual;
    for (const auto& t : data::catalog(kind)) expected.insert(t.name);
    Sqlite db(file);
    for (const auto& r : db.rows("SELECT name FROM sqlite_master WHERE type = 'table'"))
      actual.insert(r[0]);
    EXPECT_EQ(actual, expected);
  }
  // These folders must exist even when nothing is written into them.
  for (const char* folder : {"c:\\vovezavazud\\ordinivovezavazud", "c:\\etichette"})
    EXPECT_TRUE(fs::is_directory(root().resolve(folder))) << folder;
}

// This checks that the stock shell opens each file and lists a table, including "società" with its
// accent. The test is skipped where the shell is not installed.
TEST_F(DemoStoreTest, TheStockSqliteShellListsTheTables) {
  if (std::system("command -v sqlite3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "no sqlite3 shell";
  const std::pair<const char*, const char*> files[] = {{"c:\\zoror\\dati.mdb", "listi01"},
                                                       {"c:\\vovezavazud\\dati.mdb", "codean"},
                                                       {"c:\\vesk\\zoror.mdb", "società"},
                                                       {"c:\\casse\\cassa2.mdb", "movimentiT"}};
  for (const auto& [path, table] : files) {
    const std::string cmd = "sqlite3 '" + root().database(path).string() + "' .tables 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    EXPECT_EQ(::pclose(p), 0) << out;
    EXPECT_NE(out.find(table), std::string::npos) << path << ": " << out;
  }
}

// Codes are stored padded to 20 characters and compared trimmed. A code starting with "Q" is a
// weight article, and its scale code must be the six characters after the "Q". Every other code
// must pass the EAN-13 check, and those starting with "2" are counted separately. The store needs
// at least 3 of each kind.
TEST_F(DemoStoreTest, BarcodesAreValidUniqueAndPadded) {
  Sqlite db(backOffice());
  std::set<std::string> seen;
  int weight = 0, inStore = 0;
  for (const auto& r : db.rows("SELECT eanare, codbil, codare FROM codean")) {
    EXPECT_EQ(r[0].size(), 20u) << "'" << r[0] << "'";
    const std::string code = trimRight(r[0]);
    EXPECT_TRUE(seen.insert(code).second) << "duplicate " << code;
    if (code[0] == 'Q') {
      // A weight article: "Q" and its six-digit scale code.
      ++weight;
      EXPECT_EQ(code.size(), 7u);
      EXPECT_EQ(r[1], code.substr(1));
    } else {
      EXPECT_TRUE(validEan13(code)) << code;
      if (code[0] == '2') ++inStore;
    }
  }
  EXPECT_GE(weight, 3);
  EXPECT_GE(inStore, 3);
  // Every article has a barcode, and every barcode an article.
  EXPECT_EQ(db.value("SELECT count(*) FROM listi01 WHERE codart NOT IN (SELECT codare FROM "
                     "codean)"),
            "0");
  EXPECT_EQ(db.value("SELECT count(*) FROM codean WHERE codare NOT IN (SELECT codart FROM "
                     "listi01)"),
            "0");
  EXPECT_EQ(db.value("SELECT count(DISTINCT codafo) FROM listi01"), std::to_string(kArticles));
}

// Stock is qacq + qinv − qres − qven and must equal qgia. Its value is stock × cosmp rounded to
// cents: stock 3 at 0.333 gives 0.999, and 99.9 rounds to 100, so 1.00.
TEST_F(DemoStoreTest, PriceListFiguresAgree) {
  Sqlite db(backOffice());
  const auto rows = db.rows(
      "SELECT codart, desart, qacq, qinv, qres, qven, qgia, valgia, cosmp, przpub, ivart, "
      "przsal, data1, data2, desfor FROM listi01");
  ASSERT_EQ(rows.size(), static_cast<size_t>(kArticles));
  int running = 0, ended = 0, coming = 0, exempt = 0;
  bool apostrophe = false, accent = false;
  for (const auto& r : rows) {
    SCOPED_TRACE(r[1]);
    const double stock = std::stod(r[2]) + std::stod(r[3]) - std::stod(r[4]) - std::stod(r[5]);
    EXPECT_DOUBLE_EQ(std::stod(r[6]), stock);
    EXPECT_GE(stock, 0);
    EXPECT_NEAR(std::stod(r[7]), std::round(stock * std::stod(r[8]) * 100) / 100, 0.005);
    EXPECT_GE(std::stod(r[9]), 0);
    const int vat = std::stoi(r[10]);
    // VAT codes of 50 or more are counted as exempt, and at least one is required.
    if (vat >= 50) ++exempt;
    EXPECT_NE(r[14], "<null>");
    apostrophe = apostrophe || r[1].find('\'') != std::string::npos;
    accent = accent || r[1].find("È") != std::string::npos;
    // Characters, not bytes: documents cut descriptions at 35.
    int characters = 0;
    // Continuation bytes of UTF-8 are not counted, so "È", two bytes, is one character.
    for (unsigned char ch : r[1]) characters += (ch & 0xC0) != 0x80;
    EXPECT_LE(characters, 35);
    // Articles with no sale price have no promotion dates to check.
    if (r[11] == "<null>") continue;
    // Dates are compared as text against the ISO form of kToday, so they must be stored in a form
    // that sorts as text.
    EXPECT_LE(r[12], r[13]);
    EXPECT_LT(std::stod(r[11]), std::stod(r[9]));
    const std::string today = "2025-03-14";
    // A promotion has ended if its last day is before today and is coming if its first day is
    // after today. Otherwise today falls inside it, both ends included.
    if (r[13] < today)
      ++ended;
    else if (r[12] > today)
      ++coming;
    else
      ++running;
  }
  EXPECT_GE(running, 1);
  EXPECT_GE(ended, 1);
  EXPECT_GE(coming, 1);
  EXPECT_GE(exempt, 1);
  EXPECT_TRUE(apostrophe);
  EXPECT_TRUE(accent);
}

TEST_F(DemoStoreTest, ImportFileDescribesTheBackOfficeArticles) {
  const std::string bytes = readBytes(importFile());
  EXPECT_NE(bytes.find("\r\n"), std::string::npos);
  EXPECT_NE(bytes.find('\xC8'), std::string::npos) << "È in Windows-1252";

  Sqlite db(backOffice());
  std::map<std::string, std::vector<std::string>> byBarcode;
  // Keyed by trimmed barcode, because each import line carries one barcode.
  for (const auto& r : db.rows("SELECT trim(c.eanare), l.codafo, l.desart, l.imbart, l.umart "
                               "FROM codean c JOIN listi01 l ON l.codart = c.codare"))
    byBarcode[r[0]] = r;
  const auto lines = platform::readLines(importFile());
  // One line for each barcode: an article with two barcodes has two lines.
  EXPECT_EQ(lines.size(), byBarcode.size());
  std::set<std::string> started;  // supplier codes whose lines have begun
  std::string previous;
  for (const auto& line : lines) {
    const auto f = split(line, '|');
    ASSERT_GE(f.size(), 7u) << line;
    ASSERT_TRUE(byBarcode.count(f[2])) << line;
    const auto& article = byBarcode[f[2]];
    EXPECT_EQ(f[0], article[1]) << line;
    EXPECT_EQ(f[1], article[2]) << line;
    // Packs are compared as numbers, so "12" and "12.0" agree.
    EXPECT_EQ(std::stod(f[3]), std::stod(article[3])) << line;
    EXPECT_EQ(f[4], article[4]) << line;
    EXPECT_NE(f[5].find(','), std::string::npos) << "Italian decimal comma: " << line;
    // The lines of one article follow each other, so the import gives it one code.
    if (f[0] != previous) {
      // Once another supplier code has come between them, a supplier code must not appear again.
      EXPECT_TRUE(started.insert(f[0]).second) << line;
    }
    previous = f[0];
  }
}

// Ticket lines are fixed width. Counting from 0, the scale code is at columns 18–23 and the amount
// at 24–31. A positive figure sits at 32–36, and 55–62 repeats the amount. A "-" at column 53
// marks a voided item, which is left out of the total.
TEST_F(DemoStoreTest, ScaleTicketItemsAreKnownToTheBackOffice) {
  const auto lines =
      platform::readLines(root().resolve("c:\\program files\\zoror\\bilance\\sco10001.dat"));
  ASSERT_EQ(lines.size(), 3u);
  Sqlite db(backOffice());
  long total = 0;
  int voided = 0;
  for (const auto& l : lines) {
    ASSERT_GE(l.size(), 63u) << l;
    const std::string code = l.substr(18, 6);
    EXPECT_EQ(db.value("SELECT count(*) FROM codean WHERE codbil = '" + code + "'"), "1") << l;
    const long amount = std::stol(l.substr(24, 8));
    EXPECT_GT(amount, 0);
    EXPECT_GT(std::stol(l.substr(32, 5)), 0);
    EXPECT_EQ(std::stol(l.substr(55, 8)), amount);
    if (l[53] == '-')
      ++voided;
    else
      total += amount;
  }
  EXPECT_EQ(voided, 1);
  // The open pre-receipt carries the ticket: number at 4-7, total of the kept items at 8-12.
  const std::string barcode =
      db.value("SELECT eanrig FROM scontrini WHERE oper = 1 AND eanrig LIKE '99%'");
  ASSERT_TRUE(validEan13(barcode)) << barcode;
  EXPECT_EQ(barcode.substr(3, 4), "0001");
  EXPECT_EQ(std::stol(barcode.substr(7, 5)), total);
  // Exactly one barcode starts with "990000000000".
  EXPECT_EQ(db.value("SELECT count(*) FROM codean WHERE substr(eanare, 1, 12) = '990000000000'"),
            "1");
  EXPECT_EQ(db.value("SELECT trx FROM scontrini WHERE oper = 1 AND codope = 13"), "P");
}

// Each document type must have a counter for user 1 and year 2025. Only the supplier orders have
// used any numbers, two.
TEST_F(DemoStoreTest, NumberingRegistersAndStoreRecord) {
  Sqlite db(backOffice());
  EXPECT_EQ(db.rows("SELECT coddoc, numeratore, n.ultnum FROM tipodoc t JOIN numeri n ON "
                    "n.tipo = t.numeratore AND n.codutente = 1 AND n.anno = 2025 ORDER BY coddoc"),
            (std::vector<std::vector<std::string>>{{"DDTRESFOR", "RF", "0"},
                                                   {"FATTACQIMM", "CF", "0"},
                                                   {"INVENTARIO", "IN", "0"},
                                                   {"ORDFOR", "OF", "2"}}));
  // The open supplier orders are numbered up to the counter, with lines of their supplier.
  EXPECT_EQ(db.value("SELECT max(numero) FROM testao WHERE anno = 2025 AND fl1ts = ' '"), "2");
  // Every order line must join an open order header and an article whose supplier matches the
  // header's. The count must equal all order lines, so none is left out of that join.
  EXPECT_EQ(db.value("SELECT count(*) FROM ordini o JOIN testao t ON t.numero = o.bnumer AND "
                     "t.anno = o.bannoc JOIN listi01 l ON l.codart = o.articoli AND "
                     "trim(l.desfor) = trim(t.dscfornitore)"),
            db.value("SELECT count(*) FROM ordini"));
  // Every register listed by the back office points at a file that exists.
  for (const auto& r : db.rows("SELECT numero, percorsoint FROM casse ORDER BY numero"))
    EXPECT_TRUE(fs::exists(root().database(r[1]))) << r[1];
  EXPECT_EQ(db.value("SELECT count(*) FROM casse"), "3");
  EXPECT_EQ(db.value("SELECT count(*) FROM fornitori"), "20");

  // The company file names the back office database by its Windows path.
  Sqlite company(root().database("c:\\vesk\\zoror.mdb"));
  EXPECT_EQ(company.value("SELECT database FROM società"), "c:\\zoror\\dati.mdb");
  Sqlite term(terminal());
  // The back office and the terminal carry the same store name, and the terminal starts with no
  // orders.
  const std::string store = db.value("SELECT dsccliente FROM clienti WHERE codcliente = 1");
  EXPECT_EQ(store, app::kDemoStoreName);
  EXPECT_EQ(term.value("SELECT dsccliente FROM clienti WHERE codcliente = 1"), store);
  EXPECT_EQ(term.value("SELECT count(*) FROM ordine"), "0");
}

// The terminal's article tables are exactly what the start-up import makes of the file, so
// the store works before a terminal has started and after.
TEST(DemoStoreImportTest, TerminalTablesMatchWhatTheImportProduces) {
  // This uses a store of its own with 40 articles, apart from the suite's store.
  const fs::path dir = tempDir("import");
  fs::remove_all(dir);
  app::createDemoStore(dir, 40, kToday);
  const platform::DataRoot root(dir);
  const fs::path file = root.database("c:\\vovezavazud\\dati.mdb");
  // Articles and barcodes in a fixed order, appended into one list, so one comparison covers both
  // tables.
  auto dump = [&] {
    Sqlite db(file);
    auto a = db.rows(
        "SELECT codart, ea1art, codafo, desart, przart, przpub, umart, imbart, ivart, "
        "quantiuo FROM articolo ORDER BY codart");
    auto c = db.rows("SELECT eanare, codare, codafo, imballo FROM codean ORDER BY eanare");
    a.insert(a.end(), c.begin(), c.end());
    return a;
  };
  const auto before = dump();
  // 40 articles with at least one barcode each give at least 80 rows.
  ASSERT_GE(before.size(), 80u);

  Modulo1 m;
  m.dbTerminale = "c:\\vovezavazud\\dati.mdb";
  data::Engine engine;
  // Running the import over the demo's own file must count 40 articles, skip nothing and leave
  // both tables exactly as they were.
  const auto result = importArticles(m, engine, root);
  // The engine is closed before the second dump opens the file on its own.
  engine.closeAll();
  ASSERT_TRUE(result.found);
  EXPECT_EQ(result.articles, 40);
  EXPECT_EQ(result.skipped, 0);
  EXPECT_EQ(dump(), before);
  fs::remove_all(dir);
}

// Two fresh folders built with the same arguments must hold the same rows in the same rowid order
// and the same import file bytes. The output may depend on nothing but the arguments.
TEST(DemoStoreRepeatTest, SameArgumentsGiveTheSameStore) {
  auto content = [](const fs::path& dir) {
    app::createDemoStore(dir, 50, kToday);
    const platform::DataRoot root(dir);
    Sqlite db(root.database("c:\\zoror\\dati.mdb"));
    auto rows = db.rows("SELECT * FROM listi01 ORDER BY rowid");
    auto codes = db.rows("SELECT * FROM codean ORDER BY rowid");
    rows.insert(rows.end(), codes.begin(), codes.end());
    rows.push_back({readBytes(root.resolve("c:\\vovezavazud\\articoli.txt"))});
    return rows;
  };
  const fs::path a = tempDir("repeat-a"), b = tempDir("repeat-b");
  fs::remove_all(a);
  fs::remove_all(b);
  EXPECT_EQ(content(a), content(b));
  fs::remove_all(a);
  fs::remove_all(b);
}

// A folder that is not empty is refused with an error naming it. Its one file stays as it was.
TEST(DemoStoreTargetTest, AnExistingStoreIsNeverOverwritten) {
  const fs::path dir = tempDir("target");
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "dati.txt") << "del cliente";
  try {
    app::createDemoStore(dir, 5, kToday);
    ADD_FAILURE() << "a non-empty folder was accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(dir.string()), std::string::npos) << e.what();
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1);
  EXPECT_EQ(readBytes(dir / "dati.txt"), "del cliente");

  // A plain file in the way is refused too; an empty folder is used as it is.
  EXPECT_THROW(app::createDemoStore(dir / "dati.txt", 5, kToday), std::runtime_error);
  fs::remove(dir / "dati.txt");
  EXPECT_NO_THROW(app::createDemoStore(dir, 5, kToday));
  EXPECT_TRUE(fs::exists(platform::DataRoot(dir).database("c:\\zoror\\dati.mdb")));
  fs::remove_all(dir);
}

// Runs the program with its output discarded. It returns the exit code, or −1 when the program did
// not exit normally.
int run(const std::string& args) {
  const int status =
      std::system((std::string(NEGOZIO_BINARY) + " " + args + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// 0 means created, 1 means the folder already holds a store, and 2 means bad arguments or an
// unknown command. Refused arguments create nothing: folder "x" never appears.
TEST(DemoStoreCommandTest, ExitCodes) {
  const fs::path dir = tempDir("command");
  fs::remove_all(dir);
  EXPECT_EQ(run("init --demo '" + dir.string() + "' --articles 12"), 0);
  EXPECT_TRUE(fs::exists(platform::DataRoot(dir).database("c:\\vovezavazud\\dati.mdb")));
  EXPECT_EQ(run("init --demo '" + dir.string() + "'"), 1) << "existing store";
  EXPECT_EQ(run("init --demo '" + (dir / "x").string() + "' --articles dodici"), 2);
  EXPECT_EQ(run("init --demo '" + (dir / "x").string() + "' --articles 0"), 2);
  EXPECT_EQ(run("init"), 2);
  EXPECT_EQ(run("inventa"), 2);
  EXPECT_EQ(run(""), 2);
  EXPECT_FALSE(fs::exists(dir / "x"));
  fs::remove_all(dir);
}

}  // namespace
