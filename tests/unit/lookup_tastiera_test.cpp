// The on-screen letter keyboard and numeric keypad, touched as an operator would on a small
// form that carries both (as the order screen does): what each key types, backspace on an
// empty field, the field's maximum length, the last key of each layout, and where the keys
// of each layout stand.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "lookup/tastiera.h"
#include "lookup/tastierino.h"
#include "test_terminal.h"

namespace fs = std::filesystem;
using namespace negozio;
using namespace negozio::ui;
using negozio::lookup::LetterKeyboard;
using negozio::testing::TestTerminal;

namespace {

using Layout = LetterKeyboard::Layout;

// Puts both keyboards on one form: the letter keyboard is drawn in Frame3 and types into descrw,
// and the numeric keypad is drawn in Frame4 and types into quanw. Members are initialised in
// declaration order, so layout, the text boxes and the frames must stay declared above letters and
// digits, which read them when they are built.
class KeysForm : public Form {
 public:
  // The layout is kept in a member because letters is built after the constructor's initialiser
  // list runs and reads it from there.
  KeysForm(Session& s, Layout layout) : Form(s, "keys", "Tasti", {9015, 11520}), layout(layout) {}
  Layout layout;
  TextBox descrw{*this, "descrw", {120, 120, 8775, 495}};
  TextBox quanw{*this, "quanw", {120, 720, 2000, 495}};
  Frame Frame3{*this, "Frame3", {120, 1320, 8775, 6900}};
  // Frame4 takes its size from the keypad's own panel constants, so the test that keeps keys
  // inside the panel checks against the size the keypad expects.
  Frame Frame4{
      *this,
      "Frame4",
      {120, 8280, lookup::NumericKeypad::kPanelWidth, lookup::NumericKeypad::kPanelHeight}};
  // Counts the runs of the letter keyboard's last-key handler. searchedFor keeps descrw's text as
  // it stood when the handler ran.
  int searches = 0;
  std::string searchedFor;
  int keypadDone = 0;
  // The handler reads descrw when the last key is touched, so searchedFor shows what the operator
  // typed before that key.
  LetterKeyboard letters{*this, Frame3, descrw, layout, [this] {
                           ++searches;
                           searchedFor = descrw.text();
                         }};
  // Counted apart from searches, so a test can tell which keyboard's closing key ran.
  lookup::NumericKeypad digits{*this, Frame4, quanw, [this] { ++keypadDone; }};
};

// Runs each test once per layout. Every test gets a new terminal that starts the "keys" form, in a
// temporary folder named after the process id.
class KeyboardTest : public ::testing::TestWithParam<Layout> {
 protected:
  KeyboardTest()
      : dir_(fs::temp_directory_path() / ("negozio-keys-" + std::to_string(::getpid()))), t_(dir_) {
    const Layout layout = GetParam();
    // The layout is captured by value, so the factory builds the form with this run's parameter
    // whenever the terminal opens it.
    t_.registerForm("keys", [layout](Session& s) { return std::make_unique<KeysForm>(s, layout); });
    t_.start("keys");
  }
  // The static_cast holds only because "keys" is registered above with a factory that builds a
  // KeysForm.
  KeysForm& form() { return static_cast<KeysForm&>(*t_.session().form("keys")); }
  void touch(const std::vector<std::string>& keys) {
    for (const auto& k : keys) t_.click("keys", k);
  }
  // OrderScreen ends its layout with tastoCerca and OrderMenu with tastoFatto. Each test that
  // presses the closing key goes through this.
  std::string lastKey() const {
    return GetParam() == Layout::OrderScreen ? "tastoCerca" : "tastoFatto";
  }

  fs::path dir_;
  TestTerminal t_;
};

TEST_P(KeyboardTest, KeysTypeCapitalsBlankCommaAndPointAndBackspaceStopsAtEmpty) {
  EXPECT_EQ(form().Frame3.caption(), "Tastiera");
  struct Case {
    std::vector<std::string> keys;
    std::string text;
  } cases[] = {
      {{"tastoP", "tastoA", "tastoN", "tastoE"}, "PANE"},
      {{"tastoQ", "tastoSpazio", "tastoZ", "tastoVirgola", "tastoM", "tastoPunto"}, "Q Z,M."},
      {{"tastoA", "tastoB", "tastoCanc"}, "A"},
      {{"tastoCanc"}, ""},
      {{"tastoX", "tastoCanc", "tastoCanc", "tastoCanc", "tastoL"}, "L"},
  };
  // Each case starts from an empty field. The case with tastoCanc alone shows that backspace on an
  // empty field leaves it empty. In "X, Canc×3, L" the two extra backspaces do nothing, so only
  // "L" remains.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    form().descrw.setText("");
    touch(c.keys);
    EXPECT_EQ(form().descrw.text(), c.text);
  }
}

