// Table catalogues: every table builds in a fresh SQLite file, the indexes and fields the
// screens name are there, codes compare without trailing blanks, and header keys refuse a
// number taken twice.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "data/catalog.h"
#include "data/connection.h"

namespace fs = std::filesystem;
using namespace negozio::data;

namespace {

// The three database kinds that the looping tests walk through.
const DatabaseKind kKinds[] = {DatabaseKind::Store, DatabaseKind::Company, DatabaseKind::Register};

// A private in-memory SQLite database for raw statements.
class Sqlite {
 public:
  // Each instance opens its own fresh in-memory database, so nothing carries over between
  // instances.
  Sqlite() { sqlite3_open(":memory:", &db_); }
  // Opens an existing file, read-only by default, so checks cannot alter what the data layer
  // wrote.
  explicit Sqlite(const fs::path& file, int flags = SQLITE_OPEN_READONLY) {
    sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
  }
  // Copying is deleted, so each handle is closed exactly once, by its owner.
  ~Sqlite() { sqlite3_close(db_); }
  Sqlite(const Sqlite&) = delete;
  Sqlite& operator=(const Sqlite&) = delete;

  // Runs `sql`; returns the error text, empty on success.
  std::string exec(const std::string& sql) {
    char* err = nullptr;
    // sqlite3_exec allocates the message. It is copied, then released with sqlite3_free. "error"
    // stands in when no message was given.
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) == SQLITE_OK) return "";
    std::string msg = err ? err : "error";
    sqlite3_free(err);
    return msg;
  }
  // Rows of a query, columns joined by "|"; NULL reads as "<null>".
  std::vector<std::string> rows(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    std::vector<std::string> out;
    // A prepare failure is recorded as a test failure and returns no rows, so the caller's
    // comparison fails too.
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
      return out;
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
      std::string row;
      for (int i = 0; i < sqlite3_column_count(st); ++i) {
        // sqlite3_column_text gives null for SQL NULL. Mapping it to "<null>" keeps NULL apart
        // from an empty string.
        auto t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        row += (i ? "|" : "") + std::string(t ? t : "<null>");
      }
      out.push_back(row);
    }
    sqlite3_finalize(st);
    return out;
  }
  // Reads the first column of the first row as an integer. at(0) throws if the query returned no
  // rows.
  int count(const std::string& sql) { return std::stoi(rows(sql).at(0)); }

 private:
  sqlite3* db_ = nullptr;
};

// SQLite type expected for each field kind. Dates, times, text and any other kind are declared
// TEXT.
std::string typeOf(FieldKind k) {
  switch (k) {
    case FieldKind::Whole:
      return "INTEGER";
    case FieldKind::Number:
      return "REAL";
    default:
      return "TEXT";
  }
}

TEST(CatalogTest, EveryTableBuildsWithItsFieldsAndIndexes) {
  for (DatabaseKind kind : kKinds) {
    Sqlite db;
    for (const TableDef& t : catalog(kind)) {
      SCOPED_TRACE(t.name);
      // ASSERT ends the whole test on the first ddl error, since the later queries would fail for
      // the same reason.
      ASSERT_EQ(db.exec(ddl(t)), "");
      std::vector<std::string> expected;
      for (const FieldDef& f : t.fields) expected.push_back(f.name + "|" + typeOf(f.kind));
      EXPECT_EQ(db.rows("SELECT name, type FROM pragma_table_info('" + t.name + "')"), expected);
      for (const IndexDef& i : t.indexes) {
        const std::string name = sqliteIndexName(t, i);
        // The query must return exactly one row, so a missing index shows up as an empty list.
        EXPECT_EQ(db.rows("SELECT \"unique\" FROM pragma_index_list('" + t.name +
                          "') WHERE name = '" + name + "'"),
                  std::vector<std::string>{i.unique ? "1" : "0"})
            << name;
        std::vector<std::string> columns;
        for (const auto& c : db.rows("SELECT name FROM pragma_index_info('" + name + "')"))
          columns.push_back(c);
        EXPECT_EQ(columns, i.fields) << name;
      }
    }
  }
}

// findTable must return the catalogue's own entry (pointer equality). The set catches a name
// listed twice with identical spelling.
TEST(CatalogTest, TableNamesAreUniqueWithinAFileIgnoringCase) {
  for (DatabaseKind kind : kKinds) {
    std::set<std::string> seen;
    for (const TableDef& t : catalog(kind)) {
      EXPECT_EQ(findTable(kind, t.name), &t);
      EXPECT_TRUE(seen.insert(t.name).second) << t.name;
    }
  }
}

