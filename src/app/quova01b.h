#pragma once
// The goods-receiving menu "RICEVIMENTO MERCI" of the supplier work: the operator number,
// then entry, consultation and confirmation of the received goods. Buttons are numbered
// top to bottom.
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/text_box.h"

namespace negozio::app {

class Quova01b : public ui::Form {
 public:
  explicit Quova01b(ui::Session& s);

  static constexpr const char* kOperatoreMancante =
      "Attenzione! Inserire il numero operatore 1,2,3 ecc..";

  ui::Label Label1{*this, "Label1", {0, 0, 4215, 735}, "RICEVIMENTO MERCI"};
  ui::Label Label2{*this, "Label2", {180, 900, 1800, 375}, "Operatore"};
  ui::TextBox operw{*this, "operw", {2040, 840, 1995, 495}};
  ui::Button Command1{*this, "Command1", {180, 1440, 3855, 1575}, "Inserisco Articoli"};
  ui::Button Command2{*this, "Command2", {180, 3120, 3855, 1575}, "Vedo articoli"};
  ui::Button Command3{*this, "Command3", {180, 4800, 3855, 1575}, "Confermo carico"};
  ui::Button Command4{*this, "Command4", {180, 6480, 3855, 1575}, "Cancello Carico"};
  ui::PictureButton esci{*this, "esci", {1500, 8280, 1215, 1215}, "esci"};

 private:
  void inseriscoArticoli();
};

}  // namespace negozio::app
