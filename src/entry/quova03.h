#pragma once
// "Consultazione Ordine": the lines of this terminal's store order in a grid of descriptions
// and quantities (the EAN column is hidden), scrolled one row per touch with two buttons;
// "Vedo articolo" opens the order entry screen on the selected article over the grid.
#include <string>

#include "entry/griglia.h"

namespace negozio::entry {

class Quova03 : public Griglia {
 public:
  explicit Quova03(ui::Session& s);

  static constexpr const char* kSelect =
      "SELECT [eanrig] as Ean,[Descrizione] ,[colli] as Qta FROM ";

  ui::Label Label3{*this, "Label3", {4560, 120, 4335, 255}, "Descrizione"};
  ui::PictureButton Command46{*this, "Command46", {8160, 1200, 615, 1095}, "su"};
  ui::PictureButton Command47{*this, "Command47", {8160, 7665, 615, 1095}, "giu"};

 protected:
  // ordine for TERM1 and any unlisted terminal, ordine2..ordine6 for TERM2..TERM6.
  std::string tabella() const override;
  std::string queryCarico() const override;
};

}  // namespace negozio::entry
