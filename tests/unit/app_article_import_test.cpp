// The start-up article import: how article codes are assigned from supplier codes, what
// each field becomes, and that a file is consumed only by an import that committed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "app/article_import.h"
#include "platform/files.h"

namespace fs = std::filesystem;
using namespace negozio;

namespace {

// Each test gets its own folder and a terminal database seeded with article 77 and its barcode, so
// a test can tell whether an import replaced the old tables or left them as they were.
class ArticleImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name in the folder name keep concurrent test runs, and the tests
    // of one run, apart.
    dir_ = fs::temp_directory_path() /
           ("negozio-import-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears anything left by an earlier run that stopped before TearDown.
    fs::remove_all(dir_);
    root_ = std::make_unique<platform::DataRoot>(dir_);
    auto c = data::Connection::create(root_->database("c:\\vovezavazud\\dati.mdb"),
                                      data::DatabaseKind::Store);
    // Article 77 and its barcode are the "old" tables; the tests with no file, or with a failed
    // import, expect "77" to survive.
    c->exec("INSERT INTO articolo (codart, desart) VALUES (77, 'VECCHIO ARTICOLO')");
    c->exec("INSERT INTO codean (eanare, codare) VALUES ('8000000000017', 77)");
    // The import and rows() both reach this database through m_.dbTerminale.
    m_.dbTerminale = "c:\\vovezavazud\\dati.mdb";
  }
  void TearDown() override {
    // The engine's databases are closed before the folder holding them is removed.
    engine_.closeAll();
    fs::remove_all(dir_);
  }

  // The drive and folders of the Windows path become subfolders of dir_; files dropped here are
  // the ones importArticles looks for.
  fs::path folder() const { return dir_ / "c" / "vovezavazud"; }
  void drop(const std::string& name, const std::vector<std::string>& lines) {
    platform::writeLines(folder() / name, lines);
  }
  // Reads the terminal database through engine_, joining the text of the named fields with "|", so
  // one row reads like "1|PASTA CORTA|1,25".
  std::vector<std::string> rows(const std::string& sql, const std::vector<std::string>& cols) {
    auto rs = engine_.open(root_->database(m_.dbTerminale))->openRecordset(sql);
    std::vector<std::string> out;
    for (; !rs->eof(); rs->moveNext()) {
      std::string row;
      for (auto& c : cols) row += (row.empty() ? "" : "|") + rs->field(c).toText();
      out.push_back(row);
    }
    return out;
  }

  fs::path dir_;
  std::unique_ptr<platform::DataRoot> root_;
  data::Engine engine_;
  Modulo1 m_;
};

// Codes are given per run of consecutive lines with the same trimmed supplier code: "A" gets 1, "A
// " joins 1, "B" gets 2, and the last "A" gets 3 because "B" came between. Each article row takes
// its price, pack and quantity from the first line of its run. An empty or non-numeric pack
// becomes 1, and barcodes are padded to 20 characters. Codafo keeps the text as read, trailing
// space included.
TEST_F(ArticleImportTest, SupplierCodesDecideArticleCodesAndFieldsAreStoredAsRead) {
  drop("articoli.txt", {
                           "A|PASTA CORTA|8001234567895|12|PZ|1,25|3",
                           "A |PASTA CORTA BIS|8001234567901|x|CF|abc|",
                           "B| CAFFÈ MACINATO |8009876543217||KG|7,5|0",
                           "A|PASTA DI NUOVO|8001111111116|6|PZ|2|1,5",
                       });
  auto r = importArticles(m_, engine_, *root_);
  EXPECT_TRUE(r.found);
  EXPECT_EQ(r.articles, 3);
  EXPECT_EQ(r.barcodes, 4);
  EXPECT_TRUE(r.fileDeleted);
  EXPECT_FALSE(fs::exists(folder() / "articoli.txt"));

  EXPECT_EQ(rows("SELECT * FROM articolo ORDER BY codart",
                 {"codart", "desart", "przart", "przpub", "imbart", "umart", "ivart", "quantiuo",
                  "ea1art"}),
            (std::vector<std::string>{
                "1|PASTA CORTA|1,25|1,25|12|PZ|10|3|8001234567895       ",
                "2| CAFFÈ MACINATO |7,5|7,5|1|KG|10|0|8009876543217       ",
                "3|PASTA DI NUOVO|2|2|6|PZ|10|1,5|8001111111116       ",
            }));
  // The second "A" line joins article 1 with its own barcode; a non-numeric pack is 1.
  EXPECT_EQ(rows("SELECT * FROM codean ORDER BY eanare", {"eanare", "codare", "codafo", "imballo"}),
            (std::vector<std::string>{
                "8001111111116       |3|A|6",
                "8001234567895       |1|A|12",
                "8001234567901       |1|A |1",
                "8009876543217       |2|B|1",
            }));
  // The counters end on the last code given and the last barcode stored, padded.
  EXPECT_EQ(m_.codartCorr, 3);
  EXPECT_EQ(m_.eanCorr.str(), "8001111111116       ");
}

