#pragma once
// The line-entry screens: the operator scans or types an article code, sees the article,
// types a quantity and records a line in a working table. Store orders, stock counts, goods
// received, returns and supplier orders are entered this way, each screen on its own table.
//
// Every entry screen derives from Immissione and gives what it differs in: a Scheda (form
// name, caption, database, where its fields stand and what they are called) and the steps
// it takes on each touch (the virtual procedures below). The base holds the fields all of
// them have, the focus colours, the database of the screen and the opening steps they share.
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ui/controls.h"
#include "ui/data_control.h"
#include "ui/form.h"
#include "ui/text_box.h"

namespace negozio::data {
class Database;
}

namespace negozio::lookup {

enum class ArchivioRighe { Terminale, Gestionale };

// A field with the label over it.
struct Campo {
  ui::Rect etichetta;
  ui::Rect campo;
  std::string testo;  // the label's caption
};

struct Scheda {
  std::string nome;
  std::string titolo;
  ui::Size dimensioni;
  ArchivioRighe archivio = ArchivioRighe::Terminale;
  Campo ean, codice, quantita, imballo, costo, totale, giacenza, prezzo;
  ui::Rect descrizione;
  ui::Rect conferma, annulla, elimina, uscita;
  std::string testoConferma = "Conferma";
  std::string testoUscita = "Uscita";
};

class Immissione : public ui::Form {
 public:
  static constexpr const char* kNonEsiste = "???? Articolo non esiste ...";
  static constexpr const char* kInesistente = "ATTENZIONE !!!! Articolo inesistente ...";
  static constexpr const char* kNoArchivio =
      "ATTENZIONE !!!. Non è stato selezionato l'archivio dati";
  static constexpr const char* kQtaErrata = "ATTENZIONE ! Inserire la Q.tà corretta";

  const Scheda& scheda() const { return scheda_; }

  // The quantity checks before a line is written; a refused quantity gives the quantity
  // message and an emptied, focused quantity field. Enter in the quantity wants a number
  // other than 0 below `limite` (an empty field reads 0); the confirm button only a number
  // other than 0.
  bool quantitaValida(double limite);
  bool quantitaPresente();
  void rifiutaQuantita();

  // Enter in the article code: no barcode pending, codartCorr := the code typed; false, with
  // "???? Articolo non esiste ..." and the focus kept, when the text names no article code.
  bool codiceDigitato();

  // totqw := the packages (`colli`) of the lines of `tabellaEFiltro` ("inventario WHERE
  // oper = 2"), added up as plain digits; lines without them count as nothing.
  void sommaColli(const std::string& tabellaEFiltro);

  // A quantity field as a number: empty reads as 0, text that is not a number gives none.
  static std::optional<double> quantita(const std::string& text);

 private:
  const Scheda scheda_;  // first: the fields below are placed from it

 public:
  // Entry fields first: the EAN field takes the focus when the screen comes forward.
  ui::Label Label1{*this, "Label1", scheda_.ean.etichetta, scheda_.ean.testo};
  ui::TextBox eanw{*this, "eanw", scheda_.ean.campo};
  ui::Label Label2{*this, "Label2", scheda_.codice.etichetta, scheda_.codice.testo};
  ui::TextBox codcasaw{*this, "codcasaw", scheda_.codice.campo};
  ui::TextBox descrw{*this, "descrw", scheda_.descrizione};
  ui::Label Label3{*this, "Label3", scheda_.quantita.etichetta, scheda_.quantita.testo};
  ui::TextBox quanw{*this, "quanw", scheda_.quantita.campo};
  ui::Label Label4{*this, "Label4", scheda_.imballo.etichetta, scheda_.imballo.testo};
  ui::TextBox imballow{*this, "imballow", scheda_.imballo.campo};
  ui::Label Label7{*this, "Label7", scheda_.totale.etichetta, scheda_.totale.testo};
  ui::TextBox totqw{*this, "totqw", scheda_.totale.campo};
  ui::Label Label10{*this, "Label10", scheda_.costo.etichetta, scheda_.costo.testo};
  ui::TextBox costow{*this, "costow", scheda_.costo.campo};