struct IndexCase {
  DatabaseKind kind;
  const char* table;
  const char* index;
  std::vector<std::string> fields;
  bool unique;
};

// Each row names a table, one of its indexes, the index columns in order and whether it is unique.
TEST(CatalogTest, IndexesTheScreensSeekOnExist) {
  const IndexCase cases[] = {
      {DatabaseKind::Store, "clienti", "primary", {"codcliente"}, true},
      {DatabaseKind::Store, "articolo", "primary", {"codart"}, true},
      {DatabaseKind::Store, "listi01", "primary", {"codart"}, true},
      {DatabaseKind::Store, "articoli", "primary", {"codart"}, true},
      {DatabaseKind::Store, "codean", "keyean", {"eanare"}, false},
      {DatabaseKind::Store, "codean", "codare", {"codare"}, false},
      {DatabaseKind::Store, "codean", "codbil", {"codbil"}, false},
      {DatabaseKind::Store, "ordine", "ean", {"eanrig"}, false},
      {DatabaseKind::Store, "ordine4", "ean", {"eanrig"}, false},
      {DatabaseKind::Store, "resi", "ean", {"eanrig"}, false},
      {DatabaseKind::Store, "inventario", "oper", {"oper"}, false},
      {DatabaseKind::Store, "carico", "oper", {"oper"}, false},
      {DatabaseKind::Store, "scontrini", "oper", {"oper"}, false},
      {DatabaseKind::Store, "pesoprodotti", "codart", {"codart"}, false},
      {DatabaseKind::Store, "testaof", "primary", {"codutente", "anno", "numero"}, true},
      {DatabaseKind::Store, "testao", "primary", {"codutente", "anno", "numero"}, true},
      {DatabaseKind::Store, "reste", "primary", {"codutente", "anno", "numero"}, true},
      {DatabaseKind::Store, "invte", "primary", {"codutente", "anno", "numero"}, true},
      {DatabaseKind::Store, "testa", "primary", {"anno", "numero"}, true},
      {DatabaseKind::Store, "numeri", "primary", {"codutente", "tipo", "anno"}, true},
      {DatabaseKind::Register, "movimentiT", "bnumer", {"bnumer"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.table) + "." + c.index);
    const TableDef* t = findTable(c.kind, c.table);
    ASSERT_NE(t, nullptr);
    const IndexDef* i = t->index(c.index);
    ASSERT_NE(i, nullptr);
    std::string upper = c.index;
    // Casting to unsigned char before toupper keeps bytes above 127 in the range toupper accepts.
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // Looking up the upper-case name must find the same IndexDef, so index names match without
    // regard to ASCII case.
    EXPECT_EQ(t->index(upper), i);
    EXPECT_EQ(i->fields, c.fields);
    EXPECT_EQ(i->unique, c.unique);
  }
}

