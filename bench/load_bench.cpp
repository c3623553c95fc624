// A busy hour of a large store, replayed on one `negozio serve` over loopback: N tablets, each
// logged in with its own terminal account, scanning articles into store orders (a scan, its
// quantity, the line confirmed), now and then finding an article by part of its description,
// and confirming its order once a minute. Each tablet behaves as the page does: it holds the
// state and applies the changes each answer carries.
//
// Run: build-bench/bench/load_bench [--terminals 100] [--seconds 300] [--articles 200000]
//      [--scans-per-second 2] [--store DIR] [--negozio PATH]
// The store is made in DIR the first time (with `negozio init --demo`) and its terminals
// registered (TERM1 ... TERMn, PIN 1234); later runs reuse it (orders already confirmed stay).
// The server runs as its own process on 127.0.0.1 (loopback only), so its memory is its own.
//
// Prints: round trips (median, p99, max) of every request, the same for other tablets'
// requests while one confirms, errors, forced re-logins, lines acknowledged against lines
// found in the order tables and order files, and the server's largest resident memory.
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench_util.h"
#include "data/connection.h"
#include "web/accounts.h"

namespace fs = std::filesystem;
using namespace negozio;
using Clock = std::chrono::steady_clock;
using nlohmann::json;

extern char** environ;

namespace {

constexpr const char* kHost = "127.0.0.1";  // loopback only
constexpr const char* kPin = "1234";

struct Sample {
  double start;  // seconds since the run began
  double ms;
  int terminal;
  std::string what;  // the request: its path, or the control of an event
};

struct Window {
  double from, to;
  int terminal;
};

struct Totals {
  std::mutex mutex;
  std::vector<Sample> samples;
  std::vector<Window> confirmations;
  std::atomic<long> errors{0}, relogins{0}, lines{0}, colli{0}, searches{0}, confirmed{0};
  std::atomic<long> transportErrors{0};
  std::atomic<long> unanswered{0};  // "Conferma" sent, no answer: the line may or may not be in
};

std::string controlValue(const json& state, const std::string& form, const std::string& control,
                         const char* key) {
  for (const json& f : state.value("forms", json::array())) {
    if (f.value("name", "") != form) continue;
    for (const json& c : f.value("controls", json::array()))
      if (c.value("name", "") == control && c.contains(key) && c[key].is_string())
        return c[key].get<std::string>();
  }
  return {};
}

class Tablet {
 public:
  Tablet(int port, int index, const std::string& name, Totals& totals, Clock::time_point t0)
      : cli_(kHost, port), index_(index), name_(name), totals_(totals), t0_(t0) {
    cli_.set_keep_alive(true);
    cli_.set_tcp_nodelay(true);
    cli_.set_read_timeout(std::chrono::seconds(120));
  }

  bool login() {
    auto r = cli_.Post("/api/login", json{{"terminal", name_}, {"pin", kPin}}.dump(),
                       "application/json");
    if (!r || r->status != 200) return false;
    const std::string c = r->get_header_value("Set-Cookie");
    cookie_ = c.substr(0, c.find(';'));
    return true;
  }

