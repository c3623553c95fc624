// The store mapping: old tables into the program's catalogues through a reader that hands
// rows shaped as libmdb returns them, the conversions by field kind, the report, and the
// all-or-nothing writing of each file (dry run, a bad value, an existing file).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/catalog.h"
#include "data/connection.h"
#include "migrate/command.h"
#include "migrate/convert.h"
#include "migrate/migrate_file.h"
#include "migrate/old_files.h"

namespace fs = std::filesystem;
using namespace negozio;
using namespace negozio::migrate;
using data::DatabaseKind;

namespace {

// Each test gets a new folder from mkdtemp. The store's target c/zoror/dati.sqlite is placed
// inside it, and the folder is removed whole afterwards.
class MigrateStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the trailing XXXXXX in place, so it needs the string's writable buffer.
    std::string pattern = (fs::temp_directory_path() / "negozio-migrate-XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
    target_ = dir_ / "c" / "zoror" / "dati.sqlite";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Migrates the reader as the back office file c:\zoror\dati.mdb of the Store catalogue into
  // target_. Findings add up in report_ until a test resets it.
  bool migrate(JetReader& reader, Options options = {}) {
    return migrateFile(reader, {"c:\\zoror\\dati.mdb", DatabaseKind::Store, target_}, options,
                       report_);
  }

  // Every stored value of one column, in stored order, as the file holds it.
  std::vector<Value> column(const std::string& table, const std::string& col) {
    // Opens target_ fresh each call, so the whole-store tests can point target_ at another output
    // and read it the same way.
    auto c = data::Connection::open(target_);
    auto st = c->prepare("SELECT \"" + col + "\" FROM \"" + table + "\" ORDER BY rowid");
    std::vector<Value> out;
    while (st->step()) out.push_back(st->column(0));
    return out;
  }

  // Keeps the report's order, so indexes such as [0] and [1] follow the order of the rows.
  std::vector<Finding> findings(FindingKind kind) const {
    std::vector<Finding> out;
    for (const Finding& f : report_.findings())
      if (f.kind == kind) out.push_back(f);
    return out;
  }

  // Files left in the target's folder (a failed or dry run leaves none, not even temporary).
  std::vector<std::string> leftovers() const {
    // Lists bare file names only, so nested temporaries show up by name. The error_code overload
    // ends the walk instead of throwing if the folder cannot be read.
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(dir_, ec))
      if (e.is_regular_file()) out.push_back(e.path().filename().string());
    return out;
  }

  fs::path dir_, target_;
  // Shared by every migrate call in a test. Tests that compare two runs reset it with report_ = {}
  // first.
  Report report_;
};

// The barcodes of a back office as the old file holds them: upper-case names, an unknown
// column, a currency price, an accented description.
MemoryReader oldBarcodes(std::vector<std::vector<JetValue>> rows) {
  // CODEAN with five columns, one of them not in the catalogue (vecchiacolonna). The mixed case of
  // the table and column names is kept as the old file held it.
  MemoryReader r;
  r.addTable({"CODEAN",
              {{"EANARE", JetType::Text},
               {"Codare", JetType::Long},
               {"desart", JetType::Text},
               {"prezzo", JetType::Currency},
               {"vecchiacolonna", JetType::Text}}},
             std::move(rows));
  return r;
}

std::vector<JetValue> barcode(JetValue ean, JetValue codare, std::string desart,
                              std::string price) {
  // The price goes in as exact currency text, and the unknown column always holds "x".
  return {ean, codare, desart, ExactDecimal{price}, std::string("x")};
}

