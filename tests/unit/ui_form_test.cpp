// Forms and controls as screens use them: modeless showing, load once, bringing forward,
// closing from a form's own handler, focus and its colours, stretching to the real screen
// height, panels hiding what they hold, and entry-field rules.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "test_terminal.h"
#include "ui/ui_error.h"

namespace fs = std::filesystem;
using namespace negozio;
using namespace negozio::ui;
using negozio::testing::TestTerminal;

namespace {

struct Counters {
  int loads = 0;
  int unloads = 0;
  int activations = 0;
  bool handlerWentOn = false;
};

// A menu: opens the entry screen and goes on without waiting for it.
class Menu : public Form {
 public:
  Menu(Session& s, Counters& n) : Form(s, "menu", "MENU", {9015, 11490}) {
    onLoad([&n] { ++n.loads; });
    apri.onClick([this, &n] {
      session().show("entry");
      n.handlerWentOn = true;
    });
    esci.onClick([this] { unload(); });
  }
  Button apri{*this, "apri", {120, 840, 8775, 1575}, "Ordini"};
  Button esci{*this, "esci", {120, 9720, 8775, 1575}, "USCITA"};
};

// An entry screen: three fields with the focus colours, a keypad panel, and an exit that
// closes the screen and then still touches its own members.
class Entry : public Form {
 public:
  Entry(Session& s, Counters& n) : Form(s, "entry", "Immissione", {8940, 10950}) {
    onLoad([&n] { ++n.loads; });
    onUnload([&n] { ++n.unloads; });
    onActivate([&n] { ++n.activations; });
    for (TextBox* t : {&eanw, &quanw, &descrw})
      t->onGotFocus([this, t] { highlightFocus(*t, {&eanw, &quanw, &descrw}); });
    quanw.onLostFocus([this] { ++quanwLeft; });
    eanw.onGotFocus([this] {
      highlightFocus(eanw, {&eanw, &quanw, &descrw});
      eanw.selectAll();
    });
    esci.onClick([this] {
      unload();
      esci.setCaption("chiusa");  // the handler may go on after closing its form
    });
  }
  TextBox quanw{*this, "quanw", {120, 2000, 2000, 600}};
  TextBox eanw{*this, "eanw", {120, 840, 4000, 600}};
  TextBox descrw{*this, "descrw", {120, 3000, 8000, 600}};
  Button esci{*this, "esci", {120, 9720, 4000, 1000}, "Uscita"};
  Frame tastiera{*this, "tastiera", {240, 6120, 8000, 3200}, "Tastiera"};
  Button tasto7{tastiera, "tasto7", {120, 240, 2000, 1000}, "7"};
  int quanwLeft = 0;
};

class FormTest : public ::testing::Test {
 protected:
  FormTest()
      : dir_(fs::temp_directory_path() / ("negozio-uiform-" + std::to_string(::getpid()))),
        t_(dir_) {
    t_.registerForm("menu", [this](Session& s) { return std::make_unique<Menu>(s, menu_); });
    t_.registerForm("entry", [this](Session& s) { return std::make_unique<Entry>(s, entry_); });
    t_.start("menu");
  }
  Entry& entry() { return static_cast<Entry&>(*t_.session().form("entry")); }
  std::vector<std::string> zOrder() {
    std::vector<std::string> r;
    for (Form* f : t_.session().forms()) r.push_back(f->name());
    return r;
  }