  // One request as the page sends it; the state after it (the answer applied), or nothing on
  // an error (counted).
  std::optional<json> send(const std::string& method, const std::string& path, json body = {}) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      httplib::Headers h{{"Cookie", cookie_}};
      const double start = seconds();
      const auto a = Clock::now();
      if (path == "/api/event") body["have"] = sent_;
      httplib::Result r = method == "GET" ? cli_.Get(path + "?have=" + std::to_string(sent_), h)
                                          : cli_.Post(path, h, body.dump(), "application/json");
      if (!r) {
        ++totals_.transportErrors;
        ++totals_.errors;
        return std::nullopt;
      }
      json answer = json::parse(r->body, nullptr, false);
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - a).count();
      {
        std::lock_guard g(totals_.mutex);
        totals_.samples.push_back(
            {start, ms, index_,
             path == "/api/event" ? body.value("control", std::string("answer")) : path});
      }
      if (r->status == 401) {  // the page would show its login form
        ++totals_.relogins;
        if (!login()) break;
        continue;
      }
      if (answer.is_discarded() || r->status != 200) {
        ++totals_.errors;
        if (!answer.is_discarded() && errorsShown_++ < 3)
          std::fprintf(stderr, "%s %s %s: %d %s\n", name_.c_str(), method.c_str(), path.c_str(),
                       r->status, answer.dump().substr(0, 200).c_str());
        if (!answer.is_discarded()) apply(answer);
        return std::nullopt;
      }
      apply(answer);
      return held_;
    }
    ++totals_.errors;
    return std::nullopt;
  }

  std::optional<json> event(const std::string& form, const std::string& control, const char* type,
                            std::optional<std::string> text = {}, int row = -1, int col = -1) {
    json e = {
        {"form", form}, {"control", control}, {"type", type}, {"seq", ++seq_}, {"client", client_}};
    if (text) e["text"] = *text;
    if (row >= 0) e["row"] = row, e["col"] = col;
    return send("POST", "/api/event", e);
  }

  // From the main screen to the store order's scanning screen.
  bool toOrderScreen() {
    auto s = event("quova01", "descliw", "change", "CARICO " + name_);
    s = event("quova01", "Command2", "click");
    return s && s->value("active", "") == "quova02";
  }

  bool start() {
    if (!login()) return false;
    if (!send("POST", "/api/viewport", {{"width", 1280}, {"height", 800}})) return false;
    auto s = send("GET", "/api/state");
    if (!s) return false;
    event("quovam", "Command3", "click");
    event("quovam", "Command12", "click");
    return toOrderScreen();
  }

  // A scan, its quantity and the line confirmed; true when the line was taken.
  bool scan(const std::string& ean, int colli) {
    auto s = event("quova02", "eanw", "enter", ean);
    if (!s) return false;
    if (s->value("dialog", json()).is_object()) return answerDialog(), false;
    event("quova02", "quanw", "change", std::to_string(colli));
    return writeLine(colli);
  }

  // "Conferma" on the line on screen; true when the screen says it wrote it. The screen
  // empties the barcode only once the line is in the order table, and it is the one sign
  // of this tablet's own line: the total counts the lines of a table that other tablets
  // share, add to and confirm meanwhile.
  bool writeLine(int colli) {
    if (controlValue(held_, "quova02", "eanw", "text").empty()) return answerDialog(), false;
    const auto s = event("quova02", "Command5", "click");
    if (!s) {
      ++totals_.unanswered;
      return false;
    }
    if (s->value("dialog", json()).is_object()) return answerDialog(), false;
    if (!controlValue(*s, "quova02", "eanw", "text").empty()) return false;
    ++totals_.lines;
    totals_.colli += colli;
    return true;
  }

  // Part of a description, the search, the first result touched, its quantity confirmed.
  void search(const std::string& part) {
    event("quova02", "descrw", "click");  // brings up the letter keys
    event("quova02", "descrw", "change", part);
    auto s = event("quova02", "tastoCerca", "click");
    ++totals_.searches;
    if (!s || s->value("dialog", json()).is_object()) return answerDialog();
    s = event("quova02", "ord", "click", std::nullopt, 1, 2);
    if (!s || s->value("dialog", json()).is_object()) return answerDialog();
    event("quova02", "quanw", "change", "1");
    writeLine(1);
  }

  // Back to the order menu, the confirmation screen, confirm, close, and back to scanning.
  void confirm() {
    const double from = seconds();
    event("quova02", "Command1", "click");
    auto s = event("quova01", "Command4", "click");
    if (s && s->value("active", "") == "cnford") {
      s = event("cnford", "Command1", "click");
      if (s && !s->value("dialog", json()).is_object()) ++totals_.confirmed;
      answerDialog();
      event("cnford", "Annulla", "click");
    }
    answerDialog();
    {
      std::lock_guard g(totals_.mutex);
      totals_.confirmations.push_back({from, seconds(), index_});
    }
    if (held_.value("active", "") != "quova02") toOrderScreen();
  }

  void answerDialog() {
    for (int i = 0; i < 3 && held_.value("dialog", json()).is_object(); ++i) {
      const json buttons = held_["dialog"].value("buttons", json::array());
      const std::string b = buttons.empty() ? "ok" : buttons.back().get<std::string>();
      event("", "", "answer", b == "yes" ? "no" : b);
    }
  }

 private:
  double seconds() const { return std::chrono::duration<double>(Clock::now() - t0_).count(); }

  void apply(const json& answer) {
    if (answer.contains("patch")) {
      if (answer.value("base", std::int64_t{-1}) == sent_) held_.patch_inplace(answer["patch"]);
    } else if (answer.contains("forms")) {
      held_ = answer;
    } else {
      return;
    }
    sent_ = answer.value("sent", std::int64_t{0});
    held_.erase("sent");
    held_.erase("error");
  }

  httplib::Client cli_;
  int index_;
  std::string name_;
  Totals& totals_;
  Clock::time_point t0_;
  std::string cookie_;
  std::string client_ = "load-" + std::to_string(getpid());
  std::int64_t seq_ = 0, sent_ = 0;
  json held_;
  int errorsShown_ = 0;
};

