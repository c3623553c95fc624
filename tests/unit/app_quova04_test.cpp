// The inventory menu on a small store logged in from terminal TERM2: the inventory number
// proposed on opening (and the messages when the document type, its counter or the back
// office is missing), the operator number every button asks for, the emptying of one
// operator's counted lines, and the way in from the main screen. The confirmation has its
// own file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/demo_store.h"
#include "app/menus.h"
#include "app/quova04.h"
#include "app/screens.h"
#include "data/database.h"
#include "test_terminal.h"
#include "ui/colours.h"

namespace fs = std::filesystem;
using namespace negozio;
using namespace negozio::ui;
using app::Quova04;
using negozio::testing::TestTerminal;

namespace {

// The terminal's own database and the back office; countLines can write to either.
constexpr const char* kTerminale = "c:\\vovezavazud\\dati.mdb";
constexpr const char* kGestionale = "c:\\zoror\\dati.mdb";

// Entry and list of the counted lines: only that they were opened counts here.
class Stub : public Form {
 public:
  Stub(Session& s, std::string name) : Form(s, name, name, {9015, 11520}) {}
};

fs::path freshStore() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  fs::path dir = fs::temp_directory_path() /
                 ("negozio-quova04-" + std::to_string(::getpid()) + "-" + info->name());
  fs::remove_all(dir);
  app::createDemoStore(dir, 30, DateTime{2026, 12, 12});
  return dir;
}

class Quova04Test : public ::testing::Test {
 protected:
  // dir_ is built before t_, as declared, so the terminal opens an existing store.
  Quova04Test() : dir_(freshStore()), t_(dir_, "TERM2") {
    app::registerMenus(t_.session());
    t_.registerForm("quovam", [](Session& s) { return std::make_unique<Stub>(s, "quovam"); });
    for (const char* name : {"quova05", "quova06"})
      t_.registerForm(name, [name](Session& s) { return std::make_unique<Stub>(s, name); });
    // As the "ACCEDI" login leaves the shared record.
    Modulo1& m = t_.modulo1();
    m.dbTerminale = kTerminale;
    m.dbOrigine = kTerminale;
    m.dbGestionale = kGestionale;
    m.codUtente = 1;
    // Starts on the main screen, which is an empty form here.
    t_.start("quovam");
  }
  ~Quova04Test() override {
    t_.session().engine().closeAll();
    fs::remove_all(dir_);
  }

  std::shared_ptr<data::Database> db(const char* path) {
    return t_.session().engine().open(t_.session().root().database(path));
  }
  long rows(const char* path, const std::string& sql) {
    return db(path)->openRecordset(sql)->recordCount();
  }
  // Line i has barcode 800000000000i and quantity i, so the second line is the one with quantity
  // 2.
  void countLines(const char* path, int oper, int n) {
    for (int i = 1; i <= n; ++i)
      db(path)->execute("INSERT INTO inventario (oper, eanrig, quantita) VALUES (" +
                        std::to_string(oper) + ", '800000000000" + std::to_string(i) + "', " +
                        std::to_string(i) + ")");
  }
  Form& open() { return t_.session().show("quova04"); }
  Form* loaded(const char* name) { return t_.session().form(name); }

  fs::path dir_;
  TestTerminal t_;
};

// --- opening: the inventory number --------------------------------------------------------

