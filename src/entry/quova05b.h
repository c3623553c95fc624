#pragma once
// "Immissione Carico": the operator records the goods received, by packages and pieces:
// a scan moves to the packages, whose Enter works out the pieces from the pack size. Each
// barcode has its own line, which grows with every further entry; an article without any
// barcode has the line of its code.
#include <string>

#include "entry/immissione_conta.h"

namespace negozio::entry {

class Quova05b : public ImmissioneConta {
 public:
  explicit Quova05b(ui::Session& s);

  ui::Label LabelColli{*this, "LabelColli", {1320, 2760, 2775, 255}, "Colli"};
  ui::TextBox Colliw{*this, "Colliw", {1320, 3015, 2775, 1065}};

  void chiaro() override;

 private:
  std::string normalizza(const std::string& campo) const override;
  void dopoLettura() override;
  bool articoloMancante() override;
  bool rigaPerEan() const override { return true; }
  std::optional<double> colliDaScrivere() override;
  void dopoScrittura() override;
  void pezzi();
};

}  // namespace negozio::entry
