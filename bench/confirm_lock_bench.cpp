// How long a store-order confirmation holds the store file's write lock while other tablets of
// the same server save order lines, in one process as `negozio serve` runs them:
// - W writers, each with its own connection, save a line into the shared order table as the
//   order screen does (its number read inside the write, the line, the running weight), each
//   every P ms;
// - one terminal (TERM1) confirms the shared table every C ms with the screen itself, so that
//   each confirmation moves the lines the writers saved meanwhile.
// The confirmation's phases are timed at the points the screen reports (header written, each
// line, file written, before the commit, after it): the write lock is held from just before
// the header to the commit.
//
// Run: build-bench/bench/confirm_lock_bench [--store DIR] [--articles A] [--seconds S]
//      [--writers W] [--every P] [--confirm-every C]
// DIR is made with a demo store of A articles when missing (kept for the next run).
// Prints: each phase's median and p99 per confirmation, lines per confirmation, and the
// writers' save time (median, p99, max) overall and during confirmations.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/demo_store.h"
#include "bench_util.h"
#include "data/connection.h"
#include "state/modulo1.h"
#include "transfer/conferma.h"
#include "transfer/screens.h"
#include "ui/session.h"

namespace fs = std::filesystem;
using namespace negozio;
using Clock = std::chrono::steady_clock;

namespace {

constexpr DateTime kToday{2026, 12, 12, 10, 0, 0, true};

double ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

struct Articolo {
  std::string ean, codafo;
  int64_t codart;
};

std::vector<Articolo> articoli(const fs::path& db, size_t count) {
  auto c = data::Connection::open(db);
  auto st = c->prepare(
      "SELECT c.eanare, a.codafo, a.codart FROM codean c JOIN articolo a ON a.codart = c.codare "
      "LIMIT 20000");
  std::vector<Articolo> all;
  while (st->step())
    all.push_back({st->column(0).toText(), st->column(1).toText(), st->column(2).whole()});
  std::vector<Articolo> out;
  std::mt19937 rng(20261213);
  for (size_t i = 0; i < count && !all.empty(); ++i) out.push_back(all[rng() % all.size()]);
  return out;
}

// A line saved as the order screen saves it, in its own write transaction.
void salvaRiga(data::Connection& c, const Articolo& a, const std::string& terminale, int colli) {
  data::Transaction t(c);
  auto n = c.prepare("SELECT COALESCE(MAX(nseq), 0) + 1 FROM ordine");
  n->step();
  const Value nseq = n->column(0);
  n->reset();
  auto ins = c.prepare(
      "INSERT INTO ordine (nseq, codcasa, eanrig, codafo, colli, descrizione, unitam, prezzo, "
      "imballo, quantita, iva, desfor, desgru, tipord) "
      "VALUES (?, ?, ?, ?, ?, '.', 'CT', '0', 1, ?, '10', 'BENCH', '.', '')");
  ins->bind(1, nseq);
  ins->bind(2, Value(a.codart));
  ins->bind(3, Value(a.ean));
  ins->bind(4, Value(a.codafo));
  ins->bind(5, Value(int64_t{colli}));
  ins->bind(6, Value(int64_t{colli}));
  ins->step();
  ins->reset();
  auto peso =
      c.prepare("UPDATE pesoprodotti SET pesoprodotto = 0 WHERE codart = ? AND operatore = ?");
  peso->bind(1, Value(a.codart));
  peso->bind(2, Value(terminale));
  peso->step();
  peso->reset();
  if (c.changes() == 0) {
    auto add =
        c.prepare("INSERT INTO pesoprodotti (codart, operatore, pesoprodotto) VALUES (?, ?, 0)");
    add->bind(1, Value(a.codart));
    add->bind(2, Value(terminale));
    add->step();
    add->reset();
  }
  t.commit();
}

struct Fasi {
  std::map<std::string, std::vector<double>> tempi;  // phase -> ms per confirmation
  std::vector<long> righe;
};

// One confirmation of the shared table by TERM1 with the screen; its phases added to `f`.
void conferma(const fs::path& dir, Fasi& f) {
  auto clock = std::make_shared<platform::FixedClock>(kToday);
  ui::Session s("TERM1", platform::DataRoot(dir), clock);
  transfer::registerTransferScreens(s);
  Modulo1& m = s.modulo1();
  m.dbTerminale = m.dbOrigine = "c:\\vovezavazud\\dati.mdb";
  m.dbGestionale = "c:\\zoror\\dati.mdb";
  m.nomeUtente = "TERM1";
  m.sqlOrdine = Modulo1::orderTableQuery("TERM1");
  m.codNegozio = 1;
  m.codUtente = 1;
  m.codListino = "01";
  m.descCliente = app::kDemoStoreName;
  s.start("cnford");
  auto* form = dynamic_cast<transfer::Conferma*>(s.form("cnford"));
  std::vector<std::pair<std::string, Clock::time_point>> punti;
  long righe = 0;
  if (form)
    form->faultHook = [&](const char* p) {
      if (std::string(p) == "riga") {
        ++righe;
        if (punti.back().first == "riga") {
          punti.back().second = Clock::now();
          return;
        }
      }
      punti.emplace_back(p, Clock::now());
    };
  const auto start = Clock::now();
  s.dispatch({"cnford", "Command1", ui::EventType::Click});
  const auto end = Clock::now();
  if (punti.empty()) return;  // nothing to confirm
  // Phases: up to the header (resuming earlier files, the lock, the number), the lines, the
  // file, the commit, after it.
  const char* nomi[] = {"fino alla testata", "righe", "file", "prima del commit", "commit"};
  Clock::time_point prima = start;
  for (size_t i = 0; i < punti.size() && i < 5; ++i) {
    f.tempi[nomi[i]].push_back(ms(prima, punti[i].second));
    prima = punti[i].second;
  }
  f.tempi["dopo il commit"].push_back(ms(prima, end));
  f.tempi["lock (testata-commit)"].push_back(ms(punti.front().second, punti.back().second));
  f.tempi["totale"].push_back(ms(start, end));
  f.righe.push_back(righe);
}

void stampa(const char* what, const std::vector<double>& v) {
  if (v.empty()) return;
  std::printf("  %-24s %6zu: median %8.2f ms  p99 %8.2f ms  max %8.2f ms\n", what, v.size(),
              bench::percentile(v, 0.5), bench::percentile(v, 0.99), bench::percentile(v, 1.0));
}

}  // namespace

