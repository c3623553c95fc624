// The session as the page drives it: message boxes that queue without blocking, questions
// with No as default and their continuations, events refused while a box waits or when they
// name nothing that can take them, failures of handlers turned into critical messages, the
// end of the session, and events arriving from several threads.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "basic/errors.h"
#include "test_terminal.h"

namespace fs = std::filesystem;
using namespace negozio;
using namespace negozio::ui;
using negozio::testing::TestTerminal;

namespace {

// A store-order entry in miniature: confirm refuses an empty code with two boxes, delete
// asks first, and a few buttons fail in the ways real handlers fail.
class Ordine : public Form {
 public:
  explicit Ordine(Session& s) : Form(s, "ordine", "Immissione Ordine", {8940, 10950}) {
    Command5.onClick([this] {
      if (eanw.text().empty()) {
        // msgBox does not wait for the operator: the test expects both boxes queued and quanw
        // already reset and focused, so nothing after a box may rely on the operator having read
        // it.
        msgBox("ATTENZIONE ! Codice o Q.tà inserite non corrette");
        quanw.setText("1");
        msgBox("Secondo avviso", "Ordine", Icon::Information);
        quanw.setFocus();
      } else {
        // Counts confirmed lines; the tests read it to tell an applied click (1) from a refused
        // one (0).
        ++lines;
      }
    });
    cancella.onClick([this] {
      // ask returns at once and keeps the lambda; the continuation runs only when an Answer event
      // arrives, and the test expects No as the default button.
      ask("Attenzione  !!  Sei sicuro di voler Cancellare questo Articolo ?",
          "Cancellazione Ordine", Icon::Question, [this](bool yes) {
            if (yes) ++deleted;
            // Runs on either answer, so an empty field shows the continuation ran even when
            // deleted stays 0.
            eanw.setText("");
          });
      // Set before any answer exists; the test checks it to prove the handler went on past ask
      // without blocking.
      afterAsk = true;
    });
    chiudiChiedendo.onClick([this] {
      // The form unloads right after asking, so the question outlives it; the test expects the
      // question logged and this continuation never run.
      ask("Chiudo ?", "", Icon::Question, [this](bool) { ++deleted; });
      unload();
    });
    // Shown to the operator as Session::kErroreArchivio; the table text reaches only the log.
    guasto.onClick([] { throw DatabaseError("Tabella ordine2 inesistente"); });
    // A thrown value that is no exception class still becomes "Errore: errore non previsto".
    strano.onClick([] { throw 42; });
    libreria.onClick([] {
      // A library's English text and file path are shown as Session::kErroreImprevisto and kept
      // only in the log.
      throw std::runtime_error("near \"SELECT\": syntax error in /srv/negozio/c/dati.sqlite");
    });
    // 50000 nines make a message the session must cut: the box keeps the start "Errore: \"999"
    // within 220 characters.
    lunga.onClick(
        [] { throw ConversionError("\"" + std::string(50000, '9') + "\" non è un numero"); });
    continuazioneGuasta.onClick([this] {
      // The continuation throws whatever the answer, so the failure surfaces on the Answer event
      // rather than on the click.
      ask("Procedo ?", "", Icon::Question,
          [](bool) { throw ConversionError("\"12a\" non è un numero"); });
    });
    // Unloading one form ends the session only if no other form is left on screen.
    uscita.onClick([this] { unload(); });
  }
  TextBox eanw{*this, "eanw", {120, 840, 4000, 600}};
  TextBox quanw{*this, "quanw", {120, 2000, 2000, 600}};
  Button Command5{*this, "Command5", {120, 9720, 4000, 1000}, "Conferma"};
  Button cancella{*this, "cancella", {4200, 9720, 4000, 1000}, "Cancella"};
  Button chiudiChiedendo{*this, "chiudiChiedendo", {0, 0, 100, 100}};
  Button guasto{*this, "guasto", {0, 0, 100, 100}};
  Button strano{*this, "strano", {0, 0, 100, 100}};
  Button libreria{*this, "libreria", {0, 0, 100, 100}};
  Button lunga{*this, "lunga", {0, 0, 100, 100}};
  Button continuazioneGuasta{*this, "continuazioneGuasta", {0, 0, 100, 100}};
  Button uscita{*this, "uscita", {0, 0, 100, 100}, "USCITA"};
  // Hidden by one test to show that events for invisible controls are refused.
  Label nascosta{*this, "nascosta", {0, 0, 100, 100}};
  // Disabled by one test for the same purpose.
  Button spento{*this, "spento", {0, 0, 100, 100}};
  // Only its row count is set, by one test, to check that cell clicks are range-checked.
  Grid griglia{*this, "griglia", {0, 0, 4000, 4000}};
  int lines = 0;
  int deleted = 0;
  // Set inside the cancella handler before any answer, so it proves the handler did not block.
  bool afterAsk = false;
};

class SessionTest : public ::testing::Test {
 protected:
  // The directory name holds only the process id, so every test in the process uses the same one.
  SessionTest()
      : dir_(fs::temp_directory_path() / ("negozio-uisession-" + std::to_string(::getpid()))),
        t_(dir_) {
    t_.registerForm("ordine", [](Session& s) { return std::make_unique<Ordine>(s); });
    // Each test starts with ordine open and focus on eanw.
    t_.start("ordine");
  }
  // Looks the form up anew on each call; after ordine unloads, form("ordine") is nullptr, so f()
  // must not be used then.
  Ordine& f() { return static_cast<Ordine&>(*t_.session().form("ordine")); }

