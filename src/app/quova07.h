#pragma once
// The shelf-label menu "STAMPA FRONTALINI": label selection, its consultation, price
// changes and the clearing of the selection. Buttons are numbered top to bottom, the title
// bar being Command1.
#include "ui/controls.h"
#include "ui/form.h"

namespace negozio::app {

class Quova07 : public ui::Form {
 public:
  explicit Quova07(ui::Session& s);

  ui::Button Command1{*this, "Command1", {0, 0, 9015, 735}, "STAMPA FRONTALINI"};
  ui::Button Command2{*this, "Command2", {120, 840, 8775, 1575}, "Inserisco Articoli"};
  ui::Button Command3{*this, "Command3", {120, 2520, 8775, 1575}, "Vedo Articoli"};
  ui::Button Command4{*this, "Command4", {120, 4200, 8775, 1575}, "Controllo/Modifica Prezzi"};
  ui::Button Command5{*this, "Command5", {120, 5880, 8775, 1575}, "Annullo selezione"};
  ui::Button Command6{*this, "Command6", {120, 9720, 8775, 1575}, "Uscita"};

 private:
  void annulloSelezione();
};

}  // namespace negozio::app