// findTable without a kind searches every catalogue, so Company and Register tables such as
// "società" and "movimentiT" are found here too.
TEST(CatalogTest, FieldsTheScreensReadAndWriteExist) {
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      // The terminal's barcode fields and the back office's label, price and stock fields.
      {"codean",
       {"eanare", "codare", "codafo", "imballo", "desart", "codbil", "flagean", "sta_eti", "neti",
        "taglia", "aggi", "prezzo", "pezzix", "prezzox", "eacq", "einv", "eres", "even", "egia"}},
      // A store-order line and a supplier-order line land in the same table.
      {"ordine",
       {"nseq", "codcasa", "eanrig", "codafo", "descrizione", "unitam", "prezzo", "colli",
        "imballo", "quantita", "iva", "desfor", "desgru", "tipord", "codfor"}},
      {"ordine6", {"nseq", "eanrig", "colli", "tipord"}},
      {"articolo",
       {"codart", "ea1art", "codafo", "desart", "przart", "przpub", "umart", "imbart", "ivart",
        "quantiuo", "colliuo", "datauo", "orauo"}},
      {"clienti", {"codcliente", "dsccliente"}},
      {"pesoprodotti", {"codart", "operatore", "pesoprodotto"}},
      {"testa", {"anno", "numero", "dataor", "dsccliente", "cliente", "codlis", "fl3ts"}},
      {"listi01", {"codart", "desart", "codafo", "desfor",  "desgru",  "umart",   "imbart",
                   "ivart",  "przart", "cofart", "cosmp",   "przpub",  "marg",    "ricart",
                   "przsal", "data1",  "data2",  "cosoff",  "qacq",    "qinv",    "qres",
                   "qven",   "qgia",   "valgia", "qultcar", "dultcar", "colliuo", "datauo"}},
      {"articoli", {"codart", "desart"}},
      {"fornitori", {"codfornitore", "dscfornitore"}},
      {"inventario",
       {"oper", "codcasa", "eanrig", "descrizione", "unitam", "prezzo", "colli", "quantita",
        "imballo", "iva", "desfor", "desgru"}},
      {"carico", {"oper", "codcasa", "eanrig", "colli", "quantita", "codfor", "desfor"}},
      {"resi", {"codcasa", "eanrig", "descrizione", "colli", "quantita", "codfor", "desfor"}},
      {"scontrini",
       {"oper", "codope", "trx", "eanrig", "descrizione", "desfor", "data", "quantita", "colli",
        "prezzo", "codcasa", "unitam", "iva", "imballo", "desgru"}},
      {"tipodoc", {"coddoc", "dscdoc", "numeratore"}},
      {"numeri", {"codutente", "tipo", "anno", "ultnum"}},
      {"testaof",
       {"codutente", "anno", "numero", "dataor", "dscfornitore", "codfor", "fl1ts", "fl2ts",
        "fl3ts", "dataco", "tipodoc"}},
      {"testao",
       {"codutente", "anno", "numero", "dataor", "dscfornitore", "codfor", "codlis", "fl1ts",
        "fl2ts", "fl3ts", "dataco", "tipodoc", "commesso"}},
      {"reste",
       {"codutente", "anno", "numero", "dataor", "dsccliente", "cliente", "codlis", "fl1ts",
        "regis", "datafa", "tipodoc", "codtipdoc"}},
      {"invte",
       {"anno", "numero", "codutente", "dataor", "dsccliente", "cliente", "codsede", "dscsede",
        "regis", "commesso", "codlis", "tipodoc", "agente", "causa", "bolli"}},
      {"ordinif", {"codutente",   "bannoc", "bnumer", "bns",      "bdator", "articoli", "unitam",
                   "imballo",     "costob", "costof", "quantita", "quanci", "collic",   "Colli",
                   "descrizione", "iva",    "desgru", "eanrig",   "tipmov", "totrig"}},
      {"ordini",
       {"codutente", "bannoc", "bnumer", "bns", "bdator", "articoli", "collic", "quanci", "bflag1",
        "eanrig", "lotto", "costob", "costof", "Colli", "quantita", "totrig"}},
      {"resmo", {"codutente", "bannoc",  "bnumer", "bns",    "codtipdoc", "bdator",   "articoli",
                 "unitam",    "imballo", "costof", "prezzo", "colli",     "quantita", "descrizione",
                 "iva",       "desgru",  "eanrig", "tipmov", "bflag1",    "totrig"}},
      {"invmo",
       {"bns",    "bannoc",      "bnumer", "articoli", "quantita", "unitam",   "Colli",  "tipmov",
        "totrig", "descrizione", "iva",    "codute",   "eanrig",   "costof",   "prezzo", "cosmp",
        "bflag1", "dsccolore",   "taglia", "desfor",   "desgru",   "commesso", "tipodoc"}},
      {"casse", {"numero", "percorsoint"}},
      {"società", {"database"}},
      {"movimentiT",
       {"codutente", "tiporecord", "numcassa",    "bannoc",        "bnumer",     "bns",
        "bdator",    "bora",       "prezzo",      "quantita",      "bflag1",     "bflag2",
        "bflag3",    "operatore",  "descrizione", "totrig",        "eanrig",     "sconto",
        "codrep",    "desrep",     "codofferta",  "desoff",        "tessera",    "progressivo",
        "iva",       "valorenom",  "numscoalt",   "nrriferimento", "tipobattuta"}},
  };
  // ASSERT ends the test at the first table missing from every catalogue, because its fields
  // cannot then be checked.
  for (const auto& [table, fields] : cases) {
    const TableDef* t = findTable(table);
    ASSERT_NE(t, nullptr) << table;
    for (const auto& f : fields) EXPECT_NE(t->field(f), nullptr) << table << "." << f;
  }
}

struct KindCase {
  const char* table;
  const char* field;
  FieldKind kind;
  Collation collation;
};

