#pragma once
// "Immissione Ordine": the terminal operator builds the store order line by line. An article
// is found by barcode (EAN field), by internal code, or by the description search; the
// quantity in packs is typed on the keypad or with plus and minus; "Conferma" writes the line
// into this terminal's order table and keeps the running weight of the article. A barcode
// not in the archive leads to the prompt quova02er.
#include <memory>

#include <memory>
#include <string>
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

class Quova02 : public ui::Form {
 public:
  explicit Quova02(ui::Session& s);

  static constexpr const char* kNonEsiste = "???? Articolo non esiste ...";
  static constexpr const char* kNoArchivio =
      "ATTENZIONE !!!. Non è stato selezionato l'archivio dati";
  static constexpr const char* kCodiceOQtaErrati =
      "ATTENZIONE ! Codice o Q.tà inserite non corrette";
  static constexpr const char* kQtaErrata = "ATTENZIONE ! Inserire la Q.tà corretta";
  static constexpr const char* kQtaEccessiva = "ATTENZIONE !!!! Quantità eccessiva ...";
  static constexpr const char* kCancellare =
      "Attenzione  !!  Sei sicuro di voler Cancellare questo Articolo ?";
  static constexpr const char* kTitoloCancellazione = "Cancellazione Ordine";

  // Entry fields first: the EAN field takes the focus when the screen comes forward.
  ui::Label Label1{*this, "Label1", {360, 585, 4335, 255}, "Codice Ean"};
  ui::TextBox eanw{*this, "eanw", {360, 840, 4335, 720}};
  ui::Label Label2{*this, "Label2", {4920, 585, 3975, 255}, "Codice Interno"};
  ui::TextBox codcasaw{*this, "codcasaw", {4920, 840, 3975, 720}};
  ui::TextBox descrw{*this, "descrw", {120, 1680, 8775, 885}};
  ui::Label Label3{*this, "Label3", {4320, 2505, 2535, 255}, "Quantità in Colli"};
  ui::TextBox quanw{*this, "quanw", {4320, 2760, 2535, 1065}};
  ui::PictureButton Command2{*this, "Command2", {7200, 2760, 1455, 1575}, "piu"};
  ui::PictureButton Command3{*this, "Command3", {7200, 4320, 1455, 1575}, "meno"};
  ui::Label Label4{*this, "Label4", {120, 4065, 1095, 255}, "Imb."};
  ui::TextBox imballow{*this, "imballow", {120, 4320, 1095, 735}};
  ui::Label Label5{*this, "Label5", {1320, 4065, 1095, 255}, "UM"};
  ui::TextBox umw{*this, "umw", {1320, 4320, 1095, 720}};
  ui::Label Label6{*this, "Label6", {4440, 3825, 2415, 255}, "Peso"};
  ui::TextBox pesoprodottow{*this, "pesoprodottow", {4440, 4080, 2415, 1065}};
  ui::Label Label7{*this, "Label7", {3600, 5025, 2175, 255}, "Totale Quantità"};
  ui::TextBox totqw{*this, "totqw", {3600, 5280, 2175, 720}};
  ui::Label Label10{*this, "Label10", {120, 5025, 2295, 255}, "Costo + Iva"};
  ui::TextBox costow{*this, "costow", {120, 5280, 2295, 720}};
  ui::TextBox giacew{*this, "giacew", {120, 6120, 2295, 720}};

  ui::Button Command5{*this, "Command5", {240, 7680, 4215, 1575}, "Conferma"};
  ui::Button Command13{*this, "Command13", {4440, 7680, 4335, 1575}, "Annulla"};
  ui::Button Command12{*this, "Command12", {240, 9240, 4215, 1575}, "Elimina"};
  ui::Button Command1{*this, "Command1", {4440, 9240, 4335, 1575}, "Uscita"};
  // Stock and price overlap the top of the lower buttons: declared after them so that they
  // are drawn over them and stay readable.
  ui::Label Label8{*this, "Label8", {3120, 8625, 2055, 255}, "Giacenza"};
  ui::TextBox cimpw{*this, "cimpw", {3120, 8880, 2055, 975}};
  ui::Label Label9{*this, "Label9", {5400, 8625, 2175, 255}, "Prezzo Ven."};
  ui::TextBox Prezzow{*this, "Prezzow", {5400, 8880, 2175, 960}};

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
  void carica();  // writes the line
  void caltot();  // counts the lines and the next nseq
  void chiaro();  // entry fields back to the window colour

  // An article picked in the search results, by its supplier's code.
  void sceltaRicerca(const std::string& codice);
  // "SI" of the not-in-archive prompt: writes what the screen holds when it has a quantity.
  void registraDaPrompt();
  // "NO" of the prompt: the pending code selected in the EAN field.
  void ritornoDaPrompt();

 private:
  void load();
  void keyboards();
  void leggoEan();
  void leggoCodice();
  void conferma();
  void confermaQuantita();
  void elimina();
  void cancellaRiga();
  void annulla();
  void uscita();
  void piu();
  void meno();
  void cicloUnita();
  void toccoQuantita();
  void toccoDescrizione();
  void evidenzia(ui::Control& focused);
  void nonInArchivio();
  void mostraArticolo(data::Database& terminale);
  void pulisci(std::initializer_list<ui::TextBox*> fields);
  bool quantitaLeggibile() const;
  std::string tabellaOrdine() const;
  std::shared_ptr<data::Database> terminale();
  std::shared_ptr<data::Database> gestionale();

  // On-screen keyboards and the description search (built once the panels exist).
  std::unique_ptr<lookup::DescriptionSearch> ricerca_;
  std::unique_ptr<lookup::LetterKeyboard> lettere_;
  std::unique_ptr<lookup::NumericKeypad> tastierino_;
};

}  // namespace negozio::orders
