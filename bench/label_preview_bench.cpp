// The label preview of a supplier order: 40 labels read back from their job text and drawn
// as pictures, as the order screen does before printing.
// - "40 lines": 40 order lines of one package each, 40 different pictures (the worst case);
// - "1 line x 40": one line of 40 packages, one job of 40 identical labels, one picture.
// "first" is the time from the job text to the first picture (what the operator waits for
// before the preview shows), "total" to every picture of the job.
// Then the same on the order screen of a demo store, a 40-line order: "first" is the touch
// on the labels button (the order's articles read, the jobs built, the first picture drawn),
// "total" adds the 39 touches that page through the other pictures.
//
// Run: build/bench/label_preview_bench [--runs N]   (default 200)
// Prints median, 90th percentile and the CPU time of the median run, in milliseconds.
#include <time.h>

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/demo_store.h"
#include "app/screens.h"
#include "bench_util.h"
#include "data/connection.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "state/modulo1.h"
#include "supplier/anteprima.h"
#include "supplier/etichette.h"
#include "ui/session.h"

using namespace negozio;
using Clock = std::chrono::steady_clock;

namespace {

std::vector<std::vector<std::string>> lavori(int righe, int copie) {
  std::vector<std::vector<std::string>> r;
  for (int i = 1; i <= righe; ++i) {
    const std::string ean = "80091" + std::to_string(10000000 + i * 7919);
    const auto una = supplier::etichetta(supplier::datiBarcode(ean, 15, i),
                                         "ARTICOLO DI PROVA NUMERO " + std::to_string(i), 9000 + i);
    std::vector<std::string> lavoro;
    for (int c = 0; c < copie; ++c) lavoro.insert(lavoro.end(), una.begin(), una.end());
    r.push_back(std::move(lavoro));
  }
  return r;
}

double ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

void misura(const char* nome, const std::vector<std::vector<std::string>>& job, int runs) {
  std::vector<double> primo, totale, cpu;
  size_t immagini = 0, byte = 0;
  for (int r = 0; r < runs; ++r) {
    const double c0 = bench::cpuMs(CLOCK_PROCESS_CPUTIME_ID);
    const auto t0 = Clock::now();
    bool visto = false;
    immagini = byte = 0;
    for (const auto& lavoro : job)
      for (const auto& e : supplier::leggiLavoro(lavoro)) {
        byte += supplier::immagineEtichetta(e).size();
        ++immagini;
        if (!visto) {
          primo.push_back(ms(Clock::now() - t0));
          visto = true;
        }
      }
    totale.push_back(ms(Clock::now() - t0));
    cpu.push_back(bench::cpuMs(CLOCK_PROCESS_CPUTIME_ID) - c0);
  }
  std::printf(
      "%-12s pictures %2zu (%zu KB)  first p50 %.3f p90 %.3f  total p50 %.3f p90 %.3f  "
      "cpu p50 %.3f ms\n",
      nome, immagini, byte / 1024, bench::percentile(primo, 0.5), bench::percentile(primo, 0.9),
      bench::percentile(totale, 0.5), bench::percentile(totale, 0.9), bench::percentile(cpu, 0.5));
}

bool click(ui::Session& s, const char* control) {
  const ui::EventResult r = s.dispatch({"mirt10", control, ui::EventType::Click});
  return r.applied && !r.failed && !s.pendingDialog();
}

// The order screen of a demo store on a 40-line supplier order, one package a line.
void schermo(int runs) {
  namespace fs = std::filesystem;
  const DateTime oggi{2026, 12, 12, 10, 0, 0, true};
  const fs::path store =
      fs::temp_directory_path() / ("negozio-label-bench-" + std::to_string(::getpid()));
  fs::remove_all(store);
  app::createDemoStore(store, 300, oggi.dateOnly());
  {
    auto c = data::Connection::open(store / "c/zoror/dati.sqlite");
    c->exec(
        "INSERT INTO testao (codutente, anno, numero, codfor, dscfornitore, fl1ts) VALUES "
        "(1, 2026, 99, 1, 'FORNITORE DI PROVA', ' ')");
    c->exec(
        "INSERT INTO ordini (codutente, bannoc, bnumer, bns, articoli, eanrig, descrizione, "
        "collic) SELECT 1, 2026, 99, row_number() OVER (ORDER BY a.codart), a.codart, "
        "(SELECT min(eanare) FROM codean WHERE codare = a.codart), substr(a.desart, 1, 35), 1 "
        "FROM articoli a ORDER BY a.codart LIMIT 40");
  }
  auto s = std::make_unique<ui::Session>("TERM2", platform::DataRoot(store),
                                         std::make_shared<platform::FixedClock>(oggi));
  s->setLog([](const std::string& l) { std::fprintf(stderr, "%s\n", l.c_str()); });
  app::registerScreens(*s);
  Modulo1& m = s->modulo1();
  m.dbTerminale = m.dbGestionale = m.dbOrigine = "c:\\zoror\\dati.mdb";
  m.numDoc = 99;
  s->start("mirt10");
  std::vector<double> primo, totale, cpu;
  for (int r = 0; r < runs; ++r) {
    const double c0 = bench::cpuMs(CLOCK_THREAD_CPUTIME_ID);
    const auto t0 = Clock::now();
    if (!click(*s, "Command3")) {
      std::fprintf(stderr, "the preview did not open\n");
      break;
    }
    primo.push_back(ms(Clock::now() - t0));
    for (int i = 1; i < 40; ++i) click(*s, "Command9");
    totale.push_back(ms(Clock::now() - t0));
    cpu.push_back(bench::cpuMs(CLOCK_THREAD_CPUTIME_ID) - c0);
    if (r == 0) {
      const ui::Control* l = s->form("mirt10")->find("Label5");
      std::printf("screen shows: %s\n", l ? l->caption().c_str() : "?");
    }
    click(*s, "Command7");
  }
  if (!primo.empty())
    std::printf(
        "%-12s pictures 40           first p50 %.3f p90 %.3f  total p50 %.3f p90 %.3f  "
        "cpu p50 %.3f ms\n",
        "screen", bench::percentile(primo, 0.5), bench::percentile(primo, 0.9),
        bench::percentile(totale, 0.5), bench::percentile(totale, 0.9),
        bench::percentile(cpu, 0.5));
  s.reset();
  fs::remove_all(store);
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 200;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[++i]));
  std::printf("load average: %s", bench::loadAverage().c_str());
  misura("40 lines", lavori(40, 1), runs);
  misura("1 line x 40", lavori(1, 40), runs);
  schermo(runs);
  return 0;
}
