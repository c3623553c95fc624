/*
 * Builds the one layout shared by the line-entry screens. Only the name, the title and the total's
 * label change from screen to screen.
 */
#include "entry/scheda_righe.h"

namespace negozio::entry {

lookup::Scheda schedaRighe(std::string nome, std::string titolo, std::string totale) {
  lookup::Scheda k;
  k.nome = std::move(nome);
  k.titolo = std::move(titolo);
  k.dimensioni = {8940, 10950};
  // Each field is a label rectangle {left, top, width, height}, its box, and the label text. The
  // box starts where the label ends: 585 + 255 = 840.
  k.ean = {{360, 585, 4335, 255}, {360, 840, 4335, 720}, "Codice Ean"};
  k.codice = {{4920, 585, 3975, 255}, {4920, 840, 3975, 720}, ""};
  k.descrizione = {120, 1680, 8775, 885};
  k.quantita = {{4320, 2760, 2535, 255}, {4320, 3015, 2535, 1065}, "Quantità"};
  k.imballo = {{120, 2760, 1095, 255}, {120, 3015, 1095, 735}, "Imb."};
  k.costo = {{120, 4320, 2295, 255}, {120, 4575, 2295, 720}, ""};
  k.prezzo = {{2520, 4320, 2295, 255}, {2520, 4575, 2295, 720}, ""};
  k.giacenza = {{6960, 4320, 1815, 255}, {6960, 4575, 1815, 720}, ""};
  k.totale = {{120, 5520, 2295, 255}, {120, 5775, 2295, 720}, std::move(totale)};
  // Four buttons in two rows of two: the left column at 240 and the right at 4440, with rows at
  // 7680 and 9240.
  k.conferma = {240, 7680, 4215, 1575};
  k.annulla = {4440, 7680, 4335, 1575};
  k.elimina = {240, 9240, 4215, 1575};
  k.uscita = {4440, 9240, 4335, 1575};
  return k;
}

}  // namespace negozio::entry