// The EAN field is 20 wide with code collation. The 13-digit code gets 7 trailing blanks to fill
// 20, and the 20-digit one is kept as is. The currency "1234.5600" becomes the number 1234.56.
TEST_F(MigrateStoreTest, CatalogueTableMapsCodesPricesAndTexts) {
  auto reader = oldBarcodes(
      {barcode(std::string("8001234567890"), int64_t{12}, "PANE ÀÈÌÒÙ perché", "1234.5600"),
       barcode(std::string("12345678901234567890"), int64_t{13}, "CAFFÈ", "-0.0100")});
  ASSERT_TRUE(migrate(reader));

  EXPECT_EQ(column("codean", "eanare"),
            (std::vector<Value>{"8001234567890       ", "12345678901234567890"}));
  EXPECT_EQ(column("codean", "codare"), (std::vector<Value>{int64_t{12}, int64_t{13}}));
  EXPECT_EQ(column("codean", "prezzo"), (std::vector<Value>{1234.56, -0.01}));
  EXPECT_EQ(column("codean", "desart"), (std::vector<Value>{"PANE ÀÈÌÒÙ perché", "CAFFÈ"}));
  // Catalogue fields the old table lacks stay empty; the unknown column is not carried.
  EXPECT_EQ(column("codean", "codafo"), (std::vector<Value>{Value(), Value()}));
  // The target table has exactly the catalogue's fields, so the unknown column adds none.
  EXPECT_TRUE(data::Connection::open(target_)->columns("codean").size() ==
              data::findTable(DatabaseKind::Store, "codean")->fields.size());

  // The unknown column is reported once, under the old table's name and spelling. The catalogue's
  // codafo is reported as missing from the old table.
  const auto unknown = findings(FindingKind::UnknownColumn);
  ASSERT_EQ(unknown.size(), 1u);
  EXPECT_EQ(unknown[0].table, "CODEAN");
  EXPECT_EQ(unknown[0].column, "vecchiacolonna");
  bool codafoMissing = false;
  for (const Finding& f : findings(FindingKind::MissingColumn))
    codafoMissing = codafoMissing || (f.table == "CODEAN" && f.column == "codafo");
  EXPECT_TRUE(codafoMissing);
  EXPECT_EQ(findings(FindingKind::FileWritten).size(), 1u);
}

// A date with no time is stored as the bare day, and a date with a time as day and time. A value
// on the base day 1899-12-30 going into a time field keeps only "10:30:05". Empty values become
// nulls.
TEST_F(MigrateStoreTest, DatesAndTimesInTheProgramsStorageForm) {
  MemoryReader r;
  r.addTable(
      {"articolo",
       {{"codart", JetType::Long},
        {"datauo", JetType::DateTime},
        {"orauo", JetType::DateTime},
        {"desart", JetType::Text}}},
      {{int64_t{1}, DateTime{2024, 3, 15}, DateTime{1899, 12, 30, 10, 30, 5, true},
        std::string("LATTE")},
       {int64_t{2}, DateTime{2023, 12, 31, 18, 0, 0, true}, std::monostate{}, std::monostate{}}});
  ASSERT_TRUE(migrate(r));
  EXPECT_EQ(column("articolo", "datauo"),
            (std::vector<Value>{"2024-03-15", "2023-12-31 18:00:00"}));
  EXPECT_EQ(column("articolo", "orauo"), (std::vector<Value>{"10:30:05", Value()}));
  EXPECT_EQ(column("articolo", "desart"), (std::vector<Value>{"LATTE", Value()}));
}

// A table outside the catalogue keeps its name and columns. Currency and dates go in as their
// text, and the OLE bytes go in unchanged. hex() shows all four bytes, so the blob is not cut at
// the zero byte.
TEST_F(MigrateStoreTest, UnknownTableIsCopiedAsItIs) {
  MemoryReader r;
  r.addTable({"Promozioni2009",
              {{"codice", JetType::Long},
               {"sconto", JetType::Currency},
               {"inizio", JetType::DateTime},
               {"attiva", JetType::Boolean},
               {"logo", JetType::Ole}}},
             {{int64_t{7}, ExactDecimal{"0.1500"}, DateTime{2009, 5, 1}, int64_t{1},
               Bytes{std::string("\x00\xff'\x01", 4)}}});
  ASSERT_TRUE(migrate(r));
  EXPECT_EQ(column("Promozioni2009", "codice"), std::vector<Value>{int64_t{7}});
  EXPECT_EQ(column("Promozioni2009", "sconto"), std::vector<Value>{"0.1500"});
  EXPECT_EQ(column("Promozioni2009", "inizio"), std::vector<Value>{"2009-05-01"});
  EXPECT_EQ(column("Promozioni2009", "attiva"), std::vector<Value>{int64_t{1}});
  auto c = data::Connection::open(target_);
  auto st = c->prepare("SELECT hex(logo) FROM Promozioni2009");
  ASSERT_TRUE(st->step());
  EXPECT_EQ(st->column(0), Value("00FF2701"));
  const auto t = findings(FindingKind::UnknownTable);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].table, "Promozioni2009");
}

