#pragma once
// "Immissione Ordine" of the supplier work: the order for the supplier chosen, written into
// the table `ordine`.
#include "entry/immissione_ordine.h"

namespace negozio::entry {

class Quova02f : public ImmissioneOrdine {
 public:
  explicit Quova02f(ui::Session& s);
};

}  // namespace negozio::entry
