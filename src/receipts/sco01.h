#pragma once
// "GESTIONE SCONTRINI": the receipts menu. It proposes the next free pre-receipt number,
// takes the customer's description and leads to the entry, the list of open pre-receipts
// and the deletion. Opening it also settles the hand-overs to the registers that a stopped
// terminal left unfinished.
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/text_box.h"

namespace negozio::receipts {

class Sco01 : public ui::Form {
 public:
  static constexpr const char* kNoArchivio =
      "ATTENZIONE !!!. Non è stato selezionato l'archivio dati";
  static constexpr const char* kInSospeso =
      "ATTENZIONE !!! La cassa non risponde: scontrini in attesa di conferma n. ";

  explicit Sco01(ui::Session& s);

  ui::Button Command1{*this, "Command1", {120, 120, 8775, 735}, "GESTIONE SCONTRINI"};
  ui::Label Label1{*this, "Label1", {120, 1080, 2295, 255}, "Scontrino"};
  ui::TextBox operw{*this, "operw", {120, 1335, 2295, 720}};
  ui::Label Label2{*this, "Label2", {2520, 1080, 6375, 255}, "Descrizione Cliente"};
  ui::TextBox descliw{*this, "descliw", {2520, 1335, 6375, 720}};
  ui::Button Command12{*this, "Command12", {120, 2400, 8775, 1575}, "Inserisco Articoli"};
  ui::Button Command13{*this, "Command13", {120, 4080, 8775, 1575}, "Vedo Scontrini"};
  ui::Button Command3{*this, "Command3", {120, 5760, 8775, 1575}, "Elimino Scontrino"};
  ui::Button Command5{*this, "Command5", {120, 7440, 8775, 1575}, "Uscita"};

  // The next free number: one more than the highest stored (1 when there is none).
  void proponiNumero();

 private:
  void load();
  void riprendi();
  void inserisco();
};

}  // namespace negozio::receipts
