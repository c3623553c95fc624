#pragma once
// "Immissione Ordine" of the returns: the goods going back to the supplier chosen, written
// into the table `resi`. It has no confirm and no delete button; "Annulla" clears the entry.
#include "entry/immissione_ordine.h"

namespace negozio::entry {

class Quova02r : public ImmissioneOrdine {
 public:
  explicit Quova02r(ui::Session& s);
};

}  // namespace negozio::entry