// With a maximum of 3, D and the blank are dropped and the text stays "ABC". A locked field
// ignores backspace as well as letters.
TEST_P(KeyboardTest, KeysRespectTheFieldsLengthAndLock) {
  form().descrw.setMaxLength(3);
  touch({"tastoA", "tastoB", "tastoC", "tastoD", "tastoSpazio"});
  EXPECT_EQ(form().descrw.text(), "ABC");
  form().descrw.setLocked(true);
  touch({"tastoCanc", "tastoE"});
  EXPECT_EQ(form().descrw.text(), "ABC");
}

// Typing alone never runs the handler. The closing key runs it once and leaves the typed text in
// the field.
TEST_P(KeyboardTest, TheLastKeyRunsTheHandlerWithTheTextTyped) {
  touch({"tastoS", "tastoA", "tastoL", "tastoE"});
  EXPECT_EQ(form().searches, 0);
  t_.click("keys", lastKey());
  EXPECT_EQ(form().searches, 1);
  EXPECT_EQ(form().searchedFor, "SALE");
  EXPECT_EQ(form().descrw.text(), "SALE");
}

// Keys are the controls whose parent is Frame3. Each pair is checked once (j > i): two keys are
// apart when one ends at or before the other's left edge or top edge. Each key's right edge must
// also stay within the frame.
TEST_P(KeyboardTest, EveryLetterOnceAndNoKeysOverlapInsideThePanel) {
  std::vector<const Control*> keys;
  for (const Control* c : form().controls())
    if (c->parent() == &form().Frame3) keys.push_back(c);
  ASSERT_EQ(keys.size(), 26u + 5u);  // letters, backspace, comma, point, blank, last key
  for (char l = 'A'; l <= 'Z'; ++l) {
    const Control* k = form().find(std::string("tasto") + l);
    ASSERT_NE(k, nullptr) << l;
    EXPECT_EQ(k->caption(), std::string(1, l));
    EXPECT_EQ(k->width(), 800);
    EXPECT_EQ(k->height(), 1500);
  }
  for (size_t i = 0; i < keys.size(); ++i) {
    const Rect a = keys[i]->rect();
    EXPECT_LE(a.left + a.width, form().Frame3.width()) << keys[i]->name();
    for (size_t j = i + 1; j < keys.size(); ++j) {
      const Rect b = keys[j]->rect();
      const bool apart = a.left + a.width <= b.left || b.left + b.width <= a.left ||
                         a.top + a.height <= b.top || b.top + b.height <= a.top;
      EXPECT_TRUE(apart) << keys[i]->name() << " / " << keys[j]->name();
    }
  }
}

// The name generator turns each layout into a readable suffix for the test names.
INSTANTIATE_TEST_SUITE_P(Layouts, KeyboardTest,
                         ::testing::Values(Layout::OrderScreen, Layout::OrderMenu),
                         [](const auto& info) {
                           return info.param == Layout::OrderScreen ? std::string("OrderScreen")
                                                                    : std::string("OrderMenu");
                         });