// Code collation is used on code-like text, Description on descriptive names, and Binary on
// numbers, dates, times and the few texts listed with it.
TEST(CatalogTest, FieldKindsAndCollations) {
  const KindCase cases[] = {
      {"codean", "eanare", FieldKind::Text, Collation::Code},
      {"codean", "codbil", FieldKind::Text, Collation::Code},
      {"codean", "flagean", FieldKind::Text, Collation::Code},
      {"codean", "codare", FieldKind::Whole, Collation::Binary},
      {"articolo", "ea1art", FieldKind::Text, Collation::Code},
      {"articolo", "datauo", FieldKind::Date, Collation::Binary},
      {"articolo", "orauo", FieldKind::Time, Collation::Binary},
      {"ordine", "eanrig", FieldKind::Text, Collation::Code},
      {"ordine", "nseq", FieldKind::Whole, Collation::Binary},
      {"ordine", "colli", FieldKind::Number, Collation::Binary},
      {"ordine", "descrizione", FieldKind::Text, Collation::Description},
      {"listi01", "desart", FieldKind::Text, Collation::Description},
      {"listi01", "ivart", FieldKind::Text, Collation::Code},
      {"listi01", "codafo", FieldKind::Text, Collation::Code},
      {"listi01", "przpub", FieldKind::Number, Collation::Binary},
      {"listi01", "data1", FieldKind::Date, Collation::Binary},
      {"tipodoc", "coddoc", FieldKind::Text, Collation::Code},
      {"numeri", "tipo", FieldKind::Text, Collation::Code},
      {"fornitori", "dscfornitore", FieldKind::Text, Collation::Description},
      {"pesoprodotti", "operatore", FieldKind::Text, Collation::Code},
      {"testao", "fl1ts", FieldKind::Text, Collation::Code},
      {"ordini", "bflag1", FieldKind::Text, Collation::Code},
      {"scontrini", "trx", FieldKind::Text, Collation::Code},
      {"movimentiT", "bdator", FieldKind::Date, Collation::Binary},
      {"movimentiT", "bora", FieldKind::Time, Collation::Binary},
      {"società", "database", FieldKind::Text, Collation::Binary},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.table) + "." + c.field);
    const TableDef* t = findTable(c.table);
    ASSERT_NE(t, nullptr);
    const FieldDef* f = t->field(c.field);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->kind, c.kind);
    EXPECT_EQ(f->collation, c.collation);
  }
  // Widths are checked for two text fields.
  EXPECT_EQ(findTable("codean")->field("eanare")->width, 20);
  EXPECT_EQ(findTable("ordine")->field("descrizione")->width, 35);
}

// Only ASCII letters fold: "SOCIETà" matches "società" because its à is the same in both. A prefix
// such as "listi0" does not match, and a lookup limited to Register does not see Store tables.
TEST(CatalogTest, FindTableIgnoresTheCaseOfAsciiLetters) {
  EXPECT_EQ(findTable("LISTI01"), findTable(DatabaseKind::Store, "listi01"));
  EXPECT_EQ(findTable("movimentit"), findTable(DatabaseKind::Register, "movimentiT"));
  EXPECT_EQ(findTable("SOCIETà"), findTable(DatabaseKind::Company, "società"));
  EXPECT_NE(findTable("SOCIETà"), nullptr);
  EXPECT_EQ(findTable("nessuna"), nullptr);
  EXPECT_EQ(findTable("listi0"), nullptr);
  EXPECT_EQ(findTable(DatabaseKind::Register, "listi01"), nullptr);
  EXPECT_NE(findTable("codean")->field("EANARE"), nullptr);
  EXPECT_EQ(findTable("codean")->field("eanar"), nullptr);
}

// Creates each named table in db and records a failure for any ddl that SQLite rejects. db is
// returned so the call can be chained.
Sqlite& storeWith(Sqlite& db, std::initializer_list<const char*> tables) {
  for (const char* t : tables) EXPECT_EQ(db.exec(ddl(*findTable(t))), "") << t;
  return db;
}

// Trailing blanks are ignored under Code collation, but leading blanks still count. The last check
// shows Description collation matching "PASTA CORTA" to the stored "Pasta Corta".
TEST(CatalogTest, CodesCompareWithoutTrailingBlanks) {
  Sqlite db;
  storeWith(db, {"codean", "tipodoc", "listi01"});
  ASSERT_EQ(db.exec("INSERT INTO codean (eanare, codare) VALUES ('8001234567895       ', 1);"
                    "INSERT INTO codean (eanare, codare) VALUES (' 8009876543217', 2);"
                    "INSERT INTO tipodoc (coddoc, numeratore) VALUES ('INVENTARIO', 'IN');"
                    "INSERT INTO listi01 (codart, desart) VALUES (1, 'Pasta Corta')"),
            "");
  // Through the `keyean` index and through a table scan: the padded code equals its
  // 13-digit form and the other way round; leading blanks still count.
  for (const char* access : {"INDEXED BY codean_keyean", "NOT INDEXED"}) {
    SCOPED_TRACE(access);
    const std::string from = std::string("SELECT codare FROM codean ") + access;
    EXPECT_EQ(db.rows(from + " WHERE eanare = '8001234567895'"), std::vector<std::string>{"1"});
    EXPECT_EQ(db.rows(from + " WHERE eanare = '8001234567895   '"), std::vector<std::string>{"1"});
    // This code was stored with a leading blank, so no padding on the right can match it.
    EXPECT_EQ(db.rows(from + " WHERE eanare = '8009876543217       '"), std::vector<std::string>{});
  }
  EXPECT_EQ(db.rows("SELECT numeratore FROM tipodoc WHERE coddoc = 'INVENTARIO  '"),
            std::vector<std::string>{"IN"});
  EXPECT_EQ(db.rows("SELECT codart FROM listi01 WHERE desart = 'PASTA CORTA'"),
            std::vector<std::string>{"1"});
}

