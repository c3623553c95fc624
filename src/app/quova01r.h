#pragma once
// The returns menu "GESTIONE RESI" of the supplier work: entry, consultation, confirmation
// and emptying of the returns to the supplier. Buttons are numbered top to bottom.
#include "ui/controls.h"
#include "ui/form.h"

namespace negozio::app {

class Quova01r : public ui::Form {
 public:
  explicit Quova01r(ui::Session& s);

  ui::Label Label1{*this, "Label1", {0, 0, 4215, 735}, "GESTIONE RESI"};
  ui::Button Command1{*this, "Command1", {180, 840, 3855, 1575}, "Inserisco Articoli"};
  ui::Button Command2{*this, "Command2", {180, 2520, 3855, 1575}, "Vedo Resi "};
  ui::Button Command3{*this, "Command3", {180, 4200, 3855, 1575}, "Confermo Resi"};
  ui::Button Command4{*this, "Command4", {180, 5880, 3855, 1575}, "Cancello Resi"};
  ui::PictureButton esci{*this, "esci", {1500, 7680, 1215, 1215}, "esci"};
};

}  // namespace negozio::app
