#pragma once
// "Consultazione Resi": the returns being prepared (resi); "Vedo articolo" opens the returns entry
// over the grid.
#include <string>

#include "entry/griglia.h"

namespace negozio::entry {

class Quova03r : public Griglia {
 public:
  explicit Quova03r(ui::Session& s);

 protected:
  std::string tabella() const override { return "resi"; }
  std::string queryCarico() const override;
};

}  // namespace negozio::entry
