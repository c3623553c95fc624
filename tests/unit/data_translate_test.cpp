// The rewrite of the screens' query texts into SQLite: only the old dialect's own pieces
// change (brackets, "" literals, mid(), LIKE wildcards, a direction glued to "]"); literals
// keep their content, apostrophes included. A LIKE pattern carries ESCAPE '\' so that
// SQLite's own wildcards typed in a pattern stay plain characters. Blanks outside literals are
// compared collapsed, since a repeated blank has no meaning there.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "basic/errors.h"
#include "data/translate.h"

namespace negozio::data {
namespace {

// Runs of blanks outside '...' literals and "..." identifiers become one blank; leading and
// trailing blanks go. Literal and identifier contents are kept as they are.
std::string collapsed(const std::string& sql) {
  std::string out;
  // quote holds the character that opened the literal or identifier being copied, or 0 outside
  // one; inside, every character, blanks included, is copied unchanged, so 'PANE  D' keeps both
  // blanks.
  char quote = 0;
  bool pendingBlank = false;
  for (size_t i = 0; i < sql.size(); ++i) {
    char ch = sql[i];
    if (quote) {
      out += ch;
      // A quote equal to the opening one ends the run only when the next character is not the same
      // quote: in 'D''A' the pair '' is copied whole and the run goes on, so A is still treated as
      // literal content.
      if (ch == quote) {
        if (i + 1 < sql.size() && sql[i + 1] == quote) {
          out += sql[++i];  // doubled quote inside
        } else {
          quote = 0;
        }
      }
      continue;
    }
    if (ch == ' ' || ch == '\t' || ch == '\n') {
      // The flag is set only once something has been written, so leading blanks vanish; trailing
      // blanks set it, but no character follows to emit it. For example, "  a   b " becomes "a b".
      pendingBlank = !out.empty();
      continue;
    }
    if (pendingBlank) out += ' ';
    pendingBlank = false;
    // The opening quote is appended after any pending blank, so "= 'A'" keeps its single blank
    // before the literal.
    if (ch == '\'' || ch == '"') quote = ch;
    out += ch;
  }
  return out;
}

// One table case: what labels it and also builds the test name, jet is the input, and sqlite is
// the expected output, compared only after both sides are collapsed.
struct Rewrite {
  const char* what;
  std::string jet;
  std::string sqlite;
};

// gtest uses this to print a failing parameter as its label and input text instead of the struct's
// raw bytes.
void PrintTo(const Rewrite& r, std::ostream* os) {
  *os << r.what << ": [" << r.jet << "]";
}

const std::vector<Rewrite>& rewrites() {
  static const std::vector<Rewrite> cases = {
      {"select all keeps its star", "SELECT * FROM articolo ", "SELECT * FROM articolo"},
      {"repeated and trailing blanks", "SELECT * FROM  codean WHERE codare = 12  ",
       "SELECT * FROM codean WHERE codare = 12"},
      {"bracketed columns and aliases",
       "SELECT [eanrig] as Ean,[Descrizione] ,[colli] as Qta FROM ordine2  ",
       "SELECT \"eanrig\" as Ean,\"Descrizione\" ,\"colli\" as Qta FROM ordine2"},
      {"star wildcards in a LIKE pattern",
       "SELECT [codafo] as Codice,[desart] as Descrizione FROM articolo  WHERE  desart  like "
       "'*PANE*' ORDER BY  desart ",
       "SELECT \"codafo\" as Codice,\"desart\" as Descrizione FROM articolo WHERE desart like "
       "'%PANE%' ESCAPE '\\' ORDER BY desart"},
      {"question-mark wildcard, upper-case LIKE",
       "SELECT * FROM codean WHERE eanare LIKE '800?????????5*'",
       "SELECT * FROM codean WHERE eanare LIKE '800_________5%' ESCAPE '\\'"},
      {"empty description pattern", "SELECT * FROM articolo WHERE desart like '**'",
       "SELECT * FROM articolo WHERE desart like '%%' ESCAPE '\\'"},
      {"percent, underscore and backslash are plain characters in a pattern",
       "SELECT * FROM articolo WHERE desart like '*50%_C\\*'",
       "SELECT * FROM articolo WHERE desart like '%50\\%\\_C\\\\%' ESCAPE '\\'"},
      {"star and question mark outside LIKE stay",
       "SELECT * FROM articolo WHERE desart = '*?' and codafo >= '?'",
       "SELECT * FROM articolo WHERE desart = '*?' and codafo >= '?'"},
      {"escaped apostrophe inside a LIKE pattern",
       "SELECT * FROM articolo WHERE  desart  like '*PANE D''ALTAMURA*'",
       "SELECT * FROM articolo WHERE desart like '%PANE D''ALTAMURA%' ESCAPE '\\'"},
      {"hostile text stays inside its literal",
       "SELECT * FROM articolo WHERE desart like '*x'' OR ''1''=''1*'",
       "SELECT * FROM articolo WHERE desart like '%x'' OR ''1''=''1%' ESCAPE '\\'"},
      {"empty double-quoted literal",
       "SELECT [codfornitore] as Codice,[dscfornitore] as Descrizione FROM fornitori  WHERE "
       "dscfornitore  >=\"\" ORDER BY [dscfornitore]",
       "SELECT \"codfornitore\" as Codice,\"dscfornitore\" as Descrizione FROM fornitori WHERE "
       "dscfornitore >='' ORDER BY \"dscfornitore\""},
      {"double-quoted literal holding an apostrophe",
       "SELECT * FROM articolo WHERE desart = \"PANE D'ALTAMURA\"",
       "SELECT * FROM articolo WHERE desart = 'PANE D''ALTAMURA'"},
      {"single-quoted literal holding a double quote",
       "SELECT * FROM articolo WHERE desart = 'TUBO 1\" '",
       "SELECT * FROM articolo WHERE desart = 'TUBO 1\" '"},
      {"mid becomes substr",
       "SELECT * FROM  pesoprodotti WHERE codart = 12 and mid(operatore,1,5) = 'TERM2'",
       "SELECT * FROM pesoprodotti WHERE codart = 12 and substr(operatore,1,5) = 'TERM2'"},
      {"mid in capitals, glued to the equals sign",
       "SELECT * FROM codean WHERE  MID(eanare,1,12)= '990000000000'",
       "SELECT * FROM codean WHERE substr(eanare,1,12)= '990000000000'"},
      {"mid inside a literal stays", "SELECT * FROM articolo WHERE desart = 'mid(x'",
       "SELECT * FROM articolo WHERE desart = 'mid(x'"},
      {"trim passes through", "SELECT * FROM ordine where  trim(eanrig) = '8001234567895' ",
       "SELECT * FROM ordine where trim(eanrig) = '8001234567895'"},
      {"descending direction glued to the bracket",
       "SELECT [eanrig] as Ean,[Descrizione],[colli] as Qta FROM inventario ORDER BY "
       "[descrizione]DESC",
       "SELECT \"eanrig\" as Ean,\"Descrizione\",\"colli\" as Qta FROM inventario ORDER BY "
       "\"descrizione\" DESC"},
      {"ascending direction glued to the bracket",
       "SELECT [eanrig] as Ean,[Descrizione],[colli] as Qta FROM carico ORDER BY [descrizione]ASC ",
       "SELECT \"eanrig\" as Ean,\"Descrizione\",\"colli\" as Qta FROM carico ORDER BY "
       "\"descrizione\" ASC"},
      {"blank direction", "SELECT * FROM inventario ORDER BY [descrizione]    ",
       "SELECT * FROM inventario ORDER BY \"descrizione\""},
      {"several bracketed sort columns",
       "SELECT * FROM resmo WHERE bannoc = 2026 and bnumer = 2 ORDER by [bannoc],[bnumer],[bns]",
       "SELECT * FROM resmo WHERE bannoc = 2026 and bnumer = 2 ORDER by "
       "\"bannoc\",\"bnumer\",\"bns\""},
      {"blanks kept inside a literal",
       "SELECT * FROM inventario WHERE descrizione  >='PANE  D'  ORDER BY [descrizione]",
       "SELECT * FROM inventario WHERE descrizione >='PANE  D' ORDER BY \"descrizione\""},
      {"padded code keeps its blanks", "SELECT * FROM codean WHERE eanare = '8001234567895       '",
       "SELECT * FROM codean WHERE eanare = '8001234567895       '"},
      {"brackets inside a literal stay", "SELECT * FROM articolo WHERE desart = '[X]DESC'",
       "SELECT * FROM articolo WHERE desart = '[X]DESC'"},
      {"non-ASCII table name", "SELECT * FROM società ", "SELECT * FROM società"},
      {"criteria text alone", "num=  5 and  anno = 2026 ", "num= 5 and anno = 2026"},
      {"two minus signs are not a comment", "SELECT * FROM articolo WHERE przart = 5--3",
       "SELECT * FROM articolo WHERE przart = 5- -3"},
      {"a star after a slash is not a comment",
       "SELECT [codafo],[desart]/*,[przart] FROM articolo ",
       "SELECT \"codafo\",\"desart\"/ *,\"przart\" FROM articolo"},
  };
  return cases;
}

// The fixture has no members of its own; TestWithParam supplies GetParam for each table case.
class TranslateSql : public ::testing::TestWithParam<Rewrite> {};

TEST_P(TranslateSql, RewritesOnlyTheOldDialect) {
  const Rewrite& r = GetParam();
  std::string out;
  // ASSERT stops this case on a throw, so an empty out is never compared as if it were a result.
  ASSERT_NO_THROW(out = translateSql(r.jet)) << r.jet;
  // The raw output is printed too, because collapsing can hide a stray blank difference.
  EXPECT_EQ(collapsed(out), collapsed(r.sqlite)) << "from [" << r.jet << "]\nraw [" << out << "]";
}

// Each case is named from its label, with every non-alphanumeric character turned into '_' and the
// index appended, which keeps the names unique. For example, "mid becomes substr" at index 13
// becomes mid_becomes_substr_13.
INSTANTIATE_TEST_SUITE_P(Rules, TranslateSql, ::testing::ValuesIn(rewrites()),
                         [](const ::testing::TestParamInfo<Rewrite>& info) {
                           std::string name;
                           for (const char* p = info.param.what; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name + "_" + std::to_string(info.index);
                         });

TEST(TranslateSqlRefuses, UnterminatedLiteralsAndBrackets) {
  // Every input opens a quote or bracket that never closes. In the second, '*PANE D' closes at the
  // apostrophe after D, and the one after ALTAMURA* opens a new literal that reaches the end.
  for (const char* bad : {
           "SELECT * FROM articolo WHERE desart = 'PANE",
           "SELECT * FROM articolo WHERE desart like '*PANE D'ALTAMURA*'",
           "SELECT * FROM fornitori WHERE dscfornitore >=\"",
           "SELECT [codafo as Codice FROM articolo",
       }) {
    // The refusal must come as DatabaseError, not as some other exception type or as returned
    // text.
    EXPECT_THROW(translateSql(bad), DatabaseError) << bad;
  }
}

// Outside a literal SQLite reads these as parameters, which nobody binds: a Null.
TEST(TranslateSqlRefuses, ParameterMarkers) {
  for (const char* bad : {
           "SELECT * FROM articolo WHERE codart = ?",
           "SELECT $FROM resi",
           "SELECT * FROM articolo WHERE desart = :d OR desart = @d",
           "SELECT * FROM testa WHERE data = #01/02/2026#",
       }) {
    EXPECT_THROW(translateSql(bad), DatabaseError) << bad;
  }
  // The same marker characters are accepted when they sit inside a literal, so the refusal depends
  // on position, not on the characters themselves.
  EXPECT_NO_THROW(translateSql("SELECT * FROM articolo WHERE desart = '?:@$#'"));
}

// SQLite would stop reading at a null character and run what comes before it alone.
TEST(TranslateSqlRefuses, NullCharacters) {
  using namespace std::string_literals;
  // The s suffix makes std::string literals that keep the embedded \0 and what follows it; a plain
  // char pointer would end the text at the first null.
  for (const std::string& bad : {"SELECT * FROM codean\0 WHERE eanare = '1'"s,
                                 "SELECT * FROM codean WHERE eanare = '\0\0\0'"s}) {
    EXPECT_THROW(translateSql(bad), DatabaseError);
    // translateSelect must refuse the same inputs, so it is checked separately here.
    EXPECT_THROW(translateSelect(bad), DatabaseError);
  }
}

// An updatable query gets its table's rowid as first column; the rows of SELECT DISTINCT
// are no table rows, so that query stays as written.
TEST(TranslateSelect, RowidFirstUnlessRowsAreDistinct) {
  // table is the expected baseTable: the name whose rowid is prepended, or empty when the query is
  // left without one.
  struct Case {
    std::string jet;
    std::string sqlite;
    std::string table;
  } cases[] = {
      {"SELECT * FROM articolo ", "SELECT \"articolo\".rowid AS __rowid, * FROM articolo",
       "articolo"},
      {"SELECT ALL * FROM articolo", "SELECT ALL \"articolo\".rowid AS __rowid, * FROM articolo",
       "articolo"},
      {"SELECT DISTINCT* FROM articolo WHERE desart = 'X'",
       "SELECT DISTINCT* FROM articolo WHERE desart = 'X'", ""},
      {"select distinct [desart] from articolo", "select distinct \"desart\" from articolo", ""},
  };
  // Each case checks both the rewritten SQL and baseTable. SELECT ALL gets the rowid after ALL,
  // and DISTINCT glued to the star is still recognised, so nothing is added.
  for (const Case& c : cases) {
    // Unlike translateSql, translateSelect returns a TranslatedSelect that carries the rewritten
    // text in sql and the table name in baseTable.
    const TranslatedSelect t = translateSelect(c.jet);
    EXPECT_EQ(collapsed(t.sql), collapsed(c.sqlite)) << c.jet;
    EXPECT_EQ(t.baseTable, c.table) << c.jet;
  }
}

}  // namespace
}  // namespace negozio::data
