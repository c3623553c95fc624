/*
 * Sets up the inventory consultation grid: the shared grid runs from the settings given here, and
 * the query lists only the logged-in operator's lines of inventario.
 */
#include "entry/quova06.h"

#include "state/modulo1.h"
#include "state/schermi.h"

namespace negozio::entry {

// Three column widths, one for each column the query returns.
Quova06::Quova06(ui::Session& s)
    : Griglia(s, {.nome = schermi::quova06,
                  .titolo = "Consultazione Inventario",
                  .layout = Layout::Inventario,
                  .archivio = Archivio::Gestionale,
                  .larghezze = {1100, 1800, 400},
                  .etichettaTotale = "Tot.Inven.",
                  .schedaArticolo = schermi::quova05}) {}

std::string Quova06::queryCarico() const {
  // The operator number is written into the statement as a plain number.
  return "SELECT [eanrig] as Ean,[Descrizione],[colli] as Qta FROM inventario WHERE oper = " +
         std::to_string(modulo1().operatore);
}

}  // namespace negozio::entry
