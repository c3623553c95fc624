/*
 * Sets up the shelf-label order grid over codean, where every statement is kept inside the rows
 * flagged 'S'.
 */
#include "entry/quova10.h"

#include "state/schermi.h"

namespace negozio::entry {

Quova10::Quova10(ui::Session& s)
    : Griglia(s, {.nome = schermi::quova10,
                  .titolo = "Consultazione Ordine",
                  .layout = Layout::Ordine,
                  .archivio = Archivio::Gestionale,
                  .larghezze = {2700, 5000, 800},
                  .etichettaTotale = "Tot.Etichette",
                  .schedaArticolo = "",
                  .uscita = "USCITA"}) {}

std::string Quova10::queryCarico() const {
  return "SELECT [eanare] as Ean,[Desart] as Descrizione ,[neti] as Qta FROM codean  Where "
         "flagean = 'S' ";
}

std::string Quova10::selectElenco() const {
  // kSelezione comes last, so each condition added afterwards can start with AND.
  return "SELECT [eanare] as Ean,[Desart] as Descrizione,[neti] as Qta FROM codean" +
         std::string(kSelezione);
}

std::string Quova10::selectTutto() const {
  return "SELECT * FROM codean" + std::string(kSelezione);
}

std::string Quova10::whereDescrizione(const std::string& testo) const {
  // Keeps descriptions from the typed text onward. With the description order, the list starts at
  // the first description not below it: "PANE" keeps "PANE BIANCO" and "PASTA" but drops "OLIO".
  return " AND Desart  >='" + testo + "'  ";
}

std::string Quova10::whereEan(const std::string& ean) const {
  // Strictly greater: the typed code itself is left out and the list starts at the code after it.
  return " AND eanare > '" + ean + "' ";
}

}  // namespace negozio::entry
