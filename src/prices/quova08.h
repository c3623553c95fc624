#pragma once
// "Stampa Frontalini": the operator chooses the articles whose shelf labels are to be printed
// and how many labels each. A scanned barcode is marked at once for one label; an article
// found by its code, or a code typed without Enter, waits for the number of labels. Marking
// sets the label flags, the number of labels and the next selection number on the article's
// barcode rows in the back office; the screen counts the rows marked. It also shows the
// article's cost, price, promotional price and margin; a double touch on the price opens the
// price change.
#include <cstdint>
#include <string>

#include "lookup/immissione.h"

namespace negozio::data {
class Database;
class RecordsetBase;
}  // namespace negozio::data

namespace negozio::prices {

class Quova08 : public lookup::Immissione {
 public:
  static constexpr const char* kGiaCaricato = "ATTENZIONE !!!! Prodotto gia caricato ...";
  // Conferma with no code at all: nothing to mark.
  static constexpr const char* kInserireCodice = "ATTENZIONE ! Inserire il codice dell'articolo";

  explicit Quova08(ui::Session& s);

  ui::Label Label11{*this, "Label11", {6000, 3645, 2775, 255}, "Prezzo Promo"};
  ui::TextBox offew{*this, "offew", {6000, 3900, 2775, 720}};
  ui::Label Label12{*this, "Label12", {120, 4740, 2775, 255}, "% Margine"};
  ui::TextBox margw{*this, "margw", {120, 4995, 2775, 720}};

  // The fixed procedures of the screen.
  void anagr();            // article lookup
  void l_prezzo();         // price, promotional price and margin
  void carica() override;  // marks the article
  void caltot();           // rows marked
  void chiaro() override;

 private:
  void apertura() override;
  void leggoEan() override;
  void leggoCodice() override;
  void confermaQuantita() override;
  void conferma() override;
  // A label is marked on the barcode in the field itself, whatever article is shown.
  bool rigaDellArticoloMostrato() const override { return false; }
  void elimina() override;
  void annulla() override;
  void ricompare();
  // The number of labels: a whole number from 1 to 999998; the quantity message otherwise.
  bool frontaliniValidi();
  void marca(data::RecordsetBase& riga, double frontalini);
  void pulisciVoce();

  // The article this entry's lookup found and the code it showed for it: the marking reaches
  // the article's first barcode only while the EAN field still holds that code.
  int32_t articoloVoce_ = 0;
  std::string eanVoce_;
};

}  // namespace negozio::prices
