// The data grid: filled from a data control over a real database file (header row, hidden
// fixed column, values as text), column widths, the row and column a touch selects, the
// one-row scrolling of a search result by moving rows, and filling by hand.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "data/connection.h"
#include "state/modulo1.h"
#include "test_terminal.h"
#include "ui/data_control.h"
#include "ui/ui_error.h"

namespace fs = std::filesystem;
using namespace negozio;
using namespace negozio::ui;
using negozio::testing::TestTerminal;

namespace {

// The description search of the order screen in miniature: a result panel with a grid bound
// to the article data control, and two buttons that scroll it one row per touch.
class Ricerca : public Form {
 public:
  explicit Ricerca(Session& s) : Form(s, "ricerca", "Ricerca", {8940, 10950}) {
    ord.bind(articolo);
    ord.setRowHeightMin(240);
    ord.onClick([this] {
      touched = {ord.mouseRow(), ord.row(), ord.col()};
      if (ord.row() > 0) picked = ord.textMatrix(ord.row(), 1);
    });
    // Up: the last row comes back to the top; down: the top row goes to the bottom.
    su.onClick([this] {
      Modulo1& m = modulo1();
      if (m.pagina > 1) {
        ord.moveRow(ord.rows() - 1, 1);
        --m.pagina;
      }
    });
    giu.onClick([this] {
      Modulo1& m = modulo1();
      if (m.pagina - 1 < m.numRighe - m.righePagina) {
        ord.moveRow(1, ord.rows() - 1);
        ++m.pagina;
      }
    });
  }

  void cerca(const std::string& where) {
    articolo.setDatabase("C:\\vovezavazud\\dati.mdb");
    articolo.recordSource =
        "SELECT [codafo] as Codice,[desart] as Descrizione, przart FROM articolo " + where +
        " ORDER BY  desart ";
    articolo.refresh();
    ord.setColWidth(0, 0);
    ord.setColWidth(1, 0);
    ord.setColWidth(2, 8400);
    Modulo1& m = modulo1();
    m.righePagina = static_cast<int16_t>(ord.height() / ord.rowHeightMin() - 1);
    m.pagina = 1;
    m.numRighe = articolo.recordset().recordCount();
  }