// The second row's "ABC" cannot become a whole number. The whole file stops, no target or
// temporary file is left, and the finding names the row counted from 1, the column and the value.
TEST_F(MigrateStoreTest, ValueThatDoesNotConvertStopsTheFileAndLeavesNothing) {
  auto reader = oldBarcodes({barcode(std::string("8001"), int64_t{1}, "A", "1.0000"),
                             barcode(std::string("8002"), std::string("ABC"), "B", "2.0000"),
                             barcode(std::string("8003"), int64_t{3}, "C", "3.0000")});
  EXPECT_FALSE(migrate(reader));
  EXPECT_FALSE(fs::exists(target_));
  EXPECT_TRUE(leftovers().empty());

  const auto bad = findings(FindingKind::BadValue);
  ASSERT_EQ(bad.size(), 1u);
  EXPECT_EQ(bad[0].file, "c:\\zoror\\dati.mdb");
  EXPECT_EQ(bad[0].table, "CODEAN");
  EXPECT_EQ(bad[0].row, 2);
  EXPECT_EQ(bad[0].column, "Codare");
  EXPECT_EQ(bad[0].value, "ABC");
  EXPECT_EQ(findings(FindingKind::FileStopped).size(), 1u);
  EXPECT_TRUE(findings(FindingKind::FileWritten).empty());
}

// With skipBadRows, row 2 ("ABC") and row 3 (2.5, whose decimals would be lost) are skipped. The
// text "4" still converts. Each skipped row also gets its own BadValue finding.
TEST_F(MigrateStoreTest, SkipBadRowsWritesTheRestAndListsEverySkippedRow) {
  auto reader = oldBarcodes({barcode(std::string("8001"), int64_t{1}, "A", "1.0000"),
                             barcode(std::string("8002"), std::string("ABC"), "B", "2.0000"),
                             barcode(std::string("8003"), 2.5, "C", "3.0000"),
                             barcode(std::string("8004"), std::string("4"), "D", "4.0000")});
  ASSERT_TRUE(migrate(reader, {.skipBadRows = true}));
  EXPECT_EQ(column("codean", "codare"), (std::vector<Value>{int64_t{1}, int64_t{4}}));
  const auto skipped = findings(FindingKind::SkippedRow);
  ASSERT_EQ(skipped.size(), 2u);
  EXPECT_EQ(skipped[0].row, 2);
  EXPECT_EQ(skipped[1].row, 3);
  EXPECT_EQ(findings(FindingKind::BadValue).size(), 2u);
}

// Both rows hold codart 1, so the second is reported as a bad value and the file is not written.
TEST_F(MigrateStoreTest, KeyHeldTwiceInTheOldFileIsABadRow) {
  MemoryReader r;
  r.addTable({"articolo", {{"codart", JetType::Long}, {"desart", JetType::Text}}},
             {{int64_t{1}, std::string("A")}, {int64_t{1}, std::string("B")}});
  EXPECT_FALSE(migrate(r));
  EXPECT_FALSE(fs::exists(target_));
  ASSERT_EQ(findings(FindingKind::BadValue).size(), 1u);
  EXPECT_EQ(findings(FindingKind::BadValue)[0].row, 2);
}

// A dry run of bad data fails with the same findings (kind, row, column) as a real run and creates
// not even the c folder. A dry run of good data succeeds and still leaves nothing.
TEST_F(MigrateStoreTest, DryRunReportsTheSameAndWritesNothing) {
  auto reader = oldBarcodes({barcode(std::string("8001"), int64_t{1}, "A", "1.0000"),
                             barcode(std::string("8002"), std::string("ABC"), "B", "2.0000")});
  EXPECT_FALSE(migrate(reader, {.dryRun = true}));
  EXPECT_TRUE(leftovers().empty());
  EXPECT_FALSE(fs::exists(dir_ / "c"));
  const auto dry = report_.findings();

  // The report is reset so that the real run's findings can be compared with the dry run's one by
  // one.
  report_ = {};
  EXPECT_FALSE(migrate(reader));
  ASSERT_EQ(report_.findings().size(), dry.size());
  for (size_t i = 0; i < dry.size(); ++i) {
    EXPECT_EQ(report_.findings()[i].kind, dry[i].kind);
    EXPECT_EQ(report_.findings()[i].row, dry[i].row);
    EXPECT_EQ(report_.findings()[i].column, dry[i].column);
  }

  auto good = oldBarcodes({barcode(std::string("8001"), int64_t{1}, "A", "1.0000")});
  report_ = {};
  EXPECT_TRUE(migrate(good, {.dryRun = true}));
  EXPECT_TRUE(leftovers().empty());
}

