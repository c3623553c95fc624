#include "entry/quova03.h"

#include "app/modulo1.h"
#include "basic/text.h"

namespace negozio::entry {

Quova03::Quova03(ui::Session& s)
    : Griglia(s, {.nome = "quova03",
                  .titolo = "Consultazione Ordine",
                  .layout = Layout::Ordine,
                  .archivio = Archivio::Terminale,
                  .larghezze = {0, 6200, 1000},
                  .etichettaTotale = "",
                  .schedaArticolo = "quova02",
                  .scorrimento = true}) {
  Command46.onClick([this] { su(); });
  Command47.onClick([this] { giu(); });
}

// The table of this terminal's order query ("SELECT * FROM ordine2  " -> "ordine2"), the
// one the order entry screen writes.
std::string Quova03::tabella() const {
  const std::string query = Modulo1::orderTableQuery(text::trim(modulo1().nomeUtente));
  return text::trim(query.substr(query.find(" FROM ") + 6));
}

std::string Quova03::queryCarico() const {
  return kSelect + tabella() + "  ";
}

}  // namespace negozio::entry
