#pragma once
// "Modifica Prezzo Vendta": the selling price of one article in the back office. The operator
// finds the article by barcode or article code, sees its price, cost with VAT, running offer,
// margin and markup, and sets a new price by typing it, by a markup on the cost (the price is
// then rounded to 5 cents) or by a margin on the price. Confirming writes the price, margin and
// markup into the price list, marks every barcode of the article for a shelf label and records
// the change in the register of price changes. A keypad types the new price or the markup.
#include <memory>
#include <string>

#include "prices/variazione.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/text_box.h"

namespace negozio::data {
class Database;
class TableRecordset;
}  // namespace negozio::data

namespace negozio::prices {

class Quova08b : public ui::Form {
 public:
  static constexpr const char* kNoArchivio =
      "ATTENZIONE !!!. Non è stato selezionato l'archivio dati";
  static constexpr const char* kInesistente = "ATTENZIONE !!!! Articolo inesistente ...";
  static constexpr const char* kNonEsiste = "???? Articolo non esiste ...";
  static constexpr const char* kPrezzoNonValido =
      "Il prezzo al pubblico non contiene dati validi !!!";
  static constexpr const char* kRicaricaNonValida = "La ricarica non contiene dati validi !!!";
  static constexpr const char* kCostoNonValido = "Il costo base non contiene dati validi !!!";
  static constexpr const char* kCostoNullo =
      "ATTENZIONE!!! Il costo finito non deve risultare nullo ...";
  static constexpr const char* kRicaricaOltre1000 =
      "ATTENZIONE!!! La ricarica non può essere maggiore del 1000 % ...";
  static constexpr const char* kRicaricaZero = "ATTENZIONE!!! La ricarica non può essere = 0 ...";
  static constexpr const char* kMargineZero = "ATTENZIONE ! Margine = 0 ";
  static constexpr const char* kInserirePrezzo = "ATTENZIONE ! Inserire il prezzo di vendita";
  static constexpr const char* kRicaricaNulla = "ATTENZIONE ! Ricarica = 0 ";
  // Guards of this terminal: a code is a number; no price comes from a margin of 100 % or
  // more, nor from a markup that takes the whole cost away; the price is saved on the article
  // shown.
  static constexpr const char* kCodiceNonNumerico =
      "ATTENZIONE !!!! Il codice deve essere un numero ...";
  static constexpr const char* kMargineOltre100 =
      "ATTENZIONE!!! Il margine deve essere minore del 100 % ...";
  static constexpr const char* kRicaricaSotto100 =
      "ATTENZIONE!!! La ricarica deve essere maggiore di -100 % ...";
  static constexpr const char* kCodiceCambiato =
      "ATTENZIONE !!!! Il codice non è dell'articolo a video: premere Invio sul codice ...";

  explicit Quova08b(ui::Session& s);

  ui::Label Label1{*this, "Label1", {120, 120, 4455, 255}, "Codice Ean/Articolo"};
  ui::TextBox eanw{*this, "eanw", {120, 375, 4455, 720}};
  ui::Label Label2{*this, "Label2", {4680, 120, 2415, 255}, "Cod.Articolo"};
  ui::TextBox codcasaw{*this, "codcasaw", {4680, 375, 2415, 720}};
  ui::TextBox codicenorlw{*this, "codicenorlw", {7200, 375, 1575, 720}};
  ui::Label Label3{*this, "Label3", {120, 1200, 8655, 255}, "Descrizione"};
  ui::TextBox descrw{*this, "descrw", {120, 1455, 8655, 720}};
  ui::Label Label4{*this, "Label4", {120, 2280, 2775, 255}, "Prezzo Vendita"};
  ui::TextBox Prezzow{*this, "Prezzow", {120, 2535, 2775, 720}};
  ui::Label Label5{*this, "Label5", {3000, 2280, 2775, 255}, "Costo + Iva"};
  ui::TextBox costow{*this, "costow", {3000, 2535, 2775, 720}};
  ui::Label Label6{*this, "Label6", {5880, 2280, 2895, 255}, "Prezzo Promo"};
  ui::TextBox offew{*this, "offew", {5880, 2535, 2895, 720}};
  ui::Label Label7{*this, "Label7", {120, 3360, 2775, 255}, "% Margine"};
  ui::TextBox margw{*this, "margw", {120, 3615, 2775, 900}};
  ui::Label Label8{*this, "Label8", {3000, 3360, 2775, 255}, "% Ricarica"};
  ui::TextBox ricaw{*this, "ricaw", {3000, 3615, 2775, 900}};
  ui::Label Label9{*this, "Label9", {5880, 3360, 2895, 255}, "Nuovo prezzo Vendita"};
  ui::TextBox nuovopvw{*this, "nuovopvw", {5880, 3615, 2895, 900}};

