// A barcode scan through the terminal server, the way the page does it: POST /api/event with
// Enter in the EAN field of the store-order screen, timed from the request until the answer
// (the changes since the state the page holds) is received, parsed and applied to the page's
// copy of the state. The server runs in this process on 127.0.0.1 (a free port);
// each scan starts from the state "Annulla" leaves (untimed). The page's side is one
// keep-alive connection, as a browser keeps it; each answer is checked as the page checks
// it (status, the base of a patch, the version grown by one, every operation applied), and
// at the end the page's copy must be the server's whole state.
//
// Run: build/bench/http_bench [--articles N] [--scans N] [--seed S] [--store DIR] [--accounts]
// Without --store the store is made in a temporary folder and removed at the end; with it
// the store is made there the first time and kept, so later runs skip the making.
// Prints the median, 90th and 99th percentile of the round trips in milliseconds.
// The "cpu" line is the CPU time of the same intervals: on a busy machine it leaves out the
// waits for a core that the wall clock includes.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/demo_store.h"
#include "app/screens.h"
#include "basic/text.h"
#include "bench_util.h"
#include "data/connection.h"
#include "web/accounts.h"
#include "web/server.h"

namespace fs = std::filesystem;
using namespace negozio;
using Clock = std::chrono::steady_clock;
using nlohmann::json;

using bench::BenchStore;
using bench::loadAverage;
using bench::percentile;
using bench::sampleBarcodes;

