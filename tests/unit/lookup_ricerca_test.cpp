// The description search over a small terminal article master: the statements it builds,
// what it finds (blanks and apostrophes in the text, articles without a description), the
// one-row scrolling at both ends, and the pick of a touched row after scrolling.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/connection.h"
#include "data/database.h"
#include "lookup/ricerca.h"
#include "test_terminal.h"

namespace fs = std::filesystem;
using namespace negozio;
using namespace negozio::ui;
using negozio::lookup::DescriptionSearch;
using negozio::testing::TestTerminal;

namespace {

constexpr const char* kTerminale = "c:\\ricerca\\dati.mdb";

// What the order screen holds of the search: result panel, grid, scroll buttons, the two
// data controls.
class SearchForm : public Form {
 public:
  explicit SearchForm(Session& s) : Form(s, "search", "Ricerca", {8940, 11520}) {
    ord.setRowHeightMin(500);  // 5500 high: ten data rows under the header
  }
  Frame Frame1{*this, "Frame1", {120, 2640, 8775, 8535}};
  Grid ord{Frame1, "ord", {0, 0, 8500, 5500}};
  PictureButton su{Frame1, "su", {8500, 0, 275, 600}, "su"};
  PictureButton giu{Frame1, "giu", {8500, 4900, 275, 600}, "giu"};
  ui::DataControl articolo{*this};
  ui::DataControl ordine{*this};
  std::vector<std::string> picked;
  DescriptionSearch search{
      *this,      Frame1, ord, articolo,
      ordine.tag, su,     giu, [this](const std::string& codice) { picked.push_back(codice); }};
};

class SearchTest : public ::testing::Test {
 protected:
  SearchTest()
      : dir_(fs::temp_directory_path() / ("negozio-ricerca-" + std::to_string(::getpid()))),
        t_(dir_) {
    const fs::path file = t_.session().root().database(kTerminale);
    fs::create_directories(file.parent_path());
    fs::remove(file);
    data::Connection::create(file, data::DatabaseKind::Store);
    add(1, "PA01", "PANE D'ALTAMURA");
    add(2, "PA02", "PANE COMUNE");
    add(3, "SD01", nullptr);  // no description: never listed
    add(4, "LA01", "LATTE");
    for (int i = 30; i >= 1; --i) {  // stored out of order: the search sorts them
      char name[16];
      std::snprintf(name, sizeof name, "BISCOTTI %02d", i);
      add(100 + i, "BI" + std::to_string(i), name);
    }
    t_.modulo1().dbTerminale = kTerminale;
    t_.registerForm("search", [](Session& s) { return std::make_unique<SearchForm>(s); });
    t_.start("search");
    form().Frame1.setVisible(false);
  }
  ~SearchTest() override {
    t_.session().engine().closeAll();
    fs::remove_all(dir_);
  }
  SearchForm& form() { return static_cast<SearchForm&>(*t_.session().form("search")); }
  std::shared_ptr<data::Database> database() {
    return t_.session().engine().open(t_.session().root().database(kTerminale));
  }
  void add(int codart, const std::string& codafo, const char* desart) {
    database()->execute("INSERT INTO articolo (codart, codafo, desart) VALUES (" +
                        std::to_string(codart) + ", " + data::sqlText(codafo) + ", " +
                        (desart ? data::sqlText(desart) : std::string("NULL")) + ")");
  }
  // Code and description of every row of the result grid.
  std::vector<std::pair<std::string, std::string>> rows() {
    std::vector<std::pair<std::string, std::string>> r;
    for (int row = 1; row < form().ord.rows(); ++row)
      r.emplace_back(form().ord.textMatrix(row, 1), form().ord.textMatrix(row, 2));
    return r;
  }
  std::vector<std::string> descriptions() {
    std::vector<std::string> r;
    for (int row = 1; row < form().ord.rows(); ++row) r.push_back(form().ord.textMatrix(row, 2));
    return r;
  }
  static std::vector<std::string> biscotti(int from, int to) {
    std::vector<std::string> r;
    for (int i = from; i <= to; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "BISCOTTI %02d", i);
      r.push_back(name);
    }
    return r;
  }

  fs::path dir_;
  TestTerminal t_;
};

