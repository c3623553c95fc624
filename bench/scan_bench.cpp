// Barcode scans as the session handles them, on two entry screens in one run so that the
// figures share the machine's moment:
// - the store-order screen quova02: Enter in the EAN field with the code, timed until
//   dispatch returns with the article, its price list row and the price on screen; each
//   scan starts from the state "Annulla" leaves (untimed);
// - the stock count quova05 on one operator (the chain of "ACCEDI" moves a scan to the
//   quantity): the scan, timed the same way, then the quantity and Enter, which adds to the
//   operator's line (timed apart as "line").
// The two screens take turns scan by scan, each in its own session.
//
// Run: build/bench/scan_bench [--articles N] [--scans N] [--count N] [--seed S] [--store DIR]
//                             [--slowest K]
// Without --store the store is made in a temporary folder and removed at the end; with it
// the store is made there the first time and kept, so later runs skip the making.
// Prints the median, 90th and 99th percentile in milliseconds (and the K slowest codes).
// The "cpu" lines are the CPU time of the same intervals: on a busy machine they leave out
// the waits for a core that the wall clock includes.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/demo_store.h"
#include "app/screens.h"
#include "basic/text.h"
#include "bench_util.h"
#include "data/connection.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "session_util.h"
#include "ui/form.h"
#include "ui/session.h"
#include "ui/text_box.h"

namespace fs = std::filesystem;
using namespace negozio;
using Clock = std::chrono::steady_clock;

using bench::BenchStore;
using bench::loadAverage;
using bench::percentile;
using bench::sampleBarcodes;
using namespace bench::sessione;

namespace {

const std::string& textOf(ui::Session& s, const char* form, const char* control) {
  static const std::string none;
  const ui::Form* f = s.form(form);
  const auto* t = f ? dynamic_cast<const ui::TextBox*>(f->find(control)) : nullptr;
  return t ? t->text() : none;
}

bool shown(ui::Session& s, const char* form) {
  const std::string& desc = textOf(s, form, "descrw");
  return !desc.empty() && !desc.starts_with("????") && !textOf(s, form, "Prezzow").empty();
}

}  // namespace