  // Declared before t_, so it is initialised first and is ready when the terminal is built from
  // it.
  fs::path dir_;
  TestTerminal t_;
};

TEST_F(SessionTest, OkBoxesQueueInOrderAndTheHandlerGoesOn) {
  t_.click("ordine", "Command5");
  EXPECT_EQ(t_.pendingTexts(),
            (std::vector<std::string>{"ATTENZIONE ! Codice o Q.tà inserite non corrette",
                                      "Secondo avviso"}));
  // Everything after the first box ran: the field was reset and focused.
  EXPECT_EQ(f().quanw.text(), "1");
  EXPECT_EQ(t_.session().focusName(), "ordine.quanw");
  // The first box gave no icon or title, so it carries Icon::None and a single OK button.
  auto d = t_.pendingDialog();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->icon, Icon::None);
  EXPECT_EQ(d->buttons, Buttons::Ok);
  // ok answers the front box only; the second box then becomes pending.
  t_.ok();
  EXPECT_EQ(t_.pendingDialog()->icon, Icon::Information);
  EXPECT_EQ(t_.pendingDialog()->title, "Ordine");
  t_.ok();
  EXPECT_FALSE(t_.pendingDialog());
}

TEST_F(SessionTest, EventsWaitingForAnAnswerAreRefusedAndNotApplied) {
  t_.click("ordine", "Command5");
  Event typing{"ordine", "eanw", EventType::Change};
  typing.text = "8001234567895";
  Event cases[] = {typing,
                   {"ordine", "Command5", EventType::Click},
                   {"ordine", "eanw", EventType::Focus},
                   {"ordine", "eanw", EventType::Enter}};
  for (const Event& e : cases) {
    auto r = t_.send(e);
    EXPECT_FALSE(r.applied) << eventTypeName(e.type);
    // The refusal names the text of the waiting box, so the page can tell the operator why nothing
    // happened.
    EXPECT_NE(r.error.find("ATTENZIONE ! Codice"), std::string::npos) << r.error;
  }
  EXPECT_EQ(f().eanw.text(), "");
  EXPECT_EQ(t_.session().focusName(), "ordine.quanw");
  EXPECT_EQ(f().lines, 0);
  // Both queued boxes must be answered before events are taken again.
  t_.ok();
  t_.ok();
  t_.send(typing);
  t_.click("ordine", "Command5");
  EXPECT_EQ(f().lines, 1);
}

