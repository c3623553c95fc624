/*
 * Sets up the goods-received consultation grid: the shared grid runs from these settings, and the
 * query lists only the logged-in operator's lines of carico.
 */
#include "entry/quova06b.h"

#include "state/modulo1.h"
#include "state/schermi.h"

namespace negozio::entry {

// Three widths, one for each column of the query.
Quova06b::Quova06b(ui::Session& s)
    : Griglia(s, {.nome = schermi::quova06b,
                  .titolo = "Consultazione Carico",
                  .layout = Layout::Inventario,
                  .archivio = Archivio::Gestionale,
                  .larghezze = {1000, 1800, 400},
                  .etichettaTotale = "Tot.Carico",
                  .schedaArticolo = schermi::quova05b}) {}

std::string Quova06b::queryCarico() const {
  // Same columns and aliases as the inventory grid, read from carico instead.
  return "SELECT [eanrig] as Ean,[Descrizione],[colli] as Qta FROM carico WHERE oper = " +
         std::to_string(modulo1().operatore);
}

}  // namespace negozio::entry
