// The menus between the main screen and the working screens, driven as an operator would on
// a small store logged in from terminal TERM2: the customer of the store-order menu, the
// emptying buttons and which table each one empties (all or nothing), the operator number
// of goods receiving, the clearing of the label selection, the supplier menu and its exits,
// and the buttons of screens this terminal does not have.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/demo_store.h"
#include "app/menus.h"
#include "data/database.h"
#include "test_terminal.h"

namespace fs = std::filesystem;
using namespace negozio;
using namespace negozio::ui;
using negozio::testing::TestTerminal;

namespace {

// The terminal database: the fixture points both dbTerminale and dbOrigine at it, and the working
// tables ordine, ordine2, carico and resi are read and filled through it, while kGestionale holds
// the back-office codean selection.
constexpr const char* kTerminale = "c:\\vovezavazud\\dati.mdb";
constexpr const char* kGestionale = "c:\\zoror\\dati.mdb";

// A screen this terminal may or may not have: it only shows that it was opened.
class Stub : public Form {
 public:
  // The name serves as both form name and caption, so registering a Stub under a route's target is
  // enough to make that screen count as installed.
  Stub(Session& s, std::string name) : Form(s, name, name, {4215, 4000}) {}
  Button ok{*this, "ok", {0, 0, 1000, 500}, "OK"};
};

// What the menus need of the main screen: its third button and its login panel.
class MainStandIn : public Form {
 public:
  // Registered as "quovam" and started first, so every menu opens over it; the tests look only at
  // Command2's caption, which the mirt07 exit renames, and at selfor's visibility, which the
  // quovaf exit restores.
  explicit MainStandIn(Session& s) : Form(s, "quovam", "GESTIONE WI-FI", {14145, 11490}) {}
  Button Command2{*this, "Command2", {120, 4200, 8775, 1575}, "Frontalini"};
  Frame selfor{*this, "selfor", {120, 7560, 8775, 1935}};
  // Command3 is a child of the selfor frame, so its coordinates are relative to the frame, not to
  // the form.
  Button Command3{selfor, "Command3", {0, 120, 8775, 1695}, "ACCEDI"};
};

// Builds one directory per process and per test, so that concurrent runs and different tests never
// share a store; '/' is replaced because parameterized test names contain slashes that would
// otherwise become subdirectories.
fs::path storeDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "-" + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  return fs::temp_directory_path() / ("negozio-menus-" + std::to_string(::getpid()) + "-" + name);
}

// Removes anything left by an earlier run of the same test before creating the demo store, so each
// test starts from the same data.
fs::path freshStore() {
  fs::path dir = storeDir();
  fs::remove_all(dir);
  app::createDemoStore(dir, 30, DateTime{2026, 12, 12});
  return dir;
}

class MenusTest : public ::testing::Test {
 protected:
  // dir_ is declared before t_, so the store already exists when the terminal opens it; menus are
  // registered and the Modulo1 fields are set before start("quovam"), so the first screen and
  // every menu read these values.
  MenusTest() : dir_(freshStore()), t_(dir_, "TERM2") {
    app::registerMenus(t_.session());
    t_.registerForm("quovam", [](Session& s) { return std::make_unique<MainStandIn>(s); });
    // As the "ACCEDI" login leaves the shared record on terminal TERM2.
    Modulo1& m = t_.modulo1();
    m.dbTerminale = kTerminale;
    m.dbOrigine = kTerminale;
    m.dbGestionale = kGestionale;
    m.sqlOrdine = Modulo1::orderTableQuery("TERM2");
    // 11520 is the height the menus were drawn for, so by default nothing is stretched; the
    // stretching tests raise it to 13824.
    m.altezzaSchermo = 11520;
    m.codUtente = 1;
    m.descCliente = app::kDemoStoreName;
    t_.start("quovam");
  }
  // Every database the engine opened is closed before the directory is deleted, so no database is
  // left open on the files being removed.
  ~MenusTest() override {
    t_.session().engine().closeAll();
    fs::remove_all(dir_);
  }

