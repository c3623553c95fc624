// The description search of the store-order screen as the session handles it: part of a
// description typed in the description field, then the search key, timed until the result
// panel holds every matching article. Each search is timed twice in a row on the same
// screen: once as the operator types it (answered from the descriptions the server holds)
// and once with a trailing "*" (the same articles, found by the database's LIKE), the
// reference measured in the same moment.
//
// Run: build/bench/search_bench [--articles N] [--searches N] [--store DIR]
// Without --store the store is made in a temporary folder and removed at the end; with it
// the store is made there the first time and kept.
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/demo_store.h"
#include "bench_util.h"
#include "session_util.h"
#include "state/modulo1.h"
#include "ui/form.h"

namespace fs = std::filesystem;
using namespace negozio;
using namespace negozio::bench::sessione;
using negozio::bench::BenchStore;
using negozio::bench::loadAverage;
using negozio::bench::percentile;

namespace {

// What the load generator searches for: three letters, thousands of articles each.
const char* kParti[] = {"PAS", "LAT", "ACQ", "BIS", "CAF", "OLI", "RIS", "FAR", "SPAGH", "ZZZ"};

bool cerca(ui::Session& s, const std::string& testo, double& wall, double& cpu, int& righe) {
  if (!click(s, "quova02", "descrw") || !send(s, "quova02", "descrw", ui::EventType::Change, testo))
    return false;
  const bool ok = timed(s, {"quova02", "tastoCerca", ui::EventType::Click}, wall, cpu);
  righe = s.modulo1().numRighe;
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  int articles = 200000, searches = 200;
  fs::path store;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--articles") articles = std::atoi(argv[i + 1]);
    if (a == "--searches") searches = std::atoi(argv[i + 1]);
    if (a == "--store") store = argv[i + 1];
  }
  if (articles < 1 || searches < 1) {
    std::fprintf(stderr, "--articles and --searches want positive numbers\n");
    return 2;
  }
  const BenchStore made(store, "search", articles, kToday);
  store = made.path;

  int rc = 0;
  {
    auto s = loggedIn(store);
    const bool ready = s && click(*s, "quovam", "Command12") &&
                       send(*s, "quova01", "descliw", ui::EventType::Change, "BENCH") &&
                       click(*s, "quova01", "Command2") && s->activeForm() &&
                       s->activeForm()->name() == std::string("quova02");
    if (!ready) {
      std::fprintf(stderr, "the store-order screen did not open\n");
      rc = 1;
    }
    Timing held, statement;
    long found = 0;
    const int parts = static_cast<int>(sizeof kParti / sizeof *kParti);
    // The first search of each kind reads the descriptions or warms the file's pages.
    for (int i = -2; rc == 0 && i < searches; ++i) {
      const std::string part = kParti[(i + 2) % parts];
      double wall = 0, cpu = 0, wall2 = 0, cpu2 = 0;
      int righe = 0, righe2 = 0;
      if (!cerca(*s, part, wall, cpu, righe) || !cerca(*s, part + "*", wall2, cpu2, righe2)) {
        std::fprintf(stderr, "the search of %s did not apply\n", part.c_str());
        rc = 1;
        break;
      }
      if (righe != righe2) {
        std::fprintf(stderr, "%s: %d articles, the statement finds %d\n", part.c_str(), righe,
                     righe2);
        rc = 1;
        break;
      }
      if (i < 0) continue;
      held.add(wall, cpu);
      statement.add(wall2, cpu2);
      found += righe;
    }
    if (rc == 0) {
      std::printf("%d articles, %d searches of 3-5 letters, %ld articles found on average\n",
                  articles, searches, found / searches);
      held.print("search from the held descriptions (tastoCerca -> result panel filled):");
      statement.print("reference, the same search by the statement's LIKE:");
      std::printf("  median ratio held / statement = %.3f\n",
                  percentile(held.ms, 0.5) / percentile(statement.ms, 0.5));
      std::printf("  load average at the end: %s", loadAverage().c_str());
    }
    if (s) s->engine().closeAll();
  }
  return rc;
}