int main(int argc, char** argv) {
  int articles = 200000, seconds = 30, writers = 4, every = 25, confirmEvery = 600;
  fs::path dir = fs::temp_directory_path() / "negozio-confirm-lock-store";
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--store") dir = argv[i + 1];
    if (a == "--articles") articles = std::atoi(argv[i + 1]);
    if (a == "--seconds") seconds = std::clamp(std::atoi(argv[i + 1]), 2, 600);
    if (a == "--writers") writers = std::clamp(std::atoi(argv[i + 1]), 1, 64);
    if (a == "--every") every = std::clamp(std::atoi(argv[i + 1]), 1, 10000);
    if (a == "--confirm-every") confirmEvery = std::clamp(std::atoi(argv[i + 1]), 10, 60000);
  }
  const fs::path db = dir / "c/vovezavazud/dati.sqlite";
  if (!fs::exists(db)) {
    std::printf("making a store of %d articles in %s\n", articles, dir.c_str());
    std::fflush(stdout);
    app::createDemoStore(dir, articles, kToday.dateOnly());
  }
  const auto sample = articoli(db, 5000);
  if (sample.empty()) return 1;

  std::atomic<bool> done{false};
  std::mutex mutex;
  struct Salvataggio {
    Clock::time_point at;
    double ms;
  };
  std::vector<Salvataggio> saves;
  std::vector<std::pair<Clock::time_point, Clock::time_point>> windows;
  std::vector<std::thread> threads;
  for (int w = 0; w < writers; ++w)
    threads.emplace_back([&, w] {
      auto c = data::Connection::open(db);
      const std::string term = "TERM" + std::to_string(w + 7);
      std::mt19937 rng(static_cast<unsigned>(w) + 1);
      auto next = Clock::now() + std::chrono::milliseconds(rng() % every);
      while (!done) {
        std::this_thread::sleep_until(next);
        next += std::chrono::milliseconds(every);
        const auto a = Clock::now();
        salvaRiga(*c, sample[rng() % sample.size()], term, 1 + static_cast<int>(rng() % 6));
        const auto b = Clock::now();
        std::lock_guard g(mutex);
        saves.push_back({a, ms(a, b)});
      }
    });

  Fasi fasi;
  const auto t0 = Clock::now();
  auto next = t0 + std::chrono::milliseconds(confirmEvery);
  while (Clock::now() - t0 < std::chrono::seconds(seconds)) {
    std::this_thread::sleep_until(next);
    next += std::chrono::milliseconds(confirmEvery);
    const auto a = Clock::now();
    conferma(dir, fasi);
    const auto b = Clock::now();
    std::lock_guard g(mutex);
    windows.emplace_back(a, b);
  }
  done = true;
  for (auto& t : threads) t.join();

  std::vector<double> all, during;
  for (const Salvataggio& s : saves) {
    all.push_back(s.ms);
    for (const auto& [from, to] : windows)
      if (s.at >= from && s.at <= to) {
        during.push_back(s.ms);
        break;
      }
  }
  std::vector<double> righe(fasi.righe.begin(), fasi.righe.end());
  std::printf("%d writers every %d ms, a confirmation every %d ms, %d s\n", writers, every,
              confirmEvery, seconds);
  stampa("righe per conferma", righe);
  for (const auto& [fase, v] : fasi.tempi) stampa(fase.c_str(), v);
  stampa("salvataggio riga", all);
  stampa("  durante una conferma", during);
  std::printf("load average: %s", bench::loadAverage().c_str());
  return 0;
}
