#include "entry/quova05b.h"

#include "basic/regional.h"
#include "basic/text.h"
#include "lookup/codes.h"
#include "state/schermi.h"
#include "ui/colours.h"

namespace negozio::entry {

Quova05b::Quova05b(ui::Session& s)
    : ImmissioneConta(s, schedaConta(schermi::quova05b, "Immissione Carico", "Totale Carico"),
                      {.tabella = "carico",
                       .queryCarico = "SELECT * FROM carico  WHERE oper = ",
                       .griglia = schermi::quova06b}) {
  Colliw.setFont({"Arial Black", 14, true});
  LabelColli.setFont({"Arial Black", 8, true});
  Colliw.onEnter([this] { pezzi(); });
  evidenziaAnche({&Colliw});
}

std::string Quova05b::normalizza(const std::string& campo) const {
  return lookup::codiceCarico(campo);
}

// The packages of the last line stand, selected: Enter takes them again, typing replaces
// them.
void Quova05b::dopoLettura() {
  Colliw.setFocus();
  Colliw.selectAll();
}

// Pieces = pack size x packages, both read as numbers.
void Quova05b::pezzi() {
  const double imballo = quantita(imballow.text()).value_or(0);
  const std::optional<double> colli = quantita(Colliw.text());
  if (!colli) {
    msgBox(kQtaErrata);
    Colliw.setText("");
    Colliw.setFocus();
    return;
  }
  quanw.setText(regional::plainNumber(imballo * *colli));
  quanw.setFocus();
}

void Quova05b::chiaro() {
  ImmissioneConta::chiaro();
  Colliw.setBackColour(ui::kWindowColour);
}

bool Quova05b::articoloMancante() {
  msgBox(kInesistente, {}, ui::Icon::Critical);
  return true;
}

// Packages left empty count as none; packages that are not a number stop the line.
std::optional<double> Quova05b::colliDaScrivere() {
  const std::optional<double> colli = quantita(Colliw.text());
  if (!colli) {
    msgBox(kQtaErrata);
    Colliw.setText("");
    return std::nullopt;
  }
  return colli;
}

void Quova05b::dopoScrittura() {
  pulisci({&eanw, &quanw});
}

}  // namespace negozio::entry
