// The page's protocol: state of a session, grid windows, events, screen size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <set>

#include "web/json.h"
#include "web/screen.h"
#include "web/terminals.h"
#include "web_test_forms.h"

namespace negozio::web {
namespace {

using nlohmann::json;
using testing::WebTestForm;

class WebJson : public ::testing::Test {
 protected:
  // The session is named term2 and rooted in the temporary directory. Its log is silenced, the
  // test form is registered, and the session is started on "prova" before form points at it.
  WebJson() : session("term2", platform::DataRoot(std::filesystem::temp_directory_path())) {
    session.setLog([](const std::string&) {});
    testing::registerWebTestForm(session);
    session.start("prova");
    form = dynamic_cast<WebTestForm*>(session.form("prova"));
  }

  // Searches only the first form's controls. Throwing on a missing name makes the test fail with
  // the name, instead of comparing against a null json.
  const json& control(const json& state, const std::string& name) {
    for (const json& c : state["forms"][0]["controls"])
      if (c["name"] == name) return c;
    throw std::runtime_error("no control " + name);
  }

  ui::Session session;
  WebTestForm* form = nullptr;
};

TEST_F(WebJson, StateCarriesFormsControlsFocusAndPendingQuestion) {
  form->eanw.setText("8001234567890");
  form->eanw.setFocus();
  // The question it queues is what fills the state's dialog field below.
  form->cancella.click();  // queues a Yes/No question
  // StateInfo carries the version 7, the title and the screen size, and all three are echoed as
  // given.
  const json s = stateJson(session, StateInfo{7, terminalTitle("TERM2"), ScreenSize{9135, 14616}});

  EXPECT_EQ(s["version"], 7);
  EXPECT_EQ(s["title"], "GESTIONE WI-FI  R.2.2  OP. TERM2");
  EXPECT_EQ(s["screen"], (json{{"width", 9135}, {"height", 14616}}));
  EXPECT_EQ(s["active"], "prova");
  EXPECT_EQ(s["focus"], "prova.eanw");
  EXPECT_EQ(s["ended"], false);
  ASSERT_EQ(s["forms"].size(), 1u);
  const json& f = s["forms"][0];
  EXPECT_EQ(f["name"], "prova");
  EXPECT_EQ(f["visible"], true);
  EXPECT_EQ(f["width"], 9000);
  EXPECT_EQ(f["height"], 11520);

  const json& button = control(s, "Command3");
  EXPECT_EQ(button["kind"], "Button");
  EXPECT_EQ(button["caption"], "ACCEDI");
  // top is measured within the parent frame "selfor", while a frame at the form's top level has a
  // null parent.
  EXPECT_EQ(button["parent"], "selfor");  // position relative to its panel
  EXPECT_EQ(button["top"], 120);
  EXPECT_EQ(button["width"], 8775);
  EXPECT_EQ(control(s, "selfor")["kind"], "Frame");
  EXPECT_TRUE(control(s, "selfor")["parent"].is_null());

  const json& ean = control(s, "eanw");
  EXPECT_EQ(ean["kind"], "TextBox");
  EXPECT_EQ(ean["text"], "8001234567890");
  EXPECT_EQ(ean["back"], 0x00FFFFFF);
  EXPECT_EQ(ean["locked"], false);

  const json& d = s["dialog"];
  EXPECT_EQ(d["text"], "Sei sicuro ?");
  EXPECT_EQ(d["title"], "Cancellazione");
  EXPECT_EQ(d["icon"], "question");
  EXPECT_EQ(d["buttons"], (json{"yes", "no"}));
  EXPECT_EQ(d["default"], "no");
}

TEST_F(WebJson, OkBoxHasOneButtonAndNoBoxIsNull) {
  // An empty StateInfo is enough here. With nothing pending, dialog is null rather than absent or
  // an empty object.
  EXPECT_TRUE(stateJson(session, {})["dialog"].is_null());
  form->avviso.click();
  const json d = stateJson(session, {})["dialog"];
  EXPECT_EQ(d["buttons"], (json{"ok"}));
  EXPECT_EQ(d["default"], "ok");
  EXPECT_EQ(d["icon"], "critical");
}

// A grid sends its header and a window of rows from its top row, never the whole result.
TEST_F(WebJson, GridSendsHeaderAndWindowFromTopRow) {
  // rows is 101: row 0 is the header, as the next test shows, and rows 1 to 100 are data. first is
  // the top row 5, so cells[0] is row 5 ("1005") and cells[59] is row 5 + 59 = 64.
  const json g = control(stateJson(session, {}), "ord")["grid"];
  EXPECT_EQ(g["rows"], 101);
  EXPECT_EQ(g["cols"], 3);
  EXPECT_EQ(g["colWidths"], (json{0, ui::Grid::kDefaultColWidth, 6000}));
  EXPECT_EQ(g["header"], (json{"", "Codice", "Descrizione"}));
  EXPECT_EQ(g["first"], 5);
  ASSERT_EQ(g["cells"].size(), static_cast<size_t>(kGridWindow));
  EXPECT_EQ(g["cells"][0], (json{"", "1005", "ARTICOLO 5"}));
  EXPECT_EQ(g["cells"][59][2], "ARTICOLO 64");
}

TEST_F(WebJson, GridRowsWindowStopsAtTheLastRow) {
  struct Case {
    int from, count;
    size_t rows;
    std::string firstCode;
  };
  // From 95 with count 60, the window is clipped at the last row 100, giving 6 rows. From 0 it
  // starts with the header row. From 100 only one row is left, and from 101 there are none. In
  // every case first echoes the requested start.
  for (const Case& c : {Case{95, 60, 6, "1095"}, Case{0, 2, 2, "Codice"}, Case{100, 1, 1, "1100"},
                        Case{101, 10, 0, ""}}) {
    const json r = gridRowsJson(form->ord, c.from, c.count);
    EXPECT_EQ(r["first"], c.from);
    ASSERT_EQ(r["cells"].size(), c.rows) << "from " << c.from;
    if (c.rows) {
      EXPECT_EQ(r["cells"][0][1], c.firstCode);
    }
  }
}

TEST(WebEvent, ParsesWhatThePageSends) {
  const PageEvent p = parseEvent(json::parse(
      R"({"form":"prova","control":"ord","type":"click","row":3,"col":2,"seq":9,"client":"a1"})"));
  EXPECT_EQ(p.event.form, "prova");
  EXPECT_EQ(p.event.control, "ord");
  EXPECT_EQ(p.event.type, ui::EventType::Click);
  EXPECT_EQ(p.event.row, 3);
  EXPECT_EQ(p.event.col, 2);
  // A click carries no text, so the optional stays empty rather than holding an empty string.
  EXPECT_FALSE(p.event.text);
  // seq and client travel beside the event, not inside it.
  EXPECT_EQ(p.seq, 9);
  EXPECT_EQ(p.client, "a1");

  const PageEvent e = parseEvent(
      json::parse(R"({"form":"prova","control":"eanw","type":"enter","text":"  8001 "})"));
  EXPECT_EQ(e.event.text, "  8001 ");  // the text exactly as typed, blanks included
  const PageEvent a = parseEvent(json::parse(R"({"type":"answer","text":"yes"})"));
  EXPECT_EQ(a.event.type, ui::EventType::Answer);
  EXPECT_EQ(a.event.text, "yes");
}

TEST(WebEvent, RefusesMalformedEvents) {
  // Each body is refused for one reason: not an object, no type, an unknown type, no form, text
  // that is not a string, a negative row, a fractional row, or seq sent as a string.
  for (const char* body : {
           R"([])",
           R"({"form":"prova","control":"eanw"})",
           R"({"form":"prova","control":"eanw","type":"tap"})",
           R"({"control":"eanw","type":"click"})",
           R"({"form":"prova","control":"eanw","type":"enter","text":12})",
           R"({"form":"prova","control":"ord","type":"click","row":-1})",
           R"({"form":"prova","control":"ord","type":"click","row":1.5})",
           R"({"form":"prova","control":"ord","type":"click","seq":"3"})",
       }) {
    EXPECT_THROW(parseEvent(json::parse(body)), std::invalid_argument) << body;
  }
}

// Text read from a file in another code page must not break the whole answer.
TEST(WebJsonDump, InvalidUtf8BecomesReplacementCharacter) {
  // A lone 0xC8 byte is not valid UTF-8, so it becomes U+FFFD, written as EF BF BD, and the rest
  // of the string is kept.
  EXPECT_EQ(dump(json{{"t", std::string("CAFF\xC8")}}), "{\"t\":\"CAFF\xEF\xBF\xBD\"}");
}

TEST(WebScreen, DesignFitsAndTheHeightFollowsTheViewport) {
  struct Case {
    double w, h;
    int width, height;
  };
  // In every case the result is the smallest screen with the viewport's proportions that still
  // holds the 9135 by 11520 design. At 1280x800 the height stays 11520 and the width is 11520 *
  // 1280 / 800 = 18432. At 800x1280 the width stays 9135 and the height is 9135 * 1280 / 800 =
  // 14616.
  for (const Case& c : {
           Case{1280, 800, 18432, 11520},  // landscape tablet: the design height fills it
           Case{800, 1280, 9135, 14616},   // portrait: the main column fills the width
           Case{1920, 1080, 20480, 11520},
           Case{9135, 11520, 9135, 11520},
       }) {
    const auto s = screenForViewport(c.w, c.h);
    ASSERT_TRUE(s) << c.w << "x" << c.h;
    EXPECT_EQ(s->width, c.width) << c.w << "x" << c.h;
    EXPECT_EQ(s->height, c.height) << c.w << "x" << c.h;
  }
  // Zero, negative, NaN, infinite and absurdly large sizes give no screen at all instead of a
  // clamped one.
  for (double bad : {0.0, -5.0, std::nan(""), std::numeric_limits<double>::infinity(), 1e9})
    EXPECT_FALSE(screenForViewport(bad, 800)) << bad;
}

}  // namespace
}  // namespace negozio::web