  // Opens the database anew through the session's engine on each call; the callers chain a single
  // statement or query on the result.
  std::shared_ptr<data::Database> db(const char* path) {
    return t_.session().engine().open(t_.session().root().database(path));
  }
  // Counts the rows a query returns; the tests take counts before and after a click to see which
  // tables a button touched.
  long rows(const char* path, const std::string& sql) {
    return db(path)->openRecordset(sql)->recordCount();
  }
  // Working lines of a supplier or terminal table, `n` of them for customer/supplier `desfor`.
  void addLines(const char* table, int n, const std::string& desfor) {
    // Line i gets nseq i and an eanrig ending in i % 10, so addLines("ordine2", 2, "BAR SPORT DA
    // GINO") inserts nseq 1 and 2 with eanrig '8000000000001' and '8000000000002'; desfor is
    // quoted through sqlText.
    for (int i = 1; i <= n; ++i)
      db(kTerminale)
          ->execute(std::string("INSERT INTO ") + table +
                    " (nseq, eanrig, descrizione, colli, desfor) VALUES (" + std::to_string(i) +
                    ", '800000000000" + std::to_string(i % 10) + "', 'ARTICOLO', 1, " +
                    data::sqlText(desfor) + ")");
  }
  // The name is captured by value, so the factory keeps its own copy after the caller's string is
  // gone.
  void registerStub(const std::string& name) {
    t_.registerForm(name, [name](Session& s) { return std::make_unique<Stub>(s, name); });
  }
  // Returns null when the form is not loaded, which is how the tests tell whether a button opened
  // a screen.
  Form* loaded(const std::string& name) { return t_.session().form(name); }
  Form& open(const std::string& name) { return t_.session().show(name); }

  fs::path dir_;
  TestTerminal t_;
};

// --- quova01: the customer of the store order -------------------------------------------

TEST_F(MenusTest, StoreOrderMenuBringsBackTheCustomerOfThePendingLines) {
  // The line in "ordine" carries another customer; only the customer of this terminal's ordine2
  // lines must reach the field.
  addLines("ordine", 1, "CLIENTE DI UN ALTRO TERMINALE");
  addLines("ordine2", 2, "BAR SPORT DA GINO");
  t_.modulo1().eanCorr = "8001234567895";
  open("quova01");
  EXPECT_EQ(t_.text("quova01", "descliw"), "BAR SPORT DA GINO");
  // descCliente has a fixed width of 35: the 17 characters of the name are padded with 18 spaces.
  EXPECT_EQ(t_.modulo1().descCliente.str(), "BAR SPORT DA GINO                  ");
  // Opening the menu blanks the current code to 20 spaces.
  EXPECT_EQ(t_.modulo1().eanCorr.str(), std::string(20, ' '));
}

TEST_F(MenusTest, StoreOrderMenuWithoutLinesLeavesTheCustomerBlankAndTheStoreUnchanged) {
  // With lines only in "ordine", no customer is found, so the field stays empty and descCliente
  // keeps the store name the fixture set.
  addLines("ordine", 1, "CLIENTE DI UN ALTRO TERMINALE");
  open("quova01");
  EXPECT_EQ(t_.text("quova01", "descliw"), "");
  EXPECT_EQ(t_.modulo1().descCliente.trimmed(), app::kDemoStoreName);
}

TEST_F(MenusTest, ArticleEntryOpensOnlyWithACustomer) {
  registerStub("quova02");
  struct Case {
    const char* cliente;
    bool opens;
  } cases[] = {{"", false}, {"    ", false}, {"BAR SPORT", true}, {" L'ANGOLO ", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("Cliente \"") + c.cliente + "\"");
    open("quova01");
    t_.type("quova01", "descliw", c.cliente);
    t_.click("quova01", "Command2");
    EXPECT_EQ(loaded("quova02") != nullptr, c.opens);
    // A refusal is silent: no dialog is left waiting in either case.
    EXPECT_FALSE(t_.pendingDialog());
    // Unloaded so that the next case again starts with quova02 absent.
    if (Form* f = loaded("quova02")) f->unload();
  }
}

