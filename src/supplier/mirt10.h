#pragma once
// "Ordine Fornitore": the lines of one supplier order. From here the operator receives a
// line (chosen in the grid or by scanning the goods), prints the barcode labels of the
// received packages after a preview, closes the order or deletes it.
#include <functional>
#include <string>
#include <vector>

#include "data/database.h"
#include "supplier/etichette.h"
#include "ui/controls.h"
#include "ui/data_control.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/text_box.h"

namespace negozio::supplier {

class Mirt10 : public ui::Form {
 public:
  static constexpr const char* kNoArchivio =
      "ATTENZIONE !!!. Non è stato selezionato l'archivio dati";
  static constexpr const char* kNonPresente = "ATTENZIONE !!!. Ordine non presente in archivio";
  static constexpr const char* kEanNonPresente =
      "ATTENZIONE !!!. Codice EAN non presente in archivio";
  static constexpr const char* kNonNellOrdine = "ATTENZIONE !!!. Articolo non presente nell'ordine";
  static constexpr const char* kChiudi =
      "ATTENZIONE !!! Sei sicuro di voler chiudere questo Ordine ...";
  static constexpr const char* kElimina =
      "ATTENZIONE !!! Sei sicuro di voler eliminare questo Ordine ...";
  static constexpr const char* kStampate = "Le etichette sono state stampate ....";
  static constexpr const char* kOrdinamento = " ORDER BY [bflag1],[descrizione] ";

  explicit Mirt10(ui::Session& s);

  ui::Label Label1{*this, "Label1", {120, 60, 1500, 300}, "Numero"};
  ui::TextBox numerow{*this, "numerow", {120, 360, 1500, 600}};
  ui::Label Label2{*this, "Label2", {1740, 60, 4500, 300}, "Fornitore"};
  ui::TextBox descliw{*this, "descliw", {1740, 360, 4500, 600}};
  ui::Label Label3{*this, "Label3", {6360, 60, 2460, 300}, "Sede"};
  ui::TextBox sedew{*this, "sedew", {6360, 360, 2460, 600}};
  ui::Label Label4{*this, "Label4", {120, 1020, 8700, 300}, "Codice Ean"};
  ui::TextBox eanw{*this, "eanw", {120, 1320, 8700, 720}};
  ui::Grid ord{*this, "ord", {120, 2160, 8700, 6600}};
  ui::PictureButton Command5{*this, "Command5", {120, 8880, 1620, 1575}};
  ui::PictureButton Command3{*this, "Command3", {1860, 8880, 1620, 1575}};
  ui::PictureButton Command2{*this, "Command2", {3600, 8880, 1620, 1575}};
  ui::PictureButton Command4{*this, "Command4", {5340, 8880, 1620, 1575}};
  ui::PictureButton Command1{*this, "Command1", {7080, 8880, 1740, 1575}, "indietro"};
  ui::DataControl ordine{*this};

  // The label preview, over the order while it is open.
  ui::Frame anteprima{*this, "anteprima", {120, 60, 8700, 10500}, "Anteprima etichette"};
  ui::Label Label5{anteprima, "Label5", {240, 300, 8220, 420}};
  ui::Picture Image1{anteprima, "Image1", {240, 780, 8220, 7830}};
  ui::PictureButton Command8{anteprima, "Command8", {240, 8760, 1200, 1500}, "sinistra"};
  ui::PictureButton Command9{anteprima, "Command9", {1560, 8760, 1200, 1500}, "destra"};
  ui::Button Command6{anteprima, "Command6", {3000, 8760, 2640, 1500}, "Stampa"};
  ui::Button Command7{anteprima, "Command7", {5820, 8760, 2640, 1500}, "Annulla"};

  void vedo();
  void chiaro();
  void sort2();
  void leggi();          // scan on the goods
  void ricevi();         // receive the selected line
  void chiudiOrdine();   // "E": the order's follow-up ends
  void eliminaOrdine();  // header and lines
  void torna();          // back to the list
  void etichette();      // labels of the order: the preview, then the printer
  void stampa();
  void annulla();
  void mostra(int etichetta);

  // The labels of the order, one job per line; filled by etichette().
  const std::vector<std::vector<std::string>>& lavori() const { return lavori_; }

 private:
  void load();
  bool esegui(const std::string& query);
  // The order's header in testao by number and current year; false (and the message) when
  // it is not there. `fatto` runs on the header found.
  bool testata(const std::function<void(data::Recordset&)>& fatto);
  void consegna(bool soloInAttesa);
  void finestraAnteprima(bool aperta);
  // The jobs of the order's lines; false (and the operator told) when they are refused.
  bool preparaLavori(std::vector<std::vector<std::string>>& lavori);

  // The order's own query: the receiving screen puts its own in the shared record meanwhile.
  std::string select_;
  std::vector<std::vector<std::string>> lavori_;
  std::vector<EtichettaLetta> etichette_;
  int mostrata_ = 0;
};

}  // namespace negozio::supplier
