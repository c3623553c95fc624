#pragma once
// A back office for the tests of the receiving, supplier-order and returns confirmations:
// the demo store of 30 articles on 12/12/2026, logged in as "ALTRI" (working tables,
// documents and articles in one file), supplier 12 chosen, plus articles whose counters
// the cases know: two packed articles, one without counters, one with an 8-digit barcode
// and a barcode whose article the price list lacks.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/demo_store.h"
#include "data/connection.h"
#include "data/database.h"
#include "state/modulo1.h"
#include "test_terminal.h"
#include "transfer/conferma.h"
#include "transfer/screens.h"

namespace negozio::testing {

inline constexpr const char* kBackOffice = "c:\\zoror\\dati.mdb";

// Barcodes of the added articles.
inline constexpr const char* kBiscotti = "8009101000001";  // 9101, pack 6, every counter set
inline constexpr const char* kAcqua = "8009102000008";     // 9102, pack 12, counters Null
inline constexpr const char* kOtto = "80012345";           // 9104, stored as 0000080012345
inline constexpr const char* kOttoPieno = "0000080012345";
inline constexpr const char* kSenzaListino = "8009199000007";  // article 9199 not in listi01
inline constexpr int kFornitore = 12;
// 40 characters: the headers keep 35.
inline constexpr const char* kDesFornitore = "FRATELLI ROSSI FORNITURE ALIMENTARI SRL.";
inline constexpr const char* kDesFornitore35 = "FRATELLI ROSSI FORNITURE ALIMENTARI";

// One confirmation screen and the tables it works on.
struct Schermo {
  const char* nome;     // the form
  const char* lavoro;   // working table
  const char* testate;  // header table
  const char* righe;    // document lines
  const char* tipo;     // numbering type of the demo's tipodoc
  const char* menu;     // menu whose Command3 opens it
};

inline const Schermo kCarico{"cnfordc", "carico", "testaof", "ordinif", "CF", "quova01b"};
inline const Schermo kOrdine{"cnfordf", "ordine", "testao", "ordini", "OF", "quova01f"};
inline const Schermo kResi{"cnfordr", "resi", "reste", "resmo", "RF", "quova01r"};
inline const Schermo* const kSchermi[] = {&kCarico, &kOrdine, &kResi};

inline std::filesystem::path transferStoreDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "-" + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  return std::filesystem::temp_directory_path() /
         ("negozio-documenti-" + std::to_string(::getpid()) + "-" + name);
}

// The logged-in state of the "ALTRI" login on this store.
inline void accedi(TestTerminal& t) {
  transfer::registerTransferScreens(t.session());
  Modulo1& m = t.modulo1();
  m.dbTerminale = kBackOffice;
  m.dbOrigine = kBackOffice;
  m.dbGestionale = kBackOffice;
  m.nomeUtente = "TERM1";
  m.codUtente = 1;
  m.codNegozio = 1;
  m.codListino = "01";
  m.descCliente = "NEGOZIO";
  m.codforSel = kFornitore;
  m.desforSel = kDesFornitore;
}

class TransferStore : public ::testing::Test {
 protected:
  TransferStore() : dir_(fresh()), t_(dir_, "TERM1") { accedi(t_); }
  ~TransferStore() override {
    t_.session().engine().closeAll();
    std::filesystem::remove_all(dir_);
  }

  static std::filesystem::path fresh() {
    std::filesystem::path dir = transferStoreDir();
    std::filesystem::remove_all(dir);
    app::createDemoStore(dir, 30, DateTime{2026, 12, 12});
    auto c = data::Connection::open(dir / "c/zoror/dati.sqlite");
    c->exec(
        "INSERT INTO listi01 (codart, desart, desgru, imbart, przart, cofart, cosmp, ivart, umart, "
        "qacq, qinv, qres, qven, qgia, valgia, colliuo, datauo, qultcar, dultcar) VALUES "
        "(9101, 'BISCOTTI FROLLINI AL BURRO DI MONTAGNA 500G', 'DOLCIARIO CONFEZIONATO E FORNO', "
        "6, 1.5, 1.25, 0.125, '10', 'PZS', 100, 20, 5, 40, 75, 9.38, 9, '2026-01-05', 4, "
        "'2026-02-03'),"
        "(9102, 'ACQUA MINERALE', 'BEVANDE', 12, 0.2, 0.18, 0.25, '22', 'LT', NULL, NULL, NULL, "
        "NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
        "(9104, 'CARAMELLE', 'DOLCIARIO', 1, 2, 1.9, 1, '10', 'PZ', 0, 0, 0, 0, 0, 0, NULL, NULL, "
        "NULL, NULL)");
    c->exec(
        "INSERT INTO codean (eanare, codare, eacq, einv, eres, even, egia) VALUES "
        "('8009101000001       ', 9101, 30, 2, 1, 6, 25), "
        "('8009102000008       ', 9102, NULL, NULL, NULL, NULL, NULL), "
        "('0000080012345       ', 9104, 0, 0, 0, 0, 0), "
        "('8009199000007       ', 9199, 4, 0, 0, 0, 4)");
    return dir;
  }

