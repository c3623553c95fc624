#pragma once
// The prompt shown when a scanned code is not in the archive: record it anyway ("SI") or go
// back to the order screen with the code selected ("NO"). The order screen waits behind it,
// prepared with the pending code; both answers act on it.
#include "lookup/domanda.h"
#include "ui/data_control.h"

namespace negozio::orders {

class Quova02er : public lookup::Domanda {
 public:
  explicit Quova02er(ui::Session& s);

  static constexpr const char* kDomanda =
      "                       ATTENZIONE ! ! !                         Codice articolo non "
      "presente in                   archivio  Lo vuoi inserire ?";

  ui::DataControl Data1{*this};  // articolo
  ui::DataControl Data2{*this};  // ordine

 private:
  void apertura() override;
  void si() override;
  void no() override;
};

}  // namespace negozio::orders