TEST_F(SessionTest, QuestionRunsItsContinuationWithNoAsDefault) {
  struct Case {
    const char* answer;
    int deleted;
  } cases[] = {{"yes", 1}, {"no", 0}, {"", 0}};  // "": the default button
  for (auto c : cases) {
    f().deleted = 0;
    f().eanw.setText("8001234567895");
    t_.click("ordine", "cancella");
    EXPECT_TRUE(f().afterAsk);
    EXPECT_EQ(f().eanw.text(), "8001234567895");  // nothing of the continuation ran yet
    auto d = t_.pendingDialog();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->buttons, Buttons::YesNo);
    EXPECT_EQ(d->defaultButton, "no");
    EXPECT_EQ(d->icon, Icon::Question);
    EXPECT_EQ(d->title, "Cancellazione Ordine");
    // An Answer names no form or control: it goes to the pending box.
    Event a{"", "", EventType::Answer};
    a.text = c.answer;
    EXPECT_TRUE(t_.send(a).applied) << c.answer;
    EXPECT_EQ(f().deleted, c.deleted) << c.answer;
    EXPECT_EQ(f().eanw.text(), "") << c.answer;
  }
}

TEST_F(SessionTest, AnswersThatDoNotFitThePendingBoxAreRefused) {
  Event a{"", "", EventType::Answer};
  a.text = "ok";
  // With no box waiting there is nothing to answer.
  EXPECT_FALSE(t_.send(a).applied);  // nothing pending
  t_.click("ordine", "cancella");
  // Answers must match the box's buttons exactly: "si" and the upper-case "YES" are refused like
  // "ok".
  for (const char* wrong : {"ok", "si", "YES"}) {
    a.text = wrong;
    EXPECT_FALSE(t_.send(a).applied) << wrong;
  }
  EXPECT_TRUE(t_.pendingDialog());
  t_.answer(true);
  // With eanw empty, Command5 opens an OK box, which refuses "yes".
  t_.click("ordine", "Command5");  // an OK box takes only "ok"
  a.text = "yes";
  EXPECT_FALSE(t_.send(a).applied);
}

TEST_F(SessionTest, AQuestionOfAClosedFormDoesNotRunItsContinuation) {
  t_.registerForm("menu", [](Session& s) {
    auto m = std::make_unique<Form>(s, "menu", "MENU", Size{9000, 11000});
    m->add<Button>(*m, "apri", Rect{0, 0, 100, 100});
    return m;
  });
  t_.session().show("menu");
  // Shown over the menu, so closing ordine leaves the menu open and the session running.
  t_.session().show("ordine");
  t_.click("ordine", "chiudiChiedendo");
  EXPECT_EQ(t_.session().form("ordine"), nullptr);
  ASSERT_TRUE(t_.pendingDialog());
  t_.answer(true);  // would touch the closed form
  EXPECT_FALSE(t_.pendingDialog());
  // Exactly one log line, naming the dropped question, records that its continuation was skipped.
  ASSERT_EQ(t_.log().size(), 1u);
  EXPECT_NE(t_.log()[0].find("Chiudo ?"), std::string::npos);
}

TEST_F(SessionTest, AFailingHandlerBecomesACriticalMessageAndTheSessionGoesOn) {
  struct Case {
    const char* control;
    const char* message;
  } cases[] = {{"guasto", Session::kErroreArchivio}, {"strano", "Errore: errore non previsto"}};
  for (auto c : cases) {
    auto r = t_.click("ordine", c.control);
    EXPECT_TRUE(r.failed) << c.control;
    auto d = t_.pendingDialog();
    ASSERT_TRUE(d) << c.control;
    EXPECT_EQ(d->text, c.message);
    EXPECT_EQ(d->icon, Icon::Critical);
    // The title names form and control, so the operator can report where the failure happened.
    EXPECT_NE(d->title.find(std::string("ordine.") + c.control), std::string::npos) << d->title;
    ASSERT_FALSE(t_.log().empty());
    EXPECT_NE(t_.log().back().find(std::string("ordine.") + c.control), std::string::npos);
    if (std::string(c.control) == "guasto") {
      EXPECT_NE(t_.log().back().find("Tabella ordine2 inesistente"), std::string::npos);
    }
    // Clears the critical box so the next case starts with nothing pending.
    t_.ok();
  }
  f().eanw.setText("8001234567895");
  // After both failures the form still takes events normally.
  t_.click("ordine", "Command5");
  EXPECT_EQ(f().lines, 1);
}

