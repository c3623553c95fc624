/*
 * Binds the returns entry to the table resi and hides two of its buttons.
 */
#include "entry/quova02r.h"

#include "state/schermi.h"

namespace negozio::entry {

Quova02r::Quova02r(ui::Session& s) : ImmissioneOrdine(s, schermi::quova02r, "Totale Resi", "resi") {
  Command5.setVisible(false);
  Command12.setVisible(false);
}

}  // namespace negozio::entry
