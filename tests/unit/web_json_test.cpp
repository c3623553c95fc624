// The page's protocol: state of a session, grid windows, events, screen size.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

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
  WebJson() : session("term2", platform::DataRoot(std::filesystem::temp_directory_path())) {
    session.setLog([](const std::string&) {});
    testing::registerWebTestForm(session);
    session.start("prova");
    form = dynamic_cast<WebTestForm*>(session.form("prova"));
  }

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
  form->cancella.click();  // queues a Yes/No question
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
  EXPECT_TRUE(stateJson(session, {})["dialog"].is_null());
  form->avviso.click();
  const json d = stateJson(session, {})["dialog"];
  EXPECT_EQ(d["buttons"], (json{"ok"}));
  EXPECT_EQ(d["default"], "ok");
  EXPECT_EQ(d["icon"], "critical");
}

// A grid sends its header and a window of rows from its top row, never the whole result.
TEST_F(WebJson, GridSendsHeaderAndWindowFromTopRow) {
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
  EXPECT_FALSE(p.event.text);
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
  EXPECT_EQ(dump(json{{"t", std::string("CAFF\xC8")}}), "{\"t\":\"CAFF\xEF\xBF\xBD\"}");
}

TEST(WebScreen, DesignFitsAndTheHeightFollowsTheViewport) {
  struct Case {
    double w, h;
    int width, height;
  };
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
  for (double bad : {0.0, -5.0, std::nan(""), std::numeric_limits<double>::infinity(), 1e9})
    EXPECT_FALSE(screenForViewport(bad, 800)) << bad;
}

}  // namespace
}  // namespace negozio::web

namespace negozio::web {
namespace {

// An answer leaves out the controls whose print did not change: every property the page draws
// must change the print, and a control left alone must keep it.
TEST_F(WebJson, EveryPropertyThePageDrawsChangesTheControlsPrint) {
  struct Case {
    const char* what;
    const ui::Control* control;
    std::function<void()> change;
  };
  WebTestForm& f = *form;
  const std::vector<Case> cases = {
      {"caption", &f.Command3, [&] { f.Command3.setCaption("ESCI"); }},
      {"visible", &f.avviso, [&] { f.avviso.setVisible(false); }},
      {"enabled", &f.cancella, [&] { f.cancella.setEnabled(false); }},
      {"left", &f.avviso, [&] { f.avviso.setLeft(f.avviso.rect().left + 15); }},
      {"height", &f.avviso, [&] { f.avviso.setHeight(f.avviso.rect().height + 15); }},
      {"back colour", &f.avviso, [&] { f.avviso.setBackColour(0x00FF00); }},
      {"font", &f.avviso,
       [&] {
         f.avviso.setFont({"Arial", 12, true});
       }},
      {"tab index", &f.avviso, [&] { f.avviso.setTabIndex(9); }},
      {"text", &f.eanw, [&] { f.eanw.setText("800"); }},
      {"selection", &f.eanw, [&] { f.eanw.setSelLength(2); }},
      {"locked", &f.eanw, [&] { f.eanw.setLocked(true); }},
      {"max length", &f.eanw, [&] { f.eanw.setMaxLength(5); }},
      {"hint", &f.eanw, [&] { f.eanw.setHint("codice"); }},
      {"cell in the window", &f.ord, [&] { f.ord.setTextMatrix(10, 2, "ALTRO"); }},
      {"header cell", &f.ord, [&] { f.ord.setTextMatrix(0, 2, "Articolo"); }},
      {"top row", &f.ord, [&] { f.ord.setTopRow(20); }},
      {"current row", &f.ord, [&] { f.ord.setRow(3); }},
      {"rows", &f.ord, [&] { f.ord.setRows(50); }},
      {"column width", &f.ord, [&] { f.ord.setColWidth(1, 777); }},
  };
  for (const Case& c : cases) {
    const std::uint64_t before = controlPrint(*c.control);
    const json jsonBefore = controlJson(*c.control);
    EXPECT_EQ(controlPrint(*c.control), before) << c.what << ": same control, same print";
    c.change();
    EXPECT_NE(controlJson(*c.control), jsonBefore) << c.what << ": the case changes nothing";
    EXPECT_NE(controlPrint(*c.control), before) << c.what;
  }
  // A cell below the window is not sent, and does not change the print.
  f.ord.setTopRow(1);
  f.ord.setRows(101);
  const std::uint64_t before = controlPrint(f.ord);
  f.ord.setTextMatrix(90, 2, "FUORI FINESTRA");
  EXPECT_EQ(controlPrint(f.ord), before);
}

}  // namespace
}  // namespace negozio::web
