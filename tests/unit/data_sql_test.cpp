// Every query text the screens build, run against a small store, company and register file:
// the text goes in exactly as the screen concatenates it (repeated and trailing blanks,
// brackets, a direction glued to "]", Jet wildcards, mid(), a "" literal), and the rows that
// come back are the ones the screen relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "basic/errors.h"
#include "basic/value.h"
#include "data/catalog.h"
#include "data/connection.h"
#include "data/database.h"

namespace negozio::data {
namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------
// Fixture files: one store file (terminal and back-office tables), one company file, one
// cash-register file, created once for the whole run and filled with plain INSERTs.

std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// A field as the tests compare it: text without trailing blanks (a padded and a bare EAN
// read the same), numbers as plain digits, Null as "<null>".
std::string shown(const Value& v) {
  // Numbers go through an ostream with default formatting, so 1.5 shows as "1.5" and a Whole value
  // such as 12 shows with no decimals. Text loses its trailing blanks, so a padded and a bare EAN
  // compare equal. Dates show as YYYY-MM-DD.
  switch (v.kind()) {
    case Value::Kind::Null:
      return "<null>";
    case Value::Kind::Whole:
      return std::to_string(v.whole());
    case Value::Kind::Number: {
      std::ostringstream o;
      o << v.number();
      return o.str();
    }
    case Value::Kind::Text:
      return rtrim(v.text());
    case Value::Kind::Date: {
      const DateTime& d = v.date();
      char buf[32];
      std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
      return buf;
    }
  }
  // Reached only for a kind the switch does not list; "?" then makes the comparison fail visibly.
  return "?";
}

// Runs the statements of a fixture file: "--" lines are comments, a statement ends with a
// ";" at the end of a line.
void loadFixture(Connection& c, const fs::path& file) {
  std::ifstream in(file);
  // In a void helper, ASSERT_TRUE returns from loadFixture itself and records the failure without
  // loading anything.
  ASSERT_TRUE(in) << "cannot read " << file;
  std::string line, stmt;
  while (std::getline(in, line)) {
    // A trailing carriage return is stripped, so fixture files saved with CRLF endings still end
    // their statements on ";".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Lines that are empty, all blanks, or start with "--" after their blanks are skipped whole; a
    // "--" later in a line stays part of the statement.
    size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos || line.compare(first, 2, "--") == 0) continue;
    // The newline is kept so that words from consecutive lines are not glued together.
    stmt += line;
    stmt += '\n';
    // rtrim(line) is never empty here, since blank lines were skipped above. A line whose last
    // non-blank character is ";" ends the statement, and all of its lines run as one exec.
    if (rtrim(line).back() == ';') {
      c.exec(stmt);
      stmt.clear();
    }
  }
  // Text after the last ";" would never run, so it fails the load instead of being dropped without
  // notice.
  ASSERT_TRUE(rtrim(stmt).empty()) << "unterminated statement in " << file << ": " << stmt;
}

// Holds the three fixture databases shared by every query test. The function-local static in get
// builds them on first use, once per process, and its destructor removes them when the program
// exits.
class Files {
 public:
  static Files& get() {
    static Files files;
    return files;
  }
  // at() throws std::out_of_range for a kind that was never made; the tests catch std::exception
  // and report it as refused.
  const fs::path& file(DatabaseKind kind) const { return paths_.at(kind); }
  const fs::path& dir() const { return dir_; }