// "Inserisco Articoli" opens on what the field shows, so that is the customer the lines get,
// whether it came from the scanner or from keys left without "FATTO".
TEST_F(MenusTest, TheCustomerTypedIsTheOneTheOrderLinesWillCarry) {
  open("quova01");
  t_.type("quova01", "descliw", "PIZZERIA DA MARIO");
  // Typing alone already updates descCliente, without "FATTO".
  EXPECT_EQ(t_.modulo1().descCliente.trimmed(), "PIZZERIA DA MARIO");
  t_.click("quova01", "descliw");
  t_.click("quova01", "tastoSpazio");
  t_.click("quova01", "tastoB");
  // The keys append to the text already in the field: "PIZZERIA DA MARIO", then a space, then B.
  EXPECT_EQ(t_.modulo1().descCliente.trimmed(), "PIZZERIA DA MARIO B");
}

// The customer typed on the letter keyboard: hidden until the field is touched, "FATTO"
// keeps the customer and uncovers the buttons.
TEST_F(MenusTest, TheCustomerIsTypedOnTheLetterKeyboard) {
  registerStub("quova02");
  auto& f = open("quova01");
  const Control& keyboard = *f.find("tastiera");
  EXPECT_FALSE(keyboard.visible());
  t_.click("quova01", "descliw");
  ASSERT_TRUE(keyboard.shown());
  EXPECT_EQ(keyboard.caption(), "Tastiera");

  // tastoCanc on an empty field must leave it empty rather than fail.
  t_.click("quova01", "tastoCanc");  // nothing to remove
  EXPECT_EQ(t_.text("quova01", "descliw"), "");
  // B, A, R, space, M and N give "BAR MN"; tastoCanc removes the N and tastoPunto adds the dot,
  // leaving "BAR M.".
  for (const char* k :
       {"tastoB", "tastoA", "tastoR", "tastoSpazio", "tastoM", "tastoN", "tastoCanc", "tastoPunto"})
    t_.click("quova01", k);
  t_.click("quova01", "tastoFatto");
  EXPECT_EQ(t_.text("quova01", "descliw"), "BAR M.");
  EXPECT_EQ(t_.modulo1().descCliente.str(), "BAR M.                             ");
  EXPECT_FALSE(keyboard.visible());
  // After "FATTO" the buttons are uncovered again, and with a customer set Command2 opens quova02.
  t_.click("quova01", "Command2");
  EXPECT_NE(loaded("quova02"), nullptr);
}

TEST_F(MenusTest, TheKeyboardStopsAtTheLengthOfTheCustomer) {
  open("quova01");
  // 34 characters plus B fill the 35-character customer exactly, so the following C is dropped.
  t_.type("quova01", "descliw", std::string(34, 'A'));
  t_.click("quova01", "descliw");
  t_.click("quova01", "tastoB");
  t_.click("quova01", "tastoC");
  t_.click("quova01", "tastoFatto");
  EXPECT_EQ(t_.modulo1().descCliente.str(), std::string(34, 'A') + "B");
}

// The keyboard covers the upper buttons only while shown; the exit stays within reach, and
// the keys fit the screen's width.
TEST_F(MenusTest, TheKeyboardLeavesTheExitUncovered) {
  // Checked both at the drawing height and at 1.2 times it, where every control is moved down.
  for (int altezza : {11520, 13824}) {
    SCOPED_TRACE(altezza);
    t_.modulo1().altezzaSchermo = altezza;
    auto& f = open("quova01");
    const Control& keyboard = *f.find("tastiera");
    EXPECT_LE(keyboard.top() + keyboard.height(), f.find("Command7")->top());
    EXPECT_GT(keyboard.top(), f.find("descliw")->top());
    EXPECT_LE(keyboard.left() + keyboard.width(), f.design().width);
    for (const Control* c : f.controls())
      if (c->parent() == &keyboard) {
        // Keys are positioned relative to the keyboard panel, so they are compared with its width
        // and height, not with the form's.
        EXPECT_LE(c->left() + c->width(), keyboard.width()) << c->name();
        EXPECT_LE(c->top() + c->height(), keyboard.height()) << c->name();
      }
    f.unload();
  }
}