long rssKb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// Starts `negozio serve` on a free loopback port; its pid and port.
std::pair<pid_t, int> startServer(const std::string& negozio, const fs::path& store) {
  int out[2];
  if (pipe(out) != 0) return {-1, -1};
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&fa, out[0]);
  const std::string data = store.string();
  const char* argv[] = {negozio.c_str(), "serve",       "--data", data.c_str(),
                        "--listen",      "127.0.0.1:0", nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, negozio.c_str(), &fa, nullptr, const_cast<char**>(argv), environ) != 0)
    pid = -1;
  posix_spawn_file_actions_destroy(&fa);
  close(out[1]);
  std::string got;
  char buf[256];
  const std::regex url(R"(http://127\.0\.0\.1:(\d+)/)");
  std::smatch m;
  while (pid > 0) {
    const ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, static_cast<size_t>(n));
    if (std::regex_search(got, m, url)) break;
  }
  // The rest of its output goes nowhere; the pipe stays open so it can write.
  std::thread([fd = out[0]] {
    char b[256];
    while (read(fd, b, sizeof b) > 0) {
    }
    close(fd);
  }).detach();
  if (m.empty()) return {pid, -1};
  return {pid, std::stoi(m[1])};
}

// Lines and packs in the order tables and the order files.
std::pair<long, double> linesInStore(const fs::path& store) {
  long lines = 0;
  double colli = 0;
  auto c = data::Connection::open(store / "c/vovezavazud/dati.sqlite");
  for (const char* t : {"ordine", "ordine2", "ordine3", "ordine4", "ordine5", "ordine6"}) {
    auto st = c->prepare(std::string("SELECT COUNT(*), COALESCE(SUM(colli), 0) FROM ") + t);
    if (st->step()) {
      lines += static_cast<long>(st->column(0).toNumber());
      colli += st->column(1).toNumber();
    }
  }
  const fs::path files = store / "c/vovezavazud/ordinivovezavazud";
  if (fs::exists(files))
    for (const auto& f : fs::directory_iterator(files)) {
      std::ifstream in(f.path(), std::ios::binary);
      for (std::string line; std::getline(in, line);) {
        const size_t semi = line.find(';');
        if (semi == std::string::npos) continue;
        ++lines;
        std::string v = line.substr(semi + 1);
        std::replace(v.begin(), v.end(), ',', '.');
        colli += std::atof(v.c_str());
      }
    }
  return {lines, colli};
}

}  // namespace

