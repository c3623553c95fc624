// Confirmations of large documents in one run, timed from the touch on the confirm button
// to the end of the handler, new-document path:
// - the store order (cnford): N lines with its order file, on the terminal;
// - goods received (cnfordc): N lines into the back office's receiving document, each
//   moving the stock of its article and barcode;
// - a supplier order (cnfordf): N lines into the back office's supplier order.
// The demo store has --articles articles (200,000 by default), so the price list and the
// barcodes are the size of a large store's.
// Run: build/bench/confirm_bench [--lines N] [--runs R] [--articles A]. Prints the median
// of R runs of each.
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

// Supplier work: the lines of one supplier in a working table of the back office, one per
// article with its first barcode.
void fillBackOffice(const fs::path& backOffice, const char* table, int lines) {
  auto c = data::Connection::open(backOffice);
  data::Transaction t(*c);
  c->exec(std::string("DELETE FROM ") + table +
          "; DELETE FROM testaof; DELETE FROM ordinif; DELETE FROM testao; DELETE FROM ordini;");
  const std::string oper = std::string(table) == "carico" ? "oper, " : "";
  const std::string operValue = oper.empty() ? "" : "1, ";
  c->exec(std::string("INSERT INTO ") + table + " (" + oper +
          "codcasa, eanrig, descrizione, colli, quantita, imballo, desfor, codfor) SELECT " +
          operValue +
          "l.codart, (SELECT eanare FROM codean WHERE codare = l.codart LIMIT 1), l.desart, "
          "1 + l.codart % 3, (1 + l.codart % 3) * l.imbart, l.imbart, 'FORNITORE BENCH', 1 "
          "FROM listi01 l ORDER BY l.codart LIMIT " +
          std::to_string(lines));
  t.commit();
}

// Confirms on `form` after logging in as the screen needs: "ACCEDI" for the store order,
// "ALTRI" (the back office plays terminal) for the supplier work.
double confirmOnce(const fs::path& dir, const char* form) {
  auto clock = std::make_shared<platform::FixedClock>(kToday);
  ui::Session s("TERM2", platform::DataRoot(dir), clock);
  transfer::registerTransferScreens(s);
  Modulo1& m = s.modulo1();
  const bool store = std::string(form) == "cnford";
  m.dbTerminale = m.dbOrigine = store ? "c:\\vovezavazud\\dati.mdb" : "c:\\zoror\\dati.mdb";
  m.dbGestionale = "c:\\zoror\\dati.mdb";
  m.nomeUtente = "TERM2";
  m.sqlOrdine = Modulo1::orderTableQuery("TERM2");
  m.codNegozio = 1;
  m.codUtente = 1;
  m.codforSel = 1;
  m.codListino = "01";
  m.descCliente = app::kDemoStoreName;
  s.start(form);

  const auto start = Clock::now();
  const ui::EventResult r = s.dispatch({form, "Command1", ui::EventType::Click});
  const auto end = Clock::now();
  // The supplier order says it was created; anything else is a failure.
  const bool ok =
      !s.pendingDialog() || s.pendingDialog()->text == "Ordine Fornitore creato con successo ";
  if (!r.applied || r.failed || !ok) {
    std::fprintf(stderr, "confirmation failed: %s %s\n", r.error.c_str(),
                 s.pendingDialog() ? s.pendingDialog()->text.c_str() : "");
    std::exit(1);
  }
  return std::chrono::duration<double>(end - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  int lines = 5000, runs = 7, articles = 200000;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--lines") lines = std::atoi(argv[i + 1]);
    if (a == "--runs") runs = std::atoi(argv[i + 1]);
    if (a == "--articles") articles = std::atoi(argv[i + 1]);
  }
  const fs::path dir =
      fs::temp_directory_path() / ("negozio-confirm-bench-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  app::createDemoStore(dir, std::max({lines, articles, 1}), kToday.dateOnly());
  const fs::path terminal = dir / "c/vovezavazud/dati.sqlite";
  const fs::path backOffice = dir / "c/zoror/dati.sqlite";
  const fs::path orders = dir / "c/vovezavazud/ordinivovezavazud";

  // The three take turns run by run, so that each median sees the same machine.
  std::vector<double> order, received, supplier;
  for (int r = 0; r < runs; ++r) {
    fillOrder(terminal, lines);
    fs::remove_all(orders);
    order.push_back(confirmOnce(dir, "cnford"));
    fillBackOffice(backOffice, "carico", lines);
    received.push_back(confirmOnce(dir, "cnfordc"));
    fillBackOffice(backOffice, "ordine", lines);
    supplier.push_back(confirmOnce(dir, "cnfordf"));
  }
  std::printf("%d articles, %d lines, median of %d runs\n", articles, lines, runs);
  std::printf("  store order (cnford, order file included):        %.3f s\n", median(order));
  std::printf("  goods received (cnfordc, stock counters moved):   %.3f s\n", median(received));
  std::printf("  supplier order (cnfordf):                         %.3f s\n", median(supplier));
  fs::remove_all(dir);
  return 0;
}
