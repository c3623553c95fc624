#pragma once
// Stock counts and goods received: the lines belong to the operator (`oper`), a further
// entry for an article adds to its line, the screen shows the operator number, and
// "Elimina" asks before deleting and then opens the screen's consultation grid. The
// article and its price come from the back office's price list.
#include <optional>
#include <string>

#include "lookup/immissione.h"

namespace negozio::entry {

struct Conta {
  std::string tabella;      // working table: "inventario" or "carico"
  std::string queryCarico;  // opening query, followed by the operator number
  std::string griglia;      // consultation grid opened after "Elimina"
};

class ImmissioneConta : public lookup::Immissione {
 public:
  static constexpr const char* kEliminare =
      "Attenzione  !!  Sei sicuro di voler Eliminare questo articolo ?";
  static constexpr const char* kTitoloEliminare = "Elimina articolo";
  static constexpr const char* kSenzaEan = "ATTENZIONE !!!! Articolo senza codice Ean ...";

  ui::Label Label5{*this, "Label5", {4920, 4320, 1935, 255}, "Q.tà inserita"};
  ui::TextBox qinvw{*this, "qinvw", {4920, 4575, 1935, 720}};
  ui::Label Label6{*this, "Label6", {2520, 5520, 2295, 255}, "Operatore"};
  ui::TextBox operw{*this, "operw", {2520, 5775, 2295, 720}};
  ui::DataControl inventario{*this};

  // The fixed procedures of the screen.
  void anagr();            // article lookup
  void carica() override;  // writes (adds to) the operator's line
  void caltot();           // total of the operator's packages

 protected:
  ImmissioneConta(ui::Session& s, lookup::Scheda scheda, Conta conta);
  static lookup::Scheda schedaConta(std::string nome, std::string titolo, std::string totale);

  // What each member does differently.
  virtual std::string normalizza(const std::string& campo) const = 0;
  virtual void dopoLettura() = 0;  // after the lookup of a scanned code
  // The article is missing from the price list (or the code from the barcodes, on
  // writing): false when the screen has handed over to another and must stop.
  virtual bool articoloMancante() = 0;
  // The line of the entry: by article (count) or by EAN (received goods).
  virtual bool rigaPerEan() const = 0;
  virtual std::optional<double> colliDaScrivere() = 0;  // none: nothing is written
  virtual void dopoScrittura() = 0;                     // fields emptied after a line

  void leggoEan() override;
  void leggoCodice() override;
  void elimina() override;
  void annulla() override;
  void primaDiAprire() override;
  void apertura() override;
  // The operator's line of the article on screen, or none.
  bool cercaRiga(data::TableRecordset& righe, int32_t codice, const std::string& ean);
  std::string queryOperatore(const std::string& glue) const;
  void scriviSconosciuto(const std::string& ean, double quantita);
  const Conta& conta() const { return conta_; }

 private:
  void sfoglia(const std::string& key);
  void scriviRiga(double colli, double quantita);

  Conta conta_;
};

}  // namespace negozio::entry
