#pragma once
// A small store for the line-entry tests: the demo store of 30 articles on terminal TERM1,
// logged in as operator 7 of a chain other than "VUNE", with a supplier chosen, plus the
// back-office articles the cases need (two barcodes of one article, long texts, an article
// without barcode, short codes, a barcode whose article the price list lacks). The
// consultation grids opened after "Elimina" are plain stand-ins.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/demo_store.h"
#include "basic/text.h"
#include "data/connection.h"
#include "data/database.h"
#include "entry/screens.h"
#include "state/modulo1.h"
#include "test_terminal.h"
#include "ui/form.h"

namespace negozio::testing {

inline constexpr const char* kTerminaleEntry = "c:\\vovezavazud\\dati.mdb";
inline constexpr const char* kGestionaleEntry = "c:\\zoror\\dati.mdb";
inline constexpr int kOperatore = 7;

// Back-office barcodes of the added articles.
inline constexpr const char* kBiscotti1 = "8009101000001";     // 9101, pack 12
inline constexpr const char* kBiscotti2 = "8009101000002";     // 9101 again
inline constexpr const char* kDetersivo = "8009102000008";     // 9102, texts over their widths
inline constexpr const char* kOtto = "0000080012345";          // 9104, typed as 80012345
inline constexpr const char* kDodici = "0401234567893";        // 9105, typed as 401234567893
inline constexpr const char* kCinque = "0000000012345";        // 9106, typed as 12345
inline constexpr const char* kSenzaListino = "8009199000007";  // codean row, no article
inline constexpr const char* kSconosciuto = "8009999999994";   // nowhere
inline constexpr int kSenzaEan = 9103;                         // article without barcode

inline constexpr const char* kDescrLunga = "DETERSIVO LAVATRICE CONCENTRATO MARSIGLIA 40 LAVAGGI";
inline constexpr const char* kForLungo = "INDUSTRIE CHIMICHE RIUNITE DEL NORD ITALIA SPA";
inline constexpr const char* kGruLungo = "DETERGENZA E CURA DELLA CASA";
inline constexpr const char* kFornitoreSel = "FORNITURE ALIMENTARI ASSOCIATE DEL CENTRO ITALIA";

inline std::filesystem::path entryStoreDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "-" + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  return std::filesystem::temp_directory_path() /
         ("negozio-entry-" + std::to_string(::getpid()) + "-" + name);
}

// Stands for a consultation grid: only that it opened counts here.
class GrigliaFinta : public ui::Form {
 public:
  GrigliaFinta(ui::Session& s, std::string name) : Form(s, name, name, {8940, 10950}) {}
};

class EntryStore : public ::testing::Test {
 protected:
  EntryStore() : dir_(fresh()), t_(dir_, "TERM1") {
    entry::registerEntryScreens(t_.session());
    for (const char* name : {"quova06", "quova06b"})
      if (!t_.session().isRegistered(name))
        t_.registerForm(name,
                        [name](ui::Session& s) { return std::make_unique<GrigliaFinta>(s, name); });
    Modulo1& m = t_.modulo1();
    m.dbTerminale = kTerminaleEntry;
    m.dbOrigine = kTerminaleEntry;
    m.dbGestionale = kGestionaleEntry;
    m.nomeUtente = "TERM1";
    m.codUtente = 1;
    m.operatore = kOperatore;
    m.catena = "SUPE";
    m.codforSel = 12;
    m.desforSel = kFornitoreSel;
    m.eanCorr = "";
  }
  ~EntryStore() override {
    t_.session().engine().closeAll();
    std::filesystem::remove_all(dir_);
  }

  static std::filesystem::path fresh() {
    std::filesystem::path dir = entryStoreDir();
    std::filesystem::remove_all(dir);
    app::createDemoStore(dir, 30, DateTime{2026, 12, 12});
    auto back = data::Connection::open(dir / "c/zoror/dati.sqlite");
    back->exec(
        std::string("INSERT INTO listi01 (codart, desart, codafo, desfor, desgru, umart, imbart, "
                    "ivart, przart, cofart, przpub) VALUES "
                    "(9101, 'BISCOTTI FROLLINI 500 G', 'BF1', 'DOLCIARIA ROSSI SPA', 'DOLCI', "
                    "'PZ', 12, '10', 1.50, 1.40, 2.90),"
                    "(9102, '") +
        kDescrLunga + "', 'DT1', '" + kForLungo + "', '" + kGruLungo +
        "', 'CF', 6, '22', 8.00, 7.50, 12.50),"
        "(9103, 'SACCHETTI GELO 20 PZ', 'SG1', 'PLASTICHE SRL', 'CASA', 'PZ', 4, '22', "
        "0.80, 0.75, 1.60),"
        "(9104, 'GOMME DA MASTICARE', 'GM1', 'DOLCIARIA ROSSI SPA', 'DOLCI', 'PZ', 20, "
        "'10', 0.30, 0.30, 0.90),"
        "(9105, 'TONNO ALL''OLIO 3X80 G', 'TN1', 'CONSERVE SUD', 'SCATOLAME', 'CF', 24, "
        "'10', 2.10, 2.00, 3.49),"
        "(9106, 'PANE CASERECCIO', 'PN1', 'FORNO LOCALE', 'PANE', 'KG', 1, '4', 2.00, "
        "2.00, 3.20)");
    back->exec(
        "INSERT INTO codean (eanare, codare, codafo, imballo) VALUES "
        "('8009101000001       ', 9101, 'BF1', 12),"
        "('8009101000002       ', 9101, 'BF1', 12),"
        "('8009102000008       ', 9102, 'DT1', 6),"
        "('0000080012345       ', 9104, 'GM1', 20),"
        "('0401234567893       ', 9105, 'TN1', 24),"
        "('0000000012345       ', 9106, 'PN1', 1),"
        "('8009199000007       ', 9199, 'XX1', 1)");
    return dir;
  }

  std::shared_ptr<data::Database> db(const char* path) {
    return t_.session().engine().open(t_.session().root().database(path));
  }
  std::unique_ptr<data::Recordset> query(const std::string& sql,
                                         const char* path = kGestionaleEntry) {
    return db(path)->openRecordset(sql);
  }
  long rows(const std::string& sql, const char* path = kGestionaleEntry) {
    return query(sql, path)->recordCount();
  }
  void exec(const std::string& sql, const char* path = kGestionaleEntry) { db(path)->execute(sql); }

  // The order layout works on the file the supplier login chose: the back office.
  void loginFornitore() { t_.modulo1().dbTerminale = kGestionaleEntry; }

  // "eanrig:codcasa:colli:quantita" of each line of a working table, in stored order.
  std::string lines(const std::string& table, const std::string& where = "") {
    std::string r;
    auto rs = query("SELECT * FROM " + table + where);
    for (; !rs->eof(); rs->moveNext()) {
      if (!r.empty()) r += " ";
      r += text::rtrim(rs->field("eanrig").toText()) + ":" + rs->field("codcasa").toText() + ":" +
           rs->field("colli").toText() + ":" + rs->field("quantita").toText();
    }
    return r;
  }

  std::string active() {
    return t_.session().activeForm() ? t_.session().activeForm()->name() : "";
  }
  std::string dialogText() {
    auto d = t_.pendingDialog();
    return d ? d->text : "";
  }

  std::filesystem::path dir_;
  TestTerminal t_;
};

}  // namespace negozio::testing
