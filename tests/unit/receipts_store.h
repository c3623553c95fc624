#pragma once
// A store for the pre-receipt tests: the demo store of 30 articles on 12/12/2026, logged in
// with "ACCEDI" (terminal and back-office files), its three registers, no pre-receipt, plus
// articles whose codes the cases know: two by EAN, one behind a "2" price barcode, three
// weighed on the scale (codbil "A00001" to "A00003"). Scale tickets are written by the cases.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/demo_store.h"
#include "data/connection.h"
#include "data/database.h"
#include "platform/files.h"
#include "receipts/screens.h"
#include "state/modulo1.h"
#include "test_terminal.h"

namespace negozio::testing {

inline constexpr const char* kGestionale = "c:\\zoror\\dati.mdb";
inline constexpr const char* kTerminaleDb = "c:\\vovezavazud\\dati.mdb";
inline constexpr const char* kProsciutto = "8009201000003";  // 9201, 2,50
inline constexpr const char* kPane = "8009202000000";        // 9202, 1,20
inline constexpr const char* kBanco = "2123456000001";       // 9203 by its first 7 characters
inline constexpr const char* kScaleCodes[] = {"A00001", "A00002", "A00003"};  // 9211..9213

class ReceiptStore : public ::testing::Test {
 protected:
  ReceiptStore() : dir_(fresh()), t_(dir_, "TERM1") {
    receipts::registerReceiptScreens(t_.session());
    Modulo1& m = t_.modulo1();
    m.dbTerminale = kTerminaleDb;
    m.dbGestionale = kGestionale;
    m.nomeUtente = "TERM1";
    m.codUtente = 1;
    m.descCliente = "SIG. ROSSI";
  }
  ~ReceiptStore() override {
    t_.session().engine().closeAll();
    std::filesystem::remove_all(dir_);
  }

  static std::filesystem::path fresh() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    const auto dir = std::filesystem::temp_directory_path() /
                     ("negozio-scontrini-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    app::createDemoStore(dir, 30, DateTime{2026, 12, 12});
    auto c = data::Connection::open(dir / "c/zoror/dati.sqlite");
    c->exec("DELETE FROM scontrini");
    c->exec(
        "INSERT INTO listi01 (codart, desart, desgru, imbart, przart, cofart, przpub, ivart, "
        "umart) "
        "VALUES (9201, 'PROSCIUTTO COTTO ALTA QUALITA AFFETTATO FINE', 'SALUMI E FORMAGGI AL "
        "BANCO', "
        "1, 2, 1.8, 2.5, '10', 'PZ'), (9202, 'PANE', 'FORNO', 1, 1, 0.9, 1.2, '4', 'PZ'), "
        "(9203, 'FORMAGGIO AL BANCO', 'BANCO', 1, 9, 8, 10, '10', 'KG'), "
        "(9211, 'MORTADELLA', 'BANCO', 1, 9, 8, 12, '10', 'KG'), "
        "(9212, 'SALAME', 'BANCO', 1, 9, 8, 15, '10', 'KG'), "
        "(9213, 'OLIVE', 'BANCO', 1, 9, 8, 6, '10', 'KG')");
    c->exec(
        "INSERT INTO codean (eanare, codare, codbil, desart) VALUES "
        "('8009201000003       ', 9201, NULL, 'PROSCIUTTO COTTO'), "
        "('8009202000000       ', 9202, NULL, 'PANE'), "
        "('2123456000000       ', 9203, NULL, 'FORMAGGIO AL BANCO'), "
        "('8009211000001       ', 9211, 'A00001', 'MORTADELLA BOLOGNA'), "
        "('8009212000008       ', 9212, 'A00002', 'SALAME MILANO'), "
        "('8009213000005       ', 9213, 'A00003', 'OLIVE VERDI')");
    auto term = data::Connection::open(dir / "c/vovezavazud/dati.sqlite");
    term->exec(
        "INSERT INTO codean (eanare, codare) VALUES ('8009201000003       ', 9201), "
        "('8009202000000       ', 9202)");
    return dir;
  }

  std::shared_ptr<data::Database> db() {
    return t_.session().engine().open(t_.session().root().database(kGestionale));
  }
  std::shared_ptr<data::Database> cassa(int n) {
    return t_.session().engine().open(
        t_.session().root().database("c:\\casse\\cassa" + std::to_string(n) + ".mdb"));
  }
  void exec(const std::string& sql) { db()->execute(sql); }
  long rows(const std::string& sql) { return db()->openRecordset(sql)->recordCount(); }
  long rowsIn(data::Database& d, const std::string& sql) {
    return d.openRecordset(sql)->recordCount();
  }
  // Every field of every row, "|" between fields and " / " after each row; Null as "(null)".
  static std::string dump(data::Database& d, const std::string& sql) {
    std::string r;
    for (auto rs = d.openRecordset(sql); !rs->eof(); rs->moveNext()) {
      for (int i = 0; i < rs->fieldCount(); ++i) {
        const Value v = rs->field(i);
        r += (i ? "|" : "") + (v.isNull() ? std::string("(null)") : v.toText());
      }
      r += " / ";
    }
    return r;
  }
  std::string dump(const std::string& sql) { return dump(*db(), sql); }
  // The first field of the first row.
  std::string value(const std::string& sql) {
    auto rs = db()->openRecordset(sql);
    return rs->eof() ? "(none)" : rs->field(0).toText();
  }

  // A pre-receipt row as the entry writes it.
  void header(int oper, const std::string& descr = "SIG. ROSSI", const std::string& trx = "P") {
    exec(
        "INSERT INTO scontrini (oper, codope, trx, eanrig, descrizione, desfor, data, quantita, "
        "prezzo) VALUES (" +
        std::to_string(oper) + ", 13, '" + trx + "', '" + std::to_string(oper) + "', '" + descr +
        "', '" + descr + "', '2026-12-12', 0, 0)");
  }
  void line(int oper, const std::string& ean, const std::string& descr, double prezzo, double q,
            const std::string& trx = "P") {
    exec(
        "INSERT INTO scontrini (oper, codope, trx, eanrig, descrizione, data, quantita, colli, "
        "prezzo, codcasa) VALUES (" +
        std::to_string(oper) + ", 2, '" + trx + "', '" + ean + "', '" + descr +
        "', '2026-12-12', " + std::to_string(q) + ", " + std::to_string(q) + ", " +
        std::to_string(prezzo) + ", 0)");
  }

  // Ticket file of the scale, Windows-1252 with CR LF.
  std::filesystem::path ticketFile(const std::string& number) {
    return t_.session().root().resolve("c:\\program files\\zoror\\bilance\\sco1" + number + ".dat");
  }
  void writeTicket(const std::string& number, const std::vector<std::string>& lines) {
    platform::writeLines(ticketFile(number), lines);
  }
  // One item line: scale code at 19-24, amount in cents at 25-32, quantity at 33-37, the void
  // mark at 54 and the alternative amount at 56-63.
  static std::string item(const std::string& code, int cents, int quantity, bool voided = false,
                          int alternative = -1) {
    char buf[80];
    std::snprintf(buf, sizeof buf, "011212261000004201%-6.6s%08d%05d%08d%8s%c %08d", code.c_str(),
                  cents, quantity, 0, "", voided ? '-' : ' ',
                  alternative < 0 ? cents : alternative);
    return buf;
  }

  std::filesystem::path dir_;
  TestTerminal t_;
};

}  // namespace negozio::testing
