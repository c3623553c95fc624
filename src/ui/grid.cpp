/*
 * Grid storage: cells_ holds rows of cols_ strings, and order_ maps display rows to storage rows,
 * so moveRow only permutes order_, while compact() rewrites cells_ in display order before any
 * resize or erase. Row 0 is the header and column 0 the fixed column.
 */
#include "ui/grid.h"

#include <algorithm>
#include <numeric>

#include "data/database.h"
#include "ui/data_control.h"
#include "ui/form.h"
#include "ui/ui_error.h"

namespace negozio::ui {

Grid::Grid(Form& f, std::string name, Rect r) : Control(f, std::move(name), Kind::Grid, r) {
  setBackColour(kWindowColour);
  // setRows(2) sizes storage for the header and one data row of the initial two columns and sets
  // default widths.
  setRows(2);
}

Grid::Grid(Frame& f, std::string name, Rect r) : Control(f, std::move(name), Kind::Grid, r) {
  setBackColour(kWindowColour);
  setRows(2);
}

void Grid::bind(DataControl& source) {
  source.bind(*this);
}

void Grid::fill(data::Recordset& rs) {
  std::vector<std::string> names;
  for (int f = 0; f < rs.fieldCount(); ++f) names.push_back(rs.fieldName(f));
  // Saved here and restored after the fill, so the screen's current record does not move.
  const long position = rs.position();
  rs.moveFirst();
  // The filler is called with r = 0, 1, 2, ..., so one moveNext per r after the first keeps the
  // recordset on record r.
  fill(names, static_cast<size_t>(rs.recordCount()), [&](size_t r, std::string* cells) {
    if (r > 0) rs.moveNext();
    for (size_t f = 0; f < names.size(); ++f) cells[f] = rs.field(static_cast<int>(f)).toText();
  });
  rs.moveTo(position);
}

void Grid::fill(const std::vector<std::string>& names, size_t records, const RowFiller& row) {
  changed();
  const int fields = static_cast<int>(names.size());
  // A refresh of the same columns (a re-sort, a new filter) keeps the widths the screen set;
  // other columns start from the default width.
  bool sameColumns = cols_ == fields + 1 && !cells_.empty() && widths_.size() == size_t(cols_);
  // Widths are kept only when the count matches and each header cell from column 1 equals the new
  // field name in order.
  for (int f = 0; sameColumns && f < fields; ++f) sameColumns = cells_[f + 1] == names[f];
  cols_ = fields + 1;
  // Cleared strings are rebuilt in place: one allocation per long cell text, none per cell.
  cells_.clear();
  // Storage is records + 1 rows of fields + 1 cells: 3 records of 2 fields give 4 × 3 = 12
  // strings.
  cells_.resize((records + 1) * cols_);
  for (int f = 0; f < fields; ++f) cells_[f + 1] = names[f];
  for (size_t r = 0; r < records; ++r) row(r, &cells_[(r + 1) * cols_ + 1]);
  order_.resize(records + 1);
  std::iota(order_.begin(), order_.end(), 0u);
  if (!sameColumns) resetWidths();
  // With no records the current row is the header row 0.
  row_ = records > 0 ? 1 : 0;
  col_ = cols_ > 1 ? 1 : 0;
  mouseRow_ = mouseCol_ = 0;
  topRow_ = 1;
}

void Grid::resetWidths() {
  widths_.assign(cols_, kDefaultColWidth);
}

void Grid::compact() {
  std::vector<std::string> cells(cells_.size());
  for (size_t r = 0; r < order_.size(); ++r)
    std::move(cells_.begin() + size_t(order_[r]) * cols_,
              cells_.begin() + size_t(order_[r] + 1) * cols_, cells.begin() + r * cols_);
  cells_ = std::move(cells);
  std::iota(order_.begin(), order_.end(), 0u);
}

void Grid::setRows(int n) {
  changed();
  if (n < 1) throw UiError("Griglia " + name() + ": numero di righe non valido");
  const bool shrinking = n < rows();
  // Compacting first makes the kept rows the first n storage rows, so the resize drops exactly the
  // display rows past n.
  if (shrinking) compact();
  cells_.resize(size_t(n) * cols_);
  // New rows take storage rows after every existing one, in order.
  const size_t old = order_.size();
  order_.resize(n);
  // Rows given up give their memory back: a grid that held a large result keeps no room
  // for it once emptied.
  if (shrinking) {
    cells_.shrink_to_fit();
    order_.shrink_to_fit();
  }
  for (size_t r = old; r < order_.size(); ++r) order_[r] = static_cast<uint32_t>(r);
  if (widths_.empty()) resetWidths();
  row_ = std::min(row_, n - 1);
  // The current row stays on a data row when one exists; with n = 1 only the header is left and
  // row_ becomes 0.
  if (row_ < 1 && n > 1) row_ = 1;
  mouseRow_ = std::min(mouseRow_, n - 1);
  topRow_ = std::clamp(topRow_, 1, std::max(1, n - 1));
}

void Grid::setCols(int n) {
  changed();
  if (n < 1) throw UiError("Griglia " + name() + ": numero di colonne non valido");
  compact();
  // Each row keeps its first min(n, cols_) cells: from 4 columns to 2, columns 0 and 1 stay.
  std::vector<std::string> cells(order_.size() * n);
  const int keep = std::min(n, cols_);
  for (size_t r = 0; r < order_.size(); ++r)
    for (int c = 0; c < keep; ++c) cells[r * n + c] = std::move(cells_[r * cols_ + c]);
  cells_ = std::move(cells);
  cols_ = n;
  widths_.resize(n, kDefaultColWidth);
  col_ = std::clamp(col_, n > 1 ? 1 : 0, n - 1);
  mouseCol_ = std::min(mouseCol_, n - 1);
}

void Grid::checkRow(int r, bool allowFixed) const {
  if (r < (allowFixed ? 0 : 1) || r >= rows())
    throw UiError("Griglia " + name() + ": riga " + std::to_string(r) + " non valida");
}

void Grid::checkCell(int r, int c) const {
  checkRow(r, true);
  if (c < 0 || c >= cols_)
    throw UiError("Griglia " + name() + ": colonna " + std::to_string(c) + " non valida");
}

int Grid::colWidth(int c) const {
  checkCell(0, c);
  return widths_[c];
}

void Grid::setColWidth(int c, int twips) {
  changed();
  checkCell(0, c);
  widths_[c] = twips < 0 ? kDefaultColWidth : twips;
}

void Grid::setRow(int r) {
  changed();
  checkRow(r, true);
  row_ = r;
}

void Grid::setCol(int c) {
  changed();
  checkCell(0, c);
  col_ = c;
}

void Grid::touch(int r, int c) {
  changed();
  checkCell(r, c);
  mouseRow_ = r;
  mouseCol_ = c;
  // A touch on the header or fixed column moves only the other axis: touch(0, 3) sets col_ to 3
  // and leaves row_.
  if (r >= fixedRows()) row_ = r;
  if (c >= fixedCols()) col_ = c;
}

const std::string& Grid::textMatrix(int r, int c) const {
  checkCell(r, c);
  return cell(r, c);
}

void Grid::setTextMatrix(int r, int c, std::string text) {
  changed();
  checkCell(r, c);
  cell(r, c) = std::move(text);
}

void Grid::moveRow(int from, int to) {
  changed();
  checkRow(from, false);
  checkRow(to, false);
  // Only the display order moves: a scroll step costs one rotation of row numbers.
  auto first = order_.begin();
  // With display rows [0, a, b, c], moveRow(1, 3) gives [0, b, c, a] and moveRow(3, 1) gives [0,
  // c, a, b].
  if (from < to)
    std::rotate(first + from, first + from + 1, first + to + 1);
  else if (from > to)
    std::rotate(first + to, first + from, first + from + 1);
}

void Grid::setTopRow(int r) {
  changed();
  checkRow(r, false);
  topRow_ = r;
}

void Grid::clear() {
  changed();
  for (auto& s : cells_) s.clear();
}

void Grid::addItem(std::string_view cells) {
  changed();
  setRows(rows() + 1);
  const int r = rows() - 1;
  int c = 0;
  // Pieces fill columns from 0; extra pieces are dropped and missing ones leave cells empty:
  // "1\tA\tB" in 2 columns sets "1" and "A".
  for (size_t start = 0; c < cols_; ++c) {
    size_t tab = cells.find('\t', start);
    cell(r, c) = std::string(cells.substr(start, tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
}

void Grid::removeItem(int r) {
  changed();
  checkRow(r, false);
  // After compacting, display row r is storage row r, so erasing that block removes the shown row,
  // and popping the last order_ entry keeps the mapping the identity.
  compact();
  cells_.erase(cells_.begin() + size_t(r) * cols_, cells_.begin() + size_t(r + 1) * cols_);
  order_.pop_back();
  row_ = std::min(row_, rows() - 1);
  mouseRow_ = std::min(mouseRow_, rows() - 1);
  topRow_ = std::clamp(topRow_, 1, std::max(1, rows() - 1));
}

}  // namespace negozio::ui
