// The terminal server over loopback HTTP: terminals logged in by their accounts, events in
// order and once, message boxes blocking other events, grid windows, screen size, the page's
// files.
#include "web_server_fixture.h"

namespace negozio::web {
namespace {

TEST_F(WebServer, EachTerminalHasItsOwnSessionOnTheStartScreen) {
  Browser a(server->port()), b(server->port());
  const auto r = a.post("/api/login", {{"terminal", "term3"}, {"pin", "1234"}});
  ASSERT_EQ(r->status, 200);
  a.terminal = "TERM3";
  const std::string cookie = r->get_header_value("Set-Cookie");
  for (const char* attr : {"; HttpOnly", "; SameSite=Strict", "; Path=/"})
    EXPECT_NE(cookie.find(attr), std::string::npos) << attr;
  EXPECT_EQ(cookie.find("Secure"), std::string::npos) << "plain HTTP: the cookie must go back";
  ASSERT_EQ(b.login("TERM4", "5678"), 200);

  const json sa = a.state();
  EXPECT_EQ(sa["title"], "GESTIONE WI-FI  R.2.2  OP. TERM3");
  EXPECT_EQ(sa["active"], "prova");
  EXPECT_FALSE(a.get("/api/state")->has_header("Set-Cookie")) << "a known device keeps its cookie";

  ASSERT_EQ(
      a.event({{"form", "prova"}, {"control", "eanw"}, {"type", "enter"}, {"text", "123"}})->status,
      200);
  const json sb = b.state();
  EXPECT_EQ(sb["title"], "GESTIONE WI-FI  R.2.2  OP. TERM4");
  EXPECT_EQ(text(a.state(), "eanw"), "123");
  EXPECT_EQ(text(sb, "eanw"), "");  // the other terminal sees nothing of it
  EXPECT_EQ(server->terminals().size(), 2u);
}

TEST_F(WebServer, ViewportSetsTheScreenHeightBeforeTheStartScreenLoads) {
  Browser& b = loggedIn();
  const auto r = b.post("/api/viewport", {{"width", 800}, {"height", 1280}});
  ASSERT_EQ(r->status, 200);
  EXPECT_EQ(json::parse(r->body)["screen"], (json{{"width", 9135}, {"height", 14616}}));
  const json s = b.state();
  EXPECT_EQ(s["screen"]["height"], 14616);
  EXPECT_EQ(screenOf(b).seen.front(), "load:14616");

  for (const json& bad : {json{{"width", 0}, {"height", 800}}, json{{"width", "x"}}, json::array()})
    EXPECT_EQ(b.post("/api/viewport", bad)->status, 400) << bad;
}

// Scans sent from several connections at once are each handled whole, one at a time.
TEST_F(WebServer, EventsOfOneSessionAreHandledOneAtATimeAndInOrder) {
  Browser& b = loggedIn();
  b.state();
  for (const char* code : {"8001", "8002", "8003"})
    b.event({{"form", "prova"}, {"control", "eanw"}, {"type", "enter"}, {"text", code}});
  std::vector<std::thread> senders;
  for (int t = 0; t < 4; ++t)
    senders.emplace_back([&, t] {
      Browser same(server->port());
      same.cookie = b.cookie;
      for (int i = 0; i < 10; ++i)
        same.event({{"form", "prova"},
                    {"control", "eanw"},
                    {"type", "enter"},
                    {"text", "T" + std::to_string(t) + "-" + std::to_string(i)}});
    });
  for (auto& s : senders) s.join();

  const auto& seen = screenOf(b).seen;
  ASSERT_EQ(seen.size(), 1u + 3u + 40u);
  EXPECT_EQ(std::vector<std::string>(seen.begin() + 1, seen.begin() + 4),
            (std::vector<std::string>{"enter:8001", "enter:8002", "enter:8003"}));
  // Each sender's own events kept their order.
  for (int t = 0; t < 4; ++t) {
    int next = 0;
    for (const auto& s : seen)
      if (s.rfind("enter:T" + std::to_string(t) + "-", 0) == 0) {
        EXPECT_EQ(s, "enter:T" + std::to_string(t) + "-" + std::to_string(next++));
      }
    EXPECT_EQ(next, 10);
  }
}

// The page sends an event again when its answer was lost: a scan must not count twice.
TEST_F(WebServer, RepeatedNumberedEventIsNotAppliedAgain) {
  Browser& b = loggedIn();
  b.state();
  auto scan = [&](int seq, const std::string& client, const std::string& code) {
    return b.event({{"form", "prova"},
                    {"control", "eanw"},
                    {"type", "enter"},
                    {"text", code},
                    {"seq", seq},
                    {"client", client}});
  };
  EXPECT_EQ(scan(1, "p1", "A")->status, 200);
  EXPECT_EQ(scan(2, "p1", "B")->status, 200);
  const auto again = scan(2, "p1", "B");
  EXPECT_EQ(again->status, 200);
  EXPECT_EQ(json::parse(again->body)["duplicate"], true);
  EXPECT_EQ(scan(1, "p1", "late")->status, 200);  // older than the last: not applied either
  EXPECT_EQ(scan(1, "p2", "C")->status, 200);     // a reloaded page numbers from 1 again
  EXPECT_EQ(screenOf(b).seen,
            (std::vector<std::string>{"load:11520", "enter:A", "enter:B", "enter:C"}));
}

TEST_F(WebServer, EventWhileAMessageBoxIsPendingIsRefused) {
  Browser& b = loggedIn();
  b.state();
  ASSERT_EQ(b.event({{"form", "prova"}, {"control", "cancella"}, {"type", "click"}})->status, 200);
  const auto refused =
      b.event({{"form", "prova"}, {"control", "eanw"}, {"type", "enter"}, {"text", "999"}});
  ASSERT_EQ(refused->status, 409);
  const json s = json::parse(refused->body);
  EXPECT_FALSE(s["error"].get<std::string>().empty());
  EXPECT_EQ(s["dialog"]["text"], "Sei sicuro ?");  // the page redraws the box from it
  EXPECT_EQ(text(s, "eanw"), "");                  // the refused text was not applied

  const auto answered = b.event({{"type", "answer"}, {"text", "yes"}});
  ASSERT_EQ(answered->status, 200);
  EXPECT_TRUE(json::parse(answered->body)["dialog"].is_null());
  EXPECT_EQ(screenOf(b).seen.back(), "yes");
}

TEST_F(WebServer, GridRowsBeyondTheWindow) {
  Browser& b = loggedIn();
  b.state();
  const auto r = b.get("/api/grid?form=prova&control=ord&from=65&count=10");
  ASSERT_EQ(r->status, 200);
  const json g = json::parse(r->body);
  EXPECT_EQ(g["first"], 65);
  EXPECT_EQ(g["rows"], 101);
  ASSERT_EQ(g["cells"].size(), 10u);
  EXPECT_EQ(g["cells"][0][2], "ARTICOLO 65");
  EXPECT_EQ(g["cells"][9][2], "ARTICOLO 74");

  struct Case {
    const char* query;
    int status;
  };
  for (const Case& c : {Case{"form=prova&control=ord&from=-1&count=5", 400},
                        Case{"form=prova&control=ord&from=1&count=0", 400},
                        Case{"form=prova&control=ord&from=1&count=100000", 400},
                        Case{"form=prova&control=ord&from=x&count=5", 400},
                        Case{"form=prova&control=eanw&from=1&count=5", 404},
                        Case{"form=altro&control=ord&from=1&count=5", 404}})
    EXPECT_EQ(b.get(std::string("/api/grid?") + c.query)->status, c.status) << c.query;

  Browser stranger(server->port());
  EXPECT_EQ(stranger.get("/api/grid?form=prova&control=ord&from=1&count=5")->status, 401);
}

TEST_F(WebServer, RequestsThatAreNotThePagesAreRefused) {
  Browser& b = loggedIn();
  b.state();
  // Not logged in: the page must log in rather than act on a terminal it does not hold.
  Browser stranger(server->port());
  EXPECT_EQ(stranger.event({{"form", "prova"}, {"control", "avviso"}, {"type", "click"}})->status,
            401);
  // A form post from another site cannot carry JSON.
  auto r = b.http.Post("/api/event", b.headers(), "form=prova&control=avviso&type=click",
                       "application/x-www-form-urlencoded");
  EXPECT_EQ(r->status, 415);
  r = b.http.Post("/api/event", b.headers(), "{not json", "application/json");
  EXPECT_EQ(r->status, 400);
  EXPECT_EQ(b.event({{"form", "prova"}, {"control", "nessuno"}, {"type", "click"}})->status, 409);
  EXPECT_TRUE(b.state()["dialog"].is_null());
}

TEST_F(WebServer, ServesThePageFilesAndTheHeavyFont) {
  Browser b(server->port());
  struct Case {
    const char* path;
    const char* type;
    const char* contains;
  };
  for (const Case& c : {Case{"/", "text/html", "/renderer.js"},
                        Case{"/renderer.js", "text/javascript", "/api/event"},
                        Case{"/style.css", "text/css", "font-face"}}) {
    const auto r = b.get(c.path);
    ASSERT_EQ(r->status, 200) << c.path;
    EXPECT_EQ(r->get_header_value("Content-Type").rfind(c.type, 0), 0u) << c.path;
    EXPECT_NE(r->body.find(c.contains), std::string::npos) << c.path;
  }
  EXPECT_EQ(b.get("/nothing.js")->status, 404);
  EXPECT_EQ(b.get("/img/..%2Frenderer.js")->status, 404);
  const auto font = b.get("/font/heavy.ttf");
  // Present when any of the listed fonts is installed.
  if (font->status == 200) {
    EXPECT_GT(font->body.size(), 10000u);
  }
}

// The page holds the last answer it applied; the next answer carries only the changes from it,
// and the whole state when the page holds something else (a lost answer, a new page).
TEST_F(WebServer, AnswersCarryOnlyWhatChangedSinceTheStateThePageHolds) {
  Browser& b = loggedIn();
  json held = json::parse(b.get("/api/state?have=0")->body);
  ASSERT_TRUE(held.contains("forms"));
  std::int64_t sent = held["sent"];
  held.erase("sent");
  const size_t whole = b.get("/api/state")->body.size();

  auto scan = [&](const std::string& code, std::int64_t have) {
    return b.event({{"form", "prova"},
                    {"control", "eanw"},
                    {"type", "enter"},
                    {"text", code},
                    {"have", have}});
  };
  auto apply = [&](const json& answer) {
    EXPECT_EQ(answer["base"], sent);
    held = held.patch(answer["patch"]);
    sent = answer["sent"];
  };
  const auto r = scan("8001", sent);
  ASSERT_EQ(r->status, 200);
  const json a = json::parse(r->body);
  ASSERT_TRUE(a.contains("patch")) << a.dump().substr(0, 200);
  EXPECT_FALSE(a.contains("forms"));
  EXPECT_LT(r->body.size() * 4, whole) << r->body;
  apply(a);
  EXPECT_EQ(held, b.state()) << "the page's copy is the server's state";

  // A refused event answers with the changes too, and its error beside them.
  ASSERT_EQ(b.event({{"form", "prova"}, {"control", "cancella"}, {"type", "click"}, {"have", sent}})
                ->status,
            200);
  // ...that answer was lost: the page still holds the state before it, and gets the whole one.
  const auto refused = scan("8002", sent);
  ASSERT_EQ(refused->status, 409);
  const json whole409 = json::parse(refused->body);
  EXPECT_TRUE(whole409.contains("forms"));
  EXPECT_FALSE(whole409.contains("patch"));
  EXPECT_FALSE(whole409["error"].get<std::string>().empty());
  held = whole409;
  sent = held["sent"];
  for (const char* k : {"sent", "error"}) held.erase(k);

  const auto answered = b.event({{"type", "answer"}, {"text", "no"}, {"have", sent}});
  const json p = json::parse(answered->body);
  ASSERT_TRUE(p.contains("patch"));
  apply(p);
  EXPECT_TRUE(held["dialog"].is_null());
  EXPECT_EQ(held, b.state());
}

TEST_F(WebServer, RestartGivesTheTerminalANewSession) {
  Browser& b = loggedIn();
  b.state();
  b.event({{"form", "prova"}, {"control", "eanw"}, {"type", "enter"}, {"text", "1"}});
  const std::string before = b.cookie;
  ASSERT_EQ(b.post("/api/restart", json::object())->status, 200);
  EXPECT_EQ(b.cookie, before) << "still the same device";
  EXPECT_EQ(text(b.state(), "eanw"), "");
  EXPECT_EQ(screenOf(b).seen, std::vector<std::string>{"load:11520"});
  EXPECT_EQ(server->terminals().size(), 1u);
}

TEST(WebServerStop, StopBeforeListenDoesNotHang) {
  TempStore store;
  Server s(testOptions(store, false));
  ASSERT_TRUE(s.bind("127.0.0.1", 0));
  s.stop();
  EXPECT_FALSE(s.listen());
}

}  // namespace
}  // namespace negozio::web
