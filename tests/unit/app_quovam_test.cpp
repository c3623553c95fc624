// The main screen as a terminal starts and logs in: which order table the terminal name
// chooses, the start-up import, the three logins and where they point the databases, the
// resumption of pending supplier work, the supplier selection, and a company database that
// cannot be read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/demo_store.h"
#include "app/screens.h"
#include "data/database.h"
#include "platform/paths.h"
#include "test_terminal.h"
#include "transfer/pubblicazione.h"
#include "ui/controls.h"

namespace fs = std::filesystem;
using namespace negozio;
using negozio::testing::TestTerminal;

namespace {

// Builds a demo store in a temporary folder named after the process id and the test, so each test
// and each parallel run gets its own folder. remove_all first clears anything an interrupted
// earlier run left there. The demo store holds 30 articles, which the import test below counts.
fs::path freshStore() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  fs::path dir = fs::temp_directory_path() /
                 ("negozio-quovam-" + std::to_string(::getpid()) + "-" + info->name());
  fs::remove_all(dir);
  app::createDemoStore(dir, 30, DateTime{2026, 12, 12});
  return dir;
}

// Opens a new connection for each statement. The file path is relative to the store's "c" folder,
// e.g. "vovezavazud/dati.sqlite".
void exec(const fs::path& dir, const std::string& file, const std::string& sql) {
  data::Connection::open(dir / "c" / file)->exec(sql);
}

// Reads only column 0 of the first row as a whole number, so it suits single-value queries such as
// count(*).
long count(const fs::path& dir, const std::string& file, const std::string& sql) {
  auto c = data::Connection::open(dir / "c" / file);
  auto st = c->prepare(sql);
  st->step();
  return static_cast<long>(st->column(0).whole());
}

// Screens must be registered before start, because start opens "quovam" by name. The default
// terminal is TERM2.
struct Started {
  explicit Started(const fs::path& dir, std::string terminal = "TERM2") : t(dir, terminal) {
    app::registerScreens(t.session());
    t.start("quovam");
  }
  bool shown(const std::string& name) { return t.control("quovam", name).shown(); }
  TestTerminal t;
};

class QuovamTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = freshStore(); }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// The terminal name picks the order table. "term3" and "TERM6" get their own numbered tables, so
// the match ignores case. "TERM1", "cassa9" and "TERM7" fall back to plain "ordine". The expected
// queries end in two spaces, and those spaces are part of the comparison.
TEST_F(QuovamTest, TerminalNameChoosesTheOrderTable) {
  struct Case {
    const char* user;
    const char* query;
  } cases[] = {
      {"term3", "SELECT * FROM ordine3  "}, {"TERM6", "SELECT * FROM ordine6  "},
      {"TERM1", "SELECT * FROM ordine  "},  {"cassa9", "SELECT * FROM ordine  "},
      {"TERM7", "SELECT * FROM ordine  "},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.user);
    Started s(dir_, c.user);
    EXPECT_EQ(s.t.modulo1().sqlOrdine, c.query);
    // The caption ends with the operator name, so it is compared against nomeUtente rather than a
    // fixed string.
    EXPECT_EQ(s.t.control("quovam", "Command1").caption(),
              "GESTIONE WI-FI  R.2.2  OP. " + s.t.modulo1().nomeUtente);
    // Whatever the terminal name, the terminal database path and the user code stay the same.
    EXPECT_EQ(s.t.modulo1().dbTerminale, "c:\\vovezavazud\\dati.mdb");
    EXPECT_EQ(s.t.modulo1().codUtente, 1);
  }
}

