#pragma once
// The data grid: a fixed header row and a fixed first column, cells kept as text. Bound to
// a data control it refills after every refresh (header = field names, one row per record);
// screens may also fill it by hand. Rows can be moved for one-row scrolling; the page asks
// for a window of rows, so a large result is never sent whole.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/control.h"

namespace negozio::data {
class Recordset;
}

namespace negozio::ui {

class DataControl;

class Grid : public Control {
 public:
  static constexpr int kDefaultColWidth = 960;  // twips
  static constexpr int kDefaultRowHeight = 240;

  Grid(Form& f, std::string name, Rect r);
  Grid(Frame& f, std::string name, Rect r);
  bool focusable() const override { return true; }

  // Refills from the data control's recordset after each of its refreshes.
  void bind(DataControl& source);
  // Header row with the field names, one row per record, all values as text. Column widths
  // go back to the default (screens set theirs again after a refresh); the recordset keeps
  // its position.
  void fill(data::Recordset& rs);
  // The same fill from rows a screen already holds: `names` for the header row, then
  // `records` rows whose cells `row(r, cells)` sets (cells[0] is the first field).
  using RowFiller = std::function<void(size_t record, std::string* cells)>;
  void fill(const std::vector<std::string>& names, size_t records, const RowFiller& row);

  int rows() const { return static_cast<int>(order_.size()); }  // the fixed row included
  int cols() const { return cols_; }
  int fixedRows() const { return 1; }
  int fixedCols() const { return 1; }
  // Resizing keeps the cells that stay; new cells are empty.
  void setRows(int n);
  void setCols(int n);

  // Width in twips; 0 hides the column.
  int colWidth(int c) const;
  void setColWidth(int c, int twips);
  const std::vector<int>& colWidths() const { return widths_; }

  // Current cell. Touching a data cell makes it current; touching the header row only
  // changes the current column (screens sort by the header column touched).
  int row() const { return row_; }
  int col() const { return col_; }
  void setRow(int r);
  void setCol(int c);
  // Cell under the pointer at the last touch (0 = fixed row / fixed column).
  int mouseRow() const { return mouseRow_; }
  int mouseCol() const { return mouseCol_; }
  // What a touch on cell (r, c) does before the click handler runs.
  void touch(int r, int c);

  const std::string& textMatrix(int r, int c) const;
  void setTextMatrix(int r, int c, std::string text);
  const std::string& text() const { return textMatrix(row_, col_); }  // current cell

  // Rows that fit: height / row height, where the row height is at least rowHeightMin.
  int rowHeightMin() const { return rowHeightMin_; }
  void setRowHeightMin(int twips) { rowHeightMin_ = twips < 0 ? 0 : twips, changed(); }
  int rowHeight() const { return rowHeightMin_ > rowHeight_ ? rowHeightMin_ : rowHeight_; }
  void setRowHeight(int twips) { rowHeight_ = twips < 0 ? 0 : twips, changed(); }

  // Moves row `from` to position `to`; the rows between shift by one. Fixed row excluded.
  void moveRow(int from, int to);
  // First data row shown at the top of the scrolled area.
  int topRow() const { return topRow_; }
  void setTopRow(int r);

  // Empties every cell; rows and columns stay.
  void clear();
  // Appends a row whose cells are the tab-separated pieces of `cells` (from column 0).
  void addItem(std::string_view cells);
  void removeItem(int r);

 private:
  void checkCell(int r, int c) const;
  void checkRow(int r, bool allowFixed) const;
  std::string& cell(int r, int c) { return cells_[size_t(order_[r]) * cols_ + c]; }
  const std::string& cell(int r, int c) const { return cells_[size_t(order_[r]) * cols_ + c]; }
  void compact();  // storage rows back in display order
  void resetWidths();

  int cols_ = 2;
  std::vector<std::string> cells_;  // storage rows of cols_ cells each
  std::vector<uint32_t> order_;     // display row -> storage row
  std::vector<int> widths_;
  int row_ = 1, col_ = 1;
  int mouseRow_ = 0, mouseCol_ = 0;
  int topRow_ = 1;
  int rowHeight_ = kDefaultRowHeight;
  int rowHeightMin_ = 0;
};

}  // namespace negozio::ui
