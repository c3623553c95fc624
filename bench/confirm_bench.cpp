// Store-order confirmation of a large order: 5,000 lines on a demo store of 5,000
// articles, new-order path with its order file, timed from the touch on "Confermi Nuovo
// Ordine" to the end of the handler. Run: build/bench/confirm_bench [--lines N] [--runs R].
// Prints the median of R runs.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/demo_store.h"
#include "data/connection.h"
#include "state/modulo1.h"
#include "transfer/screens.h"
#include "ui/session.h"

namespace fs = std::filesystem;
using namespace negozio;
using Clock = std::chrono::steady_clock;

namespace {

constexpr DateTime kToday{2026, 12, 12, 10, 0, 0, true};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// One line per article, in article order, each with the article's first barcode.
void fillOrder(const fs::path& terminal, int lines) {
  auto c = data::Connection::open(terminal);
  data::Transaction t(*c);
  c->exec("DELETE FROM ordine2; DELETE FROM testa;");
  c->exec(
      "INSERT INTO ordine2 (nseq, codcasa, eanrig, codafo, colli, tipord) "
      "SELECT a.codart, a.codart, a.ea1art, a.codafo, 1 + a.codart % 7, '' FROM articolo a "
      "ORDER BY a.codart LIMIT " +
      std::to_string(lines));
  c->exec(
      "INSERT INTO pesoprodotti (codart, operatore, pesoprodotto) "
      "SELECT codart, 'TERM2', 1 FROM articolo LIMIT 50");
  t.commit();
}

double confirmOnce(const fs::path& dir) {
  auto clock = std::make_shared<platform::FixedClock>(kToday);
  ui::Session s("TERM2", platform::DataRoot(dir), clock);
  transfer::registerTransferScreens(s);
  Modulo1& m = s.modulo1();
  m.dbTerminale = m.dbOrigine = "c:\\vovezavazud\\dati.mdb";
  m.nomeUtente = "TERM2";
  m.sqlOrdine = Modulo1::orderTableQuery("TERM2");
  m.codNegozio = 1;
  m.codListino = "01";
  m.descCliente = app::kDemoStoreName;
  s.start("cnford");

  const auto start = Clock::now();
  const ui::EventResult r = s.dispatch({"cnford", "Command1", ui::EventType::Click});
  const auto end = Clock::now();
  if (!r.applied || r.failed || s.pendingDialog()) {
    std::fprintf(stderr, "confirmation failed: %s %s\n", r.error.c_str(),
                 s.pendingDialog() ? s.pendingDialog()->text.c_str() : "");
    std::exit(1);
  }
  return std::chrono::duration<double>(end - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  int lines = 5000, runs = 7;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--lines") lines = std::atoi(argv[i + 1]);
    if (a == "--runs") runs = std::atoi(argv[i + 1]);
  }
  const fs::path dir =
      fs::temp_directory_path() / ("negozio-confirm-bench-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  app::createDemoStore(dir, std::max(lines, 1), kToday.dateOnly());
  const fs::path terminal = dir / "c/vovezavazud/dati.sqlite";
  const fs::path orders = dir / "c/vovezavazud/ordinivovezavazud";

  std::vector<double> times;
  for (int r = 0; r < runs; ++r) {
    fillOrder(terminal, lines);
    fs::remove_all(orders);
    times.push_back(confirmOnce(dir));
  }
  std::printf("cnford confirmation, %d lines (file included): median %.3f s of %d runs\n", lines,
              median(times), runs);
  fs::remove_all(dir);
  return 0;
}