TEST_F(MenusTest, StoreOrderMenuStretchesToTheScreenHeight) {
  // The keyboard shares Command2's top because it lies over the column of buttons, while Command1
  // stays at the very top.
  t_.modulo1().altezzaSchermo = 13824;  // 1.2 times the drawing height
  auto& f = open("quova01");
  EXPECT_EQ(f.find("Command1")->top(), 0);
  EXPECT_EQ(f.find("Label1")->top(), 936);
  EXPECT_EQ(f.find("descliw")->top(), 1242);
  EXPECT_EQ(f.find("tastiera")->top(), 1944);
  EXPECT_EQ(f.find("Command2")->top(), 1944);
  EXPECT_EQ(f.find("Command7")->top(), 11664);
}

// --- emptying a working table -----------------------------------------------------------

struct EmptyCase {
  const char* form;
  const char* button;
  const char* question;
  const char* title;
  // Only this table may lose lines when the answer is yes; the other three must keep their counts.
  const char* emptied;  // table the button empties
};

const EmptyCase kEmptyCases[] = {
    {"quova01", "Command5", "Attenzione  !!  Sei sicuro di voler Cancellare questo Ordine ?",
     "Cancellazione Ordine", "ordine2"},
    // The receiving menu empties this terminal's order table; the received lines stay.
    {"quova01b", "Command4", "Attenzione  !!  Sei sicuro di voler Cancellare questo Ordine ?",
     "Cancellazione Ordine", "ordine2"},
    {"quova01f", "Command4", "Attenzione  !!  Sei sicuro di voler Cancellare questo Ordine ?",
     "Cancellazione Ordine", "ordine"},
    {"quova01r", "Command4", "Attenzione  !!  Sei sicuro di voler Cancellare questi Resi ?",
     "Cancellazione Resi", "resi"},
};

TEST_F(MenusTest, EmptyingAsksFirstAndEmptiesOnlyItsOwnTable) {
  const std::vector<std::string> tables = {"ordine", "ordine2", "carico", "resi"};
  for (const EmptyCase& c : kEmptyCases) {
    SCOPED_TRACE(std::string(c.form) + " empties " + c.emptied);
    // All four tables are filled for every case, so a button that empties the wrong table shows up
    // as a changed count.
    addLines("ordine", 2, "FORNITORE");
    addLines("ordine2", 3, "CLIENTE");
    db(kTerminale)
        ->execute("INSERT INTO carico (oper, eanrig, colli) VALUES (1, '8000000000001', 2)");
    db(kTerminale)->execute("INSERT INTO resi (eanrig, colli) VALUES ('8000000000002', 1)");
    std::vector<long> before;
    for (const auto& table : tables) before.push_back(rows(kTerminale, "SELECT * FROM " + table));

    open(c.form);
    t_.click(c.form, c.button);
    auto d = t_.pendingDialog();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->text, c.question);
    EXPECT_EQ(d->title, c.title);
    EXPECT_EQ(d->icon, Icon::Question);
    EXPECT_EQ(d->buttons, Buttons::YesNo);
    // "no" is the default button, so simply confirming the dialog never deletes anything.
    EXPECT_EQ(d->defaultButton, "no");
    // Answering no must leave every table exactly as counted before the click.
    t_.answer(false);
    for (size_t i = 0; i < tables.size(); ++i)
      EXPECT_EQ(rows(kTerminale, "SELECT * FROM " + tables[i]), before[i]) << "No: " << tables[i];

    t_.click(c.form, c.button);
    t_.answer(true);
    EXPECT_FALSE(t_.pendingDialog());
    for (size_t i = 0; i < tables.size(); ++i)
      EXPECT_EQ(rows(kTerminale, "SELECT * FROM " + tables[i]),
                tables[i] == c.emptied ? 0 : before[i])
          << "Yes: " << tables[i];

    loaded(c.form)->unload();
    // Unloads the menu and empties all four tables, so every case starts from the same line
    // counts.
    for (const auto& table : tables) db(kTerminale)->execute("DELETE FROM " + table);
  }
}