 private:
  Files() {
    // The counter adds a suffix after the process id in the directory name.
    static std::atomic<int> serial{0};
    dir_ = fs::temp_directory_path() /
           ("negozio_sql_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    fs::create_directories(dir_);
    make(DatabaseKind::Store, "negozio.db", "sql_store_fixture.sql");
    make(DatabaseKind::Company, "zoror.db", "sql_company_fixture.sql");
    make(DatabaseKind::Register, "cassa1.db", "sql_register_fixture.sql");
  }
  // The error_code overload keeps a failed removal from throwing during static destruction.
  ~Files() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Creates one database of the given kind and runs its fixture script from the NEGOZIO_FIXTURES
  // directory; the path is recorded only after the load.
  void make(DatabaseKind kind, const char* name, const char* fixture) {
    fs::path p = dir_ / name;
    auto c = Connection::create(p, kind);
    loadFixture(*c, fs::path(NEGOZIO_FIXTURES) / fixture);
    paths_[kind] = p;
  }

  fs::path dir_;
  std::map<DatabaseKind, fs::path> paths_;
};

// Pads a code with blanks to 20 characters, the width of the padded codes in the fixtures: a
// 13-digit EAN gets 7 blanks.
std::string pad20(const std::string& ean) {
  return ean + std::string(20 - ean.size(), ' ');
}

// Names the database kind in the trace of a failing query.
const char* kindName(DatabaseKind k) {
  switch (k) {
    case DatabaseKind::Store:
      return "store";
    case DatabaseKind::Company:
      return "company";
    case DatabaseKind::Register:
      return "register";
  }
  return "?";
}

// Identifier-safe label for the generated test names.
std::string label(const std::string& what, size_t index) {
  // Each run of letters and digits starts with a capital, and everything else is dropped. "order
  // table of TERM1 and unlisted users" at index 0 becomes "OrderTableOfTERM1AndUnlistedUsers_0".
  std::string out;
  bool up = true;
  for (char ch : what) {
    if (std::isalnum(static_cast<unsigned char>(ch))) {
      out += up ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
      up = false;
    } else {
      up = true;
    }
  }
  // The cut to 60 characters comes before the index suffix, so names stay unique even when two
  // cases share a description. "description search with an apostrophe" appears twice, for example.
  return out.substr(0, 60) + "_" + std::to_string(index);
}

// ---------------------------------------------------------------------------------------
// Query texts: {what the screen does, database, text, rows, key column, keys}.
// `ordered` says whether the keys come back in that order (ORDER BY) or only as a set.

struct SqlCase {
  // rows is the expected row count, and key names a column whose values are compared through
  // shown; an empty key means only the count is checked.
  std::string what;
  DatabaseKind kind;
  std::string sql;
  long rows;
  std::string key;
  std::vector<std::string> keys;
  // ordered defaults to true. Cases without ORDER BY pass kAnyOrder, so their keys are compared as
  // sorted lists, repeats included.
  bool ordered = true;
};

// gtest calls this overload to print a parameter in failure messages, instead of dumping the
// object's bytes.
void PrintTo(const SqlCase& c, std::ostream* os) {
  *os << c.what << ": [" << c.sql << "]";
}

// Short names that keep the table of cases readable.
constexpr DatabaseKind S = DatabaseKind::Store;
constexpr bool kAnyOrder = false;

// Builds each query text the way the screens concatenate it, keeping their doubled blanks,
// trailing blanks and pieces. The database layer is thus tested on the exact text it will receive.
std::vector<SqlCase> sqlCases() {
  // Three codes whose stored forms differ in the fixtures, used to check that padded and bare
  // forms compare equal.
  const std::string ean895 = "8001234567895";  // stored padded in codean, bare in resmo
  const std::string ean901 = "8001234567901";  // stored bare in codean and on a carico line
  const std::string ean127 = "8000000000127";
  // What the screens keep in the shared state while building a grid query.
  const std::string gridSelect = "SELECT [eanrig] as Ean,[Descrizione],[colli] as Qta FROM ";
  // Pieces kept whole because several cases append different WHERE and ORDER BY tails to them.
  const std::string supplierOrders =
      "SELECT [Numero] as Num ,[Dscfornitore] As Fornitore,[DataCo], [fl1ts] as St,[anno],"
      "[commesso] FROM testao ";
  // orderLines fixes order 5 of 2026; the cases built on it only append a sort.
  const std::string orderLines =
      "SELECT [bns] as Ns ,[eanrig] As Ean,[Descrizione],[quantita] as Qta,[bflag1] as St,"
      "[bnumer],[bannoc],[collic],[articoli] FROM ordini  WHERE bnumer = " +
      std::to_string(5) + " and bannoc = " + std::to_string(2026);
  const std::string articleSearch =
      "SELECT [codafo] as Codice,[desart] as Descrizione FROM articolo ";
  const std::string articleSearchOrder = " ORDER BY  desart ";

  // Several cases lean on dialect rules. A "" literal in the supplier grid must keep every
  // supplier with a name, "*" is the LIKE wildcard while "%" stays a plain character, and
  // mid(text,1,5) takes the first five characters. Comparisons and sorts ignore case: "Pane al
  // latte" sorts before "PANE D'ALTAMURA", and a search from "pane" skips "acqua minerale". Null
  // taglia values sort before the numbers.
  return {
      // start-up: this terminal's order table, chosen by the user name
      {"order table of TERM1 and unlisted users",
       S,
       "SELECT * FROM ordine  ",
       2,
       "nseq",
       {"1", "2"},
       kAnyOrder},
      {"order table of TERM2", S, "SELECT * FROM ordine2  ", 3, "nseq", {"1", "2", "3"}, kAnyOrder},
      {"order table of TERM3", S, "SELECT * FROM ordine3  ", 0, "", {}},
      {"order table of TERM4", S, "SELECT * FROM ordine4  ", 0, "", {}},
      {"order table of TERM5", S, "SELECT * FROM ordine5  ", 0, "", {}},
      {"order table of TERM6", S, "SELECT * FROM ordine6  ", 0, "", {}},
      // login: the company file names the back-office database
      {"company file gives the back-office path",
       DatabaseKind::Company,
       "SELECT * FROM società ",
       1,
       "database",
       {"c:\\zoror\\dati.mdb"}},
      // supplier login: resume the supplier of pending working lines
      {"supplier login resumes pending supplier order",
       S,
       "SELECT * FROM ordine ",
       2,
       "codfor",
       {"7", "7"}},
      {"supplier login resumes pending receiving",
       S,
       "SELECT * FROM carico ",
       3,
       "desfor",
       {"BIBITE SRL", "BIBITE SRL", "BIBITE SRL"}},
      {"supplier login resumes pending returns", S, "SELECT * FROM resi ", 2, "codfor", {"7", "7"}},

      // article import: empty the local master, then add what is missing
      {"import empties the barcodes", S, "SELECT * FROM codean ", 7, "", {}},
      {"import empties the articles", S, "SELECT * FROM articolo ", 6, "", {}},
      {"import finds a barcode stored padded",
       S,
       "SELECT * FROM codean WHERE  eanare = '" + pad20(ean895) + "'",
       1,
       "codare",
       {"1"}},
      {"import finds a padded barcode stored bare",
       S,
       "SELECT * FROM codean WHERE  eanare = '" + pad20(ean901) + "'",
       1,
       "codare",
       {"2"}},
      {"import finds an existing article",
       S,
       "SELECT * FROM articolo WHERE  codart = " + std::to_string(12),
       1,
       "desart",
       {"Pane al latte"}},
      {"import adds a missing article",
       S,
       "SELECT * FROM articolo WHERE  codart = " + std::to_string(7),
       0,
       "",
       {}},

      // menus: supplier selection lists every named supplier by name, case ignored
      {"supplier selection grid",
       S,
       "SELECT [codfornitore] as Codice,[dscfornitore] as Descrizione FROM fornitori " +
           std::string(" WHERE dscfornitore  >=") + "\"\"" + " ORDER BY [dscfornitore]",
       4,
       "Codice",
       {"13", "9", "7", "11"}},
      {"supplier-order menu empties the order", S, "SELECT * FROM ordine", 2, "", {}},
      {"returns menu empties the returns", S, "SELECT * FROM Resi", 2, "", {}},
      {"labels menu cancels the selection",
       S,
       "SELECT * FROM codean  Where flagean = 'S' ",
       2,
       "codare",
       {"1", "2"},
       kAnyOrder},

      // code entry and article lookup
      {"barcodes of an article, repeated blanks",
       S,
       "SELECT * FROM  codean WHERE codare = " + std::to_string(12),
       2,
       "eanare",
       {ean127, "8000000000134"},
       kAnyOrder},
      {"store record for the order confirmation",
       S,
       "SELECT * FROM clienti where codcliente = 1",
       1,
       "dsccliente",
       {"SUPERMERCATO CENTRO"}},
      {"in-store weight label under Q",
       S,
       "SELECT * FROM codean WHERE trim(eanare) = '" + std::string("Q123456") + "'",
       1,
       "codare",
       {"3"}},
      {"scanned barcode, 20-character form",
       S,
       "SELECT * FROM codean WHERE eanare = '" + pad20(ean127) + "'",
       1,
       "codare",
       {"12"}},
      {"accumulated weight of the article on this terminal",
       S,
       "SELECT * FROM  pesoprodotti WHERE codart = " + std::to_string(12) +
           " and mid(operatore,1,5) = '" + "TERM2" + "'",
       1,
       "pesoprodotto",
       {"1.5"}},
      {"article of the scanned code",
       S,
       "SELECT * FROM articolo WHERE codart = " + std::to_string(12),
       1,
       "desart",
       {"Pane al latte"}},
      {"price list for the in-store code rule", S, "SELECT * FROM listi01 ", 3, "", {}},
      {"price list by supplier code",
       S,
       "SELECT * FROM listi01 WHERE trim(codafo) = '" + std::string("000012345") + "'",
       1,
       "codart",
       {"12"}},
      {"all barcodes of the article",
       S,
       "SELECT * FROM codean WHERE codare = " + std::to_string(12),
       2,
       "codafo",
       {"000012345", "000012345"}},
      {"pick from the search grid by supplier code",
       S,
       "SELECT * FROM  codean WHERE trim(codafo) = '" + std::string("ABC123") + "'",
       1,
       "eanare",
       {ean895}},

      // description search of the order screen: LIKE with "*", case ignored
      {"description search",
       S,
       articleSearch + " WHERE  desart  like '" + "*PANE*" + "'" + articleSearchOrder,
       4,
       "Descrizione",
       {"Pane al latte", "PANE D'ALTAMURA", "PANE INTEGRALE", "panettone"}},
      {"empty description lists every described article",
       S,
       articleSearch + " WHERE  desart  like '" + "**" + "'" + articleSearchOrder,
       5,
       "Codice",
       {"XY-9", "000012345", "ABC123", "ABC124", "BIS77"}},
      {"description search with an apostrophe",
       S,
       articleSearch + " WHERE  desart  like '*" + sqlEscape("PANE D'ALTAMURA") + "*'" +
           articleSearchOrder,
       1,
       "Codice",
       {"ABC123"}},
      {"partial description with an apostrophe",
       S,
       articleSearch + " WHERE  desart  like '*" + sqlEscape("D'ALT") + "*'" + articleSearchOrder,
       1,
       "Descrizione",
       {"PANE D'ALTAMURA"}},
      {"hostile description text finds nothing",
       S,
       articleSearch + " WHERE  desart  like '*" + sqlEscape("x' OR '1'='1") + "*'" +
           articleSearchOrder,
       0,
       "",
       {}},
      // a description filled by a lookup may hold "%": it is a plain character here
      {"description search for a percent sign",
       S,
       articleSearch + " WHERE  desart  like '*" + sqlEscape("%") + "*'" + articleSearchOrder,
       0,
       "",
       {}},
      {"description as a quoted literal",
       S,
       "SELECT * FROM articolo WHERE desart = " + sqlText("PANE D'ALTAMURA"),
       1,
       "codart",
       {"1"}},
      {"hostile quoted literal finds nothing",
       S,
       "SELECT * FROM articolo WHERE desart = " + sqlText("x' OR '1'='1"),
       0,
       "",
       {}},

      // store-order entry
      {"order lines in sequence",
       S,
       "SELECT * FROM ordine2  " + std::string(" ORDER BY nseq "),
       3,
       "nseq",
       {"1", "2", "3"}},
      {"order line being edited, TERM2",
       S,
       "SELECT * FROM ordine2 where nseq = " + std::to_string(2) + " ",
       1,
       "eanrig",
       {ean901}},
      {"order line being edited, TERM1",
       S,
       "SELECT * FROM ordine where nseq = " + std::to_string(1) + " ",
       1,
       "eanrig",
       {ean895}},
      {"delete an order line by barcode, TERM1",
       S,
       "SELECT * FROM ordine where  trim(eanrig) = '" + ean895 + "' ",
       1,
       "nseq",
       {"1"}},
      {"delete an order line by barcode, TERM2",
       S,
       "SELECT * FROM ordine2 where trim(eanrig) = '" + ean895 + "' ",
       1,
       "nseq",
       {"1"}},
      {"delete an order line by barcode, TERM6",
       S,
       "SELECT * FROM ordine6 where trim(eanrig) = '" + ean895 + "' ",
       0,
       "",
       {}},
      {"not-in-archive prompt articles", S, "SELECT * FROM articolo", 6, "", {}},

      // confirmations: next number from the header table
      {"next store-order number",
       S,
       "SELECT [Anno],[Numero] FROM testa WHERE Anno = " + std::to_string(2026) +
           " ORDER BY Numero",
       2,
       "Numero",
       {"1", "2"}},
      {"first store order of a new year",
       S,
       "SELECT [Anno],[Numero] FROM testa WHERE Anno = " + std::to_string(2027) +
           " ORDER BY Numero",
       0,
       "",
       {}},
      {"clear this terminal's weights",
       S,
       "SELECT * FROM  pesoprodotti WHERE mid(operatore,1,5) = '" + std::string("TERM2") + "'",
       2,
       "codart",
       {"12", "1"},
       kAnyOrder},
      {"next receiving number",
       S,
       "SELECT [Anno],[Numero] FROM testaof WHERE Anno = " + std::to_string(2026) +
           " ORDER BY Numero",
       2,
       "Numero",
       {"1", "3"}},
      {"next supplier-order number",
       S,
       "SELECT [Anno],[Numero] FROM testao WHERE Anno = " + std::to_string(2026) +
           " ORDER BY Numero",
       5,
       "Numero",
       {"4", "5", "6", "8", "10"}},
      {"open return of the supplier",
       S,
       "SELECT [Anno],[Numero] FROM reste WHERE Anno = " + std::to_string(2026) +
           " and cliente = " + std::to_string(7) + " and regis <> 'R' ORDER BY Numero",
       1,
       "Numero",
       {"2"}},
      {"next return number, all suppliers",
       S,
       "SELECT [Anno],[Numero] FROM reste WHERE Anno = " + std::to_string(2026) +
           "  ORDER BY Numero",
       3,
       "Numero",
       {"1", "2", "3"}},
      {"document types", S, "SELECT * FROM tipodoc", 3, "", {}},
      {"last line of the open return",
       S,
       "SELECT * FROM resmo WHERE bannoc = " + std::to_string(2026) +
           " and bnumer = " + std::to_string(2) + " ORDER by [bannoc],[bnumer],[bns]",
       2,
       "bns",
       {"1", "2"}},
      {"return line of the same barcode",
       S,
       "SELECT * FROM resmo WHERE bannoc = " + std::to_string(2026) +
           " and bnumer = " + std::to_string(2) + " and eanrig = '" + pad20(ean895) + "'",
       1,
       "bns",
       {"1"}},
      {"counters", S, "SELECT * FROM numeri", 5, "", {}},
      {"inventory headers", S, "SELECT * FROM invte", 1, "numero", {"12"}},
      {"inventory lines", S, "SELECT * FROM invmo", 1, "tipodoc", {"INVENTARIO"}},
      {"operator's stock count",
       S,
       "SELECT * FROM inventario WHERE oper = " + std::to_string(1),
       2,
       "codcasa",
       {"12", "1"},
       kAnyOrder},

      // line entry screens
      {"operator's receiving lines, two blanks",
       S,
       "SELECT * FROM carico  WHERE oper = " + std::to_string(1),
       2,
       "codcasa",
       {"1", "2"},
       kAnyOrder},
      {"supplier screens price list", S, "SELECT * FROM listi01", 3, "", {}},
      {"supplier returns lines", S, "SELECT * FROM resi", 2, "", {}},
      {"stock count re-pointed, no blank",
       S,
       "SELECT * FROM inventario WHERE oper =" + std::to_string(1),
       2,
       "",
       {}},
      {"receiving re-pointed, no blank",
       S,
       "SELECT * FROM carico WHERE oper =" + std::to_string(2),
       1,
       "codcasa",
       {"3"}},
      {"browse stock count after a code",
       S,
       "SELECT * FROM inventario where eanrig > '" + pad20(ean127) + "' ",
       2,
       "codcasa",
       {"3", "1"},
       kAnyOrder},
      {"browse receiving after a code",
       S,
       "SELECT * FROM carico where eanrig > '" + pad20(ean895) + "' ",
       2,
       "codcasa",
       {"2", "3"},
       kAnyOrder},
      {"browse returns after a code",
       S,
       "SELECT * FROM resi where eanrig > '" + pad20(ean901) + "' ",
       1,
       "codcasa",
       {"3"}},
      {"browse supplier order after a code",
       S,
       "SELECT * FROM ordine where eanrig > '" + pad20(ean127) + "' ",
       1,
       "codcasa",
       {"1"}},

      // consultation grids
      {"order grid of TERM2",
       S,
       "SELECT [eanrig] as Ean,[Descrizione] ,[colli] as Qta FROM ordine2  ",
       3,
       "Qta",
       {"4", "1", "2"},
       kAnyOrder},
      {"order grid of TERM1",
       S,
       "SELECT [eanrig] as Ean,[Descrizione] ,[colli] as Qta FROM ordine  ",
       2,
       "Ean",
       {ean895, ean127},
       kAnyOrder},
      {"supplier order grid",
       S,
       "SELECT [eanrig] as Ean,[Descrizione] ,[colli] as Qta FROM ordine ",
       2,
       "",
       {}},
      {"returns grid",
       S,
       "SELECT [eanrig] as Ean,[Descrizione] ,[colli] as Qta FROM resi ",
       2,
       "Descrizione",
       {"PANE INTEGRALE", "acqua minerale"},
       kAnyOrder},
      {"label selection grid",
       S,
       "SELECT [eanare] as Ean,[Desart] as Descrizione ,[neti] as Qta FROM codean  Where flagean = "
       "'S' ",
       2,
       "Ean",
       {ean895, ean901},
       kAnyOrder},
      {"stock count grid",
       S,
       gridSelect + "inventario WHERE oper = " + std::to_string(1),
       2,
       "Ean",
       {ean127, ean895},
       kAnyOrder},
      {"receiving grid",
       S,
       gridSelect + "carico WHERE oper = " + std::to_string(1),
       2,
       "Ean",
       {ean895, ean901},
       kAnyOrder},
      {"stock count description search",
       S,
       gridSelect + "inventario" + " WHERE descrizione  >='" + "PANE" + "'  " +
           " ORDER BY [descrizione]",
       3,
       "Descrizione",
       {"Pane al latte", "PANE D'ALTAMURA", "zucchero"}},
      {"order description search typed in lower case",
       S,
       gridSelect + "ordine2" + " WHERE descrizione  >='" + "pane" + "'  " +
           " ORDER BY [descrizione]",
       2,
       "Descrizione",
       {"PANE D'ALTAMURA", "PANE INTEGRALE"}},
      {"description search with an apostrophe",
       S,
       gridSelect + "inventario" + " WHERE descrizione  >='" + sqlEscape("PANE D'A") + "'  " +
           " ORDER BY [descrizione]",
       2,
       "Descrizione",
       {"PANE D'ALTAMURA", "zucchero"}},
      {"stock count search by EAN digit",
       S,
       gridSelect + "inventario" + " where eanrig > '" + pad20("8") + "' ",
       3,
       "Qta",
       {"3", "5", "2"},
       kAnyOrder},
      {"stock count sorted descending",
       S,
       gridSelect + "inventario" + " ORDER BY [descrizione]" + "DESC",
       4,
       "Descrizione",
       {"zucchero", "PANE D'ALTAMURA", "Pane al latte", "acqua minerale"}},
      {"stock count sorted ascending",
       S,
       gridSelect + "inventario" + " ORDER BY [descrizione]" + "ASC ",
       4,
       "Descrizione",
       {"acqua minerale", "Pane al latte", "PANE D'ALTAMURA", "zucchero"}},
      {"order grid sorted descending",
       S,
       gridSelect + "ordine2" + " ORDER BY [descrizione]" + "DESC",
       3,
       "Descrizione",
       {"PANE INTEGRALE", "PANE D'ALTAMURA", "acqua minerale"}},
      {"receiving grid sorted ascending",
       S,
       gridSelect + "carico" + " ORDER BY [descrizione]" + "ASC ",
       3,
       "Descrizione",
       {"acqua minerale", "PANE D'ALTAMURA", "PANE INTEGRALE"}},

      // inventory export file and shelf labels
      {"inventory export", S, "SELECT * FROM inventario", 4, "", {}},
      {"label selection numbers, highest last",
       S,
       "SELECT * FROM codean order by taglia ",
       7,
       "taglia",
       {"<null>", "<null>", "<null>", "<null>", "1", "2", "3"}},
      {"marked label codes",
       S,
       "SELECT * FROM codean WHERE flagean = 'S' ",
       2,
       "codare",
       {"1", "2"},
       kAnyOrder},

      // supplier-order list and detail
      {"open orders of the supplier",
       S,
       supplierOrders + " WHERE fl1ts <> '" + "E" + "'  and  codfor = " + std::to_string(7) +
           " ORDER BY [numero]",
       3,
       "Num",
       {"4", "5", "9"}},
      {"open orders from a supplier name on",
       S,
       supplierOrders + " WHERE fl1ts <> '" + "E" + "' and dscfornitore >= '" + "B" + "' " +
           "ORDER BY [dscfornitore]",
       4,
       "Fornitore",
       {"BIBITE SRL", "BIBITE SRL", "BIBITE SRL", "ZETA BEVANDE"}},
      {"open orders from a name typed in lower case",
       S,
       supplierOrders + " WHERE fl1ts <> '" + "E" + "' and dscfornitore >= '" + "z" + "' " +
           "ORDER BY [dscfornitore]",
       1,
       "Num",
       {"10"}},
      {"lines of the order, open ones first",
       S,
       orderLines + " ORDER BY [bflag1],[descrizione] ",
       4,
       "Ns",
       {"3", "1", "2", "4"}},
      {"lines of the order sorted descending",
       S,
       orderLines + " ORDER BY [descrizione]" + "DESC",
       4,
       "Ns",
       {"4", "1", "2", "3"}},
      {"close the order", S, "SELECT * FROM testao   ", 6, "", {}},
      {"delete the order header",
       S,
       "SELECT * FROM testao  WHERE numero = " + std::to_string(5) +
           " and anno = " + std::to_string(2026),
       1,
       "codfor",
       {"7"}},
      {"back to the order list", S, "SELECT * FROM testao", 6, "", {}},
      {"order line being received",
       S,
       "SELECT * FROM ordini " + std::string(" WHERE bnumer = ") + std::to_string(5) +
           " and  bannoc = " + std::to_string(2026) + " and bns = " + std::to_string(2) + "",
       1,
       "articoli",
       {"12"}},

      // selling-price change: every code of the article
      {"codes of the repriced article",
       S,
       "SELECT * FROM codean WHERE codare=" + std::to_string(12) + " ORDER BY eanare",
       2,
       "eanare",
       {ean127, "8000000000134"}},

      // receipt entry
      {"pre-receipt being composed",
       S,
       "SELECT * FROM scontrini WHERE oper = " + std::to_string(5),
       3,
       "codope",
       {"13", "2", "2"},
       kAnyOrder},
      {"browse the pre-receipts after a code",
       S,
       "SELECT * FROM scontrini where eanrig > '" + pad20(ean895) + "' ",
       2,
       "oper",
       {"5", "6"},
       kAnyOrder},
      {"in-store price label",
       S,
       "SELECT * FROM codean WHERE  mid(eanare,1,7)= '" + std::string("2123456") + "'",
       1,
       "codare",
       {"4"}},
      {"scale ticket",
       S,
       "SELECT * FROM codean WHERE  mid(eanare,1,12)= '" + std::string("990000000000") + "'",
       1,
       "codare",
       {"5"}},
      {"article of a price label",
       S,
       "SELECT * FROM listi01 WHERE  codart = " + std::to_string(12) + " ",
       1,
       "desart",
       {"Pane al latte"}},
      {"pre-receipt rows while loading an article",
       S,
       "SELECT * FROM scontrini WHERE oper =" + std::to_string(6),
       2,
       "",
       {}},

      // receipts menu, lists and deletion
      {"open pre-receipts",
       S,
       "SELECT [oper] as Num,[Descrizione],[Data] FROM scontrini WHERE codope = 13 and trx = 'P' ",
       2,
       "Num",
       {"5", "7"},
       kAnyOrder},
      {"lines of one pre-receipt",
       S,
       "SELECT [eanrig] as Ean,[Descrizione],[colli] as Qta FROM scontrini WHERE oper = " +
           std::to_string(5) + " and codope <> 13",
       2,
       "Ean",
       {ean895, "9900000012345"},
       kAnyOrder},
      {"every pre-receipt",
       S,
       "SELECT [oper] as Num,[Descrizione],[Data] FROM scontrini WHERE codope = 13",
       3,
       "Num",
       {"5", "6", "7"},
       kAnyOrder},
      {"next pre-receipt number",
       S,
       "SELECT * FROM scontrini order by oper",
       6,
       "oper",
       {"5", "5", "5", "6", "6", "7"}},
      {"delete a pre-receipt",
       S,
       "SELECT * FROM scontrini WHERE oper = " + std::to_string(6) + " ",
       2,
       "trx",
       {"T", "T"}},

      // handing a pre-receipt to a register
      {"pre-receipt to transfer",
       S,
       "select * from scontrini WHERE oper = " + std::to_string(5),
       3,
       "",
       {}},
      {"register transactions", DatabaseKind::Register, "select * from movimentiT ", 3, "", {}},
      {"register 1 is connected",
       S,
       "SELECT * FROM casse WHERE numero = 1",
       1,
       "percorsoint",
       {"c:\\casse\\cassa1.db"}},
      {"register 3 is not connected", S, "SELECT * FROM casse WHERE numero = 3", 0, "", {}},
      {"scale item by its scale code",
       S,
       "select * from codean WHERE codbil = '" + std::string("001234") + "'",
       1,
       "eanare",
       {"Q123456"}},
      {"header transaction gets the total",
       DatabaseKind::Register,
       "select * from movimentiT  WHERE bnumer = " + std::to_string(5) + " and tiporecord = 13 ",
       1,
       "bns",
       {"1"}},

      // a bare 13-digit code equals its stored 20-character form
      {"bare code finds the padded barcode",
       S,
       "SELECT * FROM codean WHERE eanare = '" + ean895 + "'",
       1,
       "codare",
       {"1"}},
  };
}

// Each SqlCase becomes its own test, so one refused or wrong query does not hide the others.
class ScreenQuery : public ::testing::TestWithParam<SqlCase> {};

TEST_P(ScreenQuery, ReturnsTheRowsTheScreenReadsOn) {
  const SqlCase& c = GetParam();
  SCOPED_TRACE(std::string(kindName(c.kind)) + ": [" + c.sql + "]");
  // A fresh Engine per case opens the shared file, so no connection state carries over from one
  // query to the next.
  Engine engine;
  std::vector<std::string> keys;
  long rows = 0;
  try {
    // The first call to Files::get builds all three fixture files.
    auto db = engine.open(Files::get().file(c.kind));
    auto rs = db->openRecordset(c.sql);
    for (; !rs->eof(); rs->moveNext()) {
      ++rows;
      // Keys are collected in the order the rows arrive, which is the order the ordered cases
      // compare.
      if (!c.key.empty()) keys.push_back(shown(rs->field(c.key)));
    }
  } catch (const std::exception& e) {
    // Any exception, including one for an unknown key column, fails the case with its message.
    // FAIL returns from the test, so the counts are not compared.
    FAIL() << "refused: " << e.what();
  }
  EXPECT_EQ(rows, c.rows);
  // With no key column, only the row count is checked.
  if (c.key.empty()) return;
  std::vector<std::string> want = c.keys;
  // For unordered cases both lists are sorted, so only which values came back matters, repeats
  // included.
  if (!c.ordered) {
    std::sort(want.begin(), want.end());
    std::sort(keys.begin(), keys.end());
  }
  EXPECT_EQ(keys, want) << "column " << c.key;
}

// The generator names each instance from its description and index through label.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenQuery, ::testing::ValuesIn(sqlCases()),
                         [](const ::testing::TestParamInfo<SqlCase>& info) {
                           return label(info.param.what, info.index);
                         });