// The last run stopped after committing an order and before its file took its name, and
// another confirmation stopped before its commit: the start finishes the first file and
// removes the second one's temporary file.
TEST_F(QuovamTest, StartUpFinishesOrderFilesLeftByTheLastRun) {
  const fs::path folder = dir_ / "c/vovezavazud/ordinivovezavazud";
  const platform::DataRoot root(dir_);
  fs::path orphan;
  {
    data::Engine engine;
    auto db = engine.open(dir_ / "c/vovezavazud/dati.sqlite");
    data::Transaction committed(db->connection());
    transfer::preparaPubblicazione(*db, root, "C:\\vovezavazud\\ordinivovezavazud\\ORD_1.txt",
                                   {"A;1,00"});
    committed.commit();
    data::Transaction stopped(db->connection());
    orphan = transfer::preparaPubblicazione(
                 *db, root, "C:\\vovezavazud\\ordinivovezavazud\\ORD_2.txt", {"B;1,00"})
                 .temporaneo;
  }
  // The temporary file must exist beforehand, so its absence afterwards shows that the start
  // removed it.
  ASSERT_TRUE(fs::exists(orphan));
  Started s(dir_);
  EXPECT_TRUE(fs::exists(folder / "ORD_1.txt"));
  EXPECT_FALSE(fs::exists(orphan));
  EXPECT_FALSE(fs::exists(folder / "ORD_2.txt"));
  // After the start, no publication record is left for either file.
  EXPECT_EQ(count(dir_, "vovezavazud/dati.sqlite", "SELECT count(*) FROM pubblicazioni"), 0);
  EXPECT_EQ(s.t.pendingTexts(), std::vector<std::string>{});
}

TEST_F(QuovamTest, StartUpImportsThePendingArticleFileOnce) {
  fs::path pending = dir_ / "c" / "vovezavazud" / "articoli.txt";
  ASSERT_TRUE(fs::exists(pending));
  // Emptying the table first means every row counted later comes from the start-up import.
  exec(dir_, "vovezavazud/dati.sqlite", "DELETE FROM articolo");
  {
    Started s(dir_);
    // The import consumes the file, which is why a second start imports nothing.
    EXPECT_FALSE(fs::exists(pending));
  }
  long articles = count(dir_, "vovezavazud/dati.sqlite", "SELECT count(*) FROM articolo");
  EXPECT_EQ(articles, 30);
  // Without a file the next start leaves the tables as they are.
  exec(dir_, "vovezavazud/dati.sqlite", "DELETE FROM articolo WHERE codart = 1");
  Started again(dir_);
  EXPECT_EQ(count(dir_, "vovezavazud/dati.sqlite", "SELECT count(*) FROM articolo"), 29);
}

TEST_F(QuovamTest, AccediReadsTheCompanyPathAndShowsTheMenu) {
  // The company row names its own database path, so the test can see that path copied into
  // dbGestionale at login.
  exec(dir_, "vesk/zoror.sqlite", "UPDATE società SET database = 'c:\\zoror\\dati.mdb'");
  Started s(dir_);
  // Before login the menu buttons are hidden. Command3 is the login the test name refers to.
  for (auto* b : {"Command12", "Command13", "Command2", "Command7"}) EXPECT_FALSE(s.shown(b));
  s.t.click("quovam", "Command3");
  auto& m = s.t.modulo1();
  EXPECT_EQ(m.catena, "VUNE");
  EXPECT_EQ(m.dbGestionale, "c:\\zoror\\dati.mdb");
  EXPECT_EQ(m.dbOrigine, "c:\\vovezavazud\\dati.mdb");
  EXPECT_EQ(m.codNegozio, 1);
  // descCliente carries padding, so it is trimmed before the comparison. The label, however, shows
  // the untrimmed string.
  EXPECT_EQ(m.descCliente.trimmed(), app::kDemoStoreName);
  EXPECT_EQ(s.t.control("quovam", "Label1").caption(), m.descCliente.str());
  for (auto* b : {"Command12", "Command13", "Command2", "Command7"}) EXPECT_TRUE(s.shown(b)) << b;
  // After a good login the login panel and the picture are hidden, and no dialog is waiting.
  EXPECT_FALSE(s.shown("selfor"));
  EXPECT_FALSE(s.shown("Image1"));
  EXPECT_FALSE(s.t.pendingDialog());
}

