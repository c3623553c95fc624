#pragma once
// Pieces the scan benchmarks share: percentiles, CPU time, the machine's load, and a fixed
// sample of the barcodes an operator would scan.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/demo_store.h"
#include "basic/text.h"
#include "data/connection.h"

namespace negozio::bench {

// The store a benchmark runs on: the folder given with --store, made with a demo store of
// `articles` articles when it holds none and kept for later runs; without one, a temporary
// folder removed when the benchmark ends.
struct BenchStore {
  BenchStore(std::filesystem::path dir, const char* bench, int articles, DateTime today)
      : path(std::move(dir)), temporary(path.empty()) {
    if (temporary)
      path = std::filesystem::temp_directory_path() /
             ("negozio-" + std::string(bench) + "-bench-" + std::to_string(getpid()));
    reused = std::filesystem::exists(path / "c");
    if (!reused) {
      std::filesystem::remove_all(path);
      app::createDemoStore(path, articles, today);
    }
  }
  ~BenchStore() {
    std::error_code ec;
    if (temporary) std::filesystem::remove_all(path, ec);
  }
  BenchStore(const BenchStore&) = delete;
  BenchStore& operator=(const BenchStore&) = delete;

  std::filesystem::path path;
  bool temporary;
  bool reused = false;
};

inline double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
  return v[i];
}

// CPU time in ms of a clock such as CLOCK_THREAD_CPUTIME_ID or CLOCK_PROCESS_CPUTIME_ID:
// unlike the wall clock it leaves out the time spent waiting for a core that other
// processes took.
inline double cpuMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

inline std::string loadAverage() {
  char buf[128] = {};
  if (FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (!std::fgets(buf, sizeof buf, f)) buf[0] = 0;
    std::fclose(f);
  }
  return buf[0] ? buf : "unknown\n";
}

inline bool digitsOnly(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Barcodes of the terminal's list that lead to an article, `count` of them drawn with a
// fixed seed (with repeats, as a shop floor scans). Only real barcodes: the "Q" keys of the
// weight articles are not printed on anything.
inline std::vector<std::string> sampleBarcodes(const std::filesystem::path& terminalDb,
                                               size_t count, unsigned seed) {
  auto c = data::Connection::open(terminalDb);
  auto st = c->prepare(
      "SELECT c.eanare FROM codean c JOIN articolo a ON a.codart = c.codare ORDER BY c.eanare");
  std::vector<std::string> all;
  while (st->step()) {
    std::string ean = text::trim(st->column(0).toText());
    if (digitsOnly(ean) && (ean.size() == 8 || ean.size() == 12 || ean.size() == 13))
      all.push_back(std::move(ean));
  }
  std::vector<std::string> out;
  if (all.empty()) return out;
  std::mt19937 rng(seed);
  std::uniform_int_distribution<size_t> pick(0, all.size() - 1);
  for (size_t i = 0; i < count; ++i) out.push_back(all[pick(rng)]);
  return out;
}

}  // namespace negozio::bench
