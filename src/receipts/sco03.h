#pragma once
// The open pre-receipts (number, customer, date); a touch on one opens its receipt view.
// The two search fields look among the open pre-receipts: "Codice Ean" from a receipt
// number on, the other from a customer description on.
#include <string>

#include "receipts/elenco.h"

namespace negozio::receipts {

class Sco03 : public ElencoScontrini {
 public:
  static constexpr const char* kQuery =
      "SELECT [oper] as Num,[Descrizione],[Data] FROM scontrini WHERE codope = 13 and trx = 'P' ";

  explicit Sco03(ui::Session& s);

  ui::Label Label1{*this, "Label1", {120, 120, 4335, 255}, "Codice Ean"};
  ui::TextBox eanw{*this, "eanw", {120, 375, 4335, 720}};
  ui::TextBox ricw{*this, "ricw", {4560, 375, 4215, 720}};
  ui::Button Command2{*this, "Command2", {120, 9240, 3255, 1335}};
  ui::Button Command3{*this, "Command3", {3480, 9240, 3255, 1335}};

 private:
  std::string query() const override;
  void rigaToccata(int riga) override;
  std::string ricerca_;  // condition of the search typed, empty: all open pre-receipts
};

}  // namespace negozio::receipts