// Where each screen's keys stand: the two layouts differ in rows, offsets, the order of M
// and N, and the last key.
TEST(KeyboardLayout, KeysStandWhereEachScreenDrewThem) {
  // Letter keys sit 840 apart, 800 wide plus a 40 gap. On OrderScreen, Q at 120 plus nine steps
  // gives P at 7680. On OrderMenu, A at 600 plus eight steps gives L at 7320. After M at 6240,
  // tastoCanc starts one step on, at 7080.
  struct Case {
    Layout layout;
    const char* key;
    Rect rect;
  } cases[] = {
      {Layout::OrderScreen, "tastoQ", {120, 360, 800, 1500}},
      {Layout::OrderScreen, "tastoP", {7680, 360, 800, 1500}},
      {Layout::OrderScreen, "tastoA", {360, 2040, 800, 1500}},
      {Layout::OrderScreen, "tastoZ", {1200, 3600, 800, 1500}},
      {Layout::OrderScreen, "tastoN", {5400, 3600, 800, 1500}},
      {Layout::OrderScreen, "tastoM", {6240, 3600, 800, 1500}},
      {Layout::OrderScreen, "tastoCanc", {7080, 3600, 1275, 1500}},
      {Layout::OrderScreen, "tastoVirgola", {240, 5280, 800, 1500}},
      {Layout::OrderScreen, "tastoPunto", {1080, 5280, 800, 1500}},
      {Layout::OrderScreen, "tastoSpazio", {2040, 5280, 4155, 1500}},
      {Layout::OrderScreen, "tastoCerca", {6360, 5280, 2000, 1500}},
      {Layout::OrderMenu, "tastoQ", {120, 240, 800, 1500}},
      {Layout::OrderMenu, "tastoA", {600, 1920, 800, 1500}},
      {Layout::OrderMenu, "tastoL", {7320, 1920, 800, 1500}},
      {Layout::OrderMenu, "tastoZ", {1080, 3600, 800, 1500}},
      {Layout::OrderMenu, "tastoM", {5280, 3600, 800, 1500}},
      {Layout::OrderMenu, "tastoN", {6120, 3600, 800, 1500}},
      {Layout::OrderMenu, "tastoCanc", {6960, 3600, 1635, 1500}},
      {Layout::OrderMenu, "tastoVirgola", {120, 5280, 800, 1500}},
      {Layout::OrderMenu, "tastoPunto", {960, 5280, 800, 1500}},
      {Layout::OrderMenu, "tastoSpazio", {1920, 5280, 4515, 1500}},
      {Layout::OrderMenu, "tastoFatto", {6600, 5280, 2000, 1500}},
  };
  // Reuses the folder name of the parameterised fixture. This test has no fixture and builds its
  // own terminal.
  const fs::path dir = fs::temp_directory_path() / ("negozio-keys-" + std::to_string(::getpid()));
  TestTerminal t(dir);
  for (Layout layout : {Layout::OrderScreen, Layout::OrderMenu}) {
    // Both forms are built straight on the session, without start(), so one test can check both
    // layouts side by side.
    KeysForm f(t.session(), layout);
    for (const Case& c : cases) {
      if (c.layout != layout) continue;
      SCOPED_TRACE(c.key);
      const Control* k = f.find(c.key);
      ASSERT_NE(k, nullptr);
      EXPECT_EQ(k->rect(), c.rect);
    }
    // The dynamic_cast checks that backspace is drawn as a picture button and not as a captioned
    // key.
    const auto* canc = dynamic_cast<const PictureButton*>(f.find("tastoCanc"));
    ASSERT_NE(canc, nullptr);
    EXPECT_EQ(canc->picture(), "canc");
    if (layout == Layout::OrderScreen) {
      const auto* cerca = dynamic_cast<const PictureButton*>(f.find("tastoCerca"));
      ASSERT_NE(cerca, nullptr);
      EXPECT_EQ(cerca->picture(), "cerca");
    } else {
      EXPECT_EQ(f.find("tastoFatto")->caption(), "FATTO");
    }
    EXPECT_EQ(f.find("tastoSpazio")->caption(), "SPAZIO");
  }
}

// The keypad shares the form with the letter keyboard: its "," and "FATTO" are its own.
TEST_P(KeyboardTest, KeypadTypesDigitsAndCommaAndFattoRunsTheHandler) {
  // The keypad's comma and FATTO type into quanw and run only the keypad's handler. descrw and
  // searches stay untouched.
  EXPECT_EQ(form().Frame4.caption(), "Tastiera");
  touch({"cifra1", "cifra2", "cifraVirgola", "cifra5", "cifra0"});
  EXPECT_EQ(form().quanw.text(), "12,50");
  EXPECT_EQ(form().descrw.text(), "");
  EXPECT_EQ(form().keypadDone, 0);
  t_.click("keys", "cifraFatto");
  EXPECT_EQ(form().keypadDone, 1);
  EXPECT_EQ(form().searches, 0);

  // The keypad in its drawn rows. The captions "," and "FATTO" are mapped to the key names
  // cifraVirgola and cifraFatto below.
  const char* rows[3][4] = {{"7", "8", "9", "0"}, {"4", "5", "6", ","}, {"1", "2", "3", "FATTO"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) {
      std::string name = std::string("cifra") + rows[r][c];
      if (name == "cifra,") name = "cifraVirgola";
      if (name == "cifraFATTO") name = "cifraFatto";
      const Control* k = form().find(name);
      ASSERT_NE(k, nullptr) << name;
      EXPECT_EQ(k->caption(), rows[r][c]);
      EXPECT_EQ(k->width(), 2000);
      EXPECT_EQ(k->height(), 1000);
      // Same row, same top; columns left to right.
      EXPECT_EQ(k->top(), form().find("cifra7")->top() + r * (1000 + 40));
      EXPECT_EQ(k->left(), form().find("cifra7")->left() + c * (2000 + 40));
      EXPECT_LE(k->left() + k->width(), form().Frame4.width());
      EXPECT_LE(k->top() + k->height(), form().Frame4.height());
    }
}

}  // namespace
