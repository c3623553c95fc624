#pragma once
// The main screen: start-up (screen height, data drive, article import, terminal name and
// order table), the three logins, the supplier selection of the back-office login, and the
// main menu buttons. It stays loaded for the whole run.
#include "ui/controls.h"
#include "ui/data_control.h"
#include "ui/form.h"
#include "ui/grid.h"

namespace negozio::app {

class Quovam : public ui::Form {
 public:
  explicit Quovam(ui::Session& s);

  static constexpr const char* kTitle = "GESTIONE WI-FI  R.2.2";

  ui::Button Command1{*this, "Command1", {0, 0, 9015, 735}, kTitle};
  ui::Label Label1{*this, "Label1", {120, 600, 3855, 255}};
  ui::Picture Image1{*this, "Image1", {120, 840, 8775, 6600}, "logo"};
  ui::Button Command12{*this, "Command12", {120, 840, 8775, 1575}, "Ordini"};
  ui::Button Command13{*this, "Command13", {120, 2520, 8775, 1575}, "Inventario"};
  ui::Button Command2{*this, "Command2", {120, 4200, 8775, 1575}, "Frontalini"};
  ui::Button Command7{*this, "Command7", {120, 5880, 8775, 1575}, "Scontrini"};
  ui::Button Command5{*this, "Command5", {120, 9720, 8775, 1575}, "USCITA"};

  // Login panel.
  ui::Frame selfor{*this, "selfor", {120, 7560, 8775, 1935}};
  ui::Button Command3{selfor, "Command3", {0, 120, 8775, 1695}, "ACCEDI"};
  ui::Button Command4{selfor, "Command4", {7200, 1680, 135, 735}, "......"};
  ui::Button Command6{selfor, "Command6", {7320, 1560, 135, 735}, "ALTRI"};

  // Supplier selection of the back-office login.
  ui::Frame pippa{*this, "pippa", {9840, 5400, 4215, 3615}, "Selezione Fornitore"};
  ui::Grid Grid1{pippa, "Grid1", {120, 360, 3975, 2400}};
  ui::PictureButton Command8{pippa, "Command8", {120, 2880, 1860, 615}, "ok"};
  ui::PictureButton Command9{pippa, "Command9", {2235, 2880, 1860, 615}, "indietro"};
  ui::DataControl Data1{*this};

 private:
  void load();
  void logo();
  void accedi();
  void secondaCatena();
  void altri();
  void uscita();
  void selezioneFornitore();
  void fornitoreToccato();
  void confermaFornitore();
  void apri(const char* form);
  // Reads the store's own `clienti` record into descCliente and Label1; false (after a
  // message naming the file) when the terminal database cannot be read.
  bool leggiCliente();
  // The data drive, as the hidden drive selector gave it.
  std::string driveCorrente() const;
};

}  // namespace negozio::app
