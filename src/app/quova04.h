#pragma once
// The inventory menu "GESTIONE INVENTARIO": stock counts are taken per operator, so the
// operator number comes first (typed, or one of the buttons 1 to 5), then entry,
// consultation, emptying and confirmation of that operator's counted lines. Everything here
// works on the back-office database. Opening the menu proposes the next inventory number
// from the counter of the document type "INVENTARIO"; confirming turns the operator's
// counted lines into an inventory document (`invte`, `invmo`) with that number.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/text_box.h"

namespace negozio::data {
class Database;
}

namespace negozio::app {

class Quova04 : public ui::Form {
 public:
  explicit Quova04(ui::Session& s);

  static constexpr const char* kTipoDoc = "INVENTARIO";
  static constexpr const char* kTipoMancante =
      "Attenzione!   manca il tipo documento -INVENTARIO- Vedi tabella TIPODOC";
  static constexpr const char* kNumerazioneMancante =
      "Attenzione!   La numerazione del tipo documento -INVENTARIO- non è stata impostata per "
      "l'anno corrente";
  static constexpr const char* kOperatoreMancante =
      "Attenzione! Inserire il numero operatore 1,2,3 ecc..";
  static constexpr const char* kCancello =
      "Attenzione  !!  Sei sicuro di voler Cancellare questo inventario ?";
  static constexpr const char* kTitoloCancello = "Cancellazione inventario";
  static constexpr const char* kCancellato = "L'inventario è stato cancellato ";
  static constexpr const char* kConferma =
      "Attenzione  !!  Sei sicuro di voler Confermare questo inventario ?";
  static constexpr const char* kTitoloConferma = "Conferma inventario";
  static constexpr const char* kNumeroNonCorretto =
      " Attenzione !!     Numero Inventario non corretto..... ";
  static constexpr const char* kCreato = "Numero Inventario creato =  ";
  // A counted barcode the back office does not know still gets a line, under this article.
  static constexpr const char* kNonTrovato = "AAAAAA Articolo non Trovato !!!!";
  static constexpr int32_t kArticoloNonTrovato = 999999;
  // Ours: the menu reached before a login has chosen the back office, or its file missing.
  static constexpr const char* kSenzaGestionale =
      "Attenzione!   Archivio del gestionale non disponibile: eseguire prima l'accesso";
  static constexpr const char* kGestionaleNonDisponibile =
      "Attenzione!   Archivio del gestionale non disponibile";

  ui::Button Command1{*this, "Command1", {0, 0, 9015, 735}, "GESTIONE INVENTARIO"};
  ui::Label Label1{*this, "Label1", {120, 900, 2400, 495}, "Operatore"};
  ui::TextBox operw{*this, "operw", {2640, 840, 6255, 615}};
  ui::Button Command4{*this, "Command4", {120, 1560, 1695, 855}, "1"};
  ui::Button Command6{*this, "Command6", {1890, 1560, 1695, 855}, "2"};
  ui::Button Command7{*this, "Command7", {3660, 1560, 1695, 855}, "3"};
  ui::Button Command8{*this, "Command8", {5430, 1560, 1695, 855}, "4"};
  ui::Button Command9{*this, "Command9", {7200, 1560, 1695, 855}, "5"};
  ui::Button Command12{*this, "Command12", {120, 2520, 8775, 1575}, "Inserisco Articoli"};
  ui::Button Command13{*this, "Command13", {120, 4200, 8775, 1575}, "Vedo Inventario"};
  ui::Button Command3{*this, "Command3", {120, 5880, 8775, 1575}, "Cancello Inventario"};
  ui::Button Command2{*this, "Command2", {120, 7560, 8775, 1575}, "Confermo Inventario"};
  ui::Button Command5{*this, "Command5", {120, 9720, 8775, 1575}, "Uscita"};

  // Tests only: called at the named points of a confirmation ("testata", "riga", "commit");
  // a hook that throws stops the confirmation there, as a failure of the disk or the
  // database would.
  std::function<void(const char* point)> faultHook;

 private:
  void load();
  // The back-office database; null (the operator told why) when it cannot be opened.
  std::shared_ptr<data::Database> gestionale();
  // Sets `operatore` from `operw`; false (with the message, focus on `operw`) without one.
  bool operatoreScelto();
  void apri(const char* schermo);
  void cancelloInventario();
  void confermoInventario();
  // The operator's counted lines become one inventory document, all or nothing.
  void conferma(int16_t operatore);
  // Whether `numDoc` is still free in `invte`; when another terminal took it meanwhile, the
  // operator is told and the next free number from the counter is proposed.
  bool numeroLibero(data::Database& db);
  void scriviTestata(data::Database& db);
  void fault(const char* point) {
    if (faultHook) faultHook(point);
  }
};

}  // namespace negozio::app
