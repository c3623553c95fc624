#pragma once
// The store-order menu "GESTIONE ORDINI": the customer of the order, then entry,
// consultation, confirmation and emptying of this terminal's order table. Buttons are
// numbered top to bottom, the title bar being Command1. The customer is typed on the letter
// keyboard, which covers the upper buttons while it is shown.
#include "lookup/tastiera.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/text_box.h"

namespace negozio::app {

class Quova01 : public ui::Form {
 public:
  explicit Quova01(ui::Session& s);

  ui::Button Command1{*this, "Command1", {0, 0, 9015, 735}, "GESTIONE ORDINI"};
  ui::Label Label1{*this, "Label1", {120, 780, 8775, 255}, "Cliente"};
  ui::TextBox descliw{*this, "descliw", {120, 1035, 8775, 495}};
  ui::Button Command2{*this, "Command2", {120, 1620, 8775, 1575}, "Inserisco Articoli"};
  ui::Button Command3{*this, "Command3", {120, 3240, 8775, 1575}, "Vedo Ordine"};
  ui::Button Command4{*this, "Command4", {120, 4860, 8775, 1575}, "Confermo Ordine"};
  ui::Button Command5{*this, "Command5", {120, 6480, 8775, 1575}, "Cancello Ordine"};
  ui::Button Command6{*this, "Command6", {120, 8100, 8775, 1575}, "Confronta PV"};
  ui::Button Command7{*this, "Command7", {120, 9720, 8775, 1575}, "Uscita"};
  // Declared after the buttons so it is drawn over them; "Uscita" stays uncovered.
  ui::Frame tastiera{*this, "tastiera", {120, 1620, 8775, 6900}, "Tastiera"};

 private:
  void load();
  void inseriscoArticoli();
  void cancelloOrdine();
  void fatto();

  lookup::LetterKeyboard keyboard_{*this, tastiera, descliw,
                                   lookup::LetterKeyboard::Layout::OrderMenu, [this] { fatto(); }};
};

}  // namespace negozio::app
