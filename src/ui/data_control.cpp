/*
 * Screen-side data control: carica picks the database and query and refreshes; refresh runs the
 * data layer's refresh, then refills every bound grid; bind registers a grid and fills it at once
 * if a recordset exists.
 */
#include "ui/data_control.h"

#include <algorithm>
#include <utility>

#include "basic/errors.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/session.h"

namespace negozio::ui {

DataControl::DataControl(Form& form) : data::DataControl(form.session().engine()), form_(form) {}

void DataControl::setDatabase(std::string_view windowsPath) {
  databaseName = form_.session().root().database(windowsPath).string();
}

void DataControl::refresh() {
  data::DataControl::refresh();
  for (Grid* g : grids_) g->fill(recordset());
}

bool DataControl::carica(std::string_view windowsPath, std::string query, std::string_view chi) {
  // An empty path returns false before databaseName or recordSource is touched.
  if (windowsPath.empty()) return false;
  setDatabase(windowsPath);
  recordSource = std::move(query);
  try {
    refresh();
  } catch (const DatabaseError& e) {
    form_.session().log(std::string(chi) + ": " + e.what());
    form_.msgBox(kDatiIlleggibili, {}, Icon::Critical);
    return false;
  }
  return true;
}

void DataControl::bind(Grid& grid) {
  // The find stops a grid bound twice from being refilled twice per refresh.
  if (std::find(grids_.begin(), grids_.end(), &grid) == grids_.end()) grids_.push_back(&grid);
  if (hasRecordset()) grid.fill(recordset());
}

}  // namespace negozio::ui