namespace negozio::web {
namespace {

// An answer writes and compares only the controls whose revision moved: every property the
// page draws must move it, and reading a control must not.
TEST_F(WebJson, EveryPropertyThePageDrawsMovesTheControlsRevision) {
  struct Case {
    const char* what;
    ui::Control* control;
    std::function<void()> change;
  };
  WebTestForm& f = *form;
  // Every case changes one property the page draws, covering each control kind in the test form,
  // including a font edited through its reference and grid changes in cells, rows, columns and
  // sizes.
  const std::vector<Case> cases = {
      {"caption", &f.Command3, [&] { f.Command3.setCaption("ESCI"); }},
      {"visible", &f.avviso, [&] { f.avviso.setVisible(false); }},
      {"enabled", &f.cancella, [&] { f.cancella.setEnabled(false); }},
      {"left", &f.avviso, [&] { f.avviso.setLeft(f.avviso.rect().left + 15); }},
      {"height", &f.avviso, [&] { f.avviso.setHeight(f.avviso.rect().height + 15); }},
      {"moved", &f.avviso, [&] { f.avviso.move(10, 20); }},
      {"back colour", &f.avviso, [&] { f.avviso.setBackColour(0x00FF00); }},
      {"fore colour", &f.avviso, [&] { f.avviso.setForeColour(0x0000FF); }},
      {"font", &f.avviso,
       [&] {
         f.avviso.setFont({"Arial", 12, true});
       }},
      {"font changed in place", &f.cancella, [&] { f.cancella.font().bold = true; }},
      {"tab index", &f.avviso, [&] { f.avviso.setTabIndex(9); }},
      {"touchable", &f.nota, [&] { f.nota.onClick([] {}); }},
      {"text", &f.eanw, [&] { f.eanw.setText("800"); }},
      {"typed", &f.eanw, [&] { f.eanw.typed("8001"); }},
      {"selection start", &f.eanw, [&] { f.eanw.setSelStart(1); }},
      {"selection", &f.eanw, [&] { f.eanw.setSelLength(2); }},
      {"all selected", &f.eanw, [&] { f.eanw.selectAll(); }},
      {"locked", &f.eanw, [&] { f.eanw.setLocked(true); }},
      {"max length", &f.eanw, [&] { f.eanw.setMaxLength(5); }},
      {"hint", &f.eanw, [&] { f.eanw.setHint("codice"); }},
      {"ticked", &f.sconto, [&] { f.sconto.setChecked(true); }},
      {"picture", &f.logo, [&] { f.logo.setPicture("altro.gif"); }},
      {"button picture", &f.avanti, [&] { f.avanti.setPicture("indietro.gif"); }},
      {"progress", &f.avanzamento, [&] { f.avanzamento.setValue(40); }},
      {"progress range", &f.avanzamento, [&] { f.avanzamento.setRange(0, 30); }},
      {"cell in the window", &f.ord, [&] { f.ord.setTextMatrix(10, 2, "ALTRO"); }},
      {"header cell", &f.ord, [&] { f.ord.setTextMatrix(0, 2, "Articolo"); }},
      {"top row", &f.ord, [&] { f.ord.setTopRow(20); }},
      {"current row", &f.ord, [&] { f.ord.setRow(3); }},
      {"current column", &f.ord, [&] { f.ord.setCol(2); }},
      {"touched cell", &f.ord, [&] { f.ord.touch(4, 1); }},
      {"rows", &f.ord, [&] { f.ord.setRows(50); }},
      {"columns", &f.ord, [&] { f.ord.setCols(4); }},
      {"column width", &f.ord, [&] { f.ord.setColWidth(1, 777); }},
      {"row height", &f.ord, [&] { f.ord.setRowHeight(400); }},
      {"row moved", &f.ord, [&] { f.ord.moveRow(1, 5); }},
      {"row added", &f.ord, [&] { f.ord.addItem("\tNUOVO"); }},
      {"row removed", &f.ord, [&] { f.ord.removeItem(2); }},
      {"filled", &f.ord,
       [&] { f.ord.fill({"A"}, 3, [](size_t r, std::string* c) { c[0] = std::to_string(r); }); }},
      {"emptied", &f.ord, [&] { f.ord.clear(); }},
  };
  // Reading controlJson must leave the revision as it was. The JSON must differ after the change,
  // which proves the case really changes something drawn, and the revision must have grown.
  for (const Case& c : cases) {
    const std::uint64_t before = c.control->revision();
    const json jsonBefore = controlJson(*c.control);
    EXPECT_EQ(c.control->revision(), before) << c.what << ": reading is no change";
    c.change();
    EXPECT_NE(controlJson(*c.control), jsonBefore) << c.what << ": the case changes nothing";
    EXPECT_GT(c.control->revision(), before) << c.what;
  }
  // A control left alone keeps its revision; no two controls share an id.
  const std::uint64_t panel = f.selfor.revision();
  f.eanw.setText("1");
  f.ord.setTextMatrix(1, 1, "2");
  EXPECT_EQ(f.selfor.revision(), panel);
  // Ids are collected in a set: if any two controls shared one, the set would be smaller than the
  // list of controls.
  std::set<std::uint64_t> ids;
  for (const ui::Control* c : f.controls()) ids.insert(c->id());
  EXPECT_EQ(ids.size(), f.controls().size());
}

// The answers that carry only changes write each value as text; the page compares and
// applies them against the whole state, so each must read exactly as the whole state has it,
// whatever the text holds (quotes, line ends, accents, bytes of another code page, nulls).
TEST_F(WebJson, FieldsAreWrittenAsTheWholeStateWritesThem) {
  // Rebuilds object text from the key/value pairs, with a comma before every pair but the first.
  // Values are appended as they are, so each must already be the JSON text of its value.
  auto object = [](const Fields& fields) {
    std::string s = "{";
    for (const Field& f : fields)
      s += (s.size() > 1 ? ",\"" : "\"") + std::string(f.key) + "\":" + f.value;
    return s + "}";
  };
  WebTestForm& f = *form;
  // Quotes, a backslash, a line end, UTF-8 È, DEL and a tab in one text. The hint's length of 10
  // keeps the NUL byte inside it instead of ending the string there.
  f.eanw.setText("SUCCO \"ACE\" 1\\2\nCAFF\xC3\x88 \x7F\t");
  f.eanw.setHint(std::string("PRIMA\0DOPO", 10));
  f.Command3.setCaption("PRESS\xE8");  // a byte of the old code page: not UTF-8
  f.avviso.setFont({"Courier New", 9.75, true});
  f.nota.setCaption(std::string(3, '\0'));
  f.ord.setTextMatrix(6, 2, "\x01\x1F");
  f.avanzamento.setValue(7);
  f.cancella.click();  // a question pending: the state's dialog
  Fields fields;
  // One Fields is reused for every control, so each comparison holds only if controlFields leaves
  // just that control's pairs in it.
  for (const ui::Control* c : f.controls()) {
    controlFields(*c, fields);
    EXPECT_EQ(object(fields), dump(controlJson(*c))) << c->name();
  }
  formFields(f, fields);
  EXPECT_EQ(object(fields), dump(formJson(f, false)));
  const StateInfo info{12, terminalTitle("TERM\xC3\xA8"), ScreenSize{9135, 14616}};
  stateFields(session, info, fields);
  EXPECT_EQ(object(fields), dump(stateJson(session, info, false)));
}

// The terminal's answers: after each change, the page's copy patched with the answer is the
// whole state, and the patch names only the controls that changed.
TEST(WebTerminal, AnswersCarryTheChangesOfTheControlsTouchedAndNothingElse) {
  const auto dir = std::filesystem::temp_directory_path();
  // The configuration's last member registers the test form and silences each session's log, as
  // the WebJson fixture does.
  TerminalConfig config{dir.string(), "c:", "TERM2", "prova", [](ui::Session& s) {
                          s.setLog([](const std::string&) {});
                          testing::registerWebTestForm(s);
                        }};
  Terminal t("TERM2", config);
  t.startOnce();
  // Answering from 0 gives the whole state together with the "sent" number, which becomes the base
  // the next answer is measured from.
  json held = json::parse(t.answer(0));
  std::int64_t sent = held["sent"];
  auto& f = dynamic_cast<WebTestForm&>(*t.session().form("prova"));
  // A control's position in the form's list is the index used in /forms/0/controls/N patch paths.
  auto index = [&](const ui::Control& c) {
    const auto& all = f.controls();
    return std::to_string(std::find(all.begin(), all.end(), &c) - all.begin());
  };
  struct Case {
    const char* what;
    std::function<void()> change;
    std::vector<const ui::Control*> changed;
  };
  // Setting a text to the value it already has, or changing a grid cell below the window sent,
  // must produce no operation on any control.
  const std::vector<Case> cases = {
      {"nothing", [] {}, {}},
      {"a text", [&] { f.eanw.setText("8001"); }, {&f.eanw}},
      {"set to what it was", [&] { f.eanw.setText("8001"); }, {}},
      {"two controls",
       [&] { f.avviso.setVisible(false), f.sconto.setChecked(true); },
       {&f.avviso, &f.sconto}},
      {"a grid cell in the window", [&] { f.ord.setTextMatrix(7, 2, "NUOVO"); }, {&f.ord}},
      {"a grid cell below the window", [&] { f.ord.setTextMatrix(99, 2, "LONTANO"); }, {}},
      {"a font changed in place", [&] { f.nota.font().size = 14; }, {&f.nota}},
  };
  for (const Case& c : cases) {
    c.change();
    const json a = json::parse(t.answer(sent));
    ASSERT_TRUE(a.contains("patch")) << c.what;
    EXPECT_EQ(a["base"], sent) << c.what;
    std::set<std::string> paths;
    for (const json& op : a["patch"]) {
      const std::string path = op["path"];
      // "/forms/0/controls/" is 18 characters, so the slash search starts after the index and the
      // cut keeps just the control's path. For example "/forms/0/controls/12/text" becomes
      // "/forms/0/controls/12"; with no later slash the whole path is kept.
      if (path.starts_with("/forms/0/controls/")) paths.insert(path.substr(0, path.find('/', 18)));
    }
    std::set<std::string> expected;
    for (const ui::Control* k : c.changed) expected.insert("/forms/0/controls/" + index(*k));
    EXPECT_EQ(paths, expected) << c.what << ": " << a["patch"].dump();
    // The page's copy patched with the answer, minus "sent", must equal the whole state. The
    // answer's "sent" becomes the base for the next round.
    held = held.patch(a["patch"]);
    sent = a["sent"];
    json whole = t.state();
    held.erase("sent");
    EXPECT_EQ(held, whole) << c.what;
  }
  // The screen closed and opened again: the same name and as many controls, but new ones,
  // back as they were made; the answer still carries what differs from the page's copy.
  t.session().unload("prova");
  // The reopened form's controls start as they were built, so eanw loses the "8001" the page's
  // copy still holds; the patch must carry that as a /text operation even though only avanzamento
  // was set.
  auto& reopened = dynamic_cast<WebTestForm&>(t.session().show("prova"));
  reopened.avanzamento.setValue(3);
  const json a = json::parse(t.answer(sent));
  ASSERT_TRUE(a.contains("patch"));
  held = held.patch(a["patch"]);
  sent = a["sent"];
  held.erase("sent");
  EXPECT_EQ(held, t.state());
  EXPECT_NE(a["patch"].dump().find("/text"), std::string::npos) << "eanw emptied again";

  // An answer the page does not hold: the whole state, with the note beside it.
  const json again = json::parse(t.answer(sent - 1, AnswerNote{"rifiutato", false}));
  EXPECT_TRUE(again.contains("forms"));
  EXPECT_EQ(again["error"], "rifiutato");
  // Answering from the version just sent with the duplicate flag gives duplicate:true and an empty
  // patch, since nothing changed in between.
  const json next = json::parse(t.answer(again["sent"], AnswerNote{std::nullopt, true}));
  EXPECT_EQ(next["duplicate"], true);
  EXPECT_EQ(next["patch"].size(), 0u);
}

}  // namespace
}  // namespace negozio::web
