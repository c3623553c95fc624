// The wholesale copy of real Jet files (Jet 3 and Jet 4, written by Access) checked against
// an independent reader: Debian's mdb-export prints every table of the same file, and every
// table, row and value of the copy must match it, dates and decimals normalised to one form.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "migrate/command.h"
#include "migrate/mdb_reader.h"

namespace fs = std::filesystem;
using namespace negozio::migrate;

namespace {

const fs::path kFixtures = fs::path(NEGOZIO_FIXTURES) / "mdb";
constexpr const char* kNull = "@NULL@";

// A field of mdb-export's CSV: its text and whether it was quoted (texts, dates, binary).
struct CsvField {
  std::string text;
  bool quoted = false;
};
using CsvRow = std::vector<CsvField>;

std::string run(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

std::string shellQuoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// mdb-export's CSV: "," between fields, quoted fields with doubled quotes (and line ends
// inside), one row per line.
std::vector<CsvRow> parseCsv(const std::string& s) {
  std::vector<CsvRow> rows;
  CsvRow row;
  CsvField field;
  bool inQuotes = false;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (inQuotes) {
      if (c == '"' && i + 1 < s.size() && s[i + 1] == '"') {
        field.text += '"';
        ++i;
      } else if (c == '"') {
        inQuotes = false;
      } else {
        field.text += c;
      }
    } else if (c == '"') {
      inQuotes = true;
      field.quoted = true;
    } else if (c == ',') {
      row.push_back(field);
      field = {};
    } else if (c == '\n') {
      row.push_back(field);
      rows.push_back(row);
      row.clear();
      field = {};
    } else {
      field.text += c;
    }
  }
  return rows;
}

std::vector<CsvRow> mdbExport(const fs::path& file, const std::string& table) {
  return parseCsv(run("mdb-export -b hex -0 " + std::string(kNull) +
                      " -D '%Y-%m-%d %H:%M:%S' -T '%Y-%m-%d %H:%M:%S' " +
                      shellQuoted(file.string()) + " " + shellQuoted(table)));
}

std::vector<std::string> mdbTables(const fs::path& file) {
  std::vector<std::string> out;
  std::string all = run("mdb-tables -1 " + shellQuoted(file.string())), line;
  for (char c : all) {
    if (c == '\n') {
      if (!line.empty()) out.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  return out;
}

std::string formatted(const char* pattern, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, pattern, v);
  return buf;
}

// One stored value in mdb-export's form: Null as the null mark, whole numbers plain,
// Single with 8 and Double with 16 significant digits, dates with their time of day,
// bytes in upper-case hex, texts as they are.
std::string exportForm(sqlite3_stmt* st, int col, JetType type) {
  switch (sqlite3_column_type(st, col)) {
    case SQLITE_NULL:
      return kNull;
    case SQLITE_INTEGER:
      return std::to_string(sqlite3_column_int64(st, col));
    case SQLITE_FLOAT: {
      const double d = sqlite3_column_double(st, col);
      return type == JetType::Single ? formatted("%.8g", static_cast<float>(d))
                                     : formatted("%.16g", d);
    }
    case SQLITE_BLOB: {
      static const char* hex = "0123456789ABCDEF";
      const auto* p = static_cast<const unsigned char*>(sqlite3_column_blob(st, col));
      std::string out;
      for (int i = 0; i < sqlite3_column_bytes(st, col); ++i) {
        out += hex[p[i] >> 4];
        out += hex[p[i] & 15];
      }
      return out;
    }
    default: {
      std::string s(reinterpret_cast<const char*>(sqlite3_column_text(st, col)),
                    sqlite3_column_bytes(st, col));
      if (type == JetType::DateTime && s.size() == 10) s += " 00:00:00";
      return s;
    }
  }
}

class RawCopy : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("negozio-migrate-raw-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_P(RawCopy, EveryTableRowAndValueAsMdbExportPrintsThem) {
  const fs::path file = kFixtures / GetParam();
  const fs::path out = dir_ / "copia.sqlite";
  ASSERT_EQ(migrateMdbCommand({"--raw", file.c_str(), out.c_str()}), 0);
  ASSERT_TRUE(fs::exists(out));

  std::map<std::string, JetTable> types;
  for (const JetTable& t : MdbReader(file).tables()) types[t.name] = t;

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(out.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  const auto tables = mdbTables(file);
  ASSERT_FALSE(tables.empty());
  for (const std::string& table : tables) {
    SCOPED_TRACE(GetParam() + " " + table);
    ASSERT_TRUE(types.count(table));
    const JetTable& jet = types[table];
    const auto expected = mdbExport(file, table);
    ASSERT_FALSE(expected.empty());
    const CsvRow& header = expected[0];

    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, ("SELECT * FROM \"" + table + "\" ORDER BY rowid").c_str(), -1,
                                 &st, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    ASSERT_EQ(sqlite3_column_count(st), static_cast<int>(header.size()));
    for (int c = 0; c < sqlite3_column_count(st); ++c)
      EXPECT_EQ(sqlite3_column_name(st, c), header[c].text);
    size_t row = 1;
    for (; sqlite3_step(st) == SQLITE_ROW; ++row) {
      ASSERT_LT(row, expected.size()) << "more rows than mdb-export prints";
      ASSERT_EQ(expected[row].size(), header.size());
      for (size_t c = 0; c < header.size(); ++c)
        EXPECT_EQ(exportForm(st, static_cast<int>(c), jet.columns[c].type), expected[row][c].text)
            << "row " << row << " column " << header[c].text;
    }
    sqlite3_finalize(st);
    EXPECT_EQ(row, expected.size()) << "rows missing from the copy";
  }
  sqlite3_close(db);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RawCopy,
                         ::testing::Values("delColTestV2003.mdb", "fixedNumericTestV2003.mdb",
                                           "fixedTextTestV2003.mdb", "overflowTestV2003.mdb",
                                           "test2V1997.mdb", "test2V2000.mdb", "test2V2003.mdb",
                                           "testUnicodeCompV2003.mdb", "testV1997.mdb"),
                         [](const auto& info) {
                           std::string n = info.param;
                           return n.substr(0, n.find('.'));
                         });

}  // namespace

namespace {

// Stored Jet dates and currency amounts read from their bytes, edge cases that the fixtures
// do not hold: times before 1899 counted forward from the day, a time rounding up to the next
// midnight, dates outside any calendar, the extremes of a currency.
TEST(JetStoredValues, DatesAndCurrency) {
  struct DateCase {
    double days;
    std::string stored;  // "" when unreadable
  };
  const DateCase dates[] = {
      {0.0, "1899-12-30"},
      {1.5, "1899-12-31 12:00:00"},
      {-1.25, "1899-12-29 06:00:00"},
      {45366.0, "2024-03-15"},
      {45366.99999999, "2024-03-16"},  // 23:59:59.9991 is the next midnight
      {36526.0 + 10.5 / 24, "2000-01-01 10:30:00"},
      {3.0e7, ""},
      {std::nan(""), ""},
  };
  for (const DateCase& c : dates) {
    SCOPED_TRACE(c.days);
    const JetValue v = jetDate(c.days);
    if (c.stored.empty()) {
      EXPECT_TRUE(std::holds_alternative<Unreadable>(v));
    } else {
      ASSERT_TRUE(std::holds_alternative<negozio::DateTime>(v));
      EXPECT_EQ(negozio::toIso(std::get<negozio::DateTime>(v)), c.stored);
    }
  }
  EXPECT_EQ(currencyText(35000).digits, "3.5000");
  EXPECT_EQ(currencyText(-1).digits, "-0.0001");
  EXPECT_EQ(currencyText(0).digits, "0.0000");
  EXPECT_EQ(currencyText(INT64_MAX).digits, "922337203685477.5807");
  EXPECT_EQ(currencyText(INT64_MIN).digits, "-922337203685477.5808");
}

}  // namespace