TEST_F(MenusTest, AFailureWhileEmptyingLeavesEveryLine) {
  // The trigger aborts the deletion of nseq 2; three rows afterwards means the whole emptying is
  // undone, including any row deleted before the abort.
  addLines("ordine2", 3, "CLIENTE");
  // The second line cannot be deleted: the first deletion must not stay either.
  db(kTerminale)
      ->connection()
      .exec(
          "CREATE TRIGGER guasto BEFORE DELETE ON ordine2 WHEN old.nseq = 2 "
          "BEGIN SELECT RAISE(ABORT, 'disco guasto'); END");
  open("quova01");
  t_.click("quova01", "Command5");
  // The failure is reported by the click result and by a critical dialog, which t_.ok() dismisses
  // before the rows are counted.
  auto r = t_.answer(true);
  EXPECT_TRUE(r.failed);
  EXPECT_EQ(t_.pendingDialog()->icon, Icon::Critical);
  t_.ok();
  EXPECT_EQ(rows(kTerminale, "SELECT * FROM ordine2"), 3);
}

TEST_F(MenusTest, EmptyingAnEmptyTableIsQuiet) {
  // With no returns lines, confirming must neither fail nor raise a further dialog.
  open("quova01r");
  t_.click("quova01r", "Command4");
  auto r = t_.answer(true);
  EXPECT_FALSE(r.failed) << r.error;
  EXPECT_FALSE(t_.pendingDialog());
}

// --- quova01b: the operator number ------------------------------------------------------

TEST_F(MenusTest, ReceivingNeedsAnOperatorNumber) {
  registerStub("quova05b");
  struct Case {
    const char* typed;
    int operatore;  // 0: refused
  } cases[] = {{"", 0},      {"0", 0}, {"abc", 0}, {"00", 0},      {"0.4", 0}, {"-3", 0},
               {"99999", 0}, {"3", 3}, {" 2 ", 2}, {"7 rossi", 7}, {"2.6", 3}, {"12abc", 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("Operatore \"") + c.typed + "\"");
    // Reset for each case, so a number accepted in an earlier case cannot let a refused one
    // through.
    t_.modulo1().operatore = 0;
    open("quova01b");
    t_.type("quova01b", "operw", c.typed);
    t_.click("quova01b", "Command1");
    if (c.operatore == 0) {
      EXPECT_EQ(t_.pendingTexts(),
                std::vector<std::string>{"Attenzione! Inserire il numero operatore 1,2,3 ecc.."});
      // A refusal shows exactly one message, puts the focus back on operw, does not open quova05b
      // and leaves operatore at 0.
      EXPECT_EQ(t_.session().focusName(), "quova01b.operw");
      EXPECT_FALSE(loaded("quova05b"));
      if (t_.pendingDialog()) t_.ok();
    } else {
      EXPECT_FALSE(t_.pendingDialog());
      EXPECT_TRUE(loaded("quova05b"));
      if (Form* f = loaded("quova05b")) f->unload();
    }
    EXPECT_EQ(t_.modulo1().operatore, c.operatore);
  }
}

// --- quova07: clearing the label selection ----------------------------------------------

TEST_F(MenusTest, ClearingTheLabelSelectionUnmarksEveryBarcodeAndHidesTheButton) {
  auto backOffice = db(kGestionale);
  // In the back office everything is unmarked, then four barcodes are marked; the terminal's copy
  // is all marked, to show it is not the copy being cleared.
  backOffice->execute("UPDATE codean SET flagean = 'N'");
  backOffice->execute(
      "UPDATE codean SET flagean = 'S' WHERE rowid IN (SELECT rowid FROM codean LIMIT 4)");
  // The terminal's own copy is not the selection.
  db(kTerminale)->execute("UPDATE codean SET flagean = 'S'");
  const long all = rows(kGestionale, "SELECT * FROM codean");
  const long terminal = rows(kTerminale, "SELECT * FROM codean");
  // More than four rows are needed, or the count of unmarked rows could not tell the four cleared
  // ones apart from the rest.
  ASSERT_GT(all, 4);

  open("quova07");
  t_.click("quova07", "Command5");
  EXPECT_FALSE(t_.pendingDialog());
  EXPECT_EQ(rows(kGestionale, "SELECT * FROM codean WHERE flagean = 'S'"), 0);
  // The cleared barcodes become '' rather than 'N', so the 'N' count stays at all minus 4.
  EXPECT_EQ(rows(kGestionale, "SELECT * FROM codean WHERE flagean = ''"), 4);
  EXPECT_EQ(rows(kGestionale, "SELECT * FROM codean WHERE flagean = 'N'"), all - 4);
  EXPECT_EQ(rows(kTerminale, "SELECT * FROM codean WHERE flagean = 'S'"), terminal);
  // Clearing asks nothing and hides its own button.
  EXPECT_FALSE(t_.control("quova07", "Command5").visible());
}

