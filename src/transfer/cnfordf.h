#pragma once
// "Conferma Ordine " of the supplier work: the supplier-order lines become an open order
// of the back office (`testao` / `ordini`, type "ORDFOR") with nothing received yet, and
// each article records the last packages and day ordered. An order moves no stock.
#include "transfer/documento.h"

namespace negozio::transfer {

class Cnfordf : public ConfermaDocumento {
 public:
  explicit Cnfordf(ui::Session& s);

  static constexpr const char* kCreato = "Ordine Fornitore creato con successo ";

 protected:
  void scriviTestata(data::Database& db) override;
  bool trasferisci(data::RecordsetBase& riga, bool nuovo) override;
  void concluso(bool nuovo) override;
};

}  // namespace negozio::transfer
