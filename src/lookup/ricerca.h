#pragma once
// The description search of the order screen: the articles whose description contains the
// typed text, in a result panel whose grid scrolls one row per touch (the page shows no
// scroll bar on the touch screens) and whose rows select an article when touched.
//
// Scroll position and page size live in the shared record (pagina, righePagina, numRighe),
// as every result grid of the terminal keeps them.
#include <functional>
#include <string>

#include "ui/controls.h"
#include "ui/data_control.h"
#include "ui/form.h"
#include "ui/grid.h"

namespace negozio::lookup {

class DescriptionSearch {
 public:
  // The supplier's article code ("Codice" cell) of the touched row.
  using Pick = std::function<void(const std::string& codice)>;

  static constexpr const char* kSelect =
      "SELECT [codafo] as Codice,[desart] as Descrizione FROM articolo ";
  static constexpr const char* kOrder = " ORDER BY  desart ";
  // The field names of kSelect, the grid's header.
  static constexpr const char* kCodice = "Codice";
  static constexpr const char* kDescrizione = "Descrizione";
  static constexpr int kDescriptionWidth = 8400;

  // `grid` lies in `panel` and is bound here to `articolo`; `orderTag` is the tag of the
  // screen's order data control, which keeps the ORDER BY of the search. The scroll buttons
  // and the grid's touches are wired here, so this object must live as long as the form
  // (make it a member of the screen).
  DescriptionSearch(ui::Form& form, ui::Frame& panel, ui::Grid& grid, ui::DataControl& articolo,
                    std::string& orderTag, ui::PictureButton& up, ui::PictureButton& down,
                    Pick pick);
  DescriptionSearch(const DescriptionSearch&) = delete;
  DescriptionSearch& operator=(const DescriptionSearch&) = delete;

  // Lists the articles whose description contains `text` (every article with a description
  // when it is empty) and shows the result panel on the first row.
  void cerca(const std::string& text);
  // One row per touch; nothing past either end.
  void su();
  void giu();

 private:
  void touched();

  ui::Form& form_;
  ui::Frame& panel_;
  ui::Grid& grid_;
  ui::DataControl& articolo_;
  std::string& orderTag_;
  Pick pick_;
};

}  // namespace negozio::lookup