TEST_F(Quova04Test, OpeningProposesTheNumberAfterTheCounterOrSaysWhatIsMissing) {
  // Opening proposes the counter + 1. A padded coddoc still matches and gives 1 from the demo
  // store's counter. A missing type gives 0 and leaves tipoNumeratore as it was, and a counter of
  // another year or user code is not used.
  struct Case {
    const char* what;
    std::vector<std::string> setup;  // run on the back office before opening
    const char* message;             // empty: none
    int32_t numDoc;
  } cases[] = {
      {"counter of the year", {"UPDATE numeri SET ultnum = 41 WHERE tipo = 'IN'"}, "", 42},
      {"type stored padded",
       {"UPDATE tipodoc SET coddoc = 'INVENTARIO  ' WHERE coddoc = 'INVENTARIO'"},
       "",
       1},
      {"type missing",
       {"DELETE FROM tipodoc WHERE coddoc = 'INVENTARIO'"},
       Quova04::kTipoMancante,
       0},
      {"counter of last year only",
       {"UPDATE numeri SET anno = 2025 WHERE tipo = 'IN'"},
       Quova04::kNumerazioneMancante,
       0},
      {"counter of another user code",
       {"UPDATE numeri SET codutente = 2 WHERE tipo = 'IN'"},
       Quova04::kNumerazioneMancante,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto backOffice = db(kGestionale);
    data::Transaction tx(backOffice->connection());  // rolled back after the case
    for (const auto& sql : c.setup) backOffice->execute(sql);
    Modulo1& m = t_.modulo1();
    // Values left by another document, which opening must replace.
    m.eanCorr = "8001234567895";
    m.numDoc = 15;  // left by another document
    m.annoDoc = 2020;
    m.tipoDoc = "DDTRESFOR";
    m.tipoNumeratore = "RF";

    open();
    if (*c.message)
      EXPECT_EQ(t_.pendingTexts(), std::vector<std::string>{c.message});
    else
      EXPECT_FALSE(t_.pendingDialog());
    EXPECT_EQ(m.numDoc, c.numDoc);
    EXPECT_EQ(m.annoDoc, 2026);
    // The type is padded to the width of 12 in every case.
    EXPECT_EQ(m.tipoDoc.str(), "INVENTARIO  ");
    EXPECT_EQ(m.tipoNumeratore.str(),
              std::string(c.message) == Quova04::kTipoMancante ? "RF" : "IN");
    // eanCorr is cleared to 20 spaces, unlike the NUL-filled new record.
    EXPECT_EQ(m.eanCorr.str(), std::string(20, ' '));
    while (t_.pendingDialog()) t_.ok();
    // The menu stays usable for entry and lists.
    t_.type("quova04", "operw", "2");
    // Command12 still opens quova05 after a message.
    t_.click("quova04", "Command12");
    EXPECT_TRUE(loaded("quova05"));
    loaded("quova05")->unload();
    // Both forms are unloaded, so the next case builds the menu again.
    loaded("quova04")->unload();
  }
}

TEST_F(Quova04Test, WithoutTheBackOfficeTheOperatorIsToldAndTheMenuStillOpens) {
  // An empty path and a path to no file each give their own message; both set numDoc to 0 and
  // still show the menu.
  struct Case {
    const char* dbGestionale;
    const char* message;
  } cases[] = {{"", Quova04::kSenzaGestionale},
               {"c:\\nessuno\\dati.mdb", Quova04::kGestionaleNonDisponibile}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dbGestionale);
    t_.modulo1().dbGestionale = c.dbGestionale;
    t_.modulo1().numDoc = 15;
    // Log size before opening; the missing file must add to it.
    const size_t logged = t_.log().size();
    Form& f = open();
    EXPECT_TRUE(f.visible());
    EXPECT_EQ(t_.pendingTexts(), std::vector<std::string>{c.message});
    EXPECT_EQ(t_.modulo1().numDoc, 0);
    t_.ok();
    // Emptying needs the back office too: the same message, and no question.
    t_.type("quova04", "operw", "1");
    // Command3 with the back office unavailable repeats the message, and the button stays visible.
    t_.click("quova04", "Command3");
    EXPECT_EQ(t_.pendingTexts(), std::vector<std::string>{c.message});
    t_.ok();
    EXPECT_TRUE(t_.control("quova04", "Command3").visible());
    // No path on screen; a missing file is in the log.
    EXPECT_EQ(std::string(c.message).find("dati"), std::string::npos);
    if (*c.dbGestionale) {
      EXPECT_GT(t_.log().size(), logged);
    }
    f.unload();
  }
}

// --- the operator number ---------------------------------------------------------------

