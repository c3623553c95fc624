#include "entry/quova05.h"

#include <cmath>

#include "basic/text.h"
#include "lookup/codes.h"
#include "state/modulo1.h"
#include "state/schermi.h"
#include "ui/session.h"

namespace negozio::entry {

namespace {
constexpr double kMassimoConta = 1000;
}

Quova05::Quova05(ui::Session& s)
    : ImmissioneConta(s, schedaConta(schermi::quova05, "Immissione Inventario", "Totale Invent."),
                      {.tabella = "inventario",
                       .queryCarico = "SELECT * FROM inventario WHERE oper = ",
                       .griglia = schermi::quova06}) {}

std::string Quova05::normalizza(const std::string& campo) const {
  return lookup::codiceConta(campo);
}

std::optional<double> Quova05::quantitaConta() const {
  const std::optional<double> q = quantita(quanw.text());
  if (!q || *q == 0 || std::floor(*q) > kMassimoConta) return std::nullopt;
  return q;
}

// A scan counts the standing quantity at once, except on the chain that types each one.
void Quova05::dopoLettura() {
  Modulo1& m = modulo1();
  if (text::trim(m.catena) == "VUNE") {
    quanw.setFocus();
    return;
  }
  if (m.eanCorr.trimmed().empty() || text::trim(quanw.text()).empty()) return;
  const std::optional<double> q = quantita(quanw.text());
  if (q && *q == 0) return;
  // A standing quantity the count would refuse is said, not counted.
  if (!quantitaConta()) {
    rifiutaQuantita();
    return;
  }
  carica();
}

// The price list lacks the article: the screen steps aside (keeping the standing quantity)
// for the prompt. A code the operator already chose to count is counted instead, or goes on
// waiting for its quantity. While opening there is nothing to keep: the screen closes, so
// that it does not come forward over the prompt once its opening ends.
bool Quova05::articoloMancante() {
  const std::string ean = modulo1().eanCorr.trimmed();
  if (!ean.empty() && ean == accettato_) {
    if (quantitaConta()) contaAccettato();
    return false;
  }
  ui::Session& s = session();
  if (visible())
    hide();
  else
    unload();
  s.show(schermi::quova05er);
  return false;
}

bool Quova05::inAttesa() const {
  return !accettato_.empty() && !text::trim(eanw.text()).empty() &&
         normalizza(eanw.text()) == accettato_;
}

// The code the operator chose to count, on its own line with a quantity the count accepts;
// a wrong quantity is said and the code keeps waiting in the EAN field.
void Quova05::contaAccettato() {
  Modulo1& m = modulo1();
  const std::optional<double> q = quantitaConta();
  if (!q) {
    msgBox(kQtaErrata);
    quanw.setText("");
    quanw.setFocus();
    return;
  }
  scriviSconosciuto(accettato_, *q);
  accettato_.clear();
  pulisci({&eanw, &descrw, &codcasaw, &imballow, &qinvw, &costow, &Prezzow});
  m.eanCorr = "";
  m.codartCorr = 0;
  caltot();
  eanw.setFocus();
}

void Quova05::registraDaPrompt(const std::string& ean) {
  // Reached with no code at all (Enter with nothing shown): there is nothing to count.
  if (text::trim(ean).empty()) {
    ritornoDaPrompt(ean);
    return;
  }
  modulo1().eanCorr = ean;
  eanw.setText(text::trim(ean));
  accettato_ = text::trim(ean);
  if (quantitaConta()) {
    contaAccettato();
    return;
  }
  // No quantity to count yet: the code waits in the EAN field for one.
  quanw.setText("");
  quanw.setFocus();
}

void Quova05::ritornoDaPrompt(const std::string& ean) {
  accettato_.clear();
  modulo1().eanCorr = "";
  eanw.setText(text::trim(ean));
  eanw.setFocus();
  eanw.selectAll();
}

void Quova05::dopoScrittura() {
  pulisci({&eanw, &cimpw});
}

bool Quova05::rileggi() {
  if (text::trim(eanw.text()).empty()) return true;
  modulo1().eanCorr = normalizza(eanw.text());
  anagr();
  return loaded() && visible();
}

void Quova05::confermaQuantita() {
  if (inAttesa()) {
    contaAccettato();
    return;
  }
  const std::optional<double> q = quantita(quanw.text());
  if (q && std::floor(*q) > kMassimoConta) {
    rifiutaQuantita();
    return;
  }
  if (!rileggi()) return;
  if (quantitaValida(999999)) carica();
}

void Quova05::conferma() {
  if (inAttesa()) {
    contaAccettato();
    return;
  }
  if (!rileggi()) return;
  ImmissioneConta::conferma();
}

}  // namespace negozio::entry
