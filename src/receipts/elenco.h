#pragma once
// The receipt lists: the open pre-receipts (sco03), the lines of one (sco04) and every
// pre-receipt for deletion (sco05). Each shows one query of the back office's `scontrini` in
// a read-only grid whose first column is hidden; a touch on a data row acts at once (the
// header row does nothing: these lists are not re-sorted). A member gives its query, its
// column widths and what a touch on a row does.
#include <array>
#include <string>

#include "ui/controls.h"
#include "ui/data_control.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/text_box.h"

namespace negozio::receipts {

struct Lista {
  std::string nome;
  std::string titolo;
  std::array<int, 3> larghezze{};  // columns 1..3 in twips
  std::string etichettaTotale;     // label over totqw; empty: no total shown
};

class ElencoScontrini : public ui::Form {
 public:
  static constexpr const char* kNoArchivio =
      "ATTENZIONE !!!. Non è stato selezionato l'archivio dati";
  static constexpr const char* kDatiIlleggibili = ui::DataControl::kDatiIlleggibili;

  ui::Grid ord{*this, "ord", {120, 1200, 8655, 6000}};
  ui::Label Label2{*this, "Label2", {120, 7320, 2175, 255}};
  ui::TextBox totqw{*this, "totqw", {120, 7575, 2175, 720}};
  ui::Button Command1{*this, "Command1", {6840, 9240, 1935, 1335}, "USCITA"};
  ui::DataControl dati{*this};

  void vedo();  // column widths, the first column hidden
  // Runs the list's query again (after a change) and shows its rows.
  bool carica();

 protected:
  ElencoScontrini(ui::Session& s, Lista lista);
  virtual std::string query() const = 0;
  virtual void rigaToccata(int riga) = 0;  // a data row, from 1
  virtual void dopoCarico() {}             // after the opening's query
  // The back-office database, as a Windows path (empty before a login).
  const std::string& archivio() const;

 private:
  void load();
  Lista lista_;
};

}  // namespace negozio::receipts
