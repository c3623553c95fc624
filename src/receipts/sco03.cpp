/*
 * Lists open pre-receipts, meaning header rows with codope 13 and trx 'P', through the shared list
 * screen. Each of the two search boxes overwrites the single condition `ricerca_` and reloads, so
 * typing in one drops the other's filter. `query` appends that condition and orders by the field
 * searched.
 */
#include "receipts/sco03.h"

#include "basic/regional.h"
#include "basic/text.h"
#include "data/database.h"
#include "state/modulo1.h"
#include "state/schermi.h"
#include "ui/colours.h"
#include "ui/session.h"

namespace negozio::receipts {

Sco03::Sco03(ui::Session& s)
    : ElencoScontrini(s, {.nome = schermi::sco03,
                          .titolo = "Consultazione Inventario",
                          .larghezze = {900, 5000, 2000},
                          .etichettaTotale = "Tot.Inven."}) {
  for (ui::TextBox* t : {&eanw, &ricw}) {
    t->setFont({"Arial Black", 14, true});
    t->onGotFocus([this, t] {
      for (ui::TextBox* o : {&eanw, &ricw}) o->setBackColour(ui::kWindowColour);
      t->setBackColour(ui::kYellow);
    });
  }
  // Nothing is counted on this list and the two lower buttons have no task.
  for (ui::Control* c : std::initializer_list<ui::Control*>{&Label2, &totqw, &Command2, &Command3})
    c->setVisible(false);
  eanw.onChange([this] {
    const std::string t = text::trim(eanw.text());
    const auto n = regional::parseNumber(t);
    // Typing "15" gives " and oper >= 15"; text that is not a number empties the condition, so
    // every open pre-receipt is listed.
    ricerca_ = n ? " and oper >= " + regional::format(regional::intPart(*n), "0") : "";
    carica();
  });
  ricw.onChange([this] {
    const std::string t = text::trim(ricw.text());
    ricerca_ = t.empty() ? "" : " and descrizione >= '" + data::sqlEscape(t) + "'";
    carica();
  });
}

std::string Sco03::query() const {
  if (ricerca_.empty()) return kQuery;
  // A number search sorts by receipt number; a description search lists names from the typed text
  // on, alphabetically.
  return std::string(kQuery) + ricerca_ +
         (ricerca_.find("oper") != std::string::npos ? " ORDER BY oper" : " ORDER BY descrizione");
}

void Sco03::rigaToccata(int riga) {
  Modulo1& m = modulo1();
  // Columns 1 and 2 hold Num and Descrizione, in the order of kQuery's select list.
  m.operatore = static_cast<int16_t>(regional::val(ord.textMatrix(riga, 1)));
  m.descCliente = ord.textMatrix(riga, 2);
  session().show(schermi::sco04);
}

}  // namespace negozio::receipts