int main(int argc, char** argv) {
  int articles = 200000, scans = 10000, count = 2000, slowest = 0;
  unsigned seed = 20261212;
  fs::path store;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--articles") articles = std::atoi(argv[i + 1]);
    if (a == "--scans") scans = std::atoi(argv[i + 1]);
    if (a == "--count") count = std::atoi(argv[i + 1]);
    if (a == "--seed") seed = static_cast<unsigned>(std::atol(argv[i + 1]));
    if (a == "--store") store = argv[i + 1];
    if (a == "--slowest") slowest = std::atoi(argv[i + 1]);
  }
  if (articles < 1 || scans < 1 || count < 1) {
    std::fprintf(stderr, "--articles, --scans and --count want positive numbers\n");
    return 2;
  }
  auto t0 = Clock::now();
  const BenchStore demo(store, "scan", articles, kToday);
  store = demo.path;
  const double made = std::chrono::duration<double>(Clock::now() - t0).count();

  int rc = 0;
  {
    // Offers of the demo store run around its day: a frozen clock keeps them running.
    // Store order: orders menu, a customer, "Inserisco Articoli".
    auto order = loggedIn(store);
    bool ready = order && click(*order, "quovam", "Command12") &&
                 send(*order, "quova01", "descliw", ui::EventType::Change, "BENCH") &&
                 click(*order, "quova01", "Command2") && order->activeForm() &&
                 order->activeForm()->name() == std::string("quova02");
    // Stock count: inventory menu, operator 2, "Inserisco Articoli"; the count starts empty.
    auto stock = ready ? loggedIn(store) : nullptr;
    ready = ready && stock && click(*stock, "quovam", "Command13") &&
            click(*stock, "quova04", "Command6") && click(*stock, "quova04", "Command12") &&
            stock->activeForm() && stock->activeForm()->name() == std::string("quova05");
    if (ready) {
      auto db = stock->engine().open(store / "c/zoror/dati.sqlite");
      db->execute("DELETE FROM inventario WHERE oper = 2");
    }
    if (!ready) {
      std::fprintf(stderr, "the entry screens did not open\n");
      rc = 1;
    }

    const size_t total = static_cast<size_t>(std::max(scans, count));
    const std::vector<std::string> codes =
        ready ? sampleBarcodes(store / "c/vovezavazud/dati.sqlite", total, seed)
              : std::vector<std::string>{};
    if (ready && codes.empty()) {
      std::fprintf(stderr, "no barcode in the terminal's list\n");
      rc = 1;
    }

    Timing ordine, conta, riga;
    std::vector<std::pair<double, std::string>> slow;  // for --slowest
    // A few scans first on each: statements prepared, pages of the files in the cache.
    const size_t warmup = std::min<size_t>(100, codes.size());
    for (size_t i = 0; rc == 0 && i < warmup + total; ++i) {
      const std::string& code = codes[i % codes.size()];
      const bool measured = i >= warmup;
      double wall = 0, cpu = 0;
      if (i < warmup || i - warmup < static_cast<size_t>(scans)) {
        ui::Event scan{"quova02", "eanw", ui::EventType::Enter};
        scan.text = code;
        // Every drawn code is an article: anything else means the bench measures another path.
        if (!timed(*order, scan, wall, cpu) || !shown(*order, "quova02")) {
          std::fprintf(stderr, "quova02: scan %zu of %s did not show the article\n", i,
                       code.c_str());
          rc = 1;
          break;
        }
        if (measured) {
          ordine.add(wall, cpu);
          if (slowest > 0) slow.emplace_back(wall, code);
        }
        if (!click(*order, "quova02", "Command13")) rc = 1;  // "Annulla"
      }
      if (i < warmup || i - warmup < static_cast<size_t>(count)) {
        ui::Event scan{"quova05", "eanw", ui::EventType::Enter};
        scan.text = code;
        if (!timed(*stock, scan, wall, cpu) || !shown(*stock, "quova05")) {
          std::fprintf(stderr, "quova05: scan %zu of %s did not show the article\n", i,
                       code.c_str());
          rc = 1;
          break;
        }
        if (measured) conta.add(wall, cpu);
        ui::Event quantity{"quova05", "quanw", ui::EventType::Enter};
        quantity.text = "1";
        if (!timed(*stock, quantity, wall, cpu)) {
          std::fprintf(stderr, "quova05: line %zu of %s was not written\n", i, code.c_str());
          rc = 1;
          break;
        }
        if (measured) riga.add(wall, cpu);
      }
    }

    if (rc == 0) {
      if (demo.reused)
        std::printf("store: reused %s, seed %u\n", store.c_str(), seed);
      else
        std::printf("store: %d articles made in %.1f s, seed %u\n", articles, made, seed);
      std::printf("%zu store-order scans and %zu stock-count scans, taking turns\n",
                  ordine.ms.size(), conta.ms.size());
      ordine.print("store order (Enter in quova02.eanw -> article, price list, price on screen):");
      conta.print("stock count (Enter in quova05.eanw -> article and the operator's line):");
      riga.print("stock count line (Enter in quova05.quanw -> line added to, total):");
      std::printf("  load average at the end: %s", loadAverage().c_str());
      std::sort(slow.rbegin(), slow.rend());
      for (size_t k = 0; k < slow.size() && k < static_cast<size_t>(slowest); ++k)
        std::printf("  slow: %s %.4f ms\n", slow[k].second.c_str(), slow[k].first);
      const double ratio = percentile(conta.ms, 0.5) / percentile(ordine.ms, 0.5);
      std::printf("  targets: store order median < 0.3 ms %s, p99 < 1 ms %s\n",
                  percentile(ordine.ms, 0.5) < 0.3 ? "met" : "MISSED",
                  percentile(ordine.ms, 0.99) < 1.0 ? "met" : "MISSED");
      std::printf("  stock-count scan median / store-order scan median = %.3f (%s within 10 %%)\n",
                  ratio, ratio <= 1.10 ? "" : "NOT ");
    }
    if (order) order->engine().closeAll();
    if (stock) stock->engine().closeAll();
  }
  return rc;
}
