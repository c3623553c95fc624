#pragma once
// A small store for the label and price screens: the demo store of 30 articles (codes 1 to 30)
// on terminal TERM1, plus the articles the cases need, in the back office and, for the code
// entry, in the terminal's barcodes: an article with a barcode of its own price ("A" rows),
// one with an offer running, one whose VAT code is no rate and that has no stored markup, one
// without barcode, and a barcode whose article the price list lacks.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/demo_store.h"
#include "basic/text.h"
#include "data/connection.h"
#include "data/database.h"
#include "prices/screens.h"
#include "state/modulo1.h"
#include "test_terminal.h"

namespace negozio::testing {

inline constexpr const char* kTerminalePrezzi = "c:\\vovezavazud\\dati.mdb";
inline constexpr const char* kGestionalePrezzi = "c:\\zoror\\dati.mdb";

// Barcodes of the added articles.
inline constexpr const char* kPasta = "8009201000005";         // 9201, first barcode
inline constexpr const char* kPastaA = "8009201000012";        // 9201, "A" row, pezzix 0
inline constexpr const char* kPastaSei = "8009201000029";      // 9201, "A" row, pack of 6
inline constexpr const char* kOlio = "8009202000004";          // 9202, offer 1-20/12
inline constexpr const char* kAcqua = "8009203000003";         // 9203, VAT code 60, no markup
inline constexpr const char* kOtto = "0000080012345";          // 9205, typed as 80012345
inline constexpr const char* kSenzaListino = "8009299000001";  // barcode, no article
inline constexpr const char* kIgnoto = "8009999999994";        // nowhere
inline constexpr int kSenzaEan = 9204;                         // article without barcode

inline std::filesystem::path pricesStoreDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "-" + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  return std::filesystem::temp_directory_path() /
         ("negozio-prices-" + std::to_string(::getpid()) + "-" + name);
}

class PricesStore : public ::testing::Test {
 protected:
  PricesStore() : dir_(fresh()), t_(dir_, "TERM1") {
    prices::registerPriceScreens(t_.session());
    Modulo1& m = t_.modulo1();
    m.dbTerminale = kTerminalePrezzi;
    m.dbGestionale = kGestionalePrezzi;
    m.nomeUtente = "TERM1";
    m.eanCorr = "";
  }
  ~PricesStore() override {
    t_.session().engine().closeAll();
    std::filesystem::remove_all(dir_);
  }

  static std::filesystem::path fresh() {
    std::filesystem::path dir = pricesStoreDir();
    std::filesystem::remove_all(dir);
    app::createDemoStore(dir, 30, DateTime{2026, 12, 12});
    const char* barcodes =
        "('8009201000005       ', 9201, '', NULL, NULL, NULL),"
        "('8009201000012       ', 9201, 'A', 1.59, 0, 0),"
        "('8009201000029       ', 9201, 'A', 1.59, 6, 9.54),"
        "('8009202000004       ', 9202, '', NULL, NULL, NULL),"
        "('8009203000003       ', 9203, '', NULL, NULL, NULL),"
        "('0000080012345       ', 9205, '', NULL, NULL, NULL),"
        "('8009299000001       ', 9299, '', NULL, NULL, NULL)";
    for (const char* file : {"c/zoror/dati.sqlite", "c/vovezavazud/dati.sqlite"})
      data::Connection::open(dir / file)
          ->exec(std::string("INSERT INTO codean (eanare, codare, aggi, prezzo, pezzix, prezzox) "
                             "VALUES ") +
                 barcodes);
    data::Connection::open(dir / "c/zoror/dati.sqlite")
        ->exec(
            "INSERT INTO listi01 (codart, desart, ivart, cofart, przpub, ricart, marg, przsal, "
            "data1, data2, cosoff) VALUES "
            "(9201, 'PASTA DI SEMOLA 500 G', '22', 1.00, 1.59, 30, 23.27, NULL, NULL, NULL, "
            "NULL),"
            "(9202, 'OLIO EXTRAVERGINE 1 L', '10', 5.00, 7.90, 40, 30.38, 6.90, '2026-12-01', "
            "'2026-12-20', 4.50),"
            "(9203, 'ACQUA MINERALE 2 L', '60', 0.20, 0.39, NULL, NULL, NULL, NULL, NULL, NULL),"
            "(9204, 'SACCHETTO CARTA', '22', 0.05, 0.10, 50, 39, NULL, NULL, NULL, NULL),"
            "(9205, 'GOMME DA MASTICARE', '22', 0.30, 0.90, 100, 59.33, NULL, NULL, NULL, NULL)");
    return dir;
  }

  std::shared_ptr<data::Database> db(const char* path = kGestionalePrezzi) {
    return t_.session().engine().open(t_.session().root().database(path));
  }
  std::unique_ptr<data::Recordset> query(const std::string& sql) {
    return db()->openRecordset(sql);
  }
  // Statements of the engine itself (updates, triggers, dropping a table) on the back office.
  void exec(const std::string& sql) { db()->connection().exec(sql); }

  // A field of the article's price-list row, as text.
  std::string listino(int codart, const std::string& field) {
    auto rs = query("SELECT * FROM listi01 WHERE codart = " + std::to_string(codart));
    return rs->eof() ? "?" : rs->field(field).toText();
  }
  // "eanare:flagean:aggi:prezzo:pezzix:prezzox" of the article's barcodes, in barcode order.
  std::string codici(int codart) {
    std::string r;
    auto rs =
        query("SELECT * FROM codean WHERE codare = " + std::to_string(codart) + " ORDER BY eanare");
    for (; !rs->eof(); rs->moveNext()) {
      if (!r.empty()) r += " ";
      r += text::rtrim(rs->field("eanare").toText()) + ":" + rs->field("flagean").toText() + ":" +
           rs->field("aggi").toText() + ":" + rs->field("prezzo").toText() + ":" +
           rs->field("pezzix").toText() + ":" + rs->field("prezzox").toText();
    }
    return r;
  }

  std::string dialogText() {
    auto d = t_.pendingDialog();
    return d ? d->text : "";
  }

  std::filesystem::path dir_;
  TestTerminal t_;
};

}  // namespace negozio::testing