TEST_F(SearchTest, BuildsTheStatementsOfTheSearch) {
  struct Case {
    std::string typed;
    std::string where;
  } cases[] = {
      {"PANE", " WHERE  desart  like '*PANE*'"},
      {"", " WHERE  desart  like '**'"},
      {"PANE C", " WHERE  desart  like '*PANE C*'"},
      {"D'ALTAMURA", " WHERE  desart  like '*D''ALTAMURA*'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    form().search.cerca(c.typed);
    EXPECT_EQ(t_.modulo1().sqlWhere, c.where);
    EXPECT_EQ(form().ordine.tag, " ORDER BY  desart ");
    EXPECT_EQ(form().articolo.recordSource,
              "SELECT [codafo] as Codice,[desart] as Descrizione FROM articolo " + c.where +
                  " ORDER BY  desart ");
    EXPECT_EQ(form().articolo.databaseName, t_.session().root().database(kTerminale).string());
  }
}

TEST_F(SearchTest, FindsTheArticlesWhoseDescriptionHoldsTheText) {
  std::vector<std::string> all = biscotti(1, 30);
  all.insert(all.end(), {"LATTE", "PANE COMUNE", "PANE D'ALTAMURA"});
  struct Case {
    std::string typed;
    std::vector<std::string> found;
  } cases[] = {
      {"", all},  // every article with a description, by description
      {"PANE", {"PANE COMUNE", "PANE D'ALTAMURA"}},
      {"E C", {"PANE COMUNE"}},
      {"D'ALTAMURA", {"PANE D'ALTAMURA"}},
      {"'", {"PANE D'ALTAMURA"}},
      {"ZUCCHERO", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    form().Frame1.setVisible(false);
    form().search.cerca(c.typed);
    EXPECT_EQ(descriptions(), c.found);
    EXPECT_EQ(t_.modulo1().numRighe, static_cast<int32_t>(c.found.size()));
    EXPECT_EQ(t_.modulo1().pagina, 1);
    EXPECT_EQ(t_.modulo1().righePagina, 10);
    EXPECT_TRUE(form().Frame1.visible());
    EXPECT_EQ(form().ord.colWidths(), (std::vector<int>{0, 0, 8400}));
    EXPECT_EQ(form().articolo.recordset().position(), c.found.empty() ? -1 : 0);
  }
}

// The search answers from descriptions held in memory; whatever the text, it must list what
// the screen's own statement lists, in its order.
TEST_F(SearchTest, FindsWhatTheStatementFinds) {
  const char* tricky[] = {
      "pane integrale", "CAFFÈ MOKA", "caffè d'orzo", "50% GRASSI",        "SALE_FINO",
      "BACK\\SLASH",    "",           "  SPAZI  ",    "ÀÈÌ minuscole àèì", "PA NE",
      "ZUPPA 1,5 KG"};
  int code = 500;
  for (const char* d : tricky) {
    add(code, "TR" + std::to_string(code), d);
    ++code;
  }
  const std::string typed[] = {"",
                               "pane",
                               "PaNe",
                               "caffè",
                               "CAFFÈ",
                               "È",
                               "%",
                               "50%",
                               "_",
                               "E_F",
                               "\\",
                               "'",
                               "D'O",
                               " ",
                               "  SPAZI  ",
                               "1,5",
                               "ZZZ",
                               "à",
                               "A",
                               "P?NE",
                               "*",
                               "CAFF*MOKA",
                               std::string(3000, 'A')};
  for (const std::string& text : typed) {
    SCOPED_TRACE(text.substr(0, 20));
    form().search.cerca(text);
    std::vector<std::pair<std::string, std::string>> expected;
    auto rs = database()->openRecordset(form().articolo.recordSource);
    for (; !rs->eof(); rs->moveNext())
      expected.emplace_back(rs->field("Codice").toText(), rs->field("Descrizione").toText());
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(t_.modulo1().numRighe, static_cast<int32_t>(expected.size()));
  }
}

// Articles added or reloaded by an import while the server runs are found at once.
TEST_F(SearchTest, FollowsTheArticleMaster) {
  form().search.cerca("PANE");
  ASSERT_EQ(descriptions(), (std::vector<std::string>{"PANE COMUNE", "PANE D'ALTAMURA"}));

  add(900, "PA09", "PANE NERO");
  form().search.cerca("PANE");
  EXPECT_EQ(descriptions(),
            (std::vector<std::string>{"PANE COMUNE", "PANE D'ALTAMURA", "PANE NERO"}));

  // An import empties the table and loads it again with its indexes rebuilt: same last
  // row, other descriptions.
  auto db = database();
  data::Connection& c = db->connection();
  c.exec("DROP INDEX IF EXISTS articolo_codafo");
  c.exec("DELETE FROM articolo WHERE codart = 2");
  c.exec("UPDATE articolo SET desart = 'PANE CARASAU' WHERE codart = 1");
  c.exec("CREATE INDEX articolo_codafo ON articolo (codafo)");
  form().search.cerca("PANE");
  EXPECT_EQ(descriptions(), (std::vector<std::string>{"PANE CARASAU", "PANE NERO"}));
}

TEST_F(SearchTest, ScrollsOneRowPerTouchAndStopsAtBothEnds) {
  form().search.cerca("BISCOTTI");
  ASSERT_EQ(t_.modulo1().numRighe, 30);
  t_.click("search", "su");  // already at the top
  EXPECT_EQ(t_.modulo1().pagina, 1);
  EXPECT_EQ(descriptions(), biscotti(1, 30));

  for (int i = 0; i < 25; ++i) t_.click("search", "giu");
  EXPECT_EQ(t_.modulo1().pagina, 21);
  // The last ten fill the visible rows; the first twenty wait below them.
  std::vector<std::string> shown = biscotti(21, 30), below = biscotti(1, 20);
  shown.insert(shown.end(), below.begin(), below.end());
  EXPECT_EQ(descriptions(), shown);

  for (int i = 0; i < 25; ++i) t_.click("search", "su");
  EXPECT_EQ(t_.modulo1().pagina, 1);
  EXPECT_EQ(descriptions(), biscotti(1, 30));
}

TEST_F(SearchTest, AResultThatFitsDoesNotScroll) {
  form().search.cerca("PANE");
  t_.click("search", "giu");
  t_.click("search", "su");
  EXPECT_EQ(t_.modulo1().pagina, 1);
  EXPECT_EQ(descriptions(), (std::vector<std::string>{"PANE COMUNE", "PANE D'ALTAMURA"}));

  // A count left by another grid (the order screen counts its lines in numRighe too) must
  // not move rows this grid does not have.
  form().search.cerca("ZUCCHERO");
  t_.modulo1().numRighe = 50;
  t_.click("search", "giu");
  EXPECT_FALSE(t_.pendingDialog());
}

TEST_F(SearchTest, WithoutAMinimumRowHeightThePageSizeComesFromTheRowHeight) {
  form().ord.setRowHeightMin(0);
  t_.modulo1().righePagina = 3;  // left by another grid
  form().search.cerca("BISCOTTI");
  EXPECT_EQ(t_.modulo1().righePagina, 5500 / ui::Grid::kDefaultRowHeight - 1);
}

TEST_F(SearchTest, TouchingARowPicksItsCodeAndHidesTheResults) {
  form().search.cerca("BISCOTTI");
  t_.click("search", "giu");
  t_.click("search", "giu");
  t_.clickCell("search", "ord", 0, 2);  // the header picks nothing
  EXPECT_TRUE(form().picked.empty());
  EXPECT_TRUE(form().Frame1.visible());

  t_.clickCell("search", "ord", 2, 2);  // the second visible row after two steps down
  EXPECT_EQ(form().picked, (std::vector<std::string>{"BI4"}));
  EXPECT_FALSE(form().Frame1.visible());
  // The rows left with the panel; a new search shows its own.
  EXPECT_EQ(descriptions(), (std::vector<std::string>{""}));
  form().search.cerca("PANE");
  EXPECT_EQ(descriptions(), (std::vector<std::string>{"PANE COMUNE", "PANE D'ALTAMURA"}));
  EXPECT_EQ(form().ord.colWidths(), (std::vector<int>{0, 0, 8400}));
}

}  // namespace