TEST_F(Quova04Test, EveryButtonWantsAnOperatorNumber) {
  // Spaces and trailing text are ignored (" 2 " is 2, "12abc" is 12), and decimals round (2.6 to
  // 3, 0.4 to 0). Anything that ends up outside 1 to 32767 is refused.
  struct Case {
    const char* typed;
    int operatore;  // 0: refused
  } cases[] = {{"", 0},        {"0", 0},     {"abc", 0},       {"00", 0},    {"0.4", 0},
               {"-3", 0},      {"32768", 0}, {"99999", 0},     {"3", 3},     {" 2 ", 2},
               {"7 rossi", 7}, {"2.6", 3},   {"32767", 32767}, {"12abc", 12}};
  // Each button with the form it opens: quova05, quova06, or none for emptying and confirming,
  // which ask a question first.
  const std::pair<const char*, const char*> buttons[] = {
      {"Command12", "quova05"}, {"Command13", "quova06"}, {"Command3", ""}, {"Command2", ""}};
  open();
  for (const auto& [button, opens] : buttons) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(button) + " with \"" + c.typed + "\"");
      // Reset, so that a refusal shows operatore left at 0.
      t_.modulo1().operatore = 0;
      t_.type("quova04", "operw", c.typed);
      t_.click("quova04", button);
      EXPECT_EQ(t_.modulo1().operatore, c.operatore);
      if (c.operatore == 0) {
        // A refusal shows kOperatoreMancante, moves focus to operw, paints it yellow and opens
        // nothing.
        EXPECT_EQ(t_.pendingTexts(), std::vector<std::string>{Quova04::kOperatoreMancante});
        EXPECT_EQ(t_.session().focusName(), "quova04.operw");
        EXPECT_EQ(t_.control("quova04", "operw").backColour(), kYellow);
        if (*opens) {
          EXPECT_FALSE(loaded(opens));
        }
        t_.ok();
      } else if (*opens) {
        EXPECT_FALSE(t_.pendingDialog());
        ASSERT_TRUE(loaded(opens));
        loaded(opens)->unload();
      } else if (t_.pendingDialog()) {
        // No keeps the data for the next case.
        t_.answer(false);  // the question before emptying
      }
      EXPECT_FALSE(t_.pendingDialog());
    }
  }
}

TEST_F(Quova04Test, NumberButtonsChooseTheOperator) {
  open();
  // Command4 and Command6 to Command9 write 1 to 5 into operw; Command13 then takes that number as
  // the operator.
  const std::pair<const char*, int> buttons[] = {
      {"Command4", 1}, {"Command6", 2}, {"Command7", 3}, {"Command8", 4}, {"Command9", 5}};
  for (const auto& [button, n] : buttons) {
    SCOPED_TRACE(button);
    t_.click("quova04", button);
    EXPECT_EQ(t_.text("quova04", "operw"), std::to_string(n));
    t_.click("quova04", "Command13");
    EXPECT_EQ(t_.modulo1().operatore, n);
    ASSERT_TRUE(loaded("quova06"));
    loaded("quova06")->unload();
  }
}

// --- emptying one operator's count ------------------------------------------------------

TEST_F(Quova04Test, EmptyingAsksAndRemovesOnlyThatOperatorsLines) {
  countLines(kGestionale, 1, 3);
  countLines(kGestionale, 2, 2);
  countLines(kGestionale, 11, 1);  // "1" must not reach operator 11
  countLines(kTerminale, 1, 4);    // the terminal's own copy is not the count
  open();
  t_.type("quova04", "operw", "1");
  t_.click("quova04", "Command3");
  auto d = t_.pendingDialog();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->text, "Attenzione  !!  Sei sicuro di voler Cancellare questo inventario ?");
  EXPECT_EQ(d->title, "Cancellazione inventario");
  EXPECT_EQ(d->icon, Icon::Critical);
  EXPECT_EQ(d->buttons, Buttons::YesNo);
  EXPECT_EQ(d->defaultButton, "no");
  // No leaves all six back-office lines and the button.
  t_.answer(false);
  EXPECT_FALSE(t_.pendingDialog());
  EXPECT_EQ(rows(kGestionale, "SELECT * FROM inventario"), 6);
  EXPECT_TRUE(t_.control("quova04", "Command3").visible());

  t_.click("quova04", "Command3");
  // Yes deletes only operator 1's three lines. The match on oper is exact, and the terminal's four
  // rows are untouched.
  t_.answer(true);
  d = t_.pendingDialog();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->text, "L'inventario è stato cancellato ");
  EXPECT_EQ(d->icon, Icon::Information);
  t_.ok();
  EXPECT_EQ(rows(kGestionale, "SELECT * FROM inventario WHERE oper = 1"), 0);
  EXPECT_EQ(rows(kGestionale, "SELECT * FROM inventario WHERE oper = 2"), 2);
  EXPECT_EQ(rows(kGestionale, "SELECT * FROM inventario WHERE oper = 11"), 1);
  EXPECT_EQ(rows(kTerminale, "SELECT * FROM inventario"), 4);
  // The button is hidden after emptying.
  EXPECT_FALSE(t_.control("quova04", "Command3").visible());

  // Hidden until the menu is opened again.
  t_.click("quova04", "Command5");
  // Command5 unloads the menu; building it again shows the button.
  EXPECT_FALSE(loaded("quova04"));
  open();
  EXPECT_TRUE(t_.control("quova04", "Command3").visible());
}

