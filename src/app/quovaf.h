#pragma once
// The supplier menu, titled with the supplier chosen at the back-office login: supplier
// orders, goods receiving and returns. Buttons are numbered top to bottom.
#include "ui/controls.h"
#include "ui/form.h"

namespace negozio::app {

class Quovaf : public ui::Form {
 public:
  explicit Quovaf(ui::Session& s);

  ui::Label Label1{*this, "Label1", {0, 0, 4215, 735}};
  ui::Button Command1{*this, "Command1", {180, 840, 3855, 1575}, "Ordine a fornitore"};
  ui::Button Command2{*this, "Command2", {180, 2520, 3855, 1575}, "Ricevimento merci"};
  ui::Button Command3{*this, "Command3", {180, 4200, 3855, 1575}, "Gestione Resi"};
  ui::PictureButton esci{*this, "esci", {1500, 6000, 1215, 1215}, "esci"};

 private:
  void uscita();
};

}  // namespace negozio::app
