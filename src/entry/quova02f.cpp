/*
 * Binds the supplier-order entry to its screen, its total label and the table ordine.
 */
#include "entry/quova02f.h"

#include "state/schermi.h"

namespace negozio::entry {

Quova02f::Quova02f(ui::Session& s)
    : ImmissioneOrdine(s, schermi::quova02f, "Totale Ordine", "ordine") {}

}  // namespace negozio::entry
