#pragma once
// "Consultazione Scontrino": the lines of one pre-receipt (code, description, quantity) with
// their total. A touch on a line opens the receipt entry on it; "CONFERMA SCONTRINO" shows
// the register panel, whose buttons "1" to "3" hand the pre-receipt to that register.
#include <string>

#include "receipts/elenco.h"

namespace negozio::receipts {

class Sco04 : public ElencoScontrini {
 public:
  static constexpr const char* kGiaTrasferito =
      "ATTENZIONE !!! Scontrino già trasferito alla cassa";
  static constexpr const char* kInCorso =
      "ATTENZIONE !!! Scontrino in trasferimento alla cassa: riprovare tra poco";
  static constexpr const char* kBiglietto =
      "ATTENZIONE !!! Biglietto della bilancia illeggibile: scontrino non trasferito";
  static constexpr const char* kInterrotto =
      "ATTENZIONE !!! Trasferimento non riuscito: lo scontrino non è in cassa, riprovare";

  explicit Sco04(ui::Session& s);

  ui::Label Label1{*this, "Label1", {120, 120, 2295, 255}, "Numero"};
  ui::TextBox operw{*this, "operw", {120, 375, 2295, 720}};
  ui::Label Label3{*this, "Label3", {2520, 120, 6255, 255}, "Descrizione"};
  ui::TextBox descliw{*this, "descliw", {2520, 375, 6255, 720}};
  ui::Button Command5{*this, "Command5", {2520, 7440, 6255, 1575}, "INSERISCO ARTICOLI"};
  ui::Button Command2{*this, "Command2", {120, 9240, 6615, 1335}, "CONFERMA SCONTRINO"};
  // The register panel, drawn over the lower half.
  ui::Frame Frame1{*this, "Frame1", {0, 6120, 8940, 4680}, "SELEZIONE CASSA"};
  ui::Button Command3{Frame1, "Command3", {120, 360, 2055, 1455}, "1"};
  ui::Button Command4{Frame1, "Command4", {2295, 360, 2055, 1455}, "2"};
  ui::Button Command6{Frame1, "Command6", {4470, 360, 2055, 1455}, "3"};
  ui::Button Command7{Frame1, "Command7", {6645, 360, 2055, 1455}, "4"};
  ui::Button Command8{Frame1, "Command8", {6645, 3000, 2055, 1455}, "USCITA"};
  ui::Button Command9{Frame1, "Command9", {120, 3000, 6405, 1455}, "Scontrino Confermato"};

  // Hands the pre-receipt to register `numero` (1 to 3).
  void cassa(int numero);

 private:
  std::string query() const override;
  void rigaToccata(int riga) override;
  void dopoCarico() override;
  void esciDalPannello();
  void apriEntrata();  // the receipt entry; the lines are shown again on the way back

  bool aggiorna_ = false;
};

}  // namespace negozio::receipts
