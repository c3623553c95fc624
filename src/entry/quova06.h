#pragma once
// "Consultazione Inventario": the operator's inventory count (inventario); "Vedo articolo" closes
// the grid and opens the inventory entry. The button "Crea file testo INVE1.dat" writes the
// inventory lines of every operator.
#include <string>

#include "entry/griglia.h"

namespace negozio::entry {

class Quova06 : public Griglia {
 public:
  explicit Quova06(ui::Session& s);

 protected:
  std::string tabella() const override { return "inventario"; }
  // The lines of the operator who logged in to the menu.
  std::string queryCarico() const override;
};

}  // namespace negozio::entry
