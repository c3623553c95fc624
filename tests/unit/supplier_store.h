#pragma once
// Supplier orders of supplier 12 on the back office of transfer_store.h, as the supplier
// order confirmation leaves them, with the article master the labels read:
//   15/2026 open: line 1 water (2 x 12, nothing received), line 2 biscuits (3 x 6, 3
//           packages received), line 3 sweets (1, packages received unknown);
//   16/2026 marked "A", 17/2026 closed "E", 18/2025 of last year;
//   20/2026 of supplier 13 "ALFA DISTRIBUZIONE".
#include <string>

#include "supplier/screens.h"
#include "transfer_store.h"

namespace negozio::testing {

class SupplierStore : public TransferStore {
 protected:
  SupplierStore() {
    supplier::registerSupplierScreens(t_.session());
    exec("DELETE FROM testao");
    exec("DELETE FROM ordini");
    exec("DELETE FROM articoli WHERE codart IN (9101, 9102, 9104)");
    exec(
        "INSERT INTO articoli (codart, desart) VALUES (9101, 'BISCOTTI FROLLINI 500G'), "
        "(9102, 'ACQUA MINERALE'), (9104, 'CARAMELLE')");
    auto testa = [&](int numero, int anno, int codfor, const char* nome, const char* stato,
                     const char* commesso) {
      exec(
          "INSERT INTO testao (codutente, anno, numero, codfor, dscfornitore, fl1ts, dataco, "
          "commesso) VALUES (1, " +
          std::to_string(anno) + ", " + std::to_string(numero) + ", " + std::to_string(codfor) +
          ", '" + nome + "', '" + stato + "', '2026-12-10', " + commesso + ")");
    };
    testa(15, 2026, kFornitore, kDesFornitore35, " ", "'0'");
    testa(16, 2026, kFornitore, kDesFornitore35, "A", "'3'");
    testa(17, 2026, kFornitore, kDesFornitore35, "E", "NULL");
    testa(18, 2025, kFornitore, kDesFornitore35, " ", "NULL");
    testa(20, 2026, 13, "ALFA DISTRIBUZIONE", " ", "NULL");
    riga(15, 1, 9102, kAcqua, "ACQUA MINERALE", 12, 2, 24, "NULL");
    riga(15, 2, 9101, kBiscotti, "BISCOTTI FROLLINI 500G", 6, 3, 18, "3");
    riga(15, 3, 9104, kOttoPieno, "CARAMELLE", 1, 1, 1, "NULL");
    riga(16, 1, 9101, kBiscotti, "BISCOTTI FROLLINI 500G", 6, 1, 6, "NULL");
    modulo1().numDoc = 15;
    modulo1().annoDoc = 2026;
  }

  Modulo1& modulo1() { return t_.modulo1(); }

  void riga(int numero, int bns, int codart, const std::string& ean, const std::string& descr,
            int imballo, int colli, int quantita, const std::string& collic, int anno = 2026) {
    exec(
        "INSERT INTO ordini (codutente, bannoc, bnumer, bns, articoli, eanrig, descrizione, "
        "imballo, colli, quantita, collic, lotto) VALUES (1, " +
        std::to_string(anno) + ", " + std::to_string(numero) + ", " + std::to_string(bns) + ", " +
        std::to_string(codart) + ", '" + ean + "', '" + descr + "', " + std::to_string(imballo) +
        ", " + std::to_string(colli) + ", " + std::to_string(quantita) + ", " + collic +
        ", 'L-OLD')");
  }

  // Column `col` of every data row of a screen's grid, " " between.
  std::string colonna(const std::string& form, int col) {
    const auto& g = t_.get<ui::Grid>(form, "ord");
    std::string r;
    for (int i = 1; i < g.rows(); ++i) r += (i > 1 ? " " : "") + g.textMatrix(i, col);
    return r;
  }
  // The row of the grid whose column 1 reads `n`.
  int rigaDi(const std::string& form, const std::string& n) {
    const auto& g = t_.get<ui::Grid>(form, "ord");
    for (int i = 1; i < g.rows(); ++i)
      if (g.textMatrix(i, 1) == n) return i;
    return -1;
  }
  bool aperto(const char* form) { return t_.session().form(form) != nullptr; }

  // The detail of order 15, opened from the list.
  void apriOrdine(const std::string& numero = "15") {
    t_.start("mirt08");
    t_.clickCell("mirt08", "ord", rigaDi("mirt08", numero), 1);
    t_.click("mirt08", "Command5");
  }
  // The receiving screen on line `bns` of order 15.
  void apriRiga(const std::string& bns) {
    apriOrdine();
    t_.clickCell("mirt10", "ord", rigaDi("mirt10", bns), 1);
    t_.click("mirt10", "Command5");
  }
};

}  // namespace negozio::testing