TEST_F(QuovamTest, AltriPointsEveryPathAtTheBackOffice) {
  // Even with the company pointing at c:\sede, Command6 sets all three paths to the back office's
  // c:\zoror database.
  exec(dir_, "vesk/zoror.sqlite", "UPDATE società SET database = 'c:\\sede\\dati.mdb'");
  {
    Started first(dir_);
    first.t.click("quovam", "Command6");
    EXPECT_EQ(first.t.modulo1().catena, "A L T R I");
    EXPECT_EQ(first.t.modulo1().dbGestionale, "c:\\zoror\\dati.mdb");
    EXPECT_EQ(first.t.modulo1().dbTerminale, "c:\\zoror\\dati.mdb");
    EXPECT_EQ(first.t.modulo1().dbOrigine, "c:\\zoror\\dati.mdb");
  }
  // After "ACCEDI" the company's path stays (the file need not exist for the paths).
  fs::create_directories(dir_ / "c" / "sede");
  // Copying the back-office file gives the company path a database behind it.
  fs::copy_file(dir_ / "c" / "zoror" / "dati.sqlite", dir_ / "c" / "sede" / "dati.sqlite");
  Started after(dir_);
  after.t.click("quovam", "Command3");
  // Login hides selfor, so the test shows it again to reach Command6. The terminal path then keeps
  // the company's path.
  after.t.control("quovam", "selfor").setVisible(true);
  after.t.click("quovam", "Command6");
  EXPECT_EQ(after.t.modulo1().dbTerminale, "c:\\sede\\dati.mdb");
}

TEST_F(QuovamTest, AltriResumesPendingSupplierWorkInOrder) {
  const char* bo = "zoror/dati.sqlite";
  // Pending work for two suppliers: a load for 8 and a return for 9. Command6 resumes the load, so
  // load is checked before returns. It opens "quovaf" without showing the supplier picker.
  exec(dir_, bo, "INSERT INTO carico (oper, desfor, codfor) VALUES (1, 'CARICO SPA', 8)");
  exec(dir_, bo, "INSERT INTO resi (desfor, codfor) VALUES ('RESI SRL', 9)");
  {
    Started s(dir_);
    s.t.click("quovam", "Command6");
    EXPECT_EQ(s.t.modulo1().codforSel, 8);
    EXPECT_EQ(s.t.modulo1().desforSel.trimmed(), "CARICO SPA");
    ASSERT_NE(s.t.session().form("quovaf"), nullptr);
    EXPECT_EQ(s.t.session().activeForm()->name(), "quovaf");
    EXPECT_FALSE(s.shown("pippa"));
  }
  // Adding an order for supplier 7 makes 7 the choice, so pending orders come before loads.
  exec(dir_, bo, "INSERT INTO ordine (desfor, codfor) VALUES ('ORDINE SPA', 7)");
  Started s(dir_);
  s.t.click("quovam", "Command6");
  EXPECT_EQ(s.t.modulo1().codforSel, 7);
}

TEST_F(QuovamTest, SupplierSelectionListsNamedSuppliersAndTakesTheTouchedRow) {
  // A supplier with a NULL name must stay out of the list. That is why the grid counts 21 rows: a
  // header plus the 20 named suppliers.
  exec(dir_, "zoror/dati.sqlite",
       "INSERT INTO fornitori (codfornitore, dscfornitore) VALUES (90, NULL)");
  Started s(dir_);
  s.t.click("quovam", "Command6");
  ASSERT_TRUE(s.shown("pippa"));
  EXPECT_EQ(s.t.control("quovam", "pippa").top(), 840);
  auto& grid = s.t.get<ui::Grid>("quovam", "Grid1");
  EXPECT_EQ(grid.rows(), 21);  // header + the 20 named suppliers, not the unnamed one
  // Column 0 has zero width, so it is hidden. Columns 1 and 2 hold the code and the name.
  EXPECT_EQ(grid.colWidth(0), 0);
  EXPECT_EQ(grid.colWidth(1), 900);
  EXPECT_EQ(grid.colWidth(2), 2800);
  // Rows are ordered by name. Only the first two data rows are compared here.
  EXPECT_LE(grid.textMatrix(1, 2), grid.textMatrix(2, 2));

  // Touching row 2 copies its code and name into modulo1 and records the row number.
  s.t.clickCell("quovam", "Grid1", 2, 2);
  auto& m = s.t.modulo1();
  EXPECT_EQ(m.rigaSel, 2);
  EXPECT_EQ(std::to_string(m.codforSel), grid.textMatrix(2, 1));
  EXPECT_EQ(m.desforSel.trimmed(), grid.textMatrix(2, 2));
  int16_t chosen = m.codforSel;
  // A click on the header sets rigaSel to 0 but keeps the supplier chosen before.
  s.t.clickCell("quovam", "Grid1", 0, 2);  // the header row selects nothing
  EXPECT_EQ(m.rigaSel, 0);
  EXPECT_EQ(m.codforSel, chosen);

  // Command8 closes the picker and leaves "quovaf" as the active form.
  s.t.click("quovam", "Command8");
  EXPECT_FALSE(s.shown("pippa"));
  EXPECT_EQ(s.t.session().activeForm()->name(), "quovaf");
}