namespace {

constexpr const char* kHost = "127.0.0.1";  // loopback only
constexpr const char* kJson = "application/json";

// The text of a control in a state answer, or nothing.
std::optional<std::string> controlText(const json& state, const std::string& form,
                                       const std::string& control) {
  const auto forms = state.find("forms");
  if (forms == state.end()) return std::nullopt;
  for (const json& f : *forms) {
    if (f.value("name", "") != form) continue;
    for (const json& c : f.at("controls")) {
      if (c.value("name", "") != control) continue;
      const auto text = c.find("text");
      if (text != c.end() && text->is_string()) return text->get<std::string>();
    }
  }
  return std::nullopt;
}

// One JSON Patch operation applied to `doc` as the page applies it (add, remove, replace;
// every object on the way must be there); false when it does not fit. The value is moved
// out of the operation.
bool applyOp(json& doc, json& op) {
  const auto name = op.find("op"), where = op.find("path"), value = op.find("value");
  if (name == op.end() || where == op.end() || !name->is_string() || !where->is_string())
    return false;
  const std::string& kind = name->get_ref<const std::string&>();
  const std::string& path = where->get_ref<const std::string&>();
  if (kind != "remove" && value == op.end()) return false;
  if (path.empty() || path[0] != '/') return false;
  json* at = &doc;
  std::string key;
  for (size_t start = 1;;) {
    const size_t slash = path.find('/', start);
    key.assign(path, start, slash == std::string::npos ? std::string::npos : slash - start);
    // "~1" is "/", "~0" is "~".
    for (size_t t = key.find('~'); t != std::string::npos; t = key.find('~', t + 1))
      key.replace(t, 2, key.compare(t, 2, "~1") == 0 ? "/" : "~");
    size_t index = 0;
    const bool array = at->is_array();
    if (array) {
      const bool end = key == "-" && slash == std::string::npos && kind == "add";
      index = end ? at->size() : 0;
      if (!end) {
        const auto [p, ec] = std::from_chars(key.data(), key.data() + key.size(), index);
        if (ec != std::errc() || p != key.data() + key.size()) return false;
      }
      const size_t limit =
          kind == "add" && slash == std::string::npos ? at->size() + 1 : at->size();
      if (index >= limit) return false;
    } else if (!at->is_object()) {
      return false;
    }
    if (slash != std::string::npos) {  // a step on the way
      if (array) {
        at = &(*at)[index];
      } else {
        const auto it = at->find(key);
        if (it == at->end()) return false;
        at = &*it;
      }
      start = slash + 1;
      continue;
    }
    if (kind == "remove") {
      if (array)
        at->erase(index);
      else if (at->erase(key) == 0)
        return false;
    } else if (kind == "add" && array) {
      at->insert(at->begin() + static_cast<std::ptrdiff_t>(index), std::move(*value));
    } else if (kind == "add" || kind == "replace") {
      (array ? (*at)[index] : (*at)[key]) = std::move(*value);
    } else {
      return false;
    }
    return true;
  }
}

// One keep-alive HTTP/1.1 connection to the server, as a browser keeps it: a request written
// in one piece, the answer read by its Content-Length into a buffer that is kept.
class Connection {
 public:
  explicit Connection(int port) : port_(port) {}
  ~Connection() { drop(); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  struct Answer {
    int status = -1;  // -1: no answer
    std::string_view setCookie;
    std::string_view body;  // valid until the next request
  };
  Answer request(const char* method, const std::string& path, const std::string& cookie,
                 const std::string& body) {
    out_.clear();
    out_.append(method).append(" ").append(path).append(" HTTP/1.1\r\nHost: ");
    out_.append(kHost).append(":").append(std::to_string(port_)).append("\r\n");
    if (!cookie.empty()) out_.append("Cookie: ").append(cookie).append("\r\n");
    if (method[0] == 'P') {
      out_.append("Content-Type: application/json\r\nContent-Length: ");
      out_.append(std::to_string(body.size())).append("\r\n");
    }
    out_.append("\r\n").append(body);
    if (fd_ < 0 && !open()) return {};
    if (!sendAll() || !receive()) {
      drop();
      return {};
    }
    Answer a;
    a.status = status_;
    a.setCookie = setCookie_;
    a.body = std::string_view(in_).substr(headEnd_, length_);
    return a;
  }

 private:
  bool open() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port_));
    inet_pton(AF_INET, kHost, &a.sin_addr);
    const int one = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);  // as browsers do
    if (fd_ >= 0 && connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return true;
    drop();
    return false;
  }
  void drop() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  bool sendAll() {
    for (size_t done = 0; done < out_.size();) {
      const ssize_t n = send(fd_, out_.data() + done, out_.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }
  // Reads one whole answer: the status line, the headers it needs, the body.
  bool receive() {
    in_.clear();
    headEnd_ = std::string::npos;
    for (;;) {
      if (headEnd_ == std::string::npos) {
        const size_t blank = in_.find("\r\n\r\n");
        if (blank != std::string::npos) {
          headEnd_ = blank + 4;
          if (!parseHead(std::string_view(in_).substr(0, blank + 2))) return false;
        }
      }
      if (headEnd_ != std::string::npos && in_.size() >= headEnd_ + length_) return true;
      const size_t have = in_.size();
      in_.resize(have + 16384);
      const ssize_t n = recv(fd_, in_.data() + have, 16384, 0);
      in_.resize(have + static_cast<size_t>(std::max<ssize_t>(n, 0)));
      if (n <= 0) return false;
    }
  }
  bool parseHead(std::string_view head) {
    // "HTTP/1.1 200 OK"
    if (head.size() < 12 || !head.starts_with("HTTP/1.1 ")) return false;
    status_ = std::atoi(std::string(head.substr(9, 3)).c_str());
    length_ = std::string::npos;
    setCookie_ = {};
    for (size_t at = head.find("\r\n") + 2; at < head.size();) {
      const size_t end = head.find("\r\n", at);
      const std::string_view line = head.substr(at, end - at);
      at = end + 2;
      const size_t colon = line.find(':');
      if (colon == std::string_view::npos) continue;
      std::string name(line.substr(0, colon));
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      std::string_view value = line.substr(colon + 1);
      while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
      if (name == "content-length") length_ = std::strtoul(std::string(value).c_str(), nullptr, 10);
      if (name == "set-cookie") setCookie_ = value;
      if (name == "transfer-encoding") return false;  // the server always sends a length
    }
    return length_ != std::string::npos;
  }

  int port_;
  int fd_ = -1;
  std::string out_, in_;
  size_t headEnd_ = 0, length_ = 0;
  int status_ = -1;
  std::string_view setCookie_;
};

// The page's side of one terminal: its cookie, the numbering of its events, and the state it
// holds.
class Page {
 public:
  explicit Page(int port) : conn_(port) {}

  // Status and parsed body; status -1 when there was no answer, -2 when the answer does not
  // fit the state held (a patch from another base, or one that does not apply), -3 when the
  // state's version did not grow with the event.
  std::pair<int, json> post(const std::string& path, const json& body) {
    return answer(conn_.request("POST", path, cookie_, body.dump()));
  }
  std::pair<int, json> get(const std::string& path) {
    return answer(conn_.request("GET", path, cookie_, {}));
  }
  std::pair<int, json> event(const std::string& form, const std::string& control, const char* type,
                             const std::optional<std::string>& text = {}) {
    json e = {{"form", form},  {"control", control}, {"type", type},
              {"seq", ++seq_}, {"client", "bench"},  {"have", sent_}};
    if (text) e["text"] = *text;
    const std::int64_t before = version();
    auto r = post("/api/event", e);
    // Every event handled is a new version of the state.
    if (r.first == 200 && version() != before + 1) r.first = -3;
    return r;
  }
  // Size of the last answer's body.
  size_t lastBytes() const { return lastBytes_; }
  // The state as the page holds it after the last answer.
  const json& state() const { return held_; }

 private:
  std::int64_t version() const {
    return held_.is_object() ? held_.value("version", std::int64_t{0}) : 0;
  }
  std::pair<int, json> answer(const Connection::Answer& r) {
    if (r.status < 0) return {-1, json()};
    // Set-Cookie: negozio_terminale=ID; Path=/; ... -> keep "negozio_terminale=ID".
    if (!r.setCookie.empty()) cookie_ = std::string(r.setCookie.substr(0, r.setCookie.find(';')));
    lastBytes_ = r.body.size();
    json body = json::parse(r.body, nullptr, false);
    // As the page does: the whole state, or the changes applied to the copy it holds (state()).
    if (!body.is_discarded() && (body.contains("forms") || body.contains("patch"))) {
      if (auto patch = body.find("patch"); patch != body.end()) {
        if (body.value("base", std::int64_t{-1}) != sent_) return {-2, json()};
        if (!patch->is_array()) return {-2, json()};
        for (json& op : *patch)
          if (!applyOp(held_, op)) return {-2, json()};
      } else {
        held_ = body;
        held_.erase("error");
        held_.erase("duplicate");
      }
      sent_ = body.value("sent", std::int64_t{0});
      held_.erase("sent");
    }
    return {r.status, std::move(body)};
  }

  Connection conn_;
  std::string cookie_;
  std::int64_t seq_ = 0;
  size_t lastBytes_ = 0;
  json held_;              // the state as the page holds it
  std::int64_t sent_ = 0;  // the number of the answer it holds
};

}  // namespace

