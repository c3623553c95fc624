#pragma once
// The prompt shown when a scanned code is not in the archive: record it anyway ("SI") or go
// back to the order screen with the code selected ("NO"). The order screen waits behind it,
// prepared with the pending code; both answers act on it.
#include "ui/controls.h"
#include "ui/data_control.h"
#include "ui/form.h"
#include "ui/text_box.h"

namespace negozio::orders {

class Quova02er : public ui::Form {
 public:
  explicit Quova02er(ui::Session& s);

  static constexpr const char* kDomanda =
      "                       ATTENZIONE ! ! !                         Codice articolo non "
      "presente in                   archivio  Lo vuoi inserire ?";

  ui::Frame Frame1{*this, "Frame1", {120, 120, 6855, 5895}};
  ui::Label Label15{Frame1, "Label15", {240, 240, 6375, 2295}, kDomanda};
  ui::Label Label16{Frame1, "Label16", {240, 2760, 3015, 1575}, "SI"};
  ui::Label Label17{Frame1, "Label17", {3600, 2760, 3015, 1575}, "NO"};
  // Shown empty: the prompt does not look the code up.
  ui::Label Label1{Frame1, "Label1", {240, 4560, 1455, 255}, "Prezzo Ven."};
  ui::TextBox Prezzow{Frame1, "Prezzow", {240, 4815, 1455, 495}};
  ui::Label Label2{Frame1, "Label2", {1800, 4560, 1455, 255}, "Marg."};
  ui::TextBox margw{Frame1, "margw", {1800, 4815, 1455, 495}};
  ui::Label Label3{Frame1, "Label3", {3360, 4560, 1455, 255}, "Offerta"};
  ui::TextBox offew{Frame1, "offew", {3360, 4815, 1455, 495}};
  ui::Label Label4{Frame1, "Label4", {4920, 4560, 1695, 255}, "Q.Ord.prec."};

  ui::DataControl Data1{*this};  // articolo
  ui::DataControl Data2{*this};  // ordine

 private:
  void load();
  void si();
  void no();
};

}  // namespace negozio::orders