TEST_F(QuovamTest, SecondChainLeavesTheMenuButtonsAsTheyWere) {
  // Command4 sets the "PELSO" chain and the back-office path. It leaves both selfor and Command12
  // hidden.
  Started s(dir_);
  s.t.click("quovam", "Command4");
  EXPECT_EQ(s.t.modulo1().catena, "PELSO");
  EXPECT_EQ(s.t.modulo1().dbGestionale, "c:\\zoror\\dati.mdb");
  EXPECT_EQ(s.t.modulo1().descCliente.trimmed(), app::kDemoStoreName);
  EXPECT_FALSE(s.shown("selfor"));
  EXPECT_FALSE(s.shown("Command12"));
}

TEST_F(QuovamTest, UnreadableCompanyDatabaseIsNamedAndTheLoginPanelStays) {
  // With the company file removed, the login shows a critical dialog. The dialog names the
  // terminal-style .mdb path rather than the file on disk.
  fs::remove(dir_ / "c" / "vesk" / "zoror.sqlite");
  Started s(dir_);
  s.t.click("quovam", "Command3");
  auto d = s.t.pendingDialog();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->icon, ui::Icon::Critical);
  EXPECT_NE(d->text.find("c:\\vesk\\zoror.mdb"), std::string::npos) << d->text;
  s.t.ok();
  // After OK the login panel is still shown and the menu stays hidden. The login does not recreate
  // the missing file.
  EXPECT_TRUE(s.shown("selfor"));
  EXPECT_FALSE(s.shown("Command12"));
  EXPECT_FALSE(fs::exists(dir_ / "c" / "vesk" / "zoror.sqlite"));
}

TEST_F(QuovamTest, UscitaEndsTheSession) {
  Started s(dir_);
  s.t.click("quovam", "Command3");
  // Command5 is clicked after a login and ends the session.
  s.t.click("quovam", "Command5");
  EXPECT_TRUE(s.t.session().ended());
}

}  // namespace

// The main screen's picture is the store's logo from the data folder; without one (or with
// one too large to send) the page's own sign is drawn, named "logo".
TEST_F(QuovamTest, ThePictureIsTheStoresLogo) {
  // In each case, file is the logo to write (nullptr for none), bytes is its content, and picture
  // is the expected result. The PNG and SVG cases expect a data URL with the matching media type.
  // The 600 KiB file is too large, so it falls back to "logo".
  struct Case {
    const char* file;
    std::string bytes;
    std::string picture;  // what the screen sends
  } cases[] = {
      {nullptr, "", "logo"},
      {"logo.png", "\x89PNG", "data:image/png;base64,iVBORw=="},
      {"logo.svg", "<svg/>", "data:image/svg+xml;base64,PHN2Zy8+"},
      {"logo.png", std::string(600 * 1024, 'x'), "logo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    // Both logo files are removed before every case, so a file from the previous case cannot leak
    // into the next.
    for (const char* f : {"logo.png", "logo.svg"}) fs::remove(dir_ / f);
    if (c.file) {
      std::ofstream out(dir_ / c.file, std::ios::binary);
      out << c.bytes;
    }
    Started s(dir_);
    EXPECT_EQ(s.t.get<ui::Picture>("quovam", "Image1").picture(), c.picture);
  }
}