int main(int argc, char** argv) {
  int terminals = 100, seconds = 300, articles = 200000;
  double rate = 2.0;
  bool searches = true;
  fs::path store = fs::temp_directory_path() / "negozio-load-store";
  std::string negozio = (fs::path(argv[0]).parent_path().parent_path() / "negozio").string();
  for (int i = 1; i < argc; ++i) {
    // Scans and confirmations alone: what the writers do to each other, without the searches'
    // load on the processor.
    if (std::string(argv[i]) == "--no-searches") {
      searches = false;
      for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
      --argc;
      --i;
      continue;
    }
    if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
      std::printf(
          "load_bench [--terminals N] [--seconds S] [--articles A] [--scans-per-second R]\n"
          "           [--store DIR] [--negozio PATH] [--no-searches]\n"
          "Replays a busy hour on one `negozio serve` over loopback: N tablets (100), each with\n"
          "its terminal account, scanning R articles a second (2) with quantities, searching,\n"
          "confirming once a minute, for S seconds (300). DIR (%s) is made with a demo store\n"
          "of A articles (200000) when missing and reused afterwards; PATH is the server\n"
          "(the negozio beside this program's folder). --no-searches: scans and confirmations "
          "only.\n",
          (fs::temp_directory_path() / "negozio-load-store").c_str());
      return 0;
    }
  }
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--terminals") terminals = std::atoi(argv[i + 1]);
    if (a == "--seconds") seconds = std::atoi(argv[i + 1]);
    if (a == "--articles") articles = std::atoi(argv[i + 1]);
    if (a == "--scans-per-second") rate = std::atof(argv[i + 1]);
    if (a == "--store") store = argv[i + 1];
    if (a == "--negozio") negozio = argv[i + 1];
  }
  // Bounded: a run cannot be asked to go on for hours or to open thousands of tablets.
  terminals = std::clamp(terminals, 1, 500);
  seconds = std::clamp(seconds, 5, 3600);
  rate = std::clamp(rate, 0.1, 20.0);

  if (!fs::exists(store / "c")) {
    std::printf("making a store of %d articles in %s\n", articles, store.c_str());
    std::fflush(stdout);
    const std::string cmd = negozio + " init --demo " + store.string() + " --articles " +
                            std::to_string(articles) + " >/dev/null";
    if (std::system(cmd.c_str()) != 0) return 1;
  }
  {
    web::Accounts accounts(web::accountsFile(store.string()), true);
    const auto known = accounts.list();
    for (int i = 1; i <= terminals; ++i) {
      const std::string n = "TERM" + std::to_string(i);
      if (std::find(known.begin(), known.end(), n) == known.end()) accounts.add(n, kPin);
    }
  }
  const auto codes = bench::sampleBarcodes(store / "c/vovezavazud/dati.sqlite", 20000, 20261213);
  if (codes.empty()) {
    std::fprintf(stderr, "no barcodes in the store\n");
    return 1;
  }
  const auto [before, colliBefore] = linesInStore(store);

  const auto [pid, port] = startServer(negozio, store);
  if (pid <= 0 || port <= 0) {
    std::fprintf(stderr, "the server did not start (%s)\n", negozio.c_str());
    if (pid > 0) kill(pid, SIGTERM);
    return 1;
  }
  std::printf("server pid %d on %s:%d, %d tablets, %d s, %.1f scans/s each\n", pid, kHost, port,
              terminals, seconds, rate);
  std::fflush(stdout);

  Totals totals;
  const auto t0 = Clock::now();
  std::atomic<int> ready{0}, failedStart{0};
  // The figures count from the moment every tablet is on its order screen (the start-up,
  // with the article import the first session runs, is not the busy hour).
  std::atomic<double> startedAt{1e18};
  std::atomic<long> maxRss{0};
  std::atomic<bool> done{false};
  std::thread memory([&] {
    while (!done) {
      maxRss = std::max(maxRss.load(), rssKb(pid));
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
  });

  std::vector<std::thread> tablets;
  for (int i = 0; i < terminals; ++i)
    tablets.emplace_back([&, i] {
      Tablet t(port, i, "TERM" + std::to_string(i + 1), totals, t0);
      if (!t.start()) {
        ++failedStart;
        return;
      }
      if (++ready == terminals)
        startedAt = std::chrono::duration<double>(Clock::now() - t0).count();
      while (ready + failedStart < terminals)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      std::mt19937 rng(static_cast<unsigned>(i) * 7919u + 1);
      // Every tablet starts its hour at its own moment, as a store's do.
      const auto begin = Clock::now() + std::chrono::milliseconds(rng() % 1000);
      const auto end = begin + std::chrono::seconds(seconds);
      const auto period = std::chrono::duration<double>(1.0 / rate);
      auto nextConfirm = begin + std::chrono::seconds(60) * (0.2 + 0.8 * (i % 60) / 60.0);
      auto nextSearch = begin + std::chrono::seconds(5 + rng() % 10);
      auto next = begin;
      const char* parts[] = {"PAS", "LAT", "ACQ", "BIS", "CAF", "OLI", "RIS", "FAR"};
      while (Clock::now() < end) {
        std::this_thread::sleep_until(next);
        next += std::chrono::duration_cast<Clock::duration>(period);
        const auto now = Clock::now();
        if (now >= nextConfirm) {
          t.confirm();
          nextConfirm += std::chrono::seconds(60);
        } else if (searches && now >= nextSearch) {
          t.search(parts[rng() % 8]);
          nextSearch += std::chrono::seconds(10 + rng() % 10);
        } else {
          t.scan(codes[rng() % codes.size()], 1 + static_cast<int>(rng() % 6));
        }
      }
    });
  for (auto& t : tablets) t.join();
  done = true;
  memory.join();
  const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);

  const auto [after, colliAfter] = linesInStore(store);
  std::vector<double> all, others;
  // Others' requests during a confirmation by kind: a line saved waits for the confirmation's
  // write lock, a description search does not.
  std::map<std::string, std::vector<double>> othersByKind;
  for (const Sample& s : totals.samples) {
    if (s.start < startedAt) continue;
    all.push_back(s.ms);
    for (const Window& w : totals.confirmations)
      if (w.terminal != s.terminal && s.start >= w.from && s.start <= w.to) {
        others.push_back(s.ms);
        othersByKind[s.what.empty() ? "answer" : s.what].push_back(s.ms);
        break;
      }
  }
  auto percentile = [](const std::vector<double>& v, double p) {
    return v.empty() ? 0.0 : bench::percentile(v, p);
  };
  std::printf(
      "tablets started %d (all on their order screen after %.1f s), failed to start %d, "
      "run %.0f s\n",
      ready.load(), startedAt.load(), failedStart.load(), wall);
  std::printf("requests %zu (%.0f/s): median %.2f ms  p99 %.2f ms  max %.1f ms\n", all.size(),
              all.size() / wall, percentile(all, 0.5), percentile(all, 0.99), percentile(all, 1.0));
  {
    // Which requests make the slow end: the round trips of each kind (the 10 most frequent).
    std::map<std::string, std::vector<double>> kinds;
    for (const Sample& s : totals.samples)
      if (s.start >= startedAt) kinds[s.what.empty() ? "answer" : s.what].push_back(s.ms);
    std::vector<std::pair<std::string, std::vector<double>>> byCount(kinds.begin(), kinds.end());
    std::sort(byCount.begin(), byCount.end(),
              [](const auto& a, const auto& b) { return a.second.size() > b.second.size(); });
    if (byCount.size() > 10) byCount.resize(10);
    for (const auto& [what, v] : byCount)
      std::printf("  %-14s %7zu: median %7.2f ms  p99 %8.2f ms  max %8.1f ms\n", what.c_str(),
                  v.size(), percentile(v, 0.5), percentile(v, 0.99), percentile(v, 1.0));
  }
  std::printf("others' requests during a confirmation %zu: median %.2f ms  p99 %.2f ms\n",
              others.size(), percentile(others, 0.5), percentile(others, 0.99));
  for (const char* what : {"Command5", "eanw", "quanw", "tastoCerca"})
    if (const auto k = othersByKind.find(what); k != othersByKind.end())
      std::printf("  %-14s %7zu: median %7.2f ms  p99 %8.2f ms\n", what, k->second.size(),
                  percentile(k->second, 0.5), percentile(k->second, 0.99));
  std::printf("errors %ld (no answer %ld), forced re-logins %ld\n", totals.errors.load(),
              totals.transportErrors.load(), totals.relogins.load());
  std::printf("lines acknowledged %ld (%ld packs), searches %ld, confirmations %ld (%zu tried)\n",
              totals.lines.load(), totals.colli.load(), totals.searches.load(),
              totals.confirmed.load(), totals.confirmations.size());
  const long found = after - before;
  const long colliFound = static_cast<long>(colliAfter - colliBefore + 0.5);
  // Every acknowledged line must be found, and nothing found that no tablet was told of
  // (unless a "Conferma" went unanswered, which the line counts cannot place).
  const long lost = std::max(0L, totals.lines.load() - found);
  std::printf(
      "lines found in order tables and files %ld (%ld packs): lost %ld lines (%ld packs), "
      "found but never acknowledged %ld, \"Conferma\" unanswered %ld\n",
      found, colliFound, lost, totals.colli.load() - colliFound,
      std::max(0L, found - totals.lines.load()), totals.unanswered.load());
  std::printf("server memory: largest resident %.1f MB\n", maxRss.load() / 1024.0);
  std::printf("load average at the end: %s", bench::loadAverage().c_str());
  const bool met = percentile(all, 0.99) < 20 && totals.errors == 0 && totals.relogins == 0 &&
                   found == totals.lines && maxRss.load() < 300 * 1024 &&
                   percentile(others, 0.99) < 50;
  std::printf(
      "targets (p99 < 20 ms, 0 errors, 0 re-logins, 0 lost, < 300 MB, others' p99 < 50 "
      "ms): %s\n",
      met ? "met" : "MISSED");
  return 0;
}