TEST_F(Quova04Test, AFailureWhileEmptyingLeavesEveryLineAndTheButton) {
  countLines(kGestionale, 1, 3);
  // The trigger aborts the delete of the line with quantity 2, the second of operator 1's three.
  // Every line remains afterwards, so the emptying is undone as a whole.
  db(kGestionale)
      ->connection()
      .exec(
          "CREATE TRIGGER guasto BEFORE DELETE ON inventario WHEN old.quantita = 2 "
          "BEGIN SELECT RAISE(ABORT, 'disco guasto'); END");
  open();
  t_.type("quova04", "operw", "1");
  t_.click("quova04", "Command3");
  auto r = t_.answer(true);
  EXPECT_TRUE(r.failed);
  EXPECT_EQ(t_.pendingDialog()->icon, Icon::Critical);
  t_.ok();
  EXPECT_FALSE(t_.pendingDialog());  // no "cancellato"
  EXPECT_EQ(rows(kGestionale, "SELECT * FROM inventario"), 3);
  EXPECT_TRUE(t_.control("quova04", "Command3").visible());
}

// --- layout and the way in -------------------------------------------------------------

TEST_F(Quova04Test, MenuFitsTheScreenItWasDrawnForWithoutOverlaps) {
  // Each control must lie inside the form's width and the 11520 design height, and overlap no
  // other; edges may touch.
  Form& f = open();
  EXPECT_EQ(f.caption(), "GESTIONE INVENTARIO");
  const auto& cs = f.controls();
  for (size_t i = 0; i < cs.size(); ++i) {
    const Rect a = cs[i]->design();
    SCOPED_TRACE(cs[i]->name());
    EXPECT_LE(a.left + a.width, f.design().width);
    EXPECT_LE(a.top + a.height, 11520);
    for (size_t j = i + 1; j < cs.size(); ++j) {
      const Rect b = cs[j]->design();
      // Two rectangles are apart when one ends at or before the other starts, horizontally or
      // vertically.
      const bool apart = a.left + a.width <= b.left || b.left + b.width <= a.left ||
                         a.top + a.height <= b.top || b.top + b.height <= a.top;
      EXPECT_TRUE(apart) << "overlaps " << cs[j]->name();
    }
  }
  // The five buttons share app::menu::kWideButton as their width.
  for (const char* b : {"Command12", "Command13", "Command3", "Command2", "Command5"})
    EXPECT_EQ(f.find(b)->design().width, app::menu::kWideButton) << b;
}

TEST_F(Quova04Test, UscitaClosesOnlyTheMenu) {
  open();
  // Command5 unloads only the menu and leaves quovam active.
  t_.click("quova04", "Command5");
  EXPECT_FALSE(loaded("quova04"));
  EXPECT_EQ(t_.session().activeForm(), loaded("quovam"));
}

// The main screen's "Inventario", after the login, opens the menu on the demo store's
// counter for the year.
TEST(Quova04FromMain, InventarioOfTheMainScreenOpensTheMenu) {
  // Uses its own store, with the real screens instead of empty forms.
  const fs::path dir = freshStore();
  {
    // Points the database column of società in the store's zoror.sqlite at the back-office path,
    // so the login reaches that back office.
    data::Connection::open(dir / "c" / "vesk" / "zoror.sqlite")
        ->exec("UPDATE società SET database = 'c:\\zoror\\dati.mdb'");
    TestTerminal t(dir, "TERM2");
    app::registerScreens(t.session());
    t.start("quovam");
    t.click("quovam", "Command3");  // ACCEDI
    ASSERT_FALSE(t.pendingDialog());
    t.click("quovam", "Command13");
    EXPECT_EQ(t.session().activeForm(), t.session().form("quova04"));
    EXPECT_FALSE(t.pendingDialog());
    // The demo store's counter gives 1, with numbering IN.
    EXPECT_EQ(t.modulo1().numDoc, 1);
    EXPECT_EQ(t.modulo1().tipoNumeratore.str(), "IN");
    // Databases are closed, and t is destroyed at the end of the block, before the directory is
    // removed.
    t.session().engine().closeAll();
  }
  fs::remove_all(dir);
}

}  // namespace
