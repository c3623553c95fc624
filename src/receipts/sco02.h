#pragma once
// "Inserimento Articoli": the counter assistant composes a customer's pre-receipt (number
// `operatore`, customer `descCliente`) line by line. A line is one code of the pre-receipt:
// an EAN, or a whole in-store price barcode ("2", or "99" for a scale ticket) whose price is
// printed in it. Entering a code the pre-receipt holds edits that line. Every line is
// written at once to the back office's `scontrini`; the header row is written when the
// pre-receipt is first opened.
#include <optional>
#include <string>

#include "lookup/immissione.h"

namespace negozio::receipts {

class Sco02 : public lookup::Immissione {
 public:
  static constexpr const char* kInserireCodice = "ATTENZIONE ! Inserire un codice";
  static constexpr const char* kEliminare =
      "Attenzione  !!  Sei sicuro di voler Eliminare questo articolo ?";
  static constexpr const char* kTitoloEliminare = "Elimina articolo";
  static constexpr const char* kChiuso =
      "ATTENZIONE !!! Lo scontrino è già stato passato alla cassa: non si può modificare";
  static constexpr const char* kSenzaEan = "ATTENZIONE !!!! Articolo senza codice Ean ...";
  static constexpr double kMassimo = 1000;  // units of one line, at most

  explicit Sco02(ui::Session& s);

  ui::Label Label11{*this, "Label11", {3720, 2040, 1095, 255}, "Iva"};
  ui::TextBox ivaw{*this, "ivaw", {3720, 2295, 1095, 720}};
  ui::Label Label5{*this, "Label5", {2520, 3240, 2295, 255}, "Tot.Scontrino"};
  ui::TextBox qinvw{*this, "qinvw", {2520, 3495, 2295, 720}};
  ui::Label Label6{*this, "Label6", {4920, 3240, 1815, 255}, "Scontrino"};
  ui::TextBox operw{*this, "operw", {4920, 3495, 1815, 720}};
  ui::TextBox dtorprw{*this, "dtorprw", {6840, 3495, 1935, 720}};

  void anagr(bool perCodice = false);  // article of the code on screen
  void carica() override;              // writes the line
  void caltot();                       // quantity and amount of the pre-receipt

 private:
  void apertura() override;
  void primaDiAprire() override;
  void leggoEan() override;
  void leggoCodice() override;
  void confermaQuantita() override;
  void conferma() override;
  void elimina() override;
  void annulla() override;
  void sfoglia(const std::string& key);
  void tastierino();  // keys "0" to "9", "," and "CANC" acting on the quantity

  // The code of the EAN field as a line is keyed: up to 12 characters padded to 13 with
  // zeros, longer codes as typed.
  std::string codiceRiga() const;
  // An empty quantity reads 0; 0 or text that is not a number becomes 1.
  void quantitaPredefinita();
  // The line of the pre-receipt keyed by `ean`, its quantity; none when there is none.
  std::optional<double> quantitaDellaRiga(const std::string& ean);
  bool aperto();               // lines may still be written: not transferred nor on its way
  std::string filtro() const;  // " WHERE oper = N"
};

}  // namespace negozio::receipts