  DataControl articolo{*this};
  Frame Frame1{*this, "Frame1", {120, 2640, 8775, 8535}};
  Grid ord{Frame1, "ord", {0, 0, 8400, 2640}};
  PictureButton su{Frame1, "su", {8400, 0, 375, 1000}, "freccia_su"};
  PictureButton giu{Frame1, "giu", {8400, 7535, 375, 1000}, "freccia_giu"};
  struct Touch {
    int mouseRow = -1, row = -1, col = -1;
  } touched;
  std::string picked;
};

class GridTest : public ::testing::Test {
 protected:
  GridTest()
      : dir_(fs::temp_directory_path() /
             ("negozio-uigrid-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name())),
        t_((fs::remove_all(dir_), dir_)) {
    fs::create_directories(dir_ / "c" / "vovezavazud");
    db_ = data::Connection::create(dir_ / "c" / "vovezavazud" / "dati.sqlite",
                                   data::DatabaseKind::Store);
    t_.registerForm("ricerca", [](Session& s) { return std::make_unique<Ricerca>(s); });
    t_.start("ricerca");
  }
  ~GridTest() override {
    t_.session().engine().closeAll();
    db_.reset();
    fs::remove_all(dir_);
  }
  Ricerca& f() { return static_cast<Ricerca&>(*t_.session().form("ricerca")); }
  // Articles "ARTICOLO 01" .. "ARTICOLO nn", codes "F1" .. "Fn".
  void articles(int n) {
    db_->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
              std::to_string(n) +
              ") INSERT INTO articolo (codart, codafo, desart, przart) "
              "SELECT i, 'F' || i, printf('ARTICOLO %06d', i), i / 4.0 FROM n");
  }
  std::vector<std::string> column(int c) {
    std::vector<std::string> r;
    for (int row = 1; row < f().ord.rows(); ++row) r.push_back(f().ord.textMatrix(row, c));
    return r;
  }

  fs::path dir_;
  TestTerminal t_;
  std::shared_ptr<data::Connection> db_;
};

TEST_F(GridTest, RefreshFillsAHeaderRowAndOneRowPerRecord) {
  db_->exec(
      "INSERT INTO articolo (codart, codafo, desart, przart) VALUES "
      "(1, 'P7', 'PASTA CORTA', 0.9), (2, 'A1', 'ACQUA MINERALE', NULL), "
      "(3, 'L''1', 'L''OLIO BUONO', 12)");
  f().cerca("");
  const Grid& g = f().ord;
  EXPECT_EQ(g.rows(), 4);
  EXPECT_EQ(g.cols(), 4);
  struct Cell {
    int r, c;
    const char* text;
  } cells[] = {{0, 0, ""},
               {0, 1, "Codice"},
               {0, 2, "Descrizione"},
               {0, 3, "przart"},
               {1, 0, ""},
               {1, 1, "A1"},
               {1, 2, "ACQUA MINERALE"},
               {1, 3, ""},
               {2, 2, "L'OLIO BUONO"},
               {2, 3, "12"},
               {3, 1, "P7"},
               {3, 3, "0,9"}};
  for (auto c : cells) EXPECT_EQ(g.textMatrix(c.r, c.c), c.text) << c.r << "," << c.c;
  EXPECT_EQ(g.row(), 1);
  EXPECT_EQ(g.col(), 1);
  // The screen reads the first record right after the refresh: the fill left it there.
  EXPECT_EQ(f().articolo.recordset().field("Descrizione").toText(), "ACQUA MINERALE");
}

TEST_F(GridTest, WidthsHideColumnsAndStayWhileTheColumnsStayTheSame) {
  articles(3);
  f().cerca("");
  const std::vector<int> set{0, 0, 8400, Grid::kDefaultColWidth};
  EXPECT_EQ(f().ord.colWidths(), set);
  EXPECT_THROW(f().ord.setColWidth(4, 100), UiError);

  // A re-sort or a new filter over the same columns keeps what the screen set.
  f().articolo.refresh();
  EXPECT_EQ(f().ord.colWidths(), set);
  // Other columns start from the default width.
  f().articolo.recordSource = "SELECT [desart] as Descrizione FROM articolo";
  f().articolo.refresh();
  EXPECT_EQ(f().ord.colWidths(),
            (std::vector<int>{Grid::kDefaultColWidth, Grid::kDefaultColWidth}));
  f().cerca("WHERE desart like '*0002*'");
  EXPECT_EQ(column(1), (std::vector<std::string>{"F2"}));
  f().cerca("WHERE desart like '*NIENTE*'");
  EXPECT_EQ(f().ord.rows(), 1);  // the header alone
  EXPECT_EQ(f().ord.row(), 0);
  EXPECT_EQ(f().ord.textMatrix(0, 2), "Descrizione");
}

TEST_F(GridTest, ATouchSetsMouseRowAndCurrentCellBeforeTheHandlerRuns) {
  articles(5);
  f().cerca("");
  struct Case {
    int row, col;
    int mouseRow, currentRow, currentCol;
    const char* picked;
  } cases[] = {
      {3, 2, 3, 3, 2, "F3"},
      {0, 2, 0, 3, 2, "F3"},  // header: the current row stays, the column follows the touch
      {5, 1, 5, 5, 1, "F5"},
      {1, 0, 1, 1, 1, "F1"},  // fixed column: the current column stays
  };
  for (auto c : cases) {
    t_.clickCell("ricerca", "ord", c.row, c.col);
    EXPECT_EQ(f().touched.mouseRow, c.mouseRow) << c.row << "," << c.col;
    EXPECT_EQ(f().touched.row, c.currentRow) << c.row << "," << c.col;
    EXPECT_EQ(f().touched.col, c.currentCol) << c.row << "," << c.col;
    EXPECT_EQ(f().picked, c.picked) << c.row << "," << c.col;
  }
}

TEST_F(GridTest, ResultScrollsOneRowPerTouchByMovingRows) {
  articles(30);
  f().cerca("");
  const auto original = column(1);
  EXPECT_EQ(t_.modulo1().righePagina, 10);
  EXPECT_EQ(t_.modulo1().numRighe, 30);

  t_.click("ricerca", "giu");
  EXPECT_EQ(f().ord.textMatrix(1, 1), "F2");
  EXPECT_EQ(f().ord.textMatrix(30, 1), "F1");
  for (int i = 1; i < 25; ++i) t_.click("ricerca", "giu");
  EXPECT_EQ(t_.modulo1().pagina, 21);  // 20 steps, then nothing more
  EXPECT_EQ(f().ord.textMatrix(1, 1), "F21");
  EXPECT_EQ(f().ord.textMatrix(0, 1), "Codice");  // the header never moves

  for (int i = 0; i < 25; ++i) t_.click("ricerca", "su");
  EXPECT_EQ(t_.modulo1().pagina, 1);
  EXPECT_EQ(column(1), original);
}

TEST_F(GridTest, ARefreshOfManyRowsStaysQuick) {
  articles(100000);
  auto begin = std::chrono::steady_clock::now();
  f().cerca("");
  auto took = std::chrono::steady_clock::now() - begin;
  EXPECT_EQ(f().ord.rows(), 100001);
  EXPECT_EQ(f().ord.textMatrix(100000, 2), "ARTICOLO 100000");
  EXPECT_EQ(f().ord.textMatrix(100000, 3), "25000");
  f().ord.moveRow(1, 100000);
  EXPECT_EQ(f().ord.textMatrix(100000, 1), "F1");
  // Query and fill together; generous for a debug build on a busy machine.
  EXPECT_LT(took, std::chrono::seconds(10));
}

// ---- filled by hand ----------------------------------------------------------------------

class HandGridTest : public GridTest {
 protected:
  // Rows "a".."e" in column 1, "1".."5" in column 2.
  Grid& letters() {
    Grid& g = f().ord;
    g.setCols(3);
    g.setRows(6);
    for (int r = 1; r <= 5; ++r) {
      g.setTextMatrix(r, 1, std::string(1, char('a' + r - 1)));
      g.setTextMatrix(r, 2, std::to_string(r));
    }
    return g;
  }
  static std::string order(const Grid& g, int c = 1) {
    std::string s;
    for (int r = 1; r < g.rows(); ++r) s += g.textMatrix(r, c);
    return s;
  }
};

TEST_F(HandGridTest, MoveRowShiftsTheRowsBetween) {
  struct Case {
    int from, to;
    const char* order;
  } cases[] = {{1, 5, "bcdea"}, {5, 1, "eabcd"}, {2, 4, "acdbe"}, {4, 2, "adbce"}, {3, 3, "abcde"}};
  for (auto c : cases) {
    Grid& g = letters();
    g.moveRow(c.from, c.to);
    EXPECT_EQ(order(g), c.order) << c.from << "->" << c.to;
    EXPECT_EQ(order(g, 2).size(), 5u);
    // Cells of one row travel together.
    for (int r = 1; r <= 5; ++r)
      EXPECT_EQ(g.textMatrix(r, 2), std::to_string(g.textMatrix(r, 1)[0] - 'a' + 1));
  }
  Grid& g = letters();
  EXPECT_THROW(g.moveRow(0, 2), UiError);  // the header stays put
  EXPECT_THROW(g.moveRow(1, 6), UiError);
  EXPECT_EQ(order(g), "abcde");
}

TEST_F(HandGridTest, ResizingAndAddingRowsKeepTheShownOrder) {
  Grid& g = letters();
  g.moveRow(1, 5);  // bcdea
  g.removeItem(2);  // bdea
  EXPECT_EQ(order(g), "bdea");
  g.addItem("\tz\t26");
  EXPECT_EQ(order(g), "bdeaz");
  EXPECT_EQ(g.textMatrix(5, 2), "26");
  g.setRows(4);
  EXPECT_EQ(order(g), "bde");
  g.setRows(5);
  EXPECT_EQ(order(g), "bde");
  EXPECT_EQ(g.textMatrix(4, 1), "");
  g.setCols(2);
  EXPECT_EQ(g.textMatrix(1, 1), "b");
  EXPECT_THROW(g.textMatrix(1, 2), UiError);
  g.clear();
  EXPECT_EQ(g.rows(), 5);
  EXPECT_EQ(order(g), "");
}

}  // namespace
