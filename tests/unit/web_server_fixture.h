#pragma once
// A terminal server on a loopback port for the tests, with a data folder of its own holding
// two accounts (TERM3 with PIN 1234, TERM4 with PIN 5678), and browsers that keep cookies.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "web/accounts.h"
#include "web/server.h"
#include "web_test_forms.h"

namespace negozio::web {

using nlohmann::json;
using testing::WebTestForm;

// One browser: keeps the cookie the server gives it.
struct Browser {
  explicit Browser(int port) : http("127.0.0.1", port) {}

  httplib::Result keep(httplib::Result r) {
    if (r && r->has_header("Set-Cookie")) {
      const std::string c = r->get_header_value("Set-Cookie");
      cookie = c.substr(0, c.find(';'));
    }
    return r;
  }
  httplib::Headers headers() const {
    return cookie.empty() ? httplib::Headers{} : httplib::Headers{{"Cookie", cookie}};
  }
  httplib::Result get(const std::string& path) { return keep(http.Get(path, headers())); }
  httplib::Result post(const std::string& path, const json& body) {
    return keep(http.Post(path, headers(), body.dump(), "application/json"));
  }
  json state() { return json::parse(get("/api/state")->body); }
  httplib::Result event(json e) { return post("/api/event", e); }
  int login(const std::string& name, const std::string& pin) {
    const auto r = post("/api/login", {{"terminal", name}, {"pin", pin}});
    if (r && r->status == 200) terminal = json::parse(r->body)["terminal"];
    return r ? r->status : -1;
  }

  httplib::Client http;
  std::string cookie;
  std::string terminal;  // the terminal it logged in as
};

// The store's accounts for the tests, hashed once (a PIN hash takes a tenth of a second).
inline const std::string& testAccounts() {
  static const std::string file = [] {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("negozio-web-accounts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string f = accountsFile(dir.string());
    std::filesystem::remove(f);
    Accounts a(f, true);
    a.add("TERM3", "1234");
    a.add("TERM4", "5678");
    return f;
  }();
  return file;
}

// A data folder of its own, with a copy of the accounts.
struct TempStore {
  TempStore() {
    static int n = 0;
    dir = std::filesystem::temp_directory_path() /
          ("negozio-web-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(testAccounts(), accountsFile(dir.string()),
                               std::filesystem::copy_options::overwrite_existing);
  }
  ~TempStore() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string accounts() const { return accountsFile(dir.string()); }
  std::filesystem::path dir;
};

inline ServerOptions testOptions(const TempStore& store, bool withAccounts) {
  ServerOptions o;
  o.terminal.dataDir = store.dir.string();
  o.terminal.terminalName = "TERM3";
  o.terminal.startForm = "prova";
  o.terminal.registerScreens = [](ui::Session& s) {
    s.setLog([](const std::string&) {});
    testing::registerWebTestForm(s);
  };
  if (withAccounts) o.accountsFile = store.accounts();
  return o;
}

class WebServer : public ::testing::Test {
 protected:
  explicit WebServer(bool withAccounts = true, HttpLimits limits = {}) {
    start(withAccounts, limits);
  }
  void start(bool withAccounts, HttpLimits limits) {
    ServerOptions o = testOptions(store, withAccounts);
    o.limits = limits;
    server = std::make_unique<Server>(std::move(o));
    EXPECT_TRUE(server->bind("127.0.0.1", 0));
    thread = std::thread([this] { server->listen(); });
  }
  ~WebServer() override {
    server->stop();
    thread.join();
  }

  // A browser logged in as TERM3 (or `name`), on its start screen.
  Browser& loggedIn(const std::string& name = "TERM3") {
    browsers.push_back(std::make_unique<Browser>(server->port()));
    Browser& b = *browsers.back();
    EXPECT_EQ(b.login(name, name == "TERM4" ? "5678" : "1234"), 200);
    return b;
  }

  // The test screen of the terminal `b` logged in as.
  WebTestForm& screenOf(Browser& b) {
    auto t = server->terminals().find(b.terminal);
    if (!t) throw std::runtime_error("no terminal for " + b.terminal);
    return dynamic_cast<WebTestForm&>(*t->session().form("prova"));
  }

  static std::string text(const json& state, const std::string& control) {
    for (const json& c : state["forms"][0]["controls"])
      if (c["name"] == control) return c["text"];
    return "<none>";
  }

  TempStore store;
  std::unique_ptr<Server> server;
  std::thread thread;
  std::vector<std::unique_ptr<Browser>> browsers;
};

}  // namespace negozio::web
