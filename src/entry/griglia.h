#pragma once
// The consultation grids: the operator looks through the lines of one working table in a
// read-only grid (EAN, description, quantity), with a running total, a search by EAN and
// one by description, a re-sort on a touch of the description header and, on most of them,
// "Vedo articolo" opening the entry screen on the article of the selected row.
//
// Every grid screen derives from Griglia and gives what it differs in: the Membro below
// (name, caption, layout, database, column widths, total label, entry screen, exit caption)
// and the query pieces (table, load query; the other pieces fit the working tables with
// eanrig, Descrizione and colli and are overridden by a screen over other fields).
//
// Two layouts. The order layout searches by EAN on the Down arrow and leaves the grid open
// under the entry screen; it keeps its ORDER BY in the tag of the grid's data control. The
// inventory layout searches on every change of the EAN field, closes the grid before
// opening the entry screen, keeps its ORDER BY in sqlOrder and writes the inventory lines
// to the text file INVE1.dat for use outside the program.
#include <array>
#include <string>

#include "ui/controls.h"
#include "ui/data_control.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/text_box.h"

namespace negozio::entry {

enum class Layout { Ordine, Inventario };
enum class Archivio { Terminale, Gestionale };

struct Membro {
  std::string nome;    // form name
  std::string titolo;  // caption
  Layout layout = Layout::Ordine;
  Archivio archivio = Archivio::Terminale;
  std::array<int, 3> larghezze{};  // columns 1..3 in twips; the fixed column is hidden
  std::string etichettaTotale;     // label over the total; empty: none
  std::string schedaArticolo;      // screen of "Vedo articolo"; empty: no such button
  bool scorrimento = false;        // the screen scrolls its grid one row per touch
  std::string uscita{};            // caption of a written exit button; empty: the exit picture
};

class Griglia : public ui::Form {
 public:
  static constexpr const char* kNoArchivio =
      "ATTENZIONE !!!. Non è stato selezionato l'archivio dati";
  static constexpr const char* kTestoNonValido =
      "ATTENZIONE ! Il testo da cercare contiene caratteri non validi";
  static constexpr const char* kDatiIlleggibili = ui::DataControl::kDatiIlleggibili;
  // The inventory export: every line of `inventario`, whichever grid of the layout asks.
  static constexpr const char* kFileInventario = "C:\\veltro\\inve1.dat";
  static constexpr const char* kQueryInventario = "SELECT * FROM inventario";
  static constexpr const char* kNonCiSonoDati = "ATTENZIONE !!!. Non ci sono dati ";
  static constexpr const char* kCartellaMancante =
      "ATTENZIONE !!! Impossibile creare il file INVE1.dat: la cartella di destinazione non "
      "esiste. Nessun dato esportato.";
  static constexpr const char* kFileNonScritto =
      "ATTENZIONE !!! Impossibile scrivere il file INVE1.dat. Nessun dato esportato.";
  static constexpr int kAltezzaRiga = 600;  // touch rows: 11 data rows under the header

  ui::Label Label1{*this, "Label1", {120, 120, 4335, 255}, "Codice Ean"};
  ui::TextBox eanw{*this, "eanw", {120, 375, 4335, 720}};
  ui::TextBox ricw{*this, "ricw", {4560, 375, 4335, 720}};
  ui::Grid ord{*this, "ord", {120, 1200, 7935, 7560}};
  ui::Label Label2{*this, "Label2", {120, 8880, 2175, 255}};
  ui::TextBox totqw{*this, "totqw", {120, 9135, 2175, 720}};
  ui::Button Command5{*this, "Command5", {2520, 8880, 4095, 1575}, "Vedo articolo"};
  ui::PictureButton Command1{*this, "Command1", {6840, 8880, 1935, 1575}, "esci"};
  // Inventory layout only; "Vedo articolo" then leaves it the right half of its place.
  ui::Button Command2{*this, "Command2", {4620, 8880, 1995, 1575}, "Crea file testo INVE1.dat"};
  // The grid's data control (`ordine` on the order layout, `inventario` on the other).
  ui::DataControl dati{*this};

  const Membro& membro() const { return membro_; }

  // The fixed procedures of the grid screens.
  void vedo();    // column widths
  void caltot();  // total of the Qta column of the current query
  void chiaro();  // search fields and "Vedo articolo" back to their colours
  void sort1();   // EAN header: no re-sort
  void sort2();   // description header: re-sort, toggling the shared direction

  void cercaDescrizione();
  // `freccia`: the Down arrow; otherwise a change of the EAN field (inventory layout).
  void cercaEan(bool freccia);
  void vedoArticolo();
  // The inventory lines to INVE1.dat; the screen closes once the file is written.
  void esportaInventario();
  // One row per touch, for the screens that scroll.
  void su();
  void giu();

 protected:
  Griglia(ui::Session& s, Membro membro);

  // The table the searches and the re-sort read, and the query of the opening.
  virtual std::string tabella() const = 0;
  virtual std::string queryCarico() const = 0;
  // Pieces of the searches and the re-sort; `testo` arrives with its apostrophes doubled.
  virtual std::string selectElenco() const;  // "SELECT ... as Qta FROM " + table
  virtual std::string selectTutto() const;   // every field of the table
  virtual std::string whereDescrizione(const std::string& testo) const;
  virtual std::string whereEan(const std::string& ean) const;
  // After the EAN condition: how the lines found are ordered (none on the working tables).
  virtual std::string ordineEan() const { return ""; }
  // The re-sort and the description search order by this, the direction glued to it.
  virtual std::string ordineDescrizione() const { return " ORDER BY [descrizione]"; }
  virtual std::string campoEan() const { return "eanrig"; }

 private:
  void load();
  // The database of the screen, as a Windows path (empty before a login).
  const std::string& archivio() const;
  void conservaOrdinamento(const std::string& orderBy);
  // Runs `query` on the screen's database and reloads the grid; false without a database
  // or when the query fails (the operator is told, the details go to the log).
  bool esegui(const std::string& query);
  bool interroga(const std::string& database, const std::string& query);
  // Typed text goes into a statement only when it holds no control character.
  bool testoValido(const std::string& testo);
  int colonnaEan() const;

  Membro membro_;
};

}  // namespace negozio::entry