struct KeyCase {
  const char* table;
  const char* first;
  const char* second;
  bool refused;
};

// Each table gets a fresh database. The second insert must fail exactly when the row is marked
// refused, which shows where a unique key stops a repeated number.
TEST(CatalogTest, KeysRefuseADocumentNumberTakenTwice) {
  const KeyCase cases[] = {
      {"testaof", "(codutente, anno, numero) VALUES (1, 2026, 7)",
       "(codutente, anno, numero) VALUES (1, 2026, 7)", true},
      {"testao", "(codutente, anno, numero) VALUES (1, 2026, 7)",
       "(codutente, anno, numero) VALUES (1, 2026, 8)", false},
      {"reste", "(codutente, anno, numero) VALUES (1, 2026, 7)",
       "(codutente, anno, numero) VALUES (1, 2025, 7)", false},
      {"invte", "(codutente, anno, numero) VALUES (1, 2026, 7)",
       "(codutente, anno, numero) VALUES (1, 2026, 7)", true},
      {"testa", "(anno, numero) VALUES (2026, 3)", "(anno, numero) VALUES (2026, 3)", true},
      // Counter types are codes: "IN" and "IN " are the same counter.
      {"numeri", "(codutente, tipo, anno) VALUES (1, 'IN', 2026)",
       "(codutente, tipo, anno) VALUES (1, 'IN ', 2026)", true},
      {"listi01", "(codart) VALUES (5)", "(codart) VALUES (5)", true},
      // The back office may hold a barcode twice.
      {"codean", "(eanare, codare) VALUES ('8001234567895', 1)",
       "(eanare, codare) VALUES ('8001234567895       ', 2)", false},
      {"ordini", "(codutente, bannoc, bnumer, bns) VALUES (1, 2026, 1, 1)",
       "(codutente, bannoc, bnumer, bns) VALUES (1, 2026, 1, 1)", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    Sqlite db;
    storeWith(db, {c.table});
    // The name is double-quoted so that names such as "società" form valid SQL.
    const std::string insert = std::string("INSERT INTO \"") + c.table + "\" ";
    ASSERT_EQ(db.exec(insert + c.first), "");
    const std::string err = db.exec(insert + c.second);
    EXPECT_EQ(!err.empty(), c.refused) << err;
  }
}

// Through the data layer: every catalogue makes a file that the stock SQLite library opens
// read-only and queries (no collation of our own is needed to read it).
TEST(CatalogTest, CreatedFilesAreReadableWithoutTheProgram) {
  // The process id keeps concurrent runs apart. Any leftover directory is removed first so create
  // starts with no existing files.
  const fs::path dir =
      fs::temp_directory_path() / ("negozio-catalog-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  for (DatabaseKind kind : kKinds) {
    // One file per kind, named by the enum's integer value.
    const fs::path file = dir / ("kind" + std::to_string(static_cast<int>(kind)) + ".sqlite");
    {
      // The connection is destroyed at the end of this block, before the stock library opens the
      // same file.
      auto c = Connection::create(file, kind);
      for (const TableDef& t : catalog(kind)) {
        std::vector<std::string> names;
        for (const FieldDef& f : t.fields) names.push_back(f.name);
        // The data layer must report the columns in the same order the catalogue lists them.
        EXPECT_EQ(c->columns(t.name), names) << t.name;
      }
    }
    // The file is opened read-only, with no collations of the program's own registered.
    Sqlite db(file);
    for (const TableDef& t : catalog(kind)) {
      std::string where;
      for (const FieldDef& f : t.fields)
        if (f.collation != Collation::Binary) where = " WHERE \"" + f.name + "\" = 'x'";
      // The tables are new and empty, so every count is 0.
      EXPECT_EQ(db.count("SELECT count(*) FROM \"" + t.name + "\"" + where), 0) << t.name;
    }
  }
  // The temporary files are removed once all three kinds have been checked.
  fs::remove_all(dir);
}

}  // namespace
