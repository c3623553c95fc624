// Moving a large back office's barcode table from the old system: the store mapping (match by
// name, convert by field kind, pad the barcodes, write under a temporary name and rename),
// against the floor of writing the same already converted rows with one prepared INSERT in
// one transaction. The rows come from memory, shaped as libmdb hands them, so the figure is
// the mapping's own cost. Run: build/bench/migrate_bench [--rows N] [--runs R]; prints the
// median of R runs for both.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_util.h"
#include "data/connection.h"
#include "migrate/migrate_file.h"

namespace fs = std::filesystem;
using namespace negozio;
using namespace negozio::migrate;
using Clock = std::chrono::steady_clock;

namespace {

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double since(Clock::time_point a) {
  return std::chrono::duration<double>(Clock::now() - a).count();
}

std::vector<std::vector<JetValue>> oldRows(long n) {
  std::vector<std::vector<JetValue>> rows;
  rows.reserve(n);
  for (long i = 0; i < n; ++i)
    rows.push_back({std::to_string(8000000000000 + i), int64_t{i / 2 + 1},
                    std::string("ARTICOLO DI PROVA ÀÈ ") + std::to_string(i),
                    ExactDecimal{std::to_string(i % 1000) + ".4500"}, int64_t{i % 7}});
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  long rows = 200000;
  int runs = 3;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::string(argv[i]) == "--rows") rows = std::atol(argv[i + 1]);
    if (std::string(argv[i]) == "--runs") runs = std::atoi(argv[i + 1]);
  }
  const fs::path dir =
      fs::temp_directory_path() / ("negozio-migrate-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  MemoryReader reader;
  reader.addTable({"CODEAN",
                   {{"eanare", JetType::Text},
                    {"codare", JetType::Long},
                    {"desart", JetType::Text},
                    {"prezzo", JetType::Currency},
                    {"neti", JetType::Integer}}},
                  oldRows(rows));

  std::vector<double> mapping, floor;
  for (int r = 0; r < runs; ++r) {
    const fs::path target = dir / ("dati" + std::to_string(r) + ".sqlite");
    Report report;
    auto t0 = Clock::now();
    if (!migrateFile(reader, {"dati.mdb", data::DatabaseKind::Store, target}, {}, report)) {
      report.print(stderr);
      return 1;
    }
    mapping.push_back(since(t0));

    const fs::path plain = dir / ("plain" + std::to_string(r) + ".sqlite");
    t0 = Clock::now();
    {
      auto c = data::Connection::create(plain, data::DatabaseKind::Store);
      data::Transaction tx(*c);
      auto st = c->prepare(
          "INSERT INTO codean (eanare, codare, desart, prezzo, neti) VALUES (?, ?, ?, ?, ?)");
      for (long i = 0; i < rows; ++i) {
        st->reset();
        st->bind(1, Value(text::padRight(std::to_string(8000000000000 + i), 20)));
        st->bind(2, Value(int64_t{i / 2 + 1}));
        st->bind(3, Value(std::string("ARTICOLO DI PROVA ÀÈ ") + std::to_string(i)));
        st->bind(4, Value(static_cast<double>(i % 1000) + 0.45));
        st->bind(5, Value(static_cast<double>(i % 7)));
        st->step();
      }
      tx.commit();
    }
    floor.push_back(since(t0));
  }
  std::printf("rows %ld, runs %d, load %s", rows, runs, bench::loadAverage().c_str());
  std::printf("store mapping (migrate-mdb)     : %.3f s median\n", median(mapping));
  std::printf("prepared INSERT of the same rows: %.3f s median (floor)\n", median(floor));
  std::printf("ratio: %.2f\n", median(mapping) / median(floor));
  fs::remove_all(dir);
  return 0;
}
