#pragma once
// "Consultazione Ordine": the supplier order being prepared on this terminal (ordine); "Vedo
// articolo" opens the supplier-order entry over the grid.
#include <string>

#include "entry/griglia.h"

namespace negozio::entry {

class Quova03f : public Griglia {
 public:
  explicit Quova03f(ui::Session& s);

 protected:
  std::string tabella() const override { return "ordine"; }
  std::string queryCarico() const override;
};

}  // namespace negozio::entry