// --- supplier menus ---------------------------------------------------------------------

TEST_F(MenusTest, SupplierMenuIsTitledWithTheSupplierAndLeadsBackToTheLogin) {
  t_.modulo1().desforSel = "ALFA DISTRIBUZIONE SRL";
  t_.modulo1().codUtente = 0;
  t_.modulo1().eanCorr = "8001234567895";
  // selfor is hidden first, so the test can see the supplier menu's exit show the login panel
  // again.
  t_.control("quovam", "selfor").setVisible(false);
  open("quovaf");
  EXPECT_EQ(t_.get<Label>("quovaf", "Label1").caption(), "ALFA DISTRIBUZIONE SRL");
  // Opening the supplier menu sets codUtente to 1, whatever it was, and blanks the current code.
  EXPECT_EQ(t_.modulo1().codUtente, 1);
  EXPECT_EQ(t_.modulo1().eanCorr.str(), std::string(20, ' '));

  t_.click("quovaf", "esci");
  EXPECT_FALSE(loaded("quovaf"));
  EXPECT_TRUE(t_.control("quovam", "selfor").visible());
  EXPECT_EQ(t_.session().activeForm(), loaded("quovam"));
}

TEST_F(MenusTest, LeavingSupplierOrdersRenamesTheMainScreensThirdButton) {
  open("mirt07");
  // An operator is typed before leaving; on exit the main screen's Command2 is renamed.
  t_.type("mirt07", "opew", "4");
  t_.click("mirt07", "esci");
  EXPECT_FALSE(loaded("mirt07"));
  EXPECT_EQ(t_.control("quovam", "Command2").caption(), "Ordini Fornitori");

  // A new visit starts with an empty operator field.
  open("mirt07");
  EXPECT_EQ(t_.text("mirt07", "opew"), "");
}

TEST(MenusAlone, LeavingSupplierOrdersWithoutTheMainScreenJustCloses) {
  fs::path dir = freshStore();
  {
    // Without a terminal name, the store order and quovam, the exit must still close mirt07
    // without failing; the inner block destroys the terminal before its directory is removed.
    TestTerminal t(dir);
    app::registerMenus(t.session());
    t.start("mirt07");
    auto r = t.click("mirt07", "esci");
    EXPECT_FALSE(r.failed) << r.error;
    EXPECT_FALSE(t.session().form("mirt07"));
  }
  fs::remove_all(dir);
}

// --- navigation -------------------------------------------------------------------------

struct Route {
  const char* form;
  const char* button;
  const char* opens;
};

// Buttons that open screens this terminal may not have.
const Route kOptionalRoutes[] = {
    {"quova01", "Command2", "quova02"},   {"quova01", "Command3", "quova03"},
    {"quova01", "Command4", "cnford"},    {"quova01b", "Command2", "quova06b"},
    {"quova01b", "Command3", "cnfordc"},  {"quova01r", "Command1", "quova02r"},
    {"quova01r", "Command2", "quova03r"}, {"quova01r", "Command3", "cnfordr"},
    {"quova01f", "Command1", "quova02f"}, {"quova01f", "Command2", "quova03f"},
    {"quova01f", "Command3", "cnfordf"},  {"mirt07", "Command2", "mirt08"},
    {"quova07", "Command2", "quova08"},   {"quova07", "Command3", "quova10"},
    {"quova07", "Command4", "quova08b"},
};

