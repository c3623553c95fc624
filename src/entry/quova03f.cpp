/*
 * Sets up the supplier-order grid over the table ordine. Its total is labelled Tot.ordine, and
 * quova02f is its article screen.
 */
#include "entry/quova03f.h"

#include "state/schermi.h"

namespace negozio::entry {

Quova03f::Quova03f(ui::Session& s)
    : Griglia(s, {.nome = schermi::quova03f,
                  .titolo = "Consultazione Ordine",
                  .layout = Layout::Ordine,
                  .archivio = Archivio::Terminale,
                  .larghezze = {1000, 1800, 400},
                  .etichettaTotale = "Tot.ordine",
                  .schedaArticolo = schermi::quova02f}) {}

std::string Quova03f::queryCarico() const {
  // The columns of Quova03's kSelect, with the table fixed to ordine as tabella() returns.
  return "SELECT [eanrig] as Ean,[Descrizione] ,[colli] as Qta FROM ordine ";
}

}  // namespace negozio::entry
