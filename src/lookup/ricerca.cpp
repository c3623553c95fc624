#include "lookup/ricerca.h"

#include <utility>

#include "data/database.h"
#include "lookup/descrizioni.h"
#include "lookup/scorrimento.h"
#include "state/modulo1.h"
#include "ui/session.h"

namespace negozio::lookup {

DescriptionSearch::DescriptionSearch(ui::Form& form, ui::Frame& panel, ui::Grid& grid,
                                     ui::DataControl& articolo, std::string& orderTag,
                                     ui::PictureButton& up, ui::PictureButton& down, Pick pick)
    : form_(form),
      panel_(panel),
      grid_(grid),
      articolo_(articolo),
      orderTag_(orderTag),
      pick_(std::move(pick)) {
  grid.bind(articolo);
  up.onClick([this] { su(); });
  down.onClick([this] { giu(); });
  grid.onClick([this] { touched(); });
}

void DescriptionSearch::cerca(const std::string& text) {
  Modulo1& m = form_.modulo1();
  // The field may hold a description filled by a lookup ("PANE D'ALTAMURA"): its
  // apostrophes are doubled so they are searched for and cannot end the literal.
  const std::string pattern = "*" + data::sqlEscape(text) + "*";
  m.sqlWhere = " WHERE  desart  like '" + pattern + "'";
  orderTag_ = kOrder;
  articolo_.setDatabase(m.dbTerminale);
  articolo_.recordSource = kSelect + m.sqlWhere + orderTag_;
  if (Descrizioni::semplice(text)) {
    // The statement's rows, from the descriptions the server holds once.
    auto elenco = Descrizioni::di(*form_.session().engine().open(articolo_.databaseName));
    const std::vector<uint32_t> righe = elenco->contenenti(text);
    grid_.fill({kCodice, kDescrizione}, righe.size(), [&](size_t r, std::string* cells) {
      cells[0] = elenco->codici[righe[r]];
      cells[1] = elenco->descrizione(righe[r]);
    });
    m.numRighe = static_cast<int32_t>(righe.size());
  } else {
    articolo_.refresh();
    m.numRighe = static_cast<int32_t>(articolo_.recordset().recordCount());
  }

  panel_.setVisible(true);
  // Only descriptions are visible: the code is kept for the pick.
  grid_.setColWidth(0, 0);
  grid_.setColWidth(1, 0);
  grid_.setColWidth(2, kDescriptionWidth);

  // Without a minimum row height the grid's own row height tells how many rows fit, so
  // the page size never stays the one of a previous grid.
  const int rowHeight = grid_.rowHeightMin() != 0 ? grid_.rowHeightMin() : grid_.rowHeight();
  if (rowHeight > 0) m.righePagina = static_cast<int16_t>(grid_.height() / rowHeight - 1);

  m.pagina = 1;
  // The grid holds the texts shown and the code a touch picks: a search of part of a word
  // over a large article master returns thousands of rows, and every tablet's session would
  // otherwise keep them twice.
  articolo_.close();
}

void DescriptionSearch::su() {
  rigaSu(form_.modulo1(), grid_);
}

void DescriptionSearch::giu() {
  rigaGiu(form_.modulo1(), grid_);
}

void DescriptionSearch::touched() {
  const int row = grid_.mouseRow();
  if (row < grid_.fixedRows() || grid_.cols() < 2) return;
  // Column 1 is "Codice" as the statement names it.
  const std::string codice = grid_.textMatrix(row, 1);
  // Hidden first: the pick may open another screen or show the panel again. Its rows go
  // with it (a new search fills the grid anew), so a large result stays no longer than it is
  // on screen.
  panel_.setVisible(false);
  grid_.setRows(grid_.fixedRows() + 1);
  grid_.clear();
  if (pick_) pick_(codice);
}

}  // namespace negozio::lookup