  ui::Button Command5{*this, "Command5", scheda_.conferma, scheda_.testoConferma};
  ui::Button Command13{*this, "Command13", scheda_.annulla, "Annulla"};
  ui::Button Command12{*this, "Command12", scheda_.elimina, "Elimina"};
  ui::Button Command1{*this, "Command1", scheda_.uscita, scheda_.testoUscita};
  // Stock and price may overlap the top of the lower buttons: declared after them so that
  // they are drawn over them and stay readable.
  ui::Label Label8{*this, "Label8", scheda_.giacenza.etichetta, scheda_.giacenza.testo};
  ui::TextBox cimpw{*this, "cimpw", scheda_.giacenza.campo};
  ui::Label Label9{*this, "Label9", scheda_.prezzo.etichetta, scheda_.prezzo.testo};
  ui::TextBox Prezzow{*this, "Prezzow", scheda_.prezzo.campo};

  // Writes the line of the article on screen.
  virtual void carica() = 0;
  // Entry fields back to the window colour (the focused one turns yellow after).
  virtual void chiaro();

 protected:
  explicit Immissione(ui::Session& s, Scheda scheda);

  // The steps of each touch.
  virtual void apertura() = 0;     // opening, once the database is known
  virtual void primaDiAprire() {}  // opening, before the database is checked
  virtual void leggoEan() = 0;     // Enter in the EAN field
  virtual void leggoCodice() = 0;  // Enter in the article code
  // Enter in the quantity: a quantity below 999999, then the line; the confirm button: any
  // quantity other than 0, then the line.
  virtual void confermaQuantita();
  virtual void conferma();
  virtual void elimina() = 0;    // "Elimina"
  virtual void annulla() = 0;    // "Annulla"
  virtual void uscita();         // exit: no article pending, the screen closes
  virtual void toccoEan();       // touch on the EAN field
  virtual void toccoQuantita();  // touch on the quantity field

  // A barcode typed over the one looked up: the article on screen no longer belongs to it
  // and is set aside (its fields emptied) until the next lookup.
  virtual void accantonaArticolo();
  // Before a line is confirmed: a code typed since the last lookup is looked up instead
  // (true: nothing more happens on this touch).
  bool codiceDaLeggere();
  // Whether a line takes the article shown (its code, description, supplier code) rather
  // than only the barcode in the field; only then must the code be looked up first.
  virtual bool rigaDellArticoloMostrato() const { return true; }

  // After the vertical stretch: every label above its field, never on it.
  void etichetteSopraICampi();
  static void sopraIlCampo(ui::Label& etichetta, const ui::TextBox& campo);

  // The focused control turns yellow after chiaro(); the EAN field selects its text on the
  // screens that say so.
  void evidenzia(ui::Control& focused);
  // Controls that take the focus colour besides the EAN, code and quantity fields and the
  // confirm button.
  void evidenziaAnche(std::initializer_list<ui::Control*> controls);
  void selezionaEanAlFuoco(bool s) { selezionaEan_ = s; }
  void pulisci(std::initializer_list<ui::TextBox*> fields);
  // A code typed, as the text of a literal in a query: apostrophes doubled, and NUL
  // characters left out (no barcode holds one, and the engine would end the statement there).
  static std::string codiceSql(std::string_view code);

  // The database of the screen's working lines and articles, as a Windows path (empty
  // before a login), and opened.
  const std::string& archivio() const;
  std::shared_ptr<data::Database> database();
  std::shared_ptr<data::Database> terminale();
  std::shared_ptr<data::Database> gestionale();

 private:
  void load();
  bool selezionaEan_ = false;
};

}  // namespace negozio::lookup
