// The hand-over of a large pre-receipt to register 2, timed from the call to the end of the
// transfer (records in the register, rows marked, ticket files deleted): a header, article
// lines and scale tickets of three items each, `--lines` rows in all. The demo store has
// --articles articles, so the barcodes the scale items are looked up in are a large store's.
//
// For reference, the same records and marks written the way the registers were fed before:
// one record and one mark at a time, each committed on its own (ticket files not deleted),
// to set against the time until the marks are committed.
//
// Run: build/bench/receipt_transfer_bench [--lines 300] [--runs 30] [--articles 20000]
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/demo_store.h"
#include "bench_util.h"
#include "data/connection.h"
#include "data/database.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "receipts/trasferimento.h"

namespace fs = std::filesystem;
using namespace negozio;
using Clock = std::chrono::steady_clock;

namespace {

constexpr DateTime kToday{2026, 12, 12, 10, 0, 0, true};
constexpr int kTickets = 9;  // scale tickets in the receipt, three items each

// Pre-receipt `oper`: its header, article lines with the store's barcodes and the scale
// tickets (their files written on disk).
void fill(data::Connection& c, const platform::DataRoot& root, int oper, int lines) {
  data::Transaction t(c);
  const std::string n = std::to_string(oper);
  c.exec(
      "INSERT INTO scontrini (oper, codope, trx, eanrig, descrizione, quantita, prezzo) "
      "VALUES (" +
      n + ", 13, 'P', '" + n + "', 'CLIENTE', 0, 0)");
  c.exec(
      "INSERT INTO scontrini (oper, codope, trx, eanrig, descrizione, quantita, colli, prezzo) "
      "SELECT " +
      n +
      ", 2, 'P', eanare, 'ARTICOLO', 1 + rowid % 3, 1 + rowid % 3, 1.25 "
      "FROM codean WHERE length(rtrim(eanare)) = 13 AND eanare NOT LIKE '99%' LIMIT " +
      std::to_string(lines - 1 - kTickets));
  std::vector<std::string> codes;
  auto st = c.prepare("SELECT codbil FROM codean WHERE codbil <> '' LIMIT 3");
  while (st->step()) codes.push_back(st->column(0).toText());
  st->reset();
  for (int k = 0; k < kTickets; ++k) {
    char ticket[24], number[8];
    std::snprintf(number, sizeof number, "%04d", (oper * kTickets + k) % 10000);
    std::snprintf(ticket, sizeof ticket, "990%s012340", number);
    c.exec(std::string("INSERT INTO scontrini (oper, codope, trx, eanrig, descrizione, quantita, "
                       "colli, prezzo) VALUES (") +
           n + ", 2, 'P', '" + ticket + "', 'BILANCIA', 1, 1, 12.34)");
    std::vector<std::string> items;
    for (size_t i = 0; i < 3; ++i) {
      char line[80];
      std::snprintf(line, sizeof line, "011212261000%s%02zu%-6.6s%08d%05d%08d%8s  %08d", number,
                    i + 1, i < codes.size() ? codes[i].c_str() : "000000", 411, 300, 1370, "", 411);
      items.push_back(line);
    }
    platform::writeLines(
        root.resolve(std::string("c:\\program files\\zoror\\bilance\\sco1") + number + ".dat"),
        items);
  }
  t.commit();
}

// The reference: the same records one by one, each mark one by one, every write committed
// on its own.
double oneByOne(data::Connection& bo, data::Connection& reg, int oper) {
  const auto started = Clock::now();
  std::vector<std::pair<int64_t, Value>> rows;
  auto st = bo.prepare("SELECT rowid, eanrig FROM scontrini WHERE oper = ? ORDER BY rowid");
  st->bind(1, Value(oper));
  while (st->step()) rows.push_back({st->column(0).whole(), st->column(1)});
  st->reset();
  auto ins = reg.prepare(
      "INSERT INTO movimentiT (codutente, tiporecord, bnumer, bns, eanrig) "
      "VALUES (1, 2, ?, ?, ?)");
  auto mark = bo.prepare("UPDATE scontrini SET trx = 'T' WHERE rowid = ?");
  int bns = 0;
  for (const auto& [rowid, ean] : rows) {
    const int records = text::left(ean.toText(), 2) == "99" ? 3 : 1;
    ++bns;
    for (int i = 0; i < records; ++i) {
      ins->reset();
      ins->bind(1, Value(oper + 100000));
      ins->bind(2, Value(bns));
      ins->bind(3, ean);
      ins->step();
    }
    mark->reset();
    mark->bind(1, Value(rowid));
    mark->step();
  }
  ins->reset();
  mark->reset();
  return std::chrono::duration<double, std::milli>(Clock::now() - started).count();
}

}  // namespace