TEST_F(MenusTest, ButtonsOfMissingScreensAreInertAndOpenThemOnceInstalled) {
  // A line in ordine2 gives quova01 a customer when it opens, otherwise Command2 would be refused
  // for lack of one.
  addLines("ordine2", 1, "BAR SPORT");  // so that "Inserisco Articoli" may open
  // The missing pass must run first, because stubs registered in the installed pass stay
  // registered.
  for (bool installed : {false, true}) {
    for (const Route& r : kOptionalRoutes) {
      SCOPED_TRACE(std::string(r.form) + "." + r.button + " -> " + r.opens +
                   (installed ? " (installed)" : " (missing)"));
      if (installed) registerStub(r.opens);
      open(r.form);
      auto result = t_.click(r.form, r.button);
      EXPECT_FALSE(result.failed) << result.error;
      EXPECT_FALSE(t_.pendingDialog());
      // A missing screen is neither opened nor reported; once registered, it opens and becomes the
      // active form.
      EXPECT_EQ(loaded(r.opens) != nullptr, installed);
      if (installed) {
        EXPECT_EQ(t_.session().activeForm(), loaded(r.opens));
        loaded(r.opens)->unload();
      }
      // The menu is unloaded too, so every route starts from a freshly opened menu.
      loaded(r.form)->unload();
    }
  }
}

TEST_F(MenusTest, MenusOpenEachOther) {
  // These targets are real menus from registerMenus, so no stubs are needed.
  const Route routes[] = {{"quovaf", "Command1", "mirt07"},
                          {"quovaf", "Command2", "quova01b"},
                          {"quovaf", "Command3", "quova01r"},
                          {"mirt07", "Command1", "quova01f"}};
  for (const Route& r : routes) {
    SCOPED_TRACE(std::string(r.form) + "." + r.button);
    open(r.form);
    t_.click(r.form, r.button);
    EXPECT_EQ(t_.session().activeForm(), loaded(r.opens));
    loaded(r.opens)->unload();
  }
}

TEST_F(MenusTest, ComparingPricesDoesNothing) {
  open("quova01");
  // The list of loaded forms is compared before and after: Command6 must open nothing and show
  // nothing.
  auto before = t_.session().forms();
  t_.click("quova01", "Command6");
  EXPECT_EQ(t_.session().forms(), before);
  EXPECT_FALSE(t_.pendingDialog());
}

TEST_F(MenusTest, EveryMenuBlanksTheCurrentCodeAndItsExitClosesOnlyIt) {
  const std::pair<const char*, const char*> exits[] = {
      {"quova01", "Command7"}, {"quova01b", "esci"}, {"quova01r", "esci"},   {"quovaf", "esci"},
      {"mirt07", "esci"},      {"quova01f", "esci"}, {"quova07", "Command6"}};
  for (const auto& [form, exit] : exits) {
    SCOPED_TRACE(form);
    // The code is set again for every menu, so each one must blank it on its own.
    t_.modulo1().eanCorr = "8001234567895";
    open(form);
    EXPECT_EQ(t_.modulo1().eanCorr.str(), std::string(20, ' '));
    t_.click(form, exit);
    EXPECT_FALSE(loaded(form));
    // Each exit unloads only its own menu; the main screen behind it stays loaded.
    EXPECT_TRUE(loaded("quovam"));
  }
}

TEST_F(MenusTest, MenusFitTheScreenTheyWereDrawnFor) {
  for (const char* name :
       {"quova01", "quova01b", "quova01r", "quovaf", "mirt07", "quova01f", "quova07"}) {
    SCOPED_TRACE(name);
    Form& f = open(name);
    // Narrow forms, under 5000 wide, use buttons 3855 wide, the others 8775.
    const bool narrow = f.design().width < 5000;
    for (const Control* c : f.controls()) {
      SCOPED_TRACE(c->name());
      EXPECT_LE(c->design().top + c->design().height, 11520);
      EXPECT_LE(c->design().left + c->design().width, f.design().width);
      // The menu's own column of buttons; keys of a keyboard panel have their own sizes.
      if (c->kind() == Kind::Button && c->design().top > 0 && !c->parent()) {
        EXPECT_EQ(c->design().width, narrow ? 3855 : 8775);
      }
    }
    f.unload();
  }
}

}  // namespace
