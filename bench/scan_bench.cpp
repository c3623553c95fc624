// One barcode scan on the store-order screen, as the session handles it: Enter in the EAN
// field with the code, timed until dispatch returns with the article, its price list row and
// the price on screen. Each scan starts from the state "Annulla" leaves (untimed).
//
// Run: build/bench/scan_bench [--articles N] [--scans N] [--seed S] [--store DIR] [--slowest K]
// Without --store the store is made in a temporary folder and removed at the end; with it
// the store is made there the first time and kept, so later runs skip the making.
// Prints the median, 90th and 99th percentile of the scans in milliseconds (and the K slowest
// codes).
// The "cpu" line is the CPU time of the same intervals: on a busy machine it leaves out the
// waits for a core that the wall clock includes.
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
#include "ui/form.h"
#include "ui/session.h"
#include "ui/text_box.h"

namespace fs = std::filesystem;
using namespace negozio;
using Clock = std::chrono::steady_clock;

using bench::loadAverage;
using bench::percentile;
using bench::sampleBarcodes;

namespace {

constexpr DateTime kToday{2026, 12, 12};
constexpr const char* kForm = "quova02";

const std::string& textOf(ui::Session& s, const char* control) {
  static const std::string none;
  const ui::Form* f = s.form(kForm);
  const auto* t = f ? dynamic_cast<const ui::TextBox*>(f->find(control)) : nullptr;
  return t ? t->text() : none;
}

bool click(ui::Session& s, const char* form, const char* control) {
  const ui::EventResult r = s.dispatch({form, control, ui::EventType::Click});
  if (!r.applied || r.failed || s.pendingDialog()) {
    std::fprintf(stderr, "%s.%s: %s%s\n", form, control, r.error.c_str(),
                 s.pendingDialog() ? s.pendingDialog()->text.c_str() : "");
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int articles = 200000, scans = 10000, slowest = 0;
  unsigned seed = 20261212;
  fs::path store;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--articles") articles = std::atoi(argv[i + 1]);
    if (a == "--scans") scans = std::atoi(argv[i + 1]);
    if (a == "--seed") seed = static_cast<unsigned>(std::atol(argv[i + 1]));
    if (a == "--store") store = argv[i + 1];
    if (a == "--slowest") slowest = std::atoi(argv[i + 1]);
  }
  if (articles < 1 || scans < 1) {
    std::fprintf(stderr, "--articles and --scans want positive numbers\n");
    return 2;
  }
  const bool temporary = store.empty();
  if (temporary)
    store = fs::temp_directory_path() / ("negozio-scan-bench-" + std::to_string(getpid()));
  auto t0 = Clock::now();
  const bool reused = fs::exists(store / "c");
  if (!reused) {
    fs::remove_all(store);
    app::createDemoStore(store, articles, kToday);
  }
  const double made = std::chrono::duration<double>(Clock::now() - t0).count();

  int rc = 0;
  {
    // Offers of the demo store run around its day: a frozen clock keeps them running.
    ui::Session s("TERM2", platform::DataRoot(store),
                  std::make_shared<platform::FixedClock>(DateTime{2026, 12, 12, 10, 0, 0, true}));
    s.setLog([](const std::string&) {});  // the start-up import's summary
    app::registerScreens(s);
    // As the operator gets there: main screen (it imports the pending article file), ACCEDI,
    // orders menu, a customer, "Inserisco Articoli".
    s.start("quovam");
    ui::Event customer{"quova01", "descliw", ui::EventType::Change};
    customer.text = "BENCH";
    bool ready = click(s, "quovam", "Command3") && click(s, "quovam", "Command12") &&
                 s.dispatch(customer).applied && click(s, "quova01", "Command2") &&
                 s.activeForm() && s.activeForm()->name() == kForm;
    if (!ready) {
      std::fprintf(stderr, "the order screen did not open\n");
      rc = 1;
    }

    const std::vector<std::string> codes =
        ready
            ? sampleBarcodes(store / "c/vovezavazud/dati.sqlite", static_cast<size_t>(scans), seed)
            : std::vector<std::string>{};
    if (ready && codes.empty()) {
      std::fprintf(stderr, "no barcode in the terminal's list\n");
      rc = 1;
    }

    // A few scans first: statements prepared, pages of the files in the cache.
    std::vector<double> ms, cpu;
    std::vector<std::pair<double, std::string>> slow;  // for --slowest
    ms.reserve(codes.size());
    const size_t warmup = std::min<size_t>(100, codes.size());
    for (size_t i = 0; rc == 0 && i < warmup + codes.size(); ++i) {
      const std::string& code = codes[i % codes.size()];
      ui::Event scan{kForm, "eanw", ui::EventType::Enter};
      scan.text = code;
      const double ca = bench::cpuMs(CLOCK_THREAD_CPUTIME_ID);
      const auto a = Clock::now();
      const ui::EventResult r = s.dispatch(scan);
      const auto b = Clock::now();
      const double cb = bench::cpuMs(CLOCK_THREAD_CPUTIME_ID);
      // Every drawn code is an article: anything else means the bench measures another path.
      const std::string& desc = textOf(s, "descrw");
      if (!r.applied || r.failed || s.pendingDialog() || desc.empty() || desc.starts_with("????") ||
          textOf(s, "Prezzow").empty()) {
        std::fprintf(stderr, "scan %zu of %s did not show the article (%s)\n", i, code.c_str(),
                     r.error.c_str());
        rc = 1;
        break;
      }
      if (i >= warmup) {
        ms.push_back(std::chrono::duration<double, std::milli>(b - a).count());
        cpu.push_back(cb - ca);
        if (slowest > 0) slow.emplace_back(ms.back(), code);
      }
      if (!click(s, kForm, "Command13")) rc = 1;  // "Annulla"
    }

    if (rc == 0) {
      if (reused)
        std::printf("store: reused %s, %zu scans, seed %u\n", store.c_str(), ms.size(), seed);
      else
        std::printf("store: %d articles made in %.1f s, %zu scans, seed %u\n", articles, made,
                    ms.size(), seed);
      std::printf("scan (Enter in quova02.eanw -> article, price list, price on screen):\n");
      std::printf("  wall   median %.4f ms  p90 %.4f ms  p99 %.4f ms  max %.4f ms\n",
                  percentile(ms, 0.5), percentile(ms, 0.9), percentile(ms, 0.99),
                  percentile(ms, 1.0));
      std::printf("  cpu    median %.4f ms  p90 %.4f ms  p99 %.4f ms  (thread CPU time)\n",
                  percentile(cpu, 0.5), percentile(cpu, 0.9), percentile(cpu, 0.99));
      std::printf("  load average at the end: %s", loadAverage().c_str());
      std::sort(slow.rbegin(), slow.rend());
      for (size_t k = 0; k < slow.size() && k < static_cast<size_t>(slowest); ++k)
        std::printf("  slow: %s %.4f ms\n", slow[k].second.c_str(), slow[k].first);
      std::printf("  targets: median < 0.3 ms %s, p99 < 1 ms %s\n",
                  percentile(ms, 0.5) < 0.3 ? "met" : "MISSED",
                  percentile(ms, 0.99) < 1.0 ? "met" : "MISSED");
    }
    s.engine().closeAll();
  }
  if (temporary) fs::remove_all(store);
  return rc;
}