int main(int argc, char** argv) {
  int lines = 300, runs = 30, articles = 20000;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--lines") lines = std::atoi(argv[i + 1]);
    if (a == "--runs") runs = std::atoi(argv[i + 1]);
    if (a == "--articles") articles = std::atoi(argv[i + 1]);
  }
  lines = std::max(lines, kTickets + 2);
  const fs::path dir =
      fs::temp_directory_path() / ("negozio-bench-scontrini-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  app::createDemoStore(dir, std::max(articles, lines), kToday.dateOnly());
  const platform::DataRoot root(dir);
  data::Engine engine;
  auto bo = engine.open(root.database("c:\\zoror\\dati.mdb"));
  auto reg = engine.open(root.database("c:\\casse\\cassa2.mdb"));
  bo->connection().exec("DELETE FROM scontrini");

  std::vector<double> wall, cpu, reference, marked;
  int records = 0;
  for (int r = 0; r < runs; ++r) {
    const int oper = r + 1;
    fill(bo->connection(), root, oper, lines);
    receipts::Trasferimento t(engine, root);
    // The moment the pre-receipt is marked (register written, marks committed), from the
    // hook the tests stop transfers with: what is left is deleting the ticket files.
    Clock::time_point marcato;
    t.guasto = [&](receipts::Punto p) {
      if (p == receipts::Punto::Marcato) marcato = Clock::now();
    };
    const double cpu0 = bench::cpuMs(CLOCK_PROCESS_CPUTIME_ID);
    const auto started = Clock::now();
    const receipts::Resoconto out = t.esegui({.oper = oper,
                                              .numcassa = 2,
                                              .gestionale = "c:\\zoror\\dati.mdb",
                                              .cassa = "c:\\casse\\cassa2.mdb",
                                              .terminale = "BENCH",
                                              .adesso = kToday});
    wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
    cpu.push_back(bench::cpuMs(CLOCK_PROCESS_CPUTIME_ID) - cpu0);
    if (out.esito != receipts::Esito::Trasferito) {
      std::fprintf(stderr, "transfer failed: %s\n", out.motivo.c_str());
      return 1;
    }
    records = out.record;
    marked.push_back(std::chrono::duration<double, std::milli>(marcato - started).count());
    // The reference writes the same rows again, under another number.
    bo->connection().exec("UPDATE scontrini SET trx = 'P' WHERE oper = " + std::to_string(oper));
    reference.push_back(oneByOne(bo->connection(), reg->connection(), oper));
  }
  std::printf("%d articles, a pre-receipt of %d rows (%d records with %d scale tickets), %d runs\n",
              articles, lines, records, kTickets, runs);
  std::printf(
      "  transfer, one transaction per database:  median %.1f ms, p90 %.1f ms, "
      "CPU median %.1f ms\n",
      bench::percentile(wall, 0.5), bench::percentile(wall, 0.9), bench::percentile(cpu, 0.5));
  std::printf(
      "    of which until the marks are committed:  median %.1f ms (the rest deletes the "
      "%d ticket files)\n",
      bench::percentile(marked, 0.5), kTickets);
  std::printf("  reference, each record committed alone:  median %.1f ms\n",
              bench::percentile(reference, 0.5));
  std::printf("  load average: %s", bench::loadAverage().c_str());
  engine.closeAll();
  fs::remove_all(dir);
  return 0;
}