  ui::Button Command5{*this, "Command5", {120, 4680, 2100, 1455}, "Conferma"};
  // "Nuovo" and "Annulla" are one button drawn twice: both clear the entry.
  ui::Button Nuovo{*this, "Command13(0)", {2280, 4680, 2100, 1455}, "Nuovo"};
  ui::Button Annulla{*this, "Command13(1)", {4440, 4680, 2100, 1455}, "Annulla"};
  ui::Button Command1{*this, "Command1", {6600, 4680, 2175, 1455}, "Uscita"};

  // The keypad, shown over the lower part of the screen while a price or a markup is typed.
  ui::Frame tastiera{*this, "tastiera", {0, 6960, 8940, 3780}, "Tastiera"};
  ui::Button Command16{tastiera, "Command16", {6480, 240, 2100, 1100}, "INVIO"};
  ui::Button Command15{tastiera, "Command15", {6480, 1400, 2100, 1100}, "USCITA"};

  bool digitaPrezzo() const { return digitaPrezzo_; }
  bool digitaRicarica() const { return digitaRicarica_; }
  // How the new price on screen was set (what the register will say).
  Modo modo() const { return modo_; }

  // The fixed procedures of the screen.
  void chiaro();  // the fields' own colours back before the focused one turns yellow

 private:
  void apertura();
  void leggoCodice();          // Enter in the EAN field
  void leggoCodiceArticolo();  // Enter in the article code
  void caricaArticolo();
  void mostraArticolo(int32_t codart, data::TableRecordset& art);
  void prezzoDaRicarica();  // every change of the markup to a number
  void prezzoDaMargine();   // Enter in the margin
  void invioPrezzo();       // Enter in the new price: saved as it stands
  void invio();             // "INVIO": markup and margin from the price, then "Conferma"
  void conferma();
  void salva(bool daConferma);
  void fine(bool daConferma);
  void nuovo();
  void uscita();
  void toccoEan();
  void toccoPrezzo();
  void toccoRicarica();
  void cifra(char c);
  void mostraTastiera();
  void nascondiTastiera();
  void evidenzia(ui::Control& c);
  // Empties what the screen shows of an article (the code found too, unless said).
  void svuotaArticolo(bool codiceTrovato = true);
  // The screen's own writes: the price keeps how it was set; the markup is filled without
  // computing a price from it.
  void impostaPrezzo(std::string testo, Modo modo);
  void impostaRicarica(std::string testo);

  // Every operation opens its files afresh (the engine keeps the connections).
  std::shared_ptr<data::Database> terminale();   // code entry
  std::shared_ptr<data::Database> gestionale();  // everything else

  bool digitaPrezzo_ = false;    // the keypad types into the new price
  bool digitaRicarica_ = false;  // the keypad types into the markup
  Modo modo_ = Modo::Prezzo;
  int32_t mostrato_ = 0;  // the article on screen (0: none)
  bool scrivendo_ = false;
};

}  // namespace negozio::prices
