#pragma once
// "Consultazione Ordine" of the shelf labels: the barcodes selected for printing (codean
// rows flagged 'S' in the back-office file) with the number of labels of each. No entry
// screen behind it; its exit is a written "USCITA" button.
//
// The searches and the re-sort stay within the selection: its WHERE comes first and each
// condition is added to it with AND; descriptions are `Desart`, codes `eanare`.
#include <string>

#include "entry/griglia.h"

namespace negozio::entry {

class Quova10 : public Griglia {
 public:
  explicit Quova10(ui::Session& s);

  static constexpr const char* kSelezione = " WHERE flagean = 'S'";

 protected:
  std::string tabella() const override { return "codean"; }
  std::string queryCarico() const override;
  std::string selectElenco() const override;
  std::string selectTutto() const override;
  std::string whereDescrizione(const std::string& testo) const override;
  std::string whereEan(const std::string& ean) const override;
  // Barcodes are stored in import order: the lines after the typed code come in code order,
  // so that the Down arrow steps to the code that follows it.
  std::string ordineEan() const override { return " ORDER BY [eanare]"; }
  std::string ordineDescrizione() const override { return " ORDER BY [Desart]"; }
  std::string campoEan() const override { return "eanare"; }
};

}  // namespace negozio::entry
