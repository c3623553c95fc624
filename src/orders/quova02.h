#pragma once
// "Immissione Ordine": the terminal operator builds the store order line by line. An article
// is found by barcode (EAN field), by internal code, or by the description search; the
// quantity in packs is typed on the keypad or with plus and minus; "Conferma" writes the line
// into this terminal's order table and keeps the running weight of the article. A barcode
// not in the archive leads to the prompt quova02er.
#include <memory>

#include <memory>
#include <string>
#include "lookup/immissione.h"
#include "lookup/ricerca.h"
#include "lookup/tastiera.h"
#include "lookup/tastierino.h"

#include "ui/controls.h"
#include "ui/data_control.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/text_box.h"

namespace negozio::data {
class Database;
}

namespace negozio::orders {

class Quova02 : public lookup::Immissione {
 public:
  explicit Quova02(ui::Session& s);

  static constexpr const char* kCodiceOQtaErrati =
      "ATTENZIONE ! Codice o Q.tà inserite non corrette";
  static constexpr const char* kQtaEccessiva = "ATTENZIONE !!!! Quantità eccessiva ...";
  static constexpr const char* kCancellare =
      "Attenzione  !!  Sei sicuro di voler Cancellare questo Articolo ?";
  static constexpr const char* kTitoloCancellazione = "Cancellazione Ordine";

  ui::PictureButton Command2{*this, "Command2", {7200, 2760, 1455, 1575}, "piu"};
  ui::PictureButton Command3{*this, "Command3", {7200, 4320, 1455, 1575}, "meno"};
  ui::Label Label5{*this, "Label5", {1320, 4065, 1095, 255}, "UM"};
  ui::TextBox umw{*this, "umw", {1320, 4320, 1095, 720}};
  ui::Label Label6{*this, "Label6", {4440, 3825, 2415, 255}, "Peso"};
  ui::TextBox pesoprodottow{*this, "pesoprodottow", {4440, 4080, 2415, 1065}};
  ui::TextBox giacew{*this, "giacew", {120, 6120, 2295, 720}};

  // Beyond the right edge of the client area: filled by the price step, not operated.
  ui::Label Label11{*this, "Label11", {9120, 585, 2175, 255}, "Offerta"};
  ui::TextBox offew{*this, "offew", {9120, 840, 2175, 720}};
  ui::Label Label12{*this, "Label12", {9120, 1680, 2175, 255}, "Margine"};
  ui::TextBox margw{*this, "margw", {9120, 1935, 2175, 720}};
  ui::Label Label13{*this, "Label13", {9120, 2760, 2175, 255}, "Data ult.ordine"};
  ui::TextBox dtorprw{*this, "dtorprw", {9120, 3015, 2175, 720}};
  ui::Label Label14{*this, "Label14", {9120, 3840, 2175, 255}, "Ora Trasmissione"};
  ui::TextBox oraw{*this, "oraw", {9120, 4095, 2175, 720}};
  ui::Label Label15{*this, "Label15", {9120, 4920, 2175, 255}, "Colli Ult.Ord."};

  // Keyboards and search results. The panels are the screen's; their keys, the result
  // grid's filling and scrolling are the lookup components' (see keyboards()).
  ui::Frame tastiera{*this, "tastiera", {-8640, 6120, 8400, 3720}, "Tastiera"};
  ui::Frame tastiera2{*this, "tastiera2", {120, 2640, 8775, 6600}, "Tastiera"};
  ui::Frame Frame1{*this, "Frame1", {120, 2640, 8775, 8535}};
  ui::Grid ord{Frame1, "ord", {120, 240, 7935, 8175}};
  ui::PictureButton Command10{Frame1, "Command10", {8160, 240, 495, 1095}, "su"};
  ui::PictureButton Command11{Frame1, "Command11", {8160, 7320, 495, 1095}, "giu"};

  ui::DataControl ordine{*this};
  ui::DataControl articolo{*this};

  // The fixed procedures of the screen.
  void anagrOK();  // barcode lookup
  void anagr();    // code lookup
  void l_prezzo();
  void carica() override;  // writes the line
  void caltot();           // counts the lines and the next nseq
  void chiaro() override;  // entry fields back to the window colour

  // An article picked in the search results, by its supplier's code.
  void sceltaRicerca(const std::string& codice);
  // "SI" of the not-in-archive prompt: writes what the screen holds when it has a quantity.
  void registraDaPrompt();
  // "NO" of the prompt: the pending code selected in the EAN field.
  void ritornoDaPrompt();

 private:
  void primaDiAprire() override;
  void apertura() override;
  void leggoEan() override;
  void leggoCodice() override;
  void conferma() override;
  void confermaQuantita() override;
  void elimina() override;
  void annulla() override;
  void toccoEan() override {}
  void toccoQuantita() override;
  void accantonaArticolo() override;
  void keyboards();
  void cancellaRiga();
  void piu();
  void meno();
  void cicloUnita();
  void toccoDescrizione();
  void nonInArchivio();
  void mostraArticolo(data::Database& terminale);
  bool quantitaLeggibile() const;
  bool pesoLeggibile();

  // On-screen keyboards and the description search (built once the panels exist).
  std::unique_ptr<lookup::DescriptionSearch> ricerca_;
  std::unique_ptr<lookup::LetterKeyboard> lettere_;
  std::unique_ptr<lookup::NumericKeypad> tastierino_;
};

}  // namespace negozio::orders
