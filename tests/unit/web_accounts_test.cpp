// Terminal accounts: the PIN, device tokens that can be revoked or taken over by another
// device, wrong PINs slowed down, and sessions that nobody else's requests can drop.
#include <fstream>
#include <iterator>

#include "web/gate.h"
#include "web_server_fixture.h"

namespace negozio::web {
namespace {

// Each case pairs a name with the upper-cased form terminalName must return, or nullptr where it
// must refuse it. Refused names include the empty one, one with a space, one with a non-ASCII
// letter, a 21-letter one and one with quote and semicolon. For PINs, four to twelve digits pass;
// three or thirteen digits, a letter or a leading blank fail.
TEST(TerminalAccounts, NamesAndPinsTheAccountsAccept) {
  struct Case {
    const char* name;
    const char* upper;  // nullptr: refused
  };
  // "Cassa_2-b" shows that underscore, hyphen and mixed case are kept and only the letters change
  // case.
  for (const Case& c : {Case{"term1", "TERM1"}, Case{"Cassa_2-b", "CASSA_2-B"}, Case{"", nullptr},
                        Case{"TERM 1", nullptr}, Case{"T\xC3\x88RM", nullptr},
                        Case{"ABCDEFGHIJKLMNOPQRSTU", nullptr}, Case{"a'; DROP", nullptr}}) {
    const auto n = terminalName(c.name);
    if (c.upper)
      EXPECT_EQ(n, std::optional<std::string>(c.upper)) << c.name;
    else
      EXPECT_FALSE(n) << c.name;
  }
  for (const char* ok : {"1234", "000000", "123456789012"}) EXPECT_TRUE(validPin(ok)) << ok;
  for (const char* bad : {"", "123", "1234567890123", "12a4", " 1234"})
    EXPECT_FALSE(validPin(bad)) << bad;
}

TEST(TerminalAccounts, AddLoginRemoveInTheFile) {
  TempStore store;
  // The fixture's accounts file already holds TERM3 and TERM4, which is why list() returns exactly
  // those two, in that order.
  Accounts a(store.accounts(), false);
  EXPECT_EQ(a.list(), (std::vector<std::string>{"TERM3", "TERM4"}));
  // Names are compared after upper-casing, so "term3" collides with the existing TERM3 and add
  // throws instead of adding a second account.
  EXPECT_THROW(a.add("term3", "9999"), std::invalid_argument) << "name taken";
  EXPECT_THROW(a.add("TERM5", "12"), std::invalid_argument) << "PIN too short";

  // A wrong PIN and an unknown name both give an empty result, so the caller cannot tell which of
  // the two failed.
  EXPECT_FALSE(a.login("TERM3", "4321"));
  EXPECT_FALSE(a.login("TERM9", "1234"));
  // Login upper-cases the name as add does; the token it returns is what check() later resolves
  // back to the terminal.
  const auto token = a.login("term3", "1234");
  ASSERT_TRUE(token);
  EXPECT_EQ(a.check(*token).status, DeviceCheck::Status::active);
  EXPECT_EQ(a.check(*token).terminal, "TERM3");
  // A token never issued yields status unknown rather than throwing, so a request carrying garbage
  // is treated like one carrying nothing.
  EXPECT_EQ(a.check("0000").status, DeviceCheck::Status::unknown);

  // The file keeps neither the PIN nor the token as they are.
  {
    // The raw bytes are searched so the check holds whatever the storage format: the issued token
    // must not appear, and the PIN must be kept as an argon2id hash.
    std::ifstream in(store.accounts(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes.find(*token), std::string::npos);
    EXPECT_NE(bytes.find("$argon2id$"), std::string::npos);
  }

  // Another process (negozio terminal) sees the same file.
  EXPECT_TRUE(Accounts(store.accounts(), false).remove("TERM3"));
  EXPECT_EQ(a.check(*token).status, DeviceCheck::Status::unknown);
  EXPECT_FALSE(a.login("TERM3", "1234"));
  // Removing a name that is already gone returns false instead of throwing.
  EXPECT_FALSE(a.remove("TERM3"));
  // A path with no accounts file throws, so a mistyped path fails loudly instead of starting with
  // no terminals.
  EXPECT_THROW(Accounts((store.dir / "nessuno.sqlite").string(), false), std::runtime_error);
}

// Every time passed in is explicit, so the waits are exact. Failures are counted per key
// ("T:TERM3"). The first kFree - 1 cost nothing, and the kFree-th imposes a 30 s hold, reported as
// 31 and back to 0 at t0 + 30. The next failure doubles the hold to 60 s (reported 61), and many
// more stop at 15 minutes. A success clears the key.
TEST(TerminalAccounts, WrongPinsWaitLongerAndLonger) {
  LoginLimiter l;
  const auto t0 = LoginLimiter::Clock::now();
  for (int i = 0; i < LoginLimiter::kFree - 1; ++i) l.failed("T:TERM3", t0);
  EXPECT_EQ(l.wait("T:TERM3", t0), 0) << "a few mistypes are free";
  l.failed("T:TERM3", t0);
  EXPECT_EQ(l.wait("T:TERM3", t0), 31);
  EXPECT_EQ(l.wait("T:TERM4", t0), 0) << "other names are not held up";
  EXPECT_EQ(l.wait("T:TERM3", t0 + std::chrono::seconds(30)), 0);
  l.failed("T:TERM3", t0 + std::chrono::seconds(30));
  EXPECT_EQ(l.wait("T:TERM3", t0 + std::chrono::seconds(30)), 61) << "doubled";
  for (int i = 0; i < 20; ++i) l.failed("T:TERM3", t0);
  EXPECT_LE(l.wait("T:TERM3", t0), 15 * 60 + 1) << "never more than 15 minutes";
  l.succeeded("T:TERM3");
  EXPECT_EQ(l.wait("T:TERM3", t0), 0);
}

TEST_F(WebServer, WrongPinIsRefusedAndRepeatedOnesMustWait) {
  Browser b(server->port());
  EXPECT_EQ(b.login("TERM3", "0000"), 401);
  EXPECT_EQ(b.login("TERM7", "1234"), 401);
  EXPECT_TRUE(b.cookie.empty()) << "no token for a wrong PIN";
  EXPECT_EQ(b.post("/api/login", {{"terminal", "TERM3"}})->status, 401);
  // Each of these kFree wrong PINs for TERM4 counts toward the limit, so the next attempt meets
  // the hold whatever PIN it carries.
  for (int i = 0; i < LoginLimiter::kFree; ++i) b.login("TERM4", "0000");
  // Now even the right PIN waits, and is not checked (nor guessed) meanwhile.
  const auto r = b.post("/api/login", {{"terminal", "TERM4"}, {"pin", "5678"}});
  // 429 means the PIN was not even compared: 5678 is TERM4's real PIN, and it would otherwise have
  // given 200 and a cookie.
  ASSERT_EQ(r->status, 429);
  EXPECT_NE(json::parse(r->body)["error"].get<std::string>().find("riprovare fra"),
            std::string::npos);
  EXPECT_TRUE(b.cookie.empty());
}

// Revoke and remove are done through separate Accounts objects on the same file while the server
// runs, as the command-line tool would do. Both devices' next event is refused with 401,
// login:true and a "revocato" message. After that, the revoked TERM3 can log in again with its
// PIN, while the removed TERM4 no longer exists and cannot.
TEST_F(WebServer, RevokedOrRemovedTerminalMustLogInAgain) {
  Browser& b = loggedIn("TERM3");
  Browser& c = loggedIn("TERM4");
  ASSERT_EQ(b.get("/api/state")->status, 200);
  // As `negozio terminal revoke TERM3` and `remove TERM4` do while the server runs.
  ASSERT_TRUE(Accounts(store.accounts(), false).revoke("TERM3"));
  ASSERT_TRUE(Accounts(store.accounts(), false).remove("TERM4"));
  for (Browser* x : {&b, &c}) {
    const auto r = x->event({{"form", "prova"}, {"control", "eanw"}, {"type", "enter"}});
    ASSERT_EQ(r->status, 401);
    const json body = json::parse(r->body);
    EXPECT_EQ(body["login"], true);
    EXPECT_NE(body["error"].get<std::string>().find("revocato"), std::string::npos);
  }
  EXPECT_EQ(b.login("TERM3", "1234"), 200);
  EXPECT_EQ(b.get("/api/state")->status, 200);
  EXPECT_EQ(c.login("TERM4", "5678"), 401);
}

// A second login to the same terminal takes over its one session, showing what the first device
// typed. The first device's later event is refused with replaced:true and never reaches the
// screen: the screen saw only its load and the first "800123", and the server still counts one
// terminal.
TEST_F(WebServer, SecondDeviceTakesTheTerminalOverWhereItWas) {
  Browser& first = loggedIn("TERM3");
  first.state();
  first.event({{"form", "prova"}, {"control", "eanw"}, {"type", "enter"}, {"text", "800123"}});
  Browser& second = loggedIn("TERM3");
  EXPECT_EQ(text(second.state(), "eanw"), "800123") << "the screen as it was left";

  const auto r =
      first.event({{"form", "prova"}, {"control", "eanw"}, {"type", "enter"}, {"text", "LATE"}});
  ASSERT_EQ(r->status, 401);
  const json body = json::parse(r->body);
  EXPECT_EQ(body["replaced"], true);
  EXPECT_EQ(body["error"], "Il terminale TERM3 è stato aperto su un altro dispositivo");
  EXPECT_EQ(screenOf(second).seen, (std::vector<std::string>{"load:11520", "enter:800123"}));
  EXPECT_EQ(server->terminals().size(), 1u);
}

// Requests without a device token, from any page, create nothing and drop nothing.
TEST_F(WebServer, AnonymousRequestsNeitherCreateNorEvictSessions) {
  // Forty tokenless clients each try reading state, restarting and resizing. Each gets 401 and no
  // cookie. The logged-in terminal stays the only one, and its screen history shows that no
  // restart reached it.
  Browser& operatore = loggedIn("TERM3");
  operatore.state();
  operatore.event({{"form", "prova"}, {"control", "eanw"}, {"type", "enter"}, {"text", "1"}});
  for (int i = 0; i < 40; ++i) {
    Browser anon(server->port());
    EXPECT_EQ(anon.get("/api/state")->status, 401);
    EXPECT_EQ(anon.post("/api/restart", json::object())->status, 401);
    EXPECT_EQ(anon.post("/api/viewport", {{"width", 800}, {"height", 600}})->status, 401);
    EXPECT_TRUE(anon.cookie.empty());
  }
  EXPECT_EQ(server->terminals().size(), 1u);
  const auto r =
      operatore.event({{"form", "prova"}, {"control", "eanw"}, {"type", "enter"}, {"text", "2"}});
  ASSERT_EQ(r->status, 200);
  EXPECT_EQ(screenOf(operatore).seen,
            (std::vector<std::string>{"load:11520", "enter:1", "enter:2"}));
}

// The fixture is started with false instead of its default, giving the server mode these tests
// exercise, where no PIN is asked.
class OpenTerminal : public WebServer {
 protected:
  OpenTerminal() : WebServer(false) {}
};

// One tablet on the server's own computer: no PIN, the page logs in by itself.
TEST_F(OpenTerminal, LogsInWithoutPinAndIsStillOneTerminal) {
  Browser a(server->port());
  const auto refused = a.get("/api/state");
  ASSERT_EQ(refused->status, 401);
  // The refusal carries open:true, which is what lets the page know it may log in with empty
  // credentials on its own.
  EXPECT_EQ(json::parse(refused->body)["open"], true);
  // Empty name and PIN are accepted and mapped to TERM3, the fixture's terminal in this mode.
  ASSERT_EQ(a.login("", ""), 200);
  EXPECT_EQ(a.terminal, "TERM3");
  a.event({{"form", "prova"}, {"control", "eanw"}, {"type", "enter"}, {"text", "5"}});

  Browser b(server->port());
  // Any name and PIN land on the same TERM3, so b takes over a's session and sees the "5" typed
  // there, while a is now told it was replaced.
  ASSERT_EQ(b.login("TERM4", "whatever"), 200);
  EXPECT_EQ(b.terminal, "TERM3") << "the only terminal there is";
  EXPECT_EQ(text(b.state(), "eanw"), "5");
  EXPECT_EQ(json::parse(a.get("/api/state")->body)["replaced"], true);
  EXPECT_EQ(server->terminals().size(), 1u);
}

}  // namespace
}  // namespace negozio::web