// A library's own text (English, statements, paths) goes to the log only, stamped with the
// terminal and the time; our own failures are shown, cut to a readable length.
TEST_F(SessionTest, TheOperatorNeverReadsALibrarysTextOrAPath) {
  t_.click("ordine", "libreria");
  ASSERT_TRUE(t_.pendingDialog());
  EXPECT_EQ(t_.pendingDialog()->text, Session::kErroreImprevisto);
  ASSERT_FALSE(t_.log().empty());
  const std::string& line = t_.log().back();
  // Every log line starts with the terminal name and the time of the test terminal.
  EXPECT_EQ(line.rfind("TERM1 12/12/2026 10:00:00 ", 0), 0u) << line;
  EXPECT_NE(line.find("/srv/negozio/c/dati.sqlite"), std::string::npos);
  t_.ok();
  t_.click("ordine", "lunga");
  ASSERT_TRUE(t_.pendingDialog());
  EXPECT_EQ(t_.pendingDialog()->text.rfind("Errore: \"999", 0), 0u);
  EXPECT_LE(t_.pendingDialog()->text.size(), 220u);
}

// A screen shown over another hides it: the page cannot touch what is under it, so an event
// for it (sent late, or forged) is refused and nothing runs.
TEST_F(SessionTest, EventsForAScreenCoveredByAnotherAreRefused) {
  t_.registerForm("sopra", [](Session& s) {
    // Same size as the entry screen, unlike piccola; once shown on top, the test expects ordine to
    // be refused as covered.
    auto m = std::make_unique<Form>(s, "sopra", "", Size{8940, 10950});
    m->add<Button>(*m, "ok", Rect{0, 0, 100, 100});
    return m;
  });
  t_.registerForm("piccola", [](Session& s) {
    auto m = std::make_unique<Form>(s, "piccola", "", Size{5000, 3000});
    m->add<Button>(*m, "ok", Rect{0, 0, 100, 100});
    return m;
  });
  t_.session().show("piccola");
  // Beside the small screen the entry screen can still be touched, and comes forward.
  EXPECT_TRUE(t_.send({"ordine", "cancella", EventType::Click}).applied);
  EXPECT_EQ(t_.session().activeForm()->name(), "ordine");
  // Answering clears the question; otherwise the later clicks would be refused for a waiting box
  // and not for the cover.
  t_.answer(false);
  t_.session().show("sopra");
  for (const char* control : {"Command5", "eanw", "cancella"}) {
    auto r = t_.send({"ordine", control, EventType::Click});
    EXPECT_FALSE(r.applied) << control;
    EXPECT_NE(r.error.find("coperto"), std::string::npos) << r.error;
  }
  EXPECT_EQ(t_.session().activeForm()->name(), "sopra");
  // Refused events open no box.
  EXPECT_FALSE(t_.pendingDialog());
}

TEST_F(SessionTest, AFailingContinuationIsReportedTheSameWay) {
  t_.click("ordine", "continuazioneGuasta");
  // The thrown continuation turns this answer into a failed result with a critical box.
  auto r = t_.answer(false);
  EXPECT_TRUE(r.failed);
  ASSERT_TRUE(t_.pendingDialog());
  EXPECT_EQ(t_.pendingDialog()->text, "Errore: \"12a\" non è un numero");
  EXPECT_EQ(t_.pendingDialog()->icon, Icon::Critical);
}

TEST_F(SessionTest, EventsNamingNothingThatCanTakeThemAreRefused) {
  f().nascosta.setVisible(false);
  f().spento.setEnabled(false);
  // With 3 rows, valid row indices are 0 to 2, so cell(3, 1) and cell(-1, 1) fall outside.
  f().griglia.setRows(3);
  auto cell = [](int r, int c) {
    Event e{"ordine", "griglia", EventType::Click};
    e.row = r;
    e.col = c;
    return e;
  };
  // A KeyDown with no key set is refused.
  Event noKey{"ordine", "eanw", EventType::KeyDown};
  Event cases[] = {{"nessuna", "eanw", EventType::Click},
                   {"ordine", "nessuno", EventType::Click},
                   {"ordine", "nascosta", EventType::Click},
                   {"ordine", "spento", EventType::Click},
                   {"ordine", "Command5", EventType::Change},
                   {"ordine", "nascosta", EventType::Focus},
                   noKey,
                   cell(3, 1),
                   cell(-1, 1),
                   cell(1, 2)};
  for (const Event& e : cases) {
    auto r = t_.send(e);
    EXPECT_FALSE(r.applied) << e.form << "." << e.control << " " << eventTypeName(e.type);
    EXPECT_FALSE(r.error.empty());
  }
  EXPECT_FALSE(t_.pendingDialog());
  // None of the refused events reached a handler or opened a box.
  EXPECT_EQ(f().lines, 0);
}

