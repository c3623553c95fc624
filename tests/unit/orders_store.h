/*
 * Builds a separate data folder for each test, fills it with the demo store plus the rows the
 * order cases need, and points the session's Modulo1 at it through Windows-style paths. fresh()
 * runs before the TestTerminal is built, because dir_ is declared before t_. The helpers then
 * reach the files through the same session engine and DataRoot the screens use. scan() and text()
 * always act on the "quova02" form.
 */
#pragma once
// A small store for the order-screen tests: the demo store of 30 articles on terminal TERM2,
// logged in as "ACCEDI" leaves it, plus the articles the cases need (barcodes with packs,
// a weight article, a barcode without article, an offer) in both the terminal and the
// back-office file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/demo_store.h"
#include "data/connection.h"
#include "data/database.h"
#include "orders/screens.h"
#include "state/modulo1.h"
#include "test_terminal.h"

namespace negozio::testing {

// Resolved through root().database(), which turns "dati.mdb" into the "dati.sqlite" file under the
// data folder; that is the file fresh() fills as "c/vovezavazud/dati.sqlite".
inline constexpr const char* kTerminale = "c:\\vovezavazud\\dati.mdb";
inline constexpr const char* kGestionale = "c:\\zoror\\dati.mdb";

// Barcodes of the added articles.
inline constexpr const char* kAcqua = "8009001000001";          // 9001, pack 6, offer 1-15/12
inline constexpr const char* kCodice12 = "123456789012";        // 9004 stored as 0123456789012
inline constexpr const char* kSenzaArticolo = "8009003000003";  // codean row, no article
inline constexpr const char* kSconosciuto = "8009999999994";    // nowhere

// Example: suite "Quova02erTest" and test "NoGoesBackWithTheCodeSelected" give
// "<temp>/negozio-orders-<pid>-Quova02erTest-NoGoesBackWithTheCodeSelected". The pid keeps
// concurrent runs of the binary apart, and the slash is replaced so that a parameterized test name
// stays one folder.
inline std::filesystem::path ordersStoreDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "-" + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  return std::filesystem::temp_directory_path() /
         ("negozio-orders-" + std::to_string(::getpid()) + "-" + name);
}

class OrdersStore : public ::testing::Test {
 protected:
  // dir_(fresh()) must run before t_(dir_, …), and members are initialized in declaration order,
  // so dir_ has to stay declared above t_.
  OrdersStore() : dir_(fresh()), t_(dir_, "TERM2") {
    orders::registerOrderScreens(t_.session());
    Modulo1& m = t_.modulo1();
    m.dbTerminale = kTerminale;
    m.dbOrigine = kTerminale;
    m.dbGestionale = kGestionale;
    // Built for the same "TERM2" that nomeUtente and the terminal name use.
    m.sqlOrdine = Modulo1::orderTableQuery("TERM2");
    m.nomeUtente = "TERM2";
    m.altezzaSchermo = 11520;
    m.codUtente = 1;
    m.descCliente = app::kDemoStoreName;
  }
  // The engine's databases are closed first so that remove_all is not deleting files that are
  // still open.
  ~OrdersStore() override {
    t_.session().engine().closeAll();
    std::filesystem::remove_all(dir_);
  }

  // Removes whatever an earlier run left at this path before the demo store is created there.
  static std::filesystem::path fresh() {
    std::filesystem::path dir = ordersStoreDir();
    std::filesystem::remove_all(dir);
    app::createDemoStore(dir, 30, DateTime{2026, 12, 12});
    auto term = data::Connection::open(dir / "c/vovezavazud/dati.sqlite");
    term->exec(
        "INSERT INTO articolo (codart, codafo, desart, przart, przpub, umart, imbart, ivart, "
        "quantiuo, datauo) VALUES "
        "(9001, 'AQ1', 'ACQUA NATURALE 1,5 L', 1.00, 1.00, 'PZ', 6, '10', 12, '2026-11-30'),"
        "(9002, 'PR1', 'PROSCIUTTO CRUDO', 20.00, 20.00, 'KG', 1, '10', NULL, NULL),"
        "(9004, 'CF1', 'CAFFE'' MOKA 250 G', 2.00, 2.00, 'PZ', 10, '22', 5, NULL)");
    // Barcodes are stored blank-padded to 20 characters, so a recorded code reads back with
    // trailing blanks; "Q123456" is left unpadded.
    term->exec(
        "INSERT INTO codean (eanare, codare, codafo, imballo) VALUES "
        "('8009001000001       ', 9001, 'AQ1', 6),"
        "('Q123456', 9002, 'PR1', 1),"
        "('0123456789012       ', 9004, 'CF1', 10),"
        "('8009003000003       ', 9003, 'XX1', 4)");
    // In the back-office file only 9001 has an offer price (przsal) with a data1–data2 window;
    // 9004 has NULLs there.
    auto back = data::Connection::open(dir / "c/zoror/dati.sqlite");
    back->exec(
        "INSERT INTO listi01 (codart, desart, codafo, ivart, przart, przpub, przsal, data1, "
        "data2, qgia) VALUES "
        "(9001, 'ACQUA NATURALE 1,5 L', 'AQ1', '10', 1.00, 3.00, 2.50, '2026-12-01', "
        "'2026-12-15', 40),"
        "(9004, 'CAFFE'' MOKA 250 G', 'CF1', '22', 2.00, 4.00, NULL, NULL, NULL, 7)");
    back->exec(
        "INSERT INTO codean (eanare, codare) VALUES ('8009001000001       ', 9001),"
        "('0123456789012', 9004)");
    return dir;
  }

  std::shared_ptr<data::Database> db(const char* path) {
    return t_.session().engine().open(t_.session().root().database(path));
  }
  std::unique_ptr<data::Recordset> query(const char* path, const std::string& sql) {
    return db(path)->openRecordset(sql);
  }
  // Always counts rows in the terminal file.
  long rows(const std::string& sql) { return query(kTerminale, sql)->recordCount(); }
  void exec(const std::string& sql) { db(kTerminale)->execute(sql); }

  std::string text(const std::string& control) { return t_.text("quova02", control); }
  // Types the code and then presses Enter in eanw, the same sequence a scanner produces.
  void scan(const std::string& code) {
    t_.type("quova02", "eanw", code);
    t_.enter("quova02", "eanw");
  }

  std::filesystem::path dir_;
  TestTerminal t_;
};

}  // namespace negozio::testing