// The migration fails rather than replace an existing target. The existing content is intact, and
// it is the only file in the folder.
TEST_F(MigrateStoreTest, ExistingFileIsNeverWrittenOver) {
  fs::create_directories(target_.parent_path());
  std::ofstream(target_) << "negozio già in uso";
  auto reader = oldBarcodes({barcode(std::string("8001"), int64_t{1}, "A", "1.0000")});
  EXPECT_FALSE(migrate(reader));
  std::ifstream in(target_);
  std::string content;
  std::getline(in, content);
  EXPECT_EQ(content, "negozio già in uso");
  EXPECT_EQ(leftovers().size(), 1u);
}

// Files whose names follow the target's temporary pattern (the base name plus .tmp- and a suffix,
// with a -wal variant) are removed by a successful run. An unrelated file in the same folder is
// kept.
TEST_F(MigrateStoreTest, TemporaryFilesOfAnInterruptedRunAreRemoved) {
  fs::create_directories(target_.parent_path());
  for (const char* name : {".dati.sqlite.tmp-0123456789ab", ".dati.sqlite.tmp-0123456789ab-wal"})
    std::ofstream(target_.parent_path() / name) << "metà";
  std::ofstream(target_.parent_path() / "altro.txt") << "resta";
  auto reader = oldBarcodes({barcode(std::string("8001"), int64_t{1}, "A", "1.0000")});
  ASSERT_TRUE(migrate(reader));
  auto left = leftovers();
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"altro.txt", "dati.sqlite"}));
}

// The conversions by field kind, as the program converts a value assigned to a field.
TEST(MigrateConvert, ByFieldKind) {
  const data::FieldDef whole{"n", data::FieldKind::Whole};
  const data::FieldDef number{"x", data::FieldKind::Number};
  const data::FieldDef text{"t", data::FieldKind::Text};
  // A 20-wide text field with code collation pads shorter values with blanks and keeps longer ones
  // whole. "123" gets 17 blanks, and the 23-digit value stays as it is.
  const data::FieldDef ean{"e", data::FieldKind::Text, 20, data::Collation::Code};
  const data::FieldDef date{"d", data::FieldKind::Date};
  const data::FieldDef time{"h", data::FieldKind::Time};
  struct Case {
    const data::FieldDef* field;
    JetValue old;
    bool ok;
    JetValue stored;
  };
  // Whole numbers take integral values only: 12.0 gives 12, 12.5 is refused, " 42 " is trimmed,
  // and blanks give null. Numbers accept a decimal comma ("2,5" gives 2.5). Text writes decimals
  // with a comma and no trailing zeros (3.5000 gives "3,5"). "31/02/2024" is refused as a date.
  const Case cases[] = {
      {&whole, int64_t{-5}, true, int64_t{-5}},
      {&whole, 12.0, true, int64_t{12}},
      {&whole, 12.5, false, {}},  // decimals would be lost
      {&whole, ExactDecimal{"7.0000"}, true, int64_t{7}},
      {&whole, std::string(" 42 "), true, int64_t{42}},
      {&whole, std::string("   "), true, std::monostate{}},
      {&whole, std::string("4x"), false, {}},
      {&whole, DateTime{2020, 1, 1}, false, {}},
      {&number, ExactDecimal{"0.1000"}, true, 0.1},
      {&number, ExactDecimal{"-922337203685477.5808"}, true, -922337203685477.5808},
      {&number, std::string("2,5"), true, 2.5},
      {&number, Bytes{"ab"}, false, {}},
      {&number, Unreadable{"data non valida"}, false, {}},
      {&text, int64_t{3}, true, std::string("3")},
      {&text, ExactDecimal{"3.5000"}, true, std::string("3,5")},
      {&text, std::string("àè"), true, std::string("àè")},
      {&ean, std::string("123"), true, std::string("123                 ")},
      {&ean, std::string("12345678901234567890123"), true, std::string("12345678901234567890123")},
      {&date, DateTime{2024, 2, 29}, true, DateTime{2024, 2, 29}},
      {&date, std::string("29/02/2024"), true, DateTime{2024, 2, 29}},
      {&date, std::string("31/02/2024"), false, {}},
      {&time, DateTime{1899, 12, 30, 7, 5, 0, true}, true, std::string("07:05:00")},
      {&time, int64_t{7}, false, {}},
      {&whole, std::monostate{}, true, std::monostate{}},
  };
  // When a conversion fails, the case checks only that a problem is described, never the value.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field->name + " <- " + describe(c.old));
    const Conversion r = convertFor(*c.field, c.old);
    EXPECT_EQ(r.ok, c.ok) << r.problem;
    if (c.ok) {
      EXPECT_EQ(r.value, c.stored);
    } else {
      EXPECT_FALSE(r.problem.empty());
    }
  }
}