int main(int argc, char** argv) {
  int articles = 200000, scans = 3000;
  unsigned seed = 20261212;
  fs::path store;
  bool accounts = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--accounts") accounts = true;
    if (a == "--help" || a == "-h") {
      std::printf(
          "usage: http_bench [--articles N] [--scans N] [--seed S] [--store DIR] [--accounts]\n"
          "  a scan's round trip through the terminal server on 127.0.0.1; --store keeps the\n"
          "  store made the first time (%d articles by default) for later runs; --accounts\n"
          "  logs in with a terminal account and PIN, as a tablet on the store network does\n"
          "  (every request then checks its device token), instead of the one open terminal\n",
          articles);
      return 0;
    }
  }
  // The flag takes no value: the pairs below start after it.
  std::vector<char*> args(argv, argv + argc);
  std::erase_if(args, [](const char* a) { return std::string_view(a) == "--accounts"; });
  argc = static_cast<int>(args.size());
  argv = args.data();
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--articles") articles = std::atoi(argv[i + 1]);
    if (a == "--scans") scans = std::atoi(argv[i + 1]);
    if (a == "--seed") seed = static_cast<unsigned>(std::atol(argv[i + 1]));
    if (a == "--store") store = argv[i + 1];
  }
  if (articles < 1 || scans < 1) {
    std::fprintf(stderr, "--articles and --scans want positive numbers\n");
    return 2;
  }
  const BenchStore made(store, "http", articles, DateTime{2026, 12, 12});
  store = made.path;

  int rc = 0;
  std::vector<double> ms, cpu;
  std::vector<double> answerBytes;
  {
    web::ServerOptions options;
    options.terminal.dataDir = store.string();
    options.terminal.terminalName = "TERM2";
    if (accounts) {
      // TERM2 with the PIN the load benchmark gives its accounts, made the first time: the two
      // benchmarks can share a store.
      options.accountsFile = web::accountsFile(store.string());
      web::Accounts file(options.accountsFile, true);
      const auto names = file.list();
      if (std::find(names.begin(), names.end(), "TERM2") == names.end()) file.add("TERM2", "1234");
      options.terminal.terminalName.clear();
    }
    options.terminal.registerScreens = app::registerScreens;
    options.fontFiles.clear();
    web::Server server(std::move(options));
    if (!server.bind(kHost, 0)) {
      std::fprintf(stderr, "cannot listen on %s\n", kHost);
      return 1;
    }
    std::thread serving([&] { server.listen(); });

    {
      Page page(server.port());
      auto check = [&](const std::pair<int, json>& r, const char* what) {
        if (r.first != 200 || r.second.is_discarded() || r.second.contains("error")) {
          std::fprintf(stderr, "%s: status %d %s\n", what, r.first,
                       r.second.is_discarded() ? "" : r.second.dump().substr(0, 300).c_str());
          return false;
        }
        return true;
      };
      // As the page starts, then the operator's way to the order screen: ACCEDI, orders
      // menu, a customer, "Inserisco Articoli".
      bool ready =
          check(page.post("/api/login",
                          accounts ? json{{"terminal", "TERM2"}, {"pin", "1234"}} : json::object()),
                "login") &&
          check(page.post("/api/viewport", {{"width", 1280}, {"height", 800}}), "viewport") &&
          check(page.get("/api/state?have=0"), "state") &&
          check(page.event("quovam", "Command3", "click"), "ACCEDI") &&
          check(page.event("quovam", "Command12", "click"), "orders menu") &&
          check(page.event("quova01", "descliw", "change", "BENCH"), "customer");
      if (ready) {
        const auto r = page.event("quova01", "Command2", "click");
        ready = check(r, "Inserisco Articoli") && page.state().value("active", "") == "quova02";
      }
      if (!ready) {
        std::fprintf(stderr, "the order screen did not open\n");
        rc = 1;
      }
      const std::vector<std::string> codes =
          ready ? sampleBarcodes(store / "c/vovezavazud/dati.sqlite", static_cast<size_t>(scans),
                                 seed)
                : std::vector<std::string>{};
      if (ready && codes.empty()) {
        std::fprintf(stderr, "no barcode in the terminal's list\n");
        rc = 1;
      }

      ms.reserve(codes.size());
      const size_t warmup = std::min<size_t>(100, codes.size());
      for (size_t i = 0; rc == 0 && i < warmup + codes.size(); ++i) {
        const std::string& code = codes[i % codes.size()];
        const double ca = bench::cpuMs(CLOCK_PROCESS_CPUTIME_ID);
        const auto a = Clock::now();
        const auto r = page.event("quova02", "eanw", "enter", code);
        const auto b = Clock::now();
        const double cb = bench::cpuMs(CLOCK_PROCESS_CPUTIME_ID);
        const auto desc = controlText(page.state(), "quova02", "descrw");
        if (!check(r, "scan") || !desc || desc->empty() || desc->starts_with("????")) {
          std::fprintf(stderr, "scan %zu of %s did not show the article\n", i, code.c_str());
          rc = 1;
          break;
        }
        if (i >= warmup) {
          ms.push_back(std::chrono::duration<double, std::milli>(b - a).count());
          cpu.push_back(cb - ca);
        }
        if (i >= warmup) answerBytes.push_back(static_cast<double>(page.lastBytes()));
        if (!check(page.event("quova02", "Command13", "click"), "Annulla")) rc = 1;
      }
      // After all the answers applied, the page's copy is the server's whole state.
      if (rc == 0) {
        const json held = page.state();
        const auto whole = page.get("/api/state");
        if (whole.first != 200 || held != whole.second) {
          std::fprintf(stderr, "the page's copy is not the server's state\n");
          rc = 1;
        }
      }
    }
    server.stop();
    serving.join();
  }

  if (rc == 0) {
    std::printf("store: %s, %zu scans over HTTP on %s, seed %u, %s\n",
                made.reused ? "reused" : (std::to_string(articles) + " articles").c_str(),
                ms.size(), kHost, seed, accounts ? "terminal account with PIN" : "open terminal");
    std::printf(
        "POST /api/event (Enter in quova02.eanw -> changes received, parsed and applied), "
        "answer bytes median %.0f max %.0f:\n",
        percentile(answerBytes, 0.5), percentile(answerBytes, 1.0));
    std::printf("  wall   median %.4f ms  p90 %.4f ms  p99 %.4f ms  max %.4f ms\n",
                percentile(ms, 0.5), percentile(ms, 0.9), percentile(ms, 0.99),
                percentile(ms, 1.0));
    std::printf(
        "  cpu    median %.4f ms  p90 %.4f ms  p99 %.4f ms  (process CPU time, both ends)\n",
        percentile(cpu, 0.5), percentile(cpu, 0.9), percentile(cpu, 0.99));
    std::printf("  load average at the end: %s", loadAverage().c_str());
    const bool met = percentile(ms, 0.5) < 0.5 && percentile(ms, 0.99) < 2.0 &&
                     percentile(answerBytes, 1.0) < 4096;
    std::printf("  target: median < 0.5 ms, p99 < 2 ms, answer < 4 KB: %s\n",
                met ? "met" : "MISSED");
  }
  return rc;
}