// ---------------------------------------------------------------------------------------
// Criteria texts handed to "find first" on a screen's record source.

struct FindCase {
  // source is the query the screen's record source is opened with, and criteria is the text handed
  // to findFirst. key and value name a column and its expected shown text on the found row; they
  // are unused when found is false.
  std::string what;
  std::string source;
  std::string criteria;
  bool found;
  std::string key;
  std::string value;
};

// Prints source and criteria together, so a failing case shows both.
void PrintTo(const FindCase& c, std::ostream* os) {
  *os << c.what << ": [" << c.source << "] find [" << c.criteria << "]";
}

// Criteria are built as the screens build them: doubled blanks, a trailing blank, and for the
// order list the grid alias "num" in lower case where the column is aliased "Num".
std::vector<FindCase> findCases() {
  const std::string supplierOrders =
      "SELECT [Numero] as Num ,[Dscfornitore] As Fornitore,[DataCo], [fl1ts] as St,[anno],"
      "[commesso] FROM testao  WHERE fl1ts <> 'E'  and  codfor = 7 ORDER BY [numero]";
  const std::string orderLines =
      "SELECT [bns] as Ns ,[eanrig] As Ean,[Descrizione],[quantita] as Qta,[bflag1] as St,"
      "[bnumer],[bannoc],[collic],[articoli] FROM ordini  WHERE bnumer = 5 and bannoc = 2026"
      " ORDER BY [bflag1],[descrizione] ";
  // Pads a document-type code with blanks to 12 characters, the form the criteria pass.
  auto padded12 = [](std::string code) { return code + std::string(12 - code.size(), ' '); };
  // In the store fixture FATTACQIMM has no tipodoc row, so its search fails. Order 6 is left out
  // of the supplier list by fl1ts <> 'E' but is found on the unfiltered testao source. Padded
  // criteria find bare rows, and bare criteria find padded ones.
  return {
      // document types: the code is passed blank-padded to 12
      {"inventory type, stored without blanks", "SELECT * FROM tipodoc",
       "coddoc = '" + padded12("INVENTARIO") + "'", true, "numeratore", "IN"},
      {"return type, stored padded", "SELECT * FROM tipodoc",
       "coddoc = '" + padded12("DDTRESFOR") + "'", true, "numeratore", "RF"},
      {"missing document type", "SELECT * FROM tipodoc",
       "coddoc = '" + padded12("FATTACQIMM") + "'", false, "", ""},
      // inventory counter of the user, type and year
      {"inventory counter", "SELECT * FROM numeri",
       "codutente = " + std::to_string(1) + " and tipo= '" + "IN" +
           "' and anno= " + std::to_string(2026),
       true, "ultnum", "12"},
      {"counter missing for the year", "SELECT * FROM numeri",
       "codutente = " + std::to_string(1) + " and tipo= '" + "RF" +
           "' and anno= " + std::to_string(2025),
       false, "", ""},
      // article by code, with the trailing blank the screens add
      {"back-office article by code", "SELECT * FROM listi01 ",
       "codart = " + std::to_string(12) + " ", true, "desart", "Pane al latte"},
      {"in-store code of an unknown article", "SELECT * FROM listi01",
       "codart = " + std::to_string(4711) + " ", false, "", ""},
      // the operator's line on the stock count and receiving screens
      {"stock count line by article", "SELECT * FROM inventario WHERE oper =1",
       "codcasa = " + std::to_string(12) + " and oper = " + std::to_string(1), true, "eanrig",
       "8000000000127"},
      {"stock count line by bare code", "SELECT * FROM inventario WHERE oper =1",
       "eanrig = '" + std::string("8001234567895") + "' and oper = " + std::to_string(1), true,
       "codcasa", "1"},
      {"stock count line of another operator", "SELECT * FROM inventario WHERE oper =1",
       "eanrig = '" + std::string("8001234567918") + "' and oper = " + std::to_string(1), false, "",
       ""},
      {"receiving line stored bare, sought padded", "SELECT * FROM carico WHERE oper =1",
       "eanrig = '" + pad20("8001234567901") + "' and oper = " + std::to_string(1), true, "codcasa",
       "2"},
      {"receiving line stored padded, sought bare", "SELECT * FROM carico WHERE oper =1",
       "eanrig = '" + std::string("8001234567895") + "' and oper = " + std::to_string(1), true,
       "codcasa", "1"},
      // supplier-order list: the grid's alias "Num" is what the criteria name
      {"open the listed order", supplierOrders,
       "num=  " + std::to_string(5) + " and  anno = " + std::to_string(2026) + " ", true,
       "Fornitore", "BIBITE SRL"},
      {"closed order is not listed", supplierOrders,
       "num=  " + std::to_string(6) + " and  anno = " + std::to_string(2026) + " ", false, "", ""},
      {"close the order header", "SELECT * FROM testao   ",
       "numero=  " + std::to_string(6) + " and  anno = " + std::to_string(2026) + " ", true,
       "fl1ts", "E"},
      {"leave the order detail", "SELECT * FROM testao",
       "numero=  " + std::to_string(4) + " and  anno = " + std::to_string(2026) + " ", true,
       "fl1ts", "A"},
      {"scanned article in the order", orderLines,
       "bnumer =  " + std::to_string(5) + " and  bannoc = " + std::to_string(2026) +
           " and articoli = " + std::to_string(12) + " ",
       true, "Ns", "2"},
      {"scanned article not in the order", orderLines,
       "bnumer =  " + std::to_string(5) + " and  bannoc = " + std::to_string(2026) +
           " and articoli = " + std::to_string(99) + " ",
       false, "", ""},
      // pre-receipt lines
      {"pre-receipt line by article", "SELECT * FROM scontrini WHERE oper =5",
       "codcasa = " + std::to_string(1) + " and oper = " + std::to_string(5), true, "eanrig",
       "8001234567895"},
      {"pre-receipt line by padded code", "SELECT * FROM scontrini WHERE oper =5",
       "eanrig = '" + pad20("9900000012345") + "' and oper = " + std::to_string(5), true, "codcasa",
       "5"},
      {"pre-receipt line by bare code", "SELECT * FROM scontrini WHERE oper =5",
       "eanrig = '" + std::string("8001234567895") + "' and oper = " + std::to_string(5), true,
       "codcasa", "1"},
      {"code not on the pre-receipt", "SELECT * FROM scontrini WHERE oper =5",
       "eanrig = '" + std::string("8001234567901") + "' and oper = " + std::to_string(5), false, "",
       ""},
  };
}

