#pragma once
// A small screen for the terminal server's tests: a login panel with a button, an entry field
// whose Enter handler records what it saw, a grid of 100 rows scrolled to row 5, buttons
// that raise a message box or a question, and one control of each other kind.
#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/session.h"
#include "ui/text_box.h"

namespace negozio::testing {

class WebTestForm : public ui::Form {
 public:
  explicit WebTestForm(ui::Session& s) : Form(s, "prova", "Prova", {9000, 11520}) {
    onLoad([this] { seen.push_back("load:" + std::to_string(modulo1().altezzaSchermo)); });
    eanw.onEnter([this] { seen.push_back("enter:" + eanw.text()); });
    avviso.onClick(
        [this] { msgBox("ATTENZIONE ! Codice non trovato", "Prova", ui::Icon::Critical); });
    cancella.onClick([this] {
      ask("Sei sicuro ?", "Cancellazione", ui::Icon::Question,
          [this](bool yes) { seen.push_back(yes ? "yes" : "no"); });
    });
    ord.setCols(3);
    ord.setRows(101);
    ord.setTextMatrix(0, 1, "Codice");
    ord.setTextMatrix(0, 2, "Descrizione");
    for (int r = 1; r <= 100; ++r) {
      ord.setTextMatrix(r, 1, std::to_string(1000 + r));
      ord.setTextMatrix(r, 2, "ARTICOLO " + std::to_string(r));
    }
    ord.setColWidth(0, 0);
    ord.setColWidth(2, 6000);
    ord.setTopRow(5);
  }

  ui::Frame selfor{*this, "selfor", {0, 7560, 8775, 1900}, "Accesso"};
  ui::Button Command3{selfor, "Command3", {0, 120, 8775, 1695}, "ACCEDI"};
  ui::TextBox eanw{*this, "eanw", {120, 840, 4000, 600}};
  ui::Button avviso{*this, "avviso", {120, 1500, 2000, 600}, "Avviso"};
  ui::Button cancella{*this, "cancella", {2200, 1500, 2000, 600}, "Cancella"};
  ui::Grid ord{*this, "ord", {120, 2200, 8000, 4000}};
  ui::CheckBox sconto{*this, "sconto", {120, 6300, 2000, 300}, "Sconto"};
  ui::Label nota{*this, "nota", {2200, 6300, 2000, 300}, "Nota"};
  ui::Picture logo{*this, "logo", {4400, 6300, 600, 600}, "logo.gif"};
  ui::PictureButton avanti{*this, "avanti", {5100, 6300, 600, 600}, "avanti.gif"};
  ui::ProgressBar avanzamento{*this, "avanzamento", {120, 7000, 8000, 300}};
  std::vector<std::string> seen;  // what the handlers saw, in order
};

inline void registerWebTestForm(ui::Session& s) {
  s.registerForm("prova", [](ui::Session& ss) { return std::make_unique<WebTestForm>(ss); });
}

}  // namespace negozio::testing
