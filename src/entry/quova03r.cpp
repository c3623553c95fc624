/*
 * Sets up the returns grid over the table resi. Its total is labelled Tot.Resi, and quova02r is
 * its article screen.
 */
#include "entry/quova03r.h"

#include "state/schermi.h"

namespace negozio::entry {

Quova03r::Quova03r(ui::Session& s)
    : Griglia(s, {.nome = schermi::quova03r,
                  .titolo = "Consultazione Resi",
                  .layout = Layout::Ordine,
                  .archivio = Archivio::Terminale,
                  .larghezze = {1000, 1800, 400},
                  .etichettaTotale = "Tot.Resi",
                  .schedaArticolo = schermi::quova02r}) {}

std::string Quova03r::queryCarico() const {
  // The columns of Quova03's kSelect, with the table fixed to resi as tabella() returns.
  return "SELECT [eanrig] as Ean,[Descrizione] ,[colli] as Qta FROM resi ";
}

}  // namespace negozio::entry
