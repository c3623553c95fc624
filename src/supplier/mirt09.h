#pragma once
// Receiving one line of a supplier order: the packages and units delivered, the barcode
// found on the goods and the supplier's lot. Saving marks the line received ("C"),
// excluding marks it "E"; either way the order detail is shown again, reloaded.
#include <string>

#include "ui/controls.h"
#include "ui/data_control.h"
#include "ui/form.h"
#include "ui/text_box.h"

namespace negozio::supplier {

class Mirt09 : public ui::Form {
 public:
  static constexpr const char* kQuantita = "ATTENZIONE ! Inserire la Q.tà corretta";
  static constexpr const char* kEscludi =
      "ATTENZIONE !!! Sei sicuro di voler eliminare questo prodotto ...";
  static constexpr double kLimiteInvio = 999999;    // Enter in a quantity box
  static constexpr double kLimitePulsante = 99999;  // the save button

  explicit Mirt09(ui::Session& s);

  ui::Label Label1{*this, "Label1", {120, 120, 4200, 360}, "Ordinate"};
  ui::Label Label2{*this, "Label2", {4560, 120, 4200, 360}, "Consegnate"};
  ui::Label Label3{*this, "Label3", {120, 540, 2000, 300}, "Colli"};
  ui::TextBox colliw{*this, "colliw", {120, 840, 2000, 720}};
  ui::Label Label4{*this, "Label4", {2280, 540, 2040, 300}, "Quantità"};
  ui::TextBox quanw{*this, "quanw", {2280, 840, 2040, 720}};
  ui::Label Label5{*this, "Label5", {4560, 540, 2000, 300}, "Colli"};
  ui::TextBox collicw{*this, "collicw", {4560, 840, 2000, 720}};
  ui::Label Label6{*this, "Label6", {6720, 540, 2040, 300}, "Quantità"};
  ui::TextBox quanciw{*this, "quanciw", {6720, 840, 2040, 720}};
  ui::Label Label7{*this, "Label7", {120, 1740, 2000, 300}, "Imballo"};
  ui::TextBox imbw{*this, "imbw", {120, 2040, 2000, 720}};
  ui::Label Label8{*this, "Label8", {2280, 1740, 2040, 300}, "Giacenza"};
  ui::TextBox giacew{*this, "giacew", {2280, 2040, 2040, 720}};
  ui::Label Label9{*this, "Label9", {4560, 1740, 4200, 300}, "Codice Articolo"};
  ui::TextBox codicew{*this, "codicew", {4560, 2040, 4200, 720}};
  ui::Label Label10{*this, "Label10", {120, 2940, 8640, 300}, "Codice Ean"};
  ui::TextBox eanw{*this, "eanw", {120, 3240, 8640, 720}};
  ui::TextBox descrw{*this, "descrw", {120, 4140, 8640, 720}};
  ui::Label Label11{*this, "Label11", {120, 5040, 8640, 300}, "Lotto fornitore"};
  ui::TextBox lottofw{*this, "lottofw", {120, 5340, 8640, 720}};
  ui::PictureButton Command5{*this, "Command5", {120, 8880, 2700, 1575}, "ok"};
  ui::Button Command2{*this, "Command2", {3060, 8880, 2700, 1575}, "Escludi"};
  ui::PictureButton Command1{*this, "Command1", {6000, 8880, 2760, 1575}, "esci"};
  ui::DataControl Data1{*this};

  void chiaro();
  // Enter in the delivered packages: units = packages x pack size.
  void calcolaQuantita();
  // The ordered quantity as it is saved: 15 characters, "," for ".".
  void normalizza();
  void salvaInvio();
  void salvaPulsante();
  void salva();
  void escludi();

 private:
  void load();
  std::string whereRiga() const;
  // A delivered box that holds text which is no number: told, focused, nothing saved.
  bool numeroValido(ui::TextBox& box);
};

}  // namespace negozio::supplier