// The second line's barcode is already taken, so DUE gets article 2 but no codean row. The
// 25-character code keeps its first 20 characters.
TEST_F(ArticleImportTest, RepeatedBarcodeKeepsItsFirstRowAndLongCodesAreCut) {
  drop("articoli.txt", {
                           "A|UNO|8001234567895|1|PZ|1|0",
                           "B|DUE|8001234567895|1|PZ|2|0",
                           "C|TRE|0123456789012345678901234|1|PZ|3|0",
                       });
  importArticles(m_, engine_, *root_);
  EXPECT_EQ(rows("SELECT * FROM codean ORDER BY codare", {"codare", "eanare"}),
            (std::vector<std::string>{"1|8001234567895       ", "3|01234567890123456789"}));
  EXPECT_EQ(rows("SELECT * FROM articolo ORDER BY codart", {"codart", "desart"}),
            (std::vector<std::string>{"1|UNO", "2|DUE", "3|TRE"}));
}

// All 4 lines are counted. The empty line and the 4-field line are skipped, and a field beyond the
// seventh is ignored, so TRE becomes article 2.
TEST_F(ArticleImportTest, ShortAndEmptyLinesAreSkippedAndCounted) {
  drop("articoli.txt",
       {"A|UNO|8001234567895|1|PZ|1|0", "", "B|DUE|800|1", "C|TRE|8009876543217|1|PZ|3|0|extra"});
  auto r = importArticles(m_, engine_, *root_);
  EXPECT_EQ(r.lines, 4);
  EXPECT_EQ(r.skipped, 2);
  EXPECT_EQ(rows("SELECT * FROM articolo ORDER BY codart", {"codart", "desart"}),
            (std::vector<std::string>{"1|UNO", "2|TRE"}));
}

// A file with another name is not picked up, so article 77 stays.
TEST_F(ArticleImportTest, NoFileLeavesTablesUntouched) {
  drop("altro.txt", {"A|UNO|8001234567895|1|PZ|1|0"});
  auto r = importArticles(m_, engine_, *root_);
  EXPECT_FALSE(r.found);
  EXPECT_EQ(rows("SELECT * FROM articolo", {"codart"}), (std::vector<std::string>{"77"}));
}

// Name matching ignores case, and Articoli_1 sorts before articoli_2. Only one file is taken per
// call and fileName reports it as written on disk. The other waits for the next call, which again
// replaces the whole table.
TEST_F(ArticleImportTest, OnlyTheFirstOfTwoFilesIsImportedAtOneStart) {
  drop("articoli_2.txt", {"B|SECONDO|8009876543217|1|PZ|1|0"});
  drop("Articoli_1.txt", {"A|PRIMO|8001234567895|1|PZ|1|0"});
  EXPECT_EQ(importArticles(m_, engine_, *root_).fileName, "Articoli_1.txt");
  EXPECT_EQ(rows("SELECT * FROM articolo", {"desart"}), (std::vector<std::string>{"PRIMO"}));
  EXPECT_TRUE(fs::exists(folder() / "articoli_2.txt"));
  EXPECT_EQ(importArticles(m_, engine_, *root_).fileName, "articoli_2.txt");
  EXPECT_EQ(rows("SELECT * FROM articolo", {"desart"}), (std::vector<std::string>{"SECONDO"}));
}