// The old files are found in a copy of the drive, of its folders, or as loose files.
TEST(MigrateOldFiles, AcceptedLayouts) {
  std::string pattern = (fs::temp_directory_path() / "negozio-oldfiles-XXXXXX").string();
  const fs::path root = ::mkdtemp(pattern.data());
  auto touch = [](const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "x";
  };
  // The same kind of file is sought in three layouts: under a drive letter with mixed-case names,
  // as folders without the drive, or loose.
  touch(root / "drive" / "C" / "VovezaVazud" / "DATI.MDB");
  touch(root / "folders" / "zoror" / "dati.mdb");
  touch(root / "loose" / "zoror.mdb");
  touch(root / "loose" / "dati.mdb");

  EXPECT_EQ(findOldFile(root / "drive", kTerminalFile, false),
            root / "drive" / "C" / "VovezaVazud" / "DATI.MDB");
  EXPECT_EQ(findOldFile(root / "folders", kBackOfficeFile, false),
            root / "folders" / "zoror" / "dati.mdb");
  EXPECT_EQ(findOldFile(root / "loose", kCompanyFile, true), root / "loose" / "zoror.mdb");
  // A loose dati.mdb does not say whether it is the terminal's or the back office's.
  EXPECT_EQ(findOldFile(root / "loose", kTerminalFile, false), std::nullopt);
  // The drive copy has no zoror folder, so no back office is found there.
  EXPECT_EQ(findOldFile(root / "drive", kBackOfficeFile, false), std::nullopt);
  fs::remove_all(root);
}

// The whole store from a copy of the old drive, read with libmdb: each file into the matching
// file of the data folder; a second run writes nothing over it.
TEST_F(MigrateStoreTest, StoreFromACopyOfTheOldDrive) {
  // One fixture stands in for both the terminal file and the company file, under mixed-case names.
  // Each output lands at a lower-case path. The missing back office stops only its own file and
  // makes the call return false. A second run writes nothing over the files already there.
  const fs::path from = dir_ / "vecchio";
  const fs::path data = dir_ / "dati";
  const fs::path fixture = fs::path(NEGOZIO_FIXTURES) / "mdb" / "testV1997.mdb";
  fs::create_directories(from / "C" / "vovezavazud");
  fs::create_directories(from / "c" / "vesk");
  fs::copy_file(fixture, from / "C" / "vovezavazud" / "dati.mdb");
  fs::copy_file(fixture, from / "c" / "vesk" / "ZOROR.MDB");

  EXPECT_FALSE(migrateStore(from, data, {}, report_));  // no back office in the copy
  const fs::path terminal = data / "c" / "vovezavazud" / "dati.sqlite";
  const fs::path company = data / "c" / "vesk" / "zoror.sqlite";
  ASSERT_TRUE(fs::exists(terminal));
  ASSERT_TRUE(fs::exists(company));
  EXPECT_FALSE(data::Connection::open(terminal)->columns("articolo").empty());
  EXPECT_FALSE(data::Connection::open(company)->columns("società").empty());
  EXPECT_EQ(data::Connection::open(terminal)->columns("Table1").size(), 9u);
  const auto stopped = findings(FindingKind::FileStopped);
  ASSERT_EQ(stopped.size(), 1u);
  EXPECT_EQ(stopped[0].file, "c:\\zoror\\dati.mdb");

  report_ = {};
  EXPECT_FALSE(migrateStore(from, data, {}, report_));
  EXPECT_TRUE(findings(FindingKind::FileWritten).empty());
}

}  // namespace

