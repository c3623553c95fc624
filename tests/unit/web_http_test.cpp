// The server on the store network: what slow, idle, oversized, ambiguous or foreign requests
// get, the headers every answer carries, TLS, and a port already taken.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>

#include "web_server_fixture.h"

namespace negozio::web {
namespace {

using Clock = std::chrono::steady_clock;

// A raw TCP connection, to send what no well-behaved client sends.
class Raw {
 public:
  // Connects to the loopback address on the given port; ok_ records only whether connect
  // succeeded, and the tests check it where a failed connection would hide the result.
  explicit Raw(int port) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ok_ = connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  ~Raw() { close(fd_); }
  bool ok() const { return ok_; }
  // MSG_NOSIGNAL makes a write to a connection the server has closed return an error instead of
  // raising SIGPIPE, which would end the test process. The result is true only when the whole
  // string went out in one call.
  bool send(const std::string& s) {
    return ::send(fd_, s.data(), s.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(s.size());
  }
  // What arrives until the peer closes or `ms` pass without data.
  std::string receive(int ms = 3000) {
    std::string got;
    pollfd p{fd_, POLLIN, 0};
    // Each poll waits up to ms for more data. Once the header's blank line has arrived, the wait
    // drops to 500 ms, so a keep-alive server that leaves the connection open costs half a second
    // instead of the full 3.
    while (poll(&p, 1, ms) > 0) {
      char buf[4096];
      const ssize_t n = recv(fd_, buf, sizeof buf, 0);
      // Zero means the peer closed and a negative value is an error; both end the answer with what
      // was collected.
      if (n <= 0) break;
      got.append(buf, static_cast<size_t>(n));
      if (got.find("\r\n\r\n") != std::string::npos && ms > 500) ms = 500;
    }
    return got;
  }
  // True when the server closed the connection within `ms`.
  bool closedWithin(int ms) {
    pollfd p{fd_, POLLIN, 0};
    // A timeout means the connection is still open. When poll reports readable, recv returning 0
    // (or an error) means closed, while one byte of data means the peer is still talking.
    if (poll(&p, 1, ms) <= 0) return false;
    char c;
    return recv(fd_, &c, 1, MSG_DONTWAIT) <= 0;
  }

 private:
  int fd_ = -1;
  bool ok_ = false;
};

int statusOf(const std::string& response) {
  // The status line looks like "HTTP/1.1 413 Payload Too Large", so characters 9 to 11 hold the
  // code, here 413. An empty answer or anything not starting with "HTTP/1." gives -1, so a
  // connection dropped without a reply never matches a real status.
  if (response.rfind("HTTP/1.", 0) != 0 || response.size() < 12) return -1;
  return std::stoi(response.substr(9, 3));
}

// Reads this process's resident size from the "VmRSS:" line of /proc/self/status. For "VmRSS:
// 12345 kB", stol skips the blanks and stops at the space before "kB", giving 12345. It returns -1
// if the line is missing.
long residentKb() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

class WebHttp : public WebServer {
 protected:
  // The Host value the server accepts as its own, built from the port the fixture bound.
  std::string host() const { return "127.0.0.1:" + std::to_string(server->port()); }
  // Each request gets a fresh connection, so one case's leftovers or closed socket cannot affect
  // the next.
  std::string request(const std::string& head) {
    Raw r(server->port());
    r.send(head);
    return r.receive();
  }
};

// Two Content-Lengths, or a Content-Length beside chunked encoding, leave the body's length
// ambiguous and get 400. A declared length of 100 MB gets 413 without the body being awaited. The
// last case shows the same headers and endpoint pass when the framing is sound: the body is
// exactly 20 bytes.
TEST_F(WebHttp, AmbiguousOrTooLargeBodiesAreRefused) {
  const std::string post =
      "POST /api/login HTTP/1.1\r\nHost: " + host() + "\r\nContent-Type: application/json\r\n";
  struct Case {
    std::string headers;
    std::string body;
    int status;
  };
  for (const Case& c : {
           Case{"Content-Length: 2\r\nContent-Length: 40\r\n", "{}", 400},
           Case{"Content-Length: 2\r\nTransfer-Encoding: chunked\r\n", "2\r\n{}\r\n0\r\n\r\n", 400},
           Case{"Content-Length: 100000000\r\n", "{}", 413},
           // Well formed, it reaches the login, which wants a PIN.
           Case{"Content-Length: 20\r\n", R"({"terminal":"TERM3"})", 401},
       }) {
    const std::string answer = request(post + c.headers + "\r\n" + c.body);
    EXPECT_EQ(statusOf(answer), c.status) << c.headers << answer;
  }
}

TEST_F(WebHttp, OversizedChunkedBodyIsCutOffWithMemoryFlat) {
  Raw r(server->port());
  ASSERT_TRUE(r.ok());
  ASSERT_TRUE(r.send("POST /api/event HTTP/1.1\r\nHost: " + host() +
                     "\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n"));
  const long before = residentKb();
  // The chunk size is hexadecimal: 0x100000 is 1048576 bytes.
  const std::string chunk = "100000\r\n" + std::string(0x100000, 'x') + "\r\n";  // 1 MB
  int sent = 0;
  while (sent < 300 && r.send(chunk)) ++sent;
  EXPECT_LT(sent, 300) << "the server read 300 MB of one request";
  // Resident memory may grow by less than 20 MB while the body arrives, so the server must refuse
  // or discard the data instead of buffering it.
  EXPECT_LT(residentKb() - before, 20 * 1024) << "kB grown while the body came";
  // The server still answers.
  Browser b(server->port());
  EXPECT_EQ(b.get("/")->status, 200);
}

TEST_F(WebHttp, ForeignHostOrOriginIsRefused) {
  const std::string port = std::to_string(server->port());
  struct Case {
    std::string host;
    std::string origin;  // empty: none sent
    int status;
  };
  for (const Case& c : {
           Case{"127.0.0.1:" + port, "", 200},
           Case{"localhost:" + port, "http://localhost:" + port, 200},
           Case{"[::1]:" + port, "", 200},
           Case{"evil.example:" + port, "", 403},  // a page of another site renamed to us
           Case{"127.0.0.1:1", "", 403},
           Case{"127.0.0.1", "", 403},
           Case{"127.0.0.1:" + port, "http://evil.example", 403},
           Case{"127.0.0.1:" + port, "https://127.0.0.1:" + port, 403},
           Case{"127.0.0.1:" + port, "null", 403},
       }) {
    std::string head = "GET /api/state HTTP/1.1\r\nHost: " + c.host + "\r\n";
    if (!c.origin.empty()) head += "Origin: " + c.origin + "\r\n";
    const int status = statusOf(request(head + "\r\n"));
    // Past the address check, a device without a token is asked to log in.
    EXPECT_EQ(status, c.status == 200 ? 401 : 403) << c.host << " / " << c.origin;
  }
  // An HTTP/1.0 request may omit Host, and without one it is refused like a foreign name.
  EXPECT_EQ(statusOf(request("GET / HTTP/1.0\r\n\r\n")), 403) << "no Host at all";
}

// The name the store's router gives the server is not one the machine knows: --host adds it.
TEST(WebServe, ExtraHostNamesTheTabletsUse) {
  TempStore store;
  ServerOptions o = testOptions(store, true);
  o.hostNames = {"negozio.lan"};
  Server s(std::move(o));
  ASSERT_TRUE(s.bind("127.0.0.1", 0));
  // listen blocks until stop, so it runs on its own thread, and the thread is joined only after
  // stop.
  std::thread t([&] { s.listen(); });
  const std::string port = std::to_string(s.port());
  for (const auto& [host, status] :
       std::vector<std::pair<std::string, int>>{{"negozio.lan:" + port, 401},
                                                {"NEGOZIO.LAN:" + port, 401},
                                                {"altro.lan:" + port, 403}}) {
    httplib::Client c("127.0.0.1", s.port());
    const auto r = c.Get("/api/state", {{"Host", host}});
    ASSERT_TRUE(r) << host;
    EXPECT_EQ(r->status, status) << host;
  }
  s.stop();
  t.join();
}

// The static page, a script, an API path and a path that does not exist all carry the framing,
// referrer and content policies. Cache-Control is no-store exactly on /api/ paths and on no
// others, which the equality of the two booleans checks both ways.
TEST_F(WebHttp, EveryAnswerCarriesTheSecurityHeaders) {
  Browser& b = loggedIn();
  for (const char* path : {"/", "/renderer.js", "/api/state", "/nothing"}) {
    const auto r = b.get(path);
    ASSERT_TRUE(r) << path;
    EXPECT_NE(r->get_header_value("Content-Security-Policy").find("frame-ancestors 'none'"),
              std::string::npos)
        << path;
    EXPECT_NE(r->get_header_value("Content-Security-Policy").find("default-src 'self'"),
              std::string::npos)
        << path;
    EXPECT_EQ(r->get_header_value("Referrer-Policy"), "no-referrer") << path;
    EXPECT_EQ(r->get_header_value("X-Frame-Options"), "DENY") << path;
    EXPECT_EQ(r->get_header_value("Cache-Control") == "no-store",
              std::string(path).rfind("/api/", 0) == 0)
        << path;
  }
}

// Slow senders and idle keep-alive connections each hold only their own connection: a tablet's
// request is answered long before any of them times out.
TEST_F(WebHttp, SlowAndIdleConnectionsDoNotHoldUpOthers) {
  // Twenty-five connections send nothing, and twenty-five send a request line and then never
  // finish their headers.
  std::vector<std::unique_ptr<Raw>> idle, slow;
  for (int i = 0; i < 25; ++i) {
    idle.push_back(std::make_unique<Raw>(server->port()));
    slow.push_back(std::make_unique<Raw>(server->port()));
    slow.back()->send("GET / HTTP/1.1\r\nHost: " + host() + "\r\n");
  }
  std::atomic<bool> done{false};
  // Every 50 ms a new header line goes to each slow connection, for at most 100 rounds (about 5
  // s), so each one keeps looking active instead of idle.
  std::thread trickle([&] {
    for (int line = 0; !done && line < 100; ++line) {
      for (auto& s : slow) s->send("X-Slow-" + std::to_string(line) + ": 1\r\n");
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  });
  // The pause lets the server accept all fifty connections before the measured request arrives.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  Browser& b = loggedIn();
  const auto t0 = Clock::now();
  const auto r = b.get("/api/state");
  const auto took = Clock::now() - t0;
  // done is set before join so the trickle thread stops at its next round instead of running out
  // its 100 lines.
  done = true;
  trickle.join();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  // The fault this catches is a request queued behind them for the idle timeout (30 s).
  EXPECT_LT(took, std::chrono::seconds(2));
}

class WebHttpShortIdle : public WebHttp {
 protected:
  // The fixture's server is stopped and its listening thread joined before start runs again with a
  // one-second idle limit; starting first would leave two servers and an unjoined thread.
  WebHttpShortIdle() : WebHttp() {
    server->stop();
    thread.join();
    HttpLimits l;
    l.idleSeconds = 1;
    start(true, l);
  }
};

TEST_F(WebHttpShortIdle, IdleConnectionsAreClosed) {
  Raw silent(server->port()), halfHeader(server->port());
  ASSERT_TRUE(silent.ok());
  halfHeader.send("GET / HTTP/1.1\r\nHost: ");
  // Four seconds leaves room well past the one-second limit for both the silent connection and the
  // one stuck halfway through a header.
  EXPECT_TRUE(silent.closedWithin(4000));
  EXPECT_TRUE(halfHeader.closedWithin(4000));
}

// The bind fails instead of throwing, and bindError must name the port and say it is "già in uso".
// The first server, bound to that port, must keep answering.
TEST_F(WebHttp, SecondServerOnATakenPortSaysWhichPort) {
  Server second(testOptions(store, true));
  EXPECT_FALSE(second.bind("127.0.0.1", server->port()));
  EXPECT_NE(second.bindError().find(std::to_string(server->port())), std::string::npos)
      << second.bindError();
  EXPECT_NE(second.bindError().find("già in uso"), std::string::npos) << second.bindError();
  // The first one still serves.
  EXPECT_EQ(Browser(server->port()).get("/")->status, 200);
}

// Runs a command; its exit code and what it printed.
int shell(const std::string& command, std::string& out) {
  // 2>&1 puts error messages into out as well, since the refusals checked below go to standard
  // error.
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  char buf[512];
  while (p && fgets(buf, sizeof buf, p)) out += buf;
  // When popen fails, status is -1 and the result is -1. A process killed by a signal also gives
  // -1, because WIFEXITED is false.
  const int status = p ? pclose(p) : -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int run(const std::string& args, std::string& out) {
  // NEGOZIO_BINARY is the program's path, supplied to the build from outside this file.
  return shell(std::string(NEGOZIO_BINARY) + " " + args, out);
}

// Each command must exit non-zero and print the expected message: an unreadable certificate path,
// a file that is not PEM, and a TERM1 missing from the fixture's accounts (which hold TERM3 and
// TERM4). After the accounts file is deleted, listening on every interface exits with code 1 and
// prints the command that would register a terminal.
TEST(WebServe, RefusesWhatCannotServeTheStoreSafely) {
  TempStore store;
  const std::string data = " --data " + store.dir.string();
  struct Case {
    std::string args;
    const char* says;
  };
  for (const Case& c : {
           Case{"serve --listen 127.0.0.1:0 --tls-cert /nessuno.pem --tls-key /nessuno.key" + data,
                "impossibile leggere il certificato /nessuno.pem"},
           Case{
               "serve --listen 127.0.0.1:0 --tls-cert /etc/hostname --tls-key /etc/hostname" + data,
               "non è un file PEM"},
           Case{"serve --listen 0.0.0.0:0 --terminal TERM1" + data, "negozio terminal add"},
       }) {
    std::string out;
    EXPECT_NE(run(c.args, out), 0) << c.args;
    EXPECT_NE(out.find(c.says), std::string::npos) << c.args << "\n" << out;
  }
  // No accounts: not on the store network.
  std::filesystem::remove(store.accounts());
  std::string out;
  EXPECT_EQ(run("serve --listen 0.0.0.0:0" + data, out), 1);
  EXPECT_NE(out.find("nessun terminale registrato"), std::string::npos) << out;
  EXPECT_NE(out.find("negozio terminal add TERM1 --data"), std::string::npos) << out;
}

TEST(WebServe, HelpForTheProgramAndEachCommand) {
  struct Case {
    const char* args;
    int rc;
    const char* says;
  };
  // Help exits 0 and names something each command takes; an unknown command, or terminal add
  // without --data, exits 2 with the reason.
  for (const Case& c :
       {Case{"--help", 0, "negozio terminal add"}, Case{"serve --help", 0, "--tls-cert"},
        Case{"terminal --help", 0, "revoke"}, Case{"init --help", 0, "--articles"},
        Case{"import-articles --help", 0, "--data"},
        Case{"vendi --help", 2, "comando sconosciuto: vendi"},
        Case{"terminal add TERM1", 2, "--data"}}) {
    std::string out;
    EXPECT_EQ(run(c.args, out), c.rc) << c.args << "\n" << out;
    EXPECT_NE(out.find(c.says), std::string::npos) << c.args << "\n" << out;
  }
}

TEST(WebServe, TlsServesTheTerminalWithASecureCookie) {
  // command -v only checks that the tools exist, so machines without them skip the test instead of
  // failing it.
  if (std::system("command -v openssl >/dev/null && command -v curl >/dev/null") != 0)
    GTEST_SKIP() << "openssl and curl are needed to make and try a certificate";
  TempStore store;
  const std::string cert = (store.dir / "cert.pem").string(),
                    key = (store.dir / "key.pem").string();
  // A self-signed certificate for localhost, valid for one day and written without a passphrase
  // (-nodes), so the server can load the key unattended.
  ASSERT_EQ(std::system(("openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost "
                         "-keyout " +
                         key + " -out " + cert + " >/dev/null 2>&1")
                            .c_str()),
            0);
  auto pem = [](const std::string& f) {
    std::ifstream in(f);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  };
  ServerOptions o = testOptions(store, true);
  // tlsCert and tlsKey take the PEM text itself, not the file paths, hence the files are read into
  // strings first.
  o.tlsCert = pem(cert);
  o.tlsKey = pem(key);
  Server s(std::move(o));
  ASSERT_TRUE(s.bind("127.0.0.1", 0));
  std::thread t([&] { s.listen(); });
  std::string out;
  const std::string url = "https://127.0.0.1:" + std::to_string(s.port()) + "/api/login";
  // -k accepts the self-signed certificate, and -i prints the response headers, so the Set-Cookie
  // line and its Secure attribute end up in out.
  shell(
      "curl -sk -i -H 'Content-Type: application/json' "
      "-d '{\"terminal\":\"TERM3\",\"pin\":\"1234\"}' " +
          url,
      out);
  // The server is stopped and its thread joined before the checks, so the thread is ended on every
  // path through the test.
  s.stop();
  t.join();
  EXPECT_NE(out.find("HTTP/1.1 200"), std::string::npos) << out;
  EXPECT_NE(out.find("; Secure"), std::string::npos) << out;
}

}  // namespace
}  // namespace negozio::web
