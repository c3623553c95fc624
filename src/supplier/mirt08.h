#pragma once
// "Elenco ordini Fornitori": the open orders of the chosen supplier (or, after a search by
// name, of every supplier from that name on); the operator opens one on the order detail.
#include "ui/controls.h"
#include "ui/data_control.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/text_box.h"

namespace negozio::supplier {

class Mirt08 : public ui::Form {
 public:
  static constexpr const char* kNoArchivio =
      "ATTENZIONE !!!. Non è stato selezionato l'archivio dati";
  static constexpr const char* kNonPresente = "ATTENZIONE !!!. Ordine non presente in archivio";
  static constexpr const char* kChiuso =
      "ATTENZIONE !!!. L'Ordine è chiuso e non può essere modificato";
  static constexpr const char* kSelect =
      "SELECT [Numero] as Num ,[Dscfornitore] As Fornitore,[DataCo], [fl1ts] as St,[anno],"
      "[commesso] FROM testao ";

  explicit Mirt08(ui::Session& s);

  ui::Label Label1{*this, "Label1", {120, 120, 1800, 375}, "Operatore"};
  ui::TextBox girow{*this, "girow", {120, 495, 1800, 720}};
  ui::TextBox ricw{*this, "ricw", {2040, 495, 6780, 720}};
  ui::Grid ord{*this, "ord", {120, 1320, 8700, 7440}};
  ui::TextBox totqw{*this, "totqw", {120, 9135, 2175, 720}};
  ui::PictureButton Command5{*this, "Command5", {4620, 8880, 1995, 1575}, "avanti"};
  ui::PictureButton Command1{*this, "Command1", {6840, 8880, 1935, 1575}, "esci"};
  ui::DataControl ordine{*this};

  void vedo();
  void caltot();
  void chiaro();
  void sort2();
  void cerca();
  void apri();

 private:
  void load();
  // Runs `query` on the terminal database; false (operator told, details logged) on failure.
  bool esegui(const std::string& query);
};

}  // namespace negozio::supplier