  fs::path dir_;
  TestTerminal t_;
  Counters menu_, entry_;
};

TEST_F(FormTest, ShowingAnotherFormDoesNotWaitAndBringsItForward) {
  t_.click("menu", "apri");
  EXPECT_TRUE(menu_.handlerWentOn);
  EXPECT_EQ(entry_.loads, 1);
  EXPECT_EQ(t_.session().activeForm()->name(), "entry");
  EXPECT_TRUE(t_.session().form("menu")->visible());  // modeless: the menu stays open
  EXPECT_EQ(zOrder(), (std::vector<std::string>{"menu", "entry"}));

  // With the menu forward again, reopening the entry loads nothing.
  t_.session().show("menu");
  t_.click("menu", "apri");
  EXPECT_EQ(entry_.loads, 1);
  EXPECT_EQ(zOrder(), (std::vector<std::string>{"menu", "entry"}));
  t_.session().show("menu");
  EXPECT_EQ(zOrder(), (std::vector<std::string>{"entry", "menu"}));
  EXPECT_EQ(t_.session().activeForm()->name(), "menu");
}

TEST_F(FormTest, HideKeepsTheFormLoadedAndUnloadLoadsItAfreshNextTime) {
  t_.click("menu", "apri");
  entry().eanw.setText("8001234567895");
  entry().hide();
  EXPECT_EQ(t_.session().activeForm()->name(), "menu");
  EXPECT_EQ(t_.session().focusName(), "menu.apri");
  t_.click("menu", "apri");
  EXPECT_EQ(entry_.loads, 1);
  EXPECT_EQ(t_.text("entry", "eanw"), "8001234567895");  // same form, same fields

  t_.click("entry", "esci");
  EXPECT_EQ(entry_.unloads, 1);
  EXPECT_EQ(t_.session().form("entry"), nullptr);
  EXPECT_EQ(t_.session().activeForm()->name(), "menu");
  t_.click("menu", "apri");
  EXPECT_EQ(entry_.loads, 2);
  EXPECT_EQ(t_.text("entry", "eanw"), "");
}

TEST_F(FormTest, ActivateRunsEachTimeTheFormComesForward) {
  t_.click("menu", "apri");
  t_.session().show("menu");
  t_.session().show("entry");
  EXPECT_EQ(entry_.activations, 2);
}

TEST_F(FormTest, FocusedFieldTurnsYellowAndTheOthersGoBackToTheWindowColour) {
  t_.click("menu", "apri");
  Entry& e = entry();
  // On opening, the field first in tab order gets the focus (quanw was declared first).
  EXPECT_EQ(t_.session().focusName(), "entry.quanw");
  EXPECT_EQ(e.quanw.backColour(), kYellow);

  e.eanw.setText("8001234567895");
  t_.focus("entry", "eanw");
  EXPECT_EQ(e.eanw.backColour(), kYellow);
  EXPECT_EQ(e.quanw.backColour(), kWindowColour);
  EXPECT_EQ(e.descrw.backColour(), kWindowColour);
  EXPECT_EQ(e.quanwLeft, 1);
  EXPECT_EQ(e.eanw.selLength(), 13);  // a scan replaces the whole code

  // A touch on another field moves the focus before its handler runs.
  t_.click("entry", "descrw");
  EXPECT_EQ(t_.session().focusName(), "entry.descrw");
  EXPECT_EQ(e.descrw.backColour(), kYellow);
  EXPECT_EQ(e.eanw.backColour(), kWindowColour);

  // Back on the menu and forward again: the entry screen's field gets the focus back.
  t_.session().show("menu");
  t_.session().show("entry");
  EXPECT_EQ(t_.session().focusName(), "entry.descrw");
}

TEST_F(FormTest, FocusAskedDuringLoadIsGivenWhenTheFormAppears) {
  t_.registerForm("entry", [this](Session& s) {
    auto f = std::make_unique<Entry>(s, entry_);
    f->onLoad([p = f.get()] { p->descrw.setFocus(); });
    return f;
  });
  t_.click("menu", "apri");
  EXPECT_EQ(t_.session().focusName(), "entry.descrw");
  EXPECT_EQ(entry().descrw.backColour(), kYellow);
}

TEST_F(FormTest, StretchScalesTheDesignTopToTheScreenHeight) {
  t_.click("menu", "apri");
  Entry& e = entry();
  struct Case {
    int height, expected;
  } cases[] = {{11520, 6120}, {14400, 7650}, {9600, 5100}, {0, 6120}};
  for (auto c : cases) {
    t_.modulo1().altezzaSchermo = c.height;
    EXPECT_EQ(e.stretchTop(e.tastiera), c.expected) << c.height;
    // From the design top each time: stretching twice does not compound.
    EXPECT_EQ(e.stretchTop(e.tastiera), c.expected) << c.height;
    EXPECT_EQ(e.tastiera.design().top, 6120);
  }
}

TEST_F(FormTest, HiddenPanelHidesWhatItHolds) {
  t_.click("menu", "apri");
  Entry& e = entry();
  EXPECT_EQ(e.tasto7.formLeft(), 240 + 120);
  EXPECT_EQ(e.tasto7.formTop(), 6120 + 240);
  e.tastiera.setVisible(false);
  EXPECT_TRUE(e.tasto7.visible());  // its own flag is untouched
  EXPECT_FALSE(e.tasto7.shown());
  EXPECT_FALSE(t_.send({"entry", "tasto7", EventType::Click}).applied);
  EXPECT_THROW(e.tasto7.setFocus(), UiError);
  e.tastiera.setVisible(true);
  e.tastiera.setEnabled(false);
  EXPECT_FALSE(e.tasto7.active());
  EXPECT_FALSE(t_.send({"entry", "tasto7", EventType::Click}).applied);
}

TEST_F(FormTest, ClosingAFormFromItsOwnHandlerIsSafe) {
  t_.click("menu", "apri");
  auto r = t_.click("entry", "esci");
  EXPECT_FALSE(r.failed);
  EXPECT_EQ(t_.session().form("entry"), nullptr);
  EXPECT_FALSE(t_.pendingDialog());
}

// ---- entry fields and the simple controls ----------------------------------------------

class FieldsForm : public Form {
 public:
  explicit FieldsForm(Session& s) : Form(s, "campi", "", {6000, 6000}) {
    eanw.onChange([this] {
      ++changes;
      // A handler rewriting its own field (upper-casing it) does not run itself again.
      if (eanw.text() == "abc") eanw.setText("ABC");
    });
    spunta.onClick([this] { seenChecked = spunta.checked(); });
  }
  TextBox eanw{*this, "eanw", {0, 0, 3000, 500}};
  CheckBox spunta{*this, "spunta", {0, 600, 3000, 500}, "Tutti"};
  ProgressBar barra{*this, "barra", {0, 1200, 3000, 300}};
  int changes = 0;
  bool seenChecked = false;
};

class FieldsTest : public FormTest {
 protected:
  FieldsTest() {
    t_.registerForm("campi", [](Session& s) { return std::make_unique<FieldsForm>(s); });
    f_ = &static_cast<FieldsForm&>(t_.session().show("campi"));
  }
  FieldsForm* f_;
};

TEST_F(FieldsTest, ChangeRunsWhenTheTextChangesByHandOrByCode) {
  t_.type("campi", "eanw", "8001");
  EXPECT_EQ(f_->changes, 1);
  EXPECT_EQ(f_->eanw.selStart(), 4);  // caret after what was typed
  t_.type("campi", "eanw", "8001");   // same text: nothing changed
  EXPECT_EQ(f_->changes, 1);
  f_->eanw.setText("");
  EXPECT_EQ(f_->changes, 2);
  t_.type("campi", "eanw", "abc");
  EXPECT_EQ(f_->eanw.text(), "ABC");
  EXPECT_EQ(f_->changes, 3);
  f_->eanw.setText("x");  // the guard was released after the nested assignment
  EXPECT_EQ(f_->changes, 4);
}

TEST_F(FieldsTest, TypedTextRespectsMaxLengthInCharactersAndLockedFields) {
  f_->eanw.setMaxLength(5);
  t_.type("campi", "eanw", "CAFFÈ ESPRESSO");
  EXPECT_EQ(f_->eanw.text(), "CAFFÈ");  // five characters, the accented one whole
  f_->eanw.setText("keep");
  f_->eanw.setLocked(true);
  Event e{"campi", "eanw", EventType::Click};
  e.text = "typed";
  EXPECT_TRUE(t_.send(e).applied);
  EXPECT_EQ(f_->eanw.text(), "keep");
  e.type = EventType::Change;
  EXPECT_FALSE(t_.send(e).applied);
  // Code still writes a locked field.
  f_->eanw.setText("code");
  EXPECT_EQ(f_->eanw.text(), "code");
}

TEST_F(FieldsTest, SelectionStaysInsideTheText) {
  f_->eanw.setText("12345");
  f_->eanw.setSelStart(3);
  f_->eanw.setSelLength(10);
  EXPECT_EQ(f_->eanw.selLength(), 2);
  f_->eanw.setSelStart(9);
  EXPECT_EQ(f_->eanw.selStart(), 5);
  EXPECT_EQ(f_->eanw.selLength(), 0);
}

TEST_F(FieldsTest, TouchingATickBoxTogglesItBeforeItsHandlerRuns) {
  t_.click("campi", "spunta");
  EXPECT_TRUE(f_->seenChecked);
  t_.click("campi", "spunta");
  EXPECT_FALSE(f_->seenChecked);
  f_->spunta.setChecked(true);  // by code: no handler
  EXPECT_FALSE(f_->seenChecked);
}

TEST_F(FieldsTest, ProgressOutsideItsRangeIsRefused) {
  f_->barra.setRange(0, 10);
  f_->barra.setValue(10);
  EXPECT_THROW(f_->barra.setValue(11), UiError);
  EXPECT_THROW(f_->barra.setValue(-1), UiError);
  EXPECT_EQ(f_->barra.value(), 10);
  f_->barra.setRange(0, 4);
  EXPECT_EQ(f_->barra.value(), 4);
}

TEST_F(FieldsTest, TwoControlsWithOneNameAreRefused) {
  EXPECT_THROW({ TextBox twin(*f_, "eanw", Rect{}); }, UiError);
}

}  // namespace
