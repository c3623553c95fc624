#include "entry/quova05er.h"

#include "entry/quova05.h"
#include "state/modulo1.h"
#include "state/schermi.h"
#include "ui/session.h"

namespace negozio::entry {

namespace {

// The stock count behind the prompt (or a fresh one). The pending code is taken off the
// shared record first, so that a count opened afresh does not look it up and ask again.
Quova05& schermoConta(ui::Session& s, std::string& pendente) {
  pendente = s.modulo1().eanCorr.trimmed();
  s.modulo1().eanCorr = "";
  auto& conta = static_cast<Quova05&>(s.load(schermi::quova05));
  s.show(schermi::quova05);
  return conta;
}

}  // namespace

Quova05er::Quova05er(ui::Session& s)
    : Domanda(s, {.nome = schermi::quova05er,
                  .dimensioni = {3975, 3735},
                  .riquadro = {120, 120, 3615, 3375},
                  .domanda = {120, 120, 3375, 1455},
                  .si = {120, 1680, 1575, 615},
                  .no = {1920, 1680, 1575, 615},
                  .testoDomanda = kDomanda,
                  .testoSi = "     SI",
                  .testoNo = "     NO",
                  .prezzo = {120, 2400, 1095, 255},
                  .margine = {1260, 2400, 1095, 255},
                  .offerta = {2400, 2400, 1095, 255},
                  .precedente = {120, 3120, 1455, 255}}) {
  for (ui::Control* c : {static_cast<ui::Control*>(&Label15), static_cast<ui::Control*>(&Label16),
                         static_cast<ui::Control*>(&Label17)})
    c->setFont({"Arial Black", 12, true});
}

void Quova05er::si() {
  ui::Session& s = session();
  unload();
  std::string pendente;
  schermoConta(s, pendente).registraDaPrompt(pendente);
}

void Quova05er::no() {
  ui::Session& s = session();
  unload();
  std::string pendente;
  schermoConta(s, pendente).ritornoDaPrompt(pendente);
}

}  // namespace negozio::entry
