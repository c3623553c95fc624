/*
 * Builds the shared prompt for a code the archive lacks. On load it clears the pending article and
 * price list and sets this year, then runs the subclass's apertura.
 */
#include "lookup/domanda.h"

#include <initializer_list>

#include "state/modulo1.h"
#include "ui/session.h"

namespace negozio::lookup {

Domanda::Domanda(ui::Session& s, DisegnoDomanda d)
    : Form(s, d.nome, "Immissione Ordine", d.dimensioni), d_(std::move(d)) {
  for (ui::Control* c : std::initializer_list<ui::Control*>{&Label15, &Label16, &Label17})
    c->setFont({"Arial Black", 20, true});
  // The three boxes are locked so the prompt only displays them.
  for (ui::TextBox* t : {&Prezzow, &margw, &offew}) t->setLocked(true);
  onLoad([this] {
    Modulo1& m = modulo1();
    m.codListino = "";
    m.codartCorr = 0;
    m.annoDoc = session().clock().now().year;
    apertura();
  });
  Label16.onClick([this] { si(); });
  Label17.onClick([this] { no(); });
}

}  // namespace negozio::lookup
