// The old dialect's translator on any text. It answers SQLite text or refuses with
// DatabaseError, nothing else. What it answers is one statement with nothing after it that
// SQLite would skip; where the plain translation prepares, the updatable form (rowid first)
// prepares too, with one column more. User text placed in the screens' own query shapes,
// apostrophes doubled as the screens do, always prepares and finds the row it names.
#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "basic/errors.h"
#include "data/catalog.h"
#include "data/database.h"
#include "data/translate.h"
#include "fuzz_check.h"

using namespace negozio;
using negozio::fuzz::check;

namespace {

sqlite3* store() {
  static sqlite3* db = [] {
    sqlite3* d = nullptr;
    if (sqlite3_open(":memory:", &d) != SQLITE_OK) fuzz::fail("in-memory store");
    for (const auto& t : data::catalog(data::DatabaseKind::Store))
      if (sqlite3_exec(d, data::ddl(t).c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        fuzz::fail("store schema", sqlite3_errmsg(d));
    return d;
  }();
  return db;
}

void exec(const char* sql) {
  if (sqlite3_exec(store(), sql, nullptr, nullptr, nullptr) != SQLITE_OK)
    fuzz::fail("fixture statement", sqlite3_errmsg(store()));
}

// A prepared statement, or none when SQLite refused the text (rc).
struct Prepared {
  sqlite3_stmt* st = nullptr;
  int rc = SQLITE_OK;
  std::string_view tail;
  ~Prepared() { sqlite3_finalize(st); }
  bool ok() const { return rc == SQLITE_OK && st; }
};

void prepare(const std::string& sql, Prepared& p) {
  const char* tail = nullptr;
  p.rc = sqlite3_prepare_v2(store(), sql.data(), static_cast<int>(sql.size()), &p.st, &tail);
  if (tail) p.tail = std::string_view(tail, sql.data() + sql.size() - tail);
}

bool onlyBlanks(std::string_view s) {
  return s.find_first_not_of(" \t\r\n;") == std::string_view::npos;
}

// Raw text as a record source: only DatabaseError refuses it; whatever SQLite prepares is
// the whole text.
void anyText(std::string_view in) {
  std::optional<std::string> plain;
  try {
    plain = data::translateSql(in);
  } catch (const DatabaseError&) {
    return;
  }
  Prepared p;
  prepare(*plain, p);
  if (p.ok()) check(onlyBlanks(p.tail), "text left after the statement", *plain);

  const data::TranslatedSelect sel = data::translateSelect(in);
  if (!p.ok() || sel.baseTable.empty() || !data::findTable(sel.baseTable)) return;
  Prepared q;
  prepare(sel.sql, q);
  check(q.ok(), "updatable form does not prepare where the plain one does", sel.sql);
  check(onlyBlanks(q.tail), "text left after the updatable form", sel.sql);
  check(sqlite3_column_count(q.st) == sqlite3_column_count(p.st) + 1,
        "updatable form changes the columns", sel.sql);
}

// Rows a translated statement returns that carry `marker` in the column `col`.
int64_t rowsWith(const std::string& sql, const char* col, const char* marker) {
  Prepared p;
  prepare(sql, p);
  check(p.ok(), "screen query does not prepare", sql);
  check(onlyBlanks(p.tail), "text left after the screen query", sql);
  int at = -1;
  for (int c = 0; c < sqlite3_column_count(p.st); ++c)
    if (sqlite3_stricmp(sqlite3_column_name(p.st, c), col) == 0) at = c;
  check(at >= 0, "screen query lost its column", sql);
  int64_t n = 0;
  int rc;
  while ((rc = sqlite3_step(p.st)) == SQLITE_ROW) {
    const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(p.st, at));
    if (v && std::string_view(v) == marker) ++n;
  }
  check(rc == SQLITE_DONE, "screen query fails when run", sql);
  return n;
}

std::string translated(const std::string& jet) {
  try {
    return data::translateSelect(jet).sql;
  } catch (const DatabaseError&) {
    fuzz::fail("screen query refused", jet);
  }
}

// The text as an operator types it into the screens' searches.
void userText(std::string_view text) {
  const std::string t = data::sqlEscape(text);
  exec("SAVEPOINT fuzz");
  sqlite3_stmt* ins = nullptr;
  sqlite3_prepare_v2(store(),
                     "INSERT INTO articolo (codart, codafo, desart) VALUES (-1, 'FUZZ', ?1)", -1,
                     &ins, nullptr);
  sqlite3_bind_text(ins, 1, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  check(sqlite3_step(ins) == SQLITE_DONE, "fixture row");
  sqlite3_finalize(ins);
  sqlite3_prepare_v2(store(), "INSERT INTO codean (codare, eanare, codafo) VALUES (-1, ?1, 'FUZZ')",
                     -1, &ins, nullptr);
  sqlite3_bind_text(ins, 1, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  check(sqlite3_step(ins) == SQLITE_DONE, "fixture row");
  sqlite3_finalize(ins);

  // The description search and the code look-up find the row whose text was typed.
  const std::string search =
      "SELECT [codafo] as Codice,[desart] as Descrizione FROM articolo "
      " WHERE  desart  like '*" +
      t + "*' ORDER BY  desart ";
  check(rowsWith(translated(search), "Codice", "FUZZ") == 1, "search misses the row", search);
  const std::string code = "SELECT * FROM codean WHERE eanare = '" + t + "'";
  check(rowsWith(translated(code), "codafo", "FUZZ") == 1, "code look-up misses the row", code);
  // The next line after a code, and the scale tickets of an operator, prepare.
  rowsWith(translated("SELECT * FROM inventario where eanrig > '" + t + "' "), "eanrig", "");
  rowsWith(translated("SELECT * FROM  pesoprodotti WHERE mid(operatore,1,5) = '" + t + "'"),
           "operatore", "");
  exec("ROLLBACK TO fuzz");
  exec("RELEASE fuzz");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  anyText(in);
  if (fuzz::isCleanUtf8(in)) userText(in);
  return 0;
}
