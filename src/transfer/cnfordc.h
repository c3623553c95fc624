#pragma once
// "Conferma Carico": the goods received from a supplier become a receiving document of
// the back office (`testaof` / `ordinif`, type "FATTACQIMM"); each line moves the stock of
// its article and barcode and records the last quantity and day received.
#include "transfer/documento.h"

namespace negozio::transfer {

class Cnfordc : public ConfermaDocumento {
 public:
  explicit Cnfordc(ui::Session& s);

  static constexpr const char* kNessunCarico =
      " Attenzione !!     Non ci sono carichi da confermare";

 protected:
  void scriviTestata(data::Database& db) override;
  bool trasferisci(data::RecordsetBase& riga, bool nuovo) override;
  void concluso(bool nuovo) override;
};

}  // namespace negozio::transfer