TEST_F(SessionTest, OpeningAFormNobodyRegisteredIsReported) {
  // Showing an unregistered name throws inside the handler, which turns into a failed click with
  // the name in the message.
  f().Command5.onClick([this] { f().session().show("quova99"); });
  auto r = t_.click("ordine", "Command5");
  EXPECT_TRUE(r.failed);
  EXPECT_EQ(t_.pendingDialog()->text, "Errore: Maschera quova99 inesistente");
}

TEST_F(SessionTest, AFormWhoseLoadFailsIsStillShownWithTheFailure) {
  t_.registerForm("rotta", [](Session& s) {
    auto m = std::make_unique<Form>(s, "rotta", "", Size{});
    // The failure is shown as Session::kErroreFile, while the file text goes only to the log.
    m->onLoad([] { throw FileError("articoli.txt illeggibile"); });
    return m;
  });
  f().Command5.onClick([this] { f().session().show("rotta"); });
  t_.click("ordine", "Command5");
  // The form exists and is visible even though its load handler threw.
  ASSERT_TRUE(t_.session().form("rotta"));
  EXPECT_TRUE(t_.session().form("rotta")->visible());
  EXPECT_EQ(t_.pendingDialog()->text, Session::kErroreFile);
  EXPECT_NE(t_.log().back().find("articoli.txt illeggibile"), std::string::npos);
}

TEST_F(SessionTest, FocusHandlersBouncingForeverAreStopped) {
  f().eanw.onGotFocus([this] { f().quanw.setFocus(); });
  f().quanw.onGotFocus([this] { f().eanw.setFocus(); });
  ASSERT_EQ(t_.session().focusName(), "ordine.eanw");
  // The two handlers would pass focus back and forth without end; the session stops the loop and
  // reports it like any failing handler.
  auto r = t_.click("ordine", "quanw");
  EXPECT_TRUE(r.failed);
  ASSERT_TRUE(t_.pendingDialog());
  EXPECT_EQ(t_.pendingDialog()->icon, Icon::Critical);
}

TEST_F(SessionTest, SessionEndsWhenNoFormIsLeftOnScreen) {
  t_.registerForm("menu", [](Session& s) {
    auto m = std::make_unique<Form>(s, "menu", "MENU", Size{9000, 11000});
    // Captures the raw pointer because m is moved out on return; the form's address does not
    // change, so p stays valid while it lives.
    m->add<Button>(*m, "esci", Rect{0, 0, 100, 100}).onClick([p = m.get()] { p->unload(); });
    return m;
  });
  t_.session().show("menu");
  t_.session().show("ordine");
  t_.click("ordine", "uscita");
  EXPECT_FALSE(t_.session().ended());  // the menu is still open
  EXPECT_EQ(t_.session().activeForm()->name(), "menu");
  t_.click("menu", "esci");
  EXPECT_TRUE(t_.session().ended());
  EXPECT_EQ(t_.session().activeForm(), nullptr);
  EXPECT_EQ(t_.session().focusName(), "");
}

TEST_F(SessionTest, EventsFromSeveralThreadsAreAppliedOneAtATime) {
  std::atomic<int> inside{0};
  std::atomic<bool> overlapped{false};
  int count = 0;  // not atomic: the session's lock is what protects it
  f().Command5.onClick([&] {
    // fetch_add returns the old count, so a nonzero value means another thread was inside this
    // handler at the same time.
    if (inside.fetch_add(1) != 0) overlapped = true;
    ++count;
    // Yielding widens the window in which two dispatches could overlap.
    std::this_thread::yield();
    inside.fetch_sub(1);
  });
  constexpr int kThreads = 4, kClicks = 500;
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([&] {
      for (int n = 0; n < kClicks; ++n)
        t_.session().dispatch({"ordine", "Command5", EventType::Click});
    });
  for (auto& th : threads) th.join();
  EXPECT_FALSE(overlapped);
  // 4 threads times 500 clicks gives 2000: no click was lost or applied twice.
  EXPECT_EQ(count, kThreads * kClicks);
}

}  // namespace
