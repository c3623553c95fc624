#pragma once
// "Immissione Inventario": the operator counts the stock article by article. Two barcodes
// of one article add to one line; the quantity typed stays for the next scans, which count
// it at once (on the chain "VUNE" a scan moves to the quantity instead). An article the
// price list lacks leads to the prompt quova05er.
#include <string>

#include "entry/immissione_conta.h"

namespace negozio::entry {

class Quova05 : public ImmissioneConta {
 public:
  explicit Quova05(ui::Session& s);

  // Answers of the prompt: the pending code counted anyway, or back with it selected.
  void registraDaPrompt(const std::string& ean);
  void ritornoDaPrompt(const std::string& ean);

 private:
  std::string normalizza(const std::string& campo) const override;
  void dopoLettura() override;
  bool articoloMancante() override;
  bool rigaPerEan() const override { return false; }
  std::optional<double> colliDaScrivere() override { return quantita(quanw.text()); }
  void dopoScrittura() override;
  void confermaQuantita() override;
  void conferma() override;
  // Normalises the EAN field and looks it up again; false when the prompt took over.
  bool rileggi();
  // A quantity from 1 to 1000 in the field, or none.
  std::optional<double> quantitaConta() const;
  // The code chosen at the prompt is in the EAN field, waiting for its quantity.
  bool inAttesa() const;
  void contaAccettato();

  std::string accettato_;  // the unknown code the operator chose to count
};

}  // namespace negozio::entry
