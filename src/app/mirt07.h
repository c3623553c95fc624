#pragma once
// The supplier-order menu "ORDINI FORNITORI": a new order or the orders in progress.
// Buttons are numbered top to bottom.
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/text_box.h"

namespace negozio::app {

class Mirt07 : public ui::Form {
 public:
  explicit Mirt07(ui::Session& s);

  // What the main screen's third button reads once the supplier orders were visited.
  static constexpr const char* kOrdiniFornitori = "Ordini Fornitori";

  ui::Label Label1{*this, "Label1", {0, 0, 4215, 735}, "ORDINI FORNITORI"};
  ui::Label Label2{*this, "Label2", {180, 900, 1800, 375}, "Operatore"};
  ui::TextBox opew{*this, "opew", {2040, 840, 1995, 495}};
  ui::Button Command1{*this, "Command1", {180, 1440, 3855, 1575}, "Nuovo Ordine"};
  ui::Button Command2{*this, "Command2", {180, 3120, 3855, 1575}, "Ordini in corso"};
  ui::PictureButton esci{*this, "esci", {1500, 4920, 1215, 1215}, "esci"};

 private:
  void uscita();
};

}  // namespace negozio::app