namespace {

// The store's files as the company file and `casse` name them, read from memory: the files
// in FOLDER only need to exist.
class MigrateWholeStoreTest : public MigrateStoreTest {
 protected:
  // Puts a placeholder file at the old path and records its reader under the canonical path. The
  // factory in run() matches against that path and hands a copy, so each open starts from the full
  // table.
  void oldFile(const std::string& relative, MemoryReader reader) {
    const fs::path p = dir_ / "vecchio" / relative;
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "jet";
    readers_.emplace_back(fs::weakly_canonical(p), std::move(reader));
  }
  bool run(Options options = {}) {
    return migrateStore(dir_ / "vecchio", dir_ / "dati", options, report_,
                        [this](const fs::path& file) -> std::unique_ptr<JetReader> {
                          for (const auto& [path, reader] : readers_)
                            if (path == fs::weakly_canonical(file))
                              return std::make_unique<MemoryReader>(reader);
                          // Any file that is opened without a registered reader makes the run fail
                          // loudly instead of being read as empty.
                          throw std::runtime_error("nessun lettore per " + file.string());
                        });
  }
  std::vector<std::pair<fs::path, MemoryReader>> readers_;
};

MemoryReader table(const std::string& name, std::vector<JetColumn> columns,
                   std::vector<std::vector<JetValue>> rows) {
  MemoryReader r;
  r.addTable({name, std::move(columns)}, std::move(rows));
  return r;
}

// The company row names the back office d:\sede\dati.mdb, with trailing blanks, and the value is
// stored with them. casse names one register twice in different case, plus a null. Four files are
// written: terminal, company, back office and one register. Nothing goes to c/zoror.
TEST_F(MigrateWholeStoreTest, BackOfficeNamedByTheCompanyAndRegistersNamedInCasse) {
  oldFile("c/vovezavazud/dati.mdb",
          table("clienti", {{"codcliente", JetType::Long}, {"dsccliente", JetType::Text}},
                {{int64_t{1}, std::string("SUPERMERCATO ROSSI")}}));
  oldFile("c/vesk/zoror.mdb",
          table("Società", {{"codice", JetType::Long}, {"database", JetType::Text}},
                {{int64_t{1}, std::string("d:\\sede\\dati.mdb  ")}}));
  // The register path c:\casse\cassa1.mdb has no copy under vecchio/c/casse, yet the loose
  // cassa1.mdb is read. Its output still goes to c/casse as casse names it.
  oldFile("d/sede/dati.mdb",
          table("casse", {{"numero", JetType::Integer}, {"percorsoint", JetType::Text}},
                {{int64_t{1}, std::string("c:\\casse\\cassa1.mdb")},
                 {int64_t{2}, std::string("C:\\CASSE\\CASSA1.MDB")},
                 {int64_t{3}, std::monostate{}}}));
  oldFile("cassa1.mdb", table("movimentiT", {{"bnumer", JetType::Long}}, {{int64_t{7}}}));

  ASSERT_TRUE(run());
  const fs::path data = dir_ / "dati";
  // target_ is pointed at each output in turn, so column() can read it.
  target_ = data / "d" / "sede" / "dati.sqlite";
  EXPECT_EQ(column("casse", "numero").size(), 3u);
  target_ = data / "c" / "casse" / "cassa1.sqlite";
  EXPECT_EQ(column("movimentiT", "bnumer"), std::vector<Value>{int64_t{7}});
  target_ = data / "c" / "vovezavazud" / "dati.sqlite";
  EXPECT_EQ(column("clienti", "dsccliente"), std::vector<Value>{"SUPERMERCATO ROSSI"});
  target_ = data / "c" / "vesk" / "zoror.sqlite";
  EXPECT_EQ(column("società", "database"), std::vector<Value>{"d:\\sede\\dati.mdb  "});
  EXPECT_EQ(findings(FindingKind::FileWritten).size(), 4u);
  EXPECT_FALSE(fs::exists(data / "c" / "zoror"));
}

// One target already exists, so no file of the store is written, not even those whose targets are
// free.
TEST_F(MigrateWholeStoreTest, OneExistingTargetAndNothingIsWritten) {
  oldFile("vovezavazud/dati.mdb", table("clienti", {{"codcliente", JetType::Long}}, {}));
  oldFile("zoror/dati.mdb", table("clienti", {{"codcliente", JetType::Long}}, {}));
  oldFile("vesk/zoror.mdb", table("società", {{"codice", JetType::Long}}, {}));
  const fs::path existing = dir_ / "dati" / "c" / "zoror" / "dati.sqlite";
  fs::create_directories(existing.parent_path());
  std::ofstream(existing) << "in uso";

  EXPECT_FALSE(run());
  EXPECT_FALSE(fs::exists(dir_ / "dati" / "c" / "vovezavazud"));
  EXPECT_FALSE(fs::exists(dir_ / "dati" / "c" / "vesk"));
  EXPECT_TRUE(findings(FindingKind::FileWritten).empty());
}

}  // namespace