  std::shared_ptr<data::Database> db() {
    return t_.session().engine().open(t_.session().root().database(kBackOffice));
  }
  void exec(const std::string& sql) { db()->execute(sql); }
  long rows(const std::string& sql) { return db()->openRecordset(sql)->recordCount(); }
  // Every field of every row, "|" between fields and " / " after each row; Null as "(null)".
  std::string dump(const std::string& sql) {
    std::string r;
    for (auto rs = db()->openRecordset(sql); !rs->eof(); rs->moveNext()) {
      for (int i = 0; i < rs->fieldCount(); ++i) {
        const Value v = rs->field(i);
        r += (i ? "|" : "") + (v.isNull() ? std::string("(null)") : v.toText());
      }
      r += " / ";
    }
    return r;
  }
  // The first field of the first row ("(none)" without rows, "(null)" for Null).
  std::string value(const std::string& sql) {
    auto rs = db()->openRecordset(sql);
    if (rs->eof()) return "(none)";
    const Value v = rs->field(0);
    return v.isNull() ? "(null)" : v.toText();
  }

  // A working line of the screen's table, for supplier 12.
  void line(const Schermo& s, int codcasa, const std::string& ean, const std::string& colli,
            const std::string& quantita = "0") {
    const std::string lavoro = s.lavoro;
    const std::string n = std::to_string(rows(std::string("SELECT * FROM ") + s.lavoro) + 1);
    std::string fields = "codcasa, eanrig, colli, quantita, desfor, codfor";
    std::string values = std::to_string(codcasa) + ", '" + ean + "', " + colli + ", " + quantita +
                         ", '" + kDesFornitore + "', " + std::to_string(kFornitore);
    if (lavoro == "carico") {
      fields += ", oper";
      values += ", 7";
    } else if (lavoro == "ordine") {
      fields += ", nseq";
      values += ", " + n;
    }
    exec("INSERT INTO " + lavoro + " (" + fields + ") VALUES (" + values + ")");
  }
  // "codcasa:colli" of the working lines left, in stored order.
  std::string working(const Schermo& s) {
    std::string r;
    for (auto rs = db()->openRecordset(std::string("SELECT * FROM ") + s.lavoro); !rs->eof();
         rs->moveNext())
      r += rs->field("codcasa").toText() + ":" + rs->field("colli").toText() + " ";
    return r;
  }
  // Numbers of the screen's headers of 2026, in order.
  std::string headers(const Schermo& s) {
    std::string r;
    for (auto rs = db()->openRecordset(std::string("SELECT numero FROM ") + s.testate +
                                       " WHERE anno = 2026 ORDER BY numero");
         !rs->eof(); rs->moveNext())
      r += rs->field(0).toText() + " ";
    return r;
  }
  // "bns:eanrig:quantita:colli" of a document's lines, by line number.
  std::string docLines(const Schermo& s, int numero, int anno = 2026) {
    std::string r;
    for (auto rs = db()->openRecordset(std::string("SELECT * FROM ") + s.righe +
                                       " WHERE bannoc = " + std::to_string(anno) +
                                       " AND bnumer = " + std::to_string(numero) + " ORDER BY bns");
         !rs->eof(); rs->moveNext())
      r += rs->field("bns").toText() + ":" + rs->field("eanrig").toText() + ":" +
           rs->field("quantita").toText() + ":" + rs->field("colli").toText() + " ";
    return r;
  }
  std::string counter(const std::string& tipo, int anno = 2026) {
    return value("SELECT ultnum FROM numeri WHERE codutente = 1 AND tipo = '" + tipo +
                 "' AND anno = " + std::to_string(anno));
  }
  // Stock counters of an article: "qacq qinv qres qven qgia valgia".
  std::string stock(int codart) {
    return dump("SELECT qacq, qinv, qres, qven, qgia, valgia FROM listi01 WHERE codart = " +
                std::to_string(codart));
  }
  std::string eanStock(const std::string& ean) {
    return dump("SELECT eacq, einv, eres, even, egia FROM codean WHERE eanare = '" + ean + "'");
  }
  // Everything a confirmation may change, to compare before and after.
  std::string snapshot() {
    std::string r;
    for (const char* sql :
         {"SELECT * FROM testaof ORDER BY anno, numero", "SELECT * FROM ordinif ORDER BY rowid",
          "SELECT * FROM testao ORDER BY anno, numero", "SELECT * FROM ordini ORDER BY rowid",
          "SELECT * FROM reste ORDER BY anno, numero", "SELECT * FROM resmo ORDER BY rowid",
          "SELECT * FROM numeri ORDER BY rowid", "SELECT * FROM carico ORDER BY rowid",
          "SELECT * FROM ordine ORDER BY rowid", "SELECT * FROM resi ORDER BY rowid",
          "SELECT * FROM listi01 ORDER BY codart", "SELECT * FROM codean ORDER BY rowid"})
      r += std::string(sql) + ": " + dump(sql) + "\n";
    return r;
  }

  void open(const Schermo& s) { t_.start(s.nome); }
  bool isOpen(const Schermo& s) { return t_.session().form(s.nome) != nullptr; }
  transfer::Conferma& screen(const Schermo& s) {
    return dynamic_cast<transfer::Conferma&>(*t_.session().form(s.nome));
  }
  std::string text(const Schermo& s, const std::string& control) {
    return t_.text(s.nome, control);
  }
  ui::Control& control(const Schermo& s, const std::string& name) {
    return t_.control(s.nome, name);
  }
  bool checked(const Schermo& s, const std::string& name) {
    return t_.get<ui::CheckBox>(s.nome, name).checked();
  }
  // A new document, or an addition after ticking the last one.
  void confirm(const Schermo& s, bool nuovo = true) {
    if (!nuovo && !checked(s, "Check1")) t_.click(s.nome, "Check1");
    t_.click(s.nome, nuovo ? "Command1" : "Command2");
  }

  std::filesystem::path dir_;
  TestTerminal t_;
};

}  // namespace negozio::testing
