#pragma once
// Returns and supplier orders: the lines are keyed by EAN alone, a new entry replaces the
// line's quantity, the quantity stands at 1 and a scan records the line at once, and the
// line carries the supplier chosen on the supplier screen. The screen shows the selling
// price and the margin. Articles come from the file the supplier work logged into.
#include <string>

#include "lookup/immissione.h"

namespace negozio::data {
class TableRecordset;
}

namespace negozio::entry {

class ImmissioneOrdine : public lookup::Immissione {
 public:
  static constexpr const char* kSenzaEan = "ATTENZIONE !!!! Articolo senza codice Ean ...";

  ui::Label Label5{*this, "Label5", {4920, 4320, 1935, 255}, "Q.tà inserita"};
  ui::TextBox qinvw{*this, "qinvw", {4920, 4575, 1935, 720}};
  ui::Label Label6{*this, "Label6", {2520, 5520, 2295, 255}, "Marg."};
  ui::TextBox margw{*this, "margw", {2520, 5775, 2295, 720}};
  ui::Label Label11{*this, "Label11", {4920, 5520, 1935, 255}, "Offerta"};
  ui::TextBox offew{*this, "offew", {4920, 5775, 1935, 720}};
  ui::Label Label12{*this, "Label12", {6960, 5520, 1815, 255}, "Cedi"};
  ui::TextBox statow{*this, "statow", {6960, 5775, 1815, 720}};
  ui::DataControl articolo{*this};
  ui::DataControl ordine{*this};

  // The fixed procedures of the screen.
  void anagr();
  void l_prezzo(const data::TableRecordset& articolo);
  void carica() override;
  void caltot();

 protected:
  ImmissioneOrdine(ui::Session& s, std::string nome, std::string totale, std::string tabella);

  void apertura() override;
  void leggoEan() override;
  void leggoCodice() override;
  void elimina() override;
  void annulla() override;

 private:
  void sfoglia(const std::string& key);

  std::string tabella_;
  bool mostrato_ = false;  // an article is on screen, ready to be written
};

}  // namespace negozio::entry
