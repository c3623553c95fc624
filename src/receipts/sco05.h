#pragma once
// "Cancellazione Scontrini": every pre-receipt, open or transferred. A touch chooses one;
// "ELIMINA ORDINE" deletes it whole, header and lines, without a question, and closes the
// screen. A pre-receipt on its way to a register is never deleted.
#include <string>

#include "receipts/elenco.h"

namespace negozio::receipts {

class Sco05 : public ElencoScontrini {
 public:
  static constexpr const char* kQuery =
      "SELECT [oper] as Num,[Descrizione],[Data] FROM scontrini WHERE codope = 13";
  static constexpr const char* kInCassa =
      "ATTENZIONE !!! Scontrino in trasferimento alla cassa: non è stato eliminato";

  explicit Sco05(ui::Session& s);

  ui::Label Label1{*this, "Label1", {120, 120, 2295, 255}, "Numero"};
  ui::TextBox numerow{*this, "numerow", {120, 375, 2295, 720}};
  ui::Label Label3{*this, "Label3", {2520, 120, 6255, 255}, "Descrizione"};
  ui::TextBox desw{*this, "desw", {2520, 375, 6255, 720}};
  ui::Button Command4{*this, "Command4", {120, 9240, 6615, 1335}, "ELIMINA ORDINE"};

  void elimina();

 private:
  std::string query() const override { return kQuery; }
  void rigaToccata(int riga) override;
};

}  // namespace negozio::receipts
