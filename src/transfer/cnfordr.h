#pragma once
// "Conferma Resi": the goods going back to a supplier become a delivery note of the back
// office (`reste` / `resmo`, type "DDTRESFOR"). A supplier keeps one open note per year
// ("P" until the back office registers it "R"): while it is open the screen only adds to
// it, merging lines of the same barcode. Returned goods leave the stock.
#include <string>

#include "transfer/documento.h"

namespace negozio::transfer {

class Cnfordr : public ConfermaDocumento {
 public:
  explicit Cnfordr(ui::Session& s);

  static constexpr const char* kDataMancante = " Attenzione !!     Devi Inserire la data del reso ";
  static constexpr const char* kNumeroNuovo =
      " Attenzione !!     Devi Inserire il numero dell' resi ";
  static constexpr const char* kNumeroAggiunta =
      " Attenzione !!     Devi Inserire il numero del reso ";
  static constexpr const char* kCreato = "DDT - Reso Fornitore creato con successo ";
  static constexpr const char* kAggiunto = " Attenzione !! DDT Reso Fornitore creato con successo ";
  static constexpr const char* kTipoDoc = "DDTRESFOR";

 protected:
  void caricaNumeri() override;
  void sceltaIniziale() override;
  std::string messaggioData() const override { return kDataMancante; }
  std::string messaggioNumero() const override;
  void scriviTestata(data::Database& db) override;
  void primaDelleRighe(bool nuovo, long righe) override;
  bool trasferisci(data::RecordsetBase& riga, bool nuovo) override;
  void concluso(bool nuovo) override;

 private:
  // tipoDoc and, when the type is known, its numbering type.
  void tipoResi(data::Database& db);

  bool aperto_ = false;  // the supplier has an open note: only additions
};

}  // namespace negozio::transfer
