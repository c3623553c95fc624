#pragma once
// "Consultazione Carico": the operator's goods received (carico); "Vedo articolo" closes the grid
// and opens the receiving entry. The button "Crea file testo INVE1.dat" writes the inventory lines
// of every operator.
#include <string>

#include "entry/griglia.h"

namespace negozio::entry {

class Quova06b : public Griglia {
 public:
  explicit Quova06b(ui::Session& s);

 protected:
  std::string tabella() const override { return "carico"; }
  // The lines of the operator who logged in to the menu.
  std::string queryCarico() const override;
};

}  // namespace negozio::entry
