#pragma once
// The supplier-order menu "GESTIONE ORDINE": entry, consultation, confirmation and emptying
// of the supplier-order lines (table `ordine`). Buttons are numbered top to bottom.
#include "ui/controls.h"
#include "ui/form.h"

namespace negozio::app {

class Quova01f : public ui::Form {
 public:
  explicit Quova01f(ui::Session& s);

  ui::Label Label1{*this, "Label1", {0, 0, 4215, 735}, "GESTIONE ORDINE"};
  ui::Button Command1{*this, "Command1", {180, 840, 3855, 1575}, "Inserisco Articoli"};
  ui::Button Command2{*this, "Command2", {180, 2520, 3855, 1575}, "Vedo Ordine"};
  ui::Button Command3{*this, "Command3", {180, 4200, 3855, 1575}, "Confermo Ordine"};
  ui::Button Command4{*this, "Command4", {180, 5880, 3855, 1575}, "Cancello Ordine"};
  ui::PictureButton esci{*this, "esci", {1500, 7680, 1215, 1215}, "esci"};
};

}  // namespace negozio::app