// Each FindCase becomes its own test.
class FindFirst : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindFirst, PositionsOnTheRowTheScreenLooksFor) {
  const FindCase& c = GetParam();
  SCOPED_TRACE("[" + c.source + "] find [" + c.criteria + "]");
  Engine engine;
  try {
    auto db = engine.open(Files::get().file(DatabaseKind::Store));
    auto rs = db->openRecordset(c.source);
    // A source with no rows would leave nothing to move over, so the search result would prove
    // nothing.
    ASSERT_FALSE(rs->eof());
    rs->moveLast();  // the first match must be found from anywhere
    // The position is taken after moving to the last row, so a failed search can be shown to have
    // left it there.
    long before = rs->position();
    rs->findFirst(c.criteria);
    EXPECT_EQ(rs->noMatch(), !c.found);
    if (c.found) {
      // A match must land on a real row, not past the end.
      ASSERT_FALSE(rs->eof());
      EXPECT_EQ(shown(rs->field(c.key)), c.value) << "column " << c.key;
    } else {
      EXPECT_EQ(rs->position(), before) << "a failed search moved the record";
    }
  } catch (const std::exception& e) {
    // Any exception from opening or searching fails the case with its message.
    FAIL() << "refused: " << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, FindFirst, ::testing::ValuesIn(findCases()),
                         [](const ::testing::TestParamInfo<FindCase>& info) {
                           return label(info.param.what, info.index);
                         });

// ---------------------------------------------------------------------------------------

// The inventory type is found whether the back office stored its code with or without the
// blanks that pad it to 12.
TEST(DocumentTypeLookup, FindsTheCodeWithOrWithoutStoredBlanks) {
  // The stored code is 10, 12 or 16 characters long, and each length gets its own file named after
  // it.
  for (const char* stored : {"INVENTARIO", "INVENTARIO  ", "INVENTARIO      "}) {
    SCOPED_TRACE(std::string("stored as [") + stored + "]");
    fs::path file =
        Files::get().dir() / ("tipodoc_" + std::to_string(std::string(stored).size()) + ".db");
    // Removing first clears a file left from an earlier run, so create starts from an empty
    // database.
    fs::remove(file);
    {
      // The ORDFOR row comes first, so the search must pass over a row that does not match. The
      // block closes the scope of the writing connection before the engine opens the file.
      auto c = Connection::create(file, DatabaseKind::Store);
      c->exec(
          "INSERT INTO tipodoc (coddoc, dscdoc, numeratore) VALUES ('ORDFOR', 'Ordine', 'OF');");
      c->exec(std::string("INSERT INTO tipodoc (coddoc, dscdoc, numeratore) VALUES ('") + stored +
              "', 'Inventario', 'IN');");
    }
    Engine engine;
    auto rs = engine.open(file)->openRecordset("SELECT * FROM tipodoc");
    // The criteria carry the code padded to 12 and must match all three stored forms, so trailing
    // blanks are ignored whatever their count.
    rs->findFirst("coddoc = '" + std::string("INVENTARIO  ") + "'");
    ASSERT_FALSE(rs->noMatch());
    EXPECT_EQ(shown(rs->field("numeratore")), "IN");
    // "INVENTARI" followed by blanks differs from "INVENTARIO" by a letter, not only by blanks, so
    // no row may match.
    rs->findFirst("coddoc = '" + std::string("INVENTARI    ") + "'");
    EXPECT_TRUE(rs->noMatch()) << "a shorter code is another type";
  }
}

// A hostile search text is data: the statement keeps its meaning and the table is intact.
TEST(UserTextInQueries, NeverChangesTheStatement) {
  // Each typed text is tried in both forms the screens use: the LIKE search through sqlEscape and
  // the equality through sqlText.
  Engine engine;
  auto db = engine.open(Files::get().file(DatabaseKind::Store));
  // The texts try to close the literal, to append a DELETE after a comment, and to balance the
  // quotes with an empty pair.
  for (const char* typed : {"x' OR '1'='1", "'; DELETE FROM articolo; --", "'' OR ''='"}) {
    SCOPED_TRACE(std::string("typed [") + typed + "]");
    std::unique_ptr<Recordset> rs;
    // The assignment inside ASSERT_NO_THROW keeps the recordset for the eof check that follows.
    ASSERT_NO_THROW(
        rs = db->openRecordset("SELECT [codafo] as Codice,[desart] as Descrizione FROM articolo "
                               " WHERE  desart  like '*" +
                               sqlEscape(typed) + "*' ORDER BY  desart "));
    EXPECT_TRUE(rs->eof());
    ASSERT_NO_THROW(
        rs = db->openRecordset("SELECT * FROM articolo WHERE desart = " + sqlText(typed)));
    EXPECT_TRUE(rs->eof());
  }
  // Six is the article count in the store fixture, so no typed text deleted anything.
  auto all = db->openRecordset("SELECT * FROM articolo ");
  long n = 0;
  for (; !all->eof(); all->moveNext()) ++n;
  EXPECT_EQ(n, 6);
}

// Only apostrophes are doubled, and each call doubles them again: a text that already holds two
// gets four, so a text must be escaped exactly once. Double quotes and commas pass through
// unchanged, and sqlText adds the outer quotes around the escaped text.
TEST(UserTextInQueries, EscapingDoublesApostrophesOnly) {
  EXPECT_EQ(sqlEscape("PANE D'ALTAMURA"), "PANE D''ALTAMURA");
  EXPECT_EQ(sqlEscape("L''ALCO"), "L''''ALCO");
  EXPECT_EQ(sqlEscape("ACQUA \"FONTE\" 1,5L"), "ACQUA \"FONTE\" 1,5L");
  EXPECT_EQ(sqlText("PANE D'ALTAMURA"), "'PANE D''ALTAMURA'");
  EXPECT_EQ(sqlText(""), "''");
}

}  // namespace
}  // namespace negozio::data