// The store's tablets start together: one of them imports, the others find nothing left to do.
// Threads stand for the sessions of one server, processes for `negozio import-articles` or a
// second server on the same store.
TEST_F(ArticleImportTest, TerminalsStartingTogetherImportTheFileOnce) {
  // 3000 lines make one import long enough for the concurrent starts to overlap it.
  std::vector<std::string> lines;
  for (int i = 0; i < 3000; ++i)
    lines.push_back("S" + std::to_string(i) + "|ARTICOLO " + std::to_string(i) + "|" +
                    std::to_string(8000000000000LL + i) + "|1|PZ|1|0");
  drop("articoli.txt", lines);
  // Each thread has its own Engine and its own copy of Modulo1, like a separate session. Spinning
  // on go releases them all at once.
  std::atomic<int> imported{0}, failed{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> sessions;
  for (int t = 0; t < 8; ++t)
    sessions.emplace_back([&] {
      data::Engine engine;
      Modulo1 m = m_;
      while (!go) std::this_thread::yield();
      try {
        imported += importArticles(m, engine, *root_).found;
      } catch (const std::exception&) {
        ++failed;
      }
      engine.closeAll();
    });
  go = true;
  for (auto& s : sessions) s.join();
  // Exactly one session found the file. The rest saw none and failed with nothing.
  EXPECT_EQ(imported, 1);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(rows("SELECT COUNT(*) AS n FROM articolo", {"n"}), (std::vector<std::string>{"3000"}));

  // The same file is dropped again for separate processes. Each must exit with 0, and only one may
  // report having read the 3000 lines.
  drop("articoli.txt", lines);
  std::vector<FILE*> processes;
  for (int p = 0; p < 5; ++p)
    processes.push_back(
        popen((std::string(NEGOZIO_BINARY) + " import-articles --data " + dir_.string() + " 2>&1")
                  .c_str(),
              "r"));
  int reported = 0;
  for (FILE* p : processes) {
    std::string out;
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    EXPECT_EQ(pclose(p), 0) << out;
    reported += out.find("articoli.txt, 3000 righe") != std::string::npos;
  }
  EXPECT_EQ(reported, 1);
  EXPECT_FALSE(fs::exists(folder() / "articoli.txt"));
}

// An empty file still counts as an import: both tables end empty, article 77 included, and the
// file is deleted.
TEST_F(ArticleImportTest, EmptyFileEmptiesTheTablesAndIsDeleted) {
  drop("articoli.txt", {});
  auto r = importArticles(m_, engine_, *root_);
  EXPECT_TRUE(r.fileDeleted);
  EXPECT_TRUE(rows("SELECT * FROM articolo", {"codart"}).empty());
  EXPECT_TRUE(rows("SELECT * FROM codean", {"codare"}).empty());
}

TEST_F(ArticleImportTest, FailurePartWayKeepsTheOldTablesAndTheFile) {
  drop("articoli.txt", {"A|UNO|8001234567895|1|PZ|1|0", "B|DUE|8009876543217|1|PZ|2|0"});
  EXPECT_THROW(importArticles(m_, engine_, *root_,
                              [](long line) {
                                if (line == 2) throw std::runtime_error("interrotto");
                              }),
               std::runtime_error);
  EXPECT_EQ(rows("SELECT * FROM articolo", {"codart"}), (std::vector<std::string>{"77"}));
  EXPECT_EQ(rows("SELECT * FROM codean", {"codare"}), (std::vector<std::string>{"77"}));
  EXPECT_TRUE(fs::exists(folder() / "articoli.txt"));
  // The next start imports it.
  EXPECT_EQ(importArticles(m_, engine_, *root_).articles, 2);
}

}  // namespace
