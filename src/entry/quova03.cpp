/*
 * Sets up the grid of this terminal's store order. The table name comes from the session's shared
 * module, and two buttons scroll the grid.
 */
#include "entry/quova03.h"

#include "basic/text.h"
#include "state/modulo1.h"
#include "state/schermi.h"

namespace negozio::entry {

// Of the grids set up here, only this one turns scorrimento on.
Quova03::Quova03(ui::Session& s)
    : Griglia(s, {.nome = schermi::quova03,
                  .titolo = "Consultazione Ordine",
                  .layout = Layout::Ordine,
                  .archivio = Archivio::Terminale,
                  .larghezze = {0, 6200, 1000},
                  .etichettaTotale = "",
                  .schedaArticolo = schermi::quova02,
                  .scorrimento = true}) {
  // su and giu are Griglia's own scrolling steps.
  Command46.onClick([this] { su(); });
  Command47.onClick([this] { giu(); });
}

// This terminal's order table, the one the order entry screen writes.
std::string Quova03::tabella() const {
  return modulo1().tabellaOrdine();
}

std::string Quova03::queryCarico() const {
  // kSelect ends in FROM, so the terminal's table name completes the query.
  return kSelect + tabella() + "  ";
}

}  // namespace negozio::entry
