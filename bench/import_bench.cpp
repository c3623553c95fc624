// Start-up article import on a large store, against the stock sqlite3 shell loading the
// same rows into the same tables with ".import". Run: build/bench/import_bench
// [--articles N] [--runs R]. Prints the median of R runs for both.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/article_import.h"
#include "app/demo_store.h"
#include "basic/text.h"
#include "platform/files.h"

namespace fs = std::filesystem;
using namespace negozio;
using Clock = std::chrono::steady_clock;

namespace {

// Takes the vector by value, so sorting leaves the caller's list as it was. For an even count such
// as 4 runs it returns index 2, the upper of the two middle values. It needs at least one value.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// The rows the import writes, as two "|"-separated files for the shell's .import.
void writeShellFiles(const fs::path& importFile, const fs::path& dir) {
  // ean gets one row for each import line, and art gets one row for each article code.
  std::vector<std::string> ean, art;
  std::string line, prev;
  // A new code starts whenever the trimmed first field differs from the previous line's. For first
  // fields A, A, B the codes are 1, 1, 2, which gives three ean rows and two art rows.
  int32_t code = 0, lastArticle = 0;
  platform::LineReader r(importFile);
  std::vector<std::string> f;
  while (r.next(line)) {
    f.clear();
    size_t s = 0;
    // Splits on every "|", so "x||y" gives "x", "", "y". The text after the last separator is
    // added below.
    for (size_t p; (p = line.find('|', s)) != std::string::npos; s = p + 1)
      f.push_back(line.substr(s, p - s));
    f.push_back(line.substr(s));
    // Short lines are skipped before prev is updated, so they neither start nor end an article.
    if (f.size() < 7) continue;
    if (text::trim(f[0]) != prev) ++code;
    std::string padded = text::padRight(f[2], 20);
    ean.push_back(std::to_string(code) + "|" + padded + "|" + f[0] + "|" + f[3]);
    if (code != lastArticle) {
      art.push_back(std::to_string(code) + "|" + padded + "|" + f[0] + "|" + f[1] + "|" + f[5] +
                    "|" + f[5] + "|" + f[4] + "|" + f[3] + "|10|" + f[6]);
      lastArticle = code;
    }
    prev = text::trim(f[0]);
  }
  // The shell reads plain LF lines.
  for (auto& [name, rows] : {std::pair{"codean.txt", &ean}, std::pair{"articolo.txt", &art}}) {
    std::ofstream out(dir / name, std::ios::binary);
    for (auto& row : *rows) out << row << '\n';
  }
}

}  // namespace

int main(int argc, char** argv) {
  int articles = 150000, runs = 3;
  // Options are read in name/value pairs. An unknown name is skipped along with its value, and a
  // lone trailing argument is ignored.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--articles") articles = std::atoi(argv[i + 1]);
    if (a == "--runs") runs = std::atoi(argv[i + 1]);
  }
  // The process id keeps concurrent runs from sharing or deleting each other's store.
  fs::path dir = fs::temp_directory_path() / ("negozio-import-bench-" + std::to_string(getpid()));
  fs::remove_all(dir);
  app::createDemoStore(dir, articles, DateTime{2026, 12, 12});
  platform::DataRoot root(dir);
  fs::path pending = root.resolve("c:\\vovezavazud\\articoli.txt");
  fs::path keep = dir / "articoli.keep";
  // This untouched copy is written back over the pending file before each run, so every run
  // imports the same input.
  fs::copy_file(pending, keep);
  long lines = static_cast<long>(platform::readLines(keep).size());

  std::vector<double> ours;
  long imported = 0;
  for (int i = 0; i < runs; ++i) {
    fs::copy_file(keep, pending, fs::copy_options::overwrite_existing);
    // A fresh terminal state and engine are built outside the timed span, so only importArticles
    // is measured.
    Modulo1 m("TERM1");
    m.dbTerminale = "c:\\vovezavazud\\dati.mdb";
    data::Engine engine;
    auto t0 = Clock::now();
    auto r = importArticles(m, engine, root);
    auto t1 = Clock::now();
    ours.push_back(seconds(t0, t1));
    imported = r.articles;
  }

  // The shell loads the same rows: staging tables of exactly the imported columns, then
  // one INSERT ... SELECT into codean and articolo, in one transaction like ours.
  writeShellFiles(keep, dir);
  fs::path db = root.database("c:\\vovezavazud\\dati.mdb");
  fs::path script = dir / "load.sql";
  {
    FILE* s = std::fopen(script.c_str(), "w");
    std::fprintf(s,
                 ".mode list\n.separator |\nBEGIN;\nDELETE FROM codean;\nDELETE FROM articolo;\n"
                 "CREATE TEMP TABLE e(codare,eanare,codafo,imballo);\n"
                 "CREATE TEMP TABLE a(codart,ea1art,codafo,desart,przart,przpub,umart,imbart,"
                 "ivart,quantiuo);\n"
                 ".import %s e\n.import %s a\n"
                 "INSERT INTO codean(codare,eanare,codafo,imballo) SELECT * FROM e;\n"
                 "INSERT INTO articolo(codart,ea1art,codafo,desart,przart,przpub,umart,imbart,"
                 "ivart,quantiuo) SELECT * FROM a;\nCOMMIT;\n",
                 (dir / "codean.txt").c_str(), (dir / "articolo.txt").c_str());
    std::fclose(s);
  }
  std::vector<double> shell;
  // Paths are single-quoted for the shell, and the shell's output is discarded.
  std::string cmd = "sqlite3 '" + db.string() + "' < '" + script.string() + "' > /dev/null";
  for (int i = 0; i < runs; ++i) {
    auto t0 = Clock::now();
    if (std::system(cmd.c_str()) != 0) {
      std::fprintf(stderr, "sqlite3 shell failed: %s\n", cmd.c_str());
      return 1;
    }
    // This time includes starting the sqlite3 process, which the in-process import does not pay.
    shell.push_back(seconds(t0, Clock::now()));
  }

  double a = median(ours), b = median(shell);
  std::printf("import file: %ld lines, %ld articles\n", lines, imported);
  std::printf("negozio import-articles: median %.3f s over %d runs\n", a, runs);
  std::printf("sqlite3 shell .import:   median %.3f s over %d runs\n", b, runs);
  // A ratio above 1 means the negozio import is slower than the shell.
  std::printf("ratio: %.2fx\n", a / b);
  fs::remove_all(dir);
  return 0;
}
