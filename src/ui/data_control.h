#pragma once
// The data control of a screen: a database path, a record source and a tag, as in the data
// layer, plus the grids bound to it, which refill after every refresh.
#include <string_view>
#include <vector>

#include "data/database.h"

namespace negozio::ui {

class Form;
class Grid;

class DataControl : public data::DataControl {
 public:
  // Opens its databases through the engine of the form's session.
  explicit DataControl(Form& form);

  // databaseName := the data-folder file of a Windows database path ("C:\...\dati.mdb").
  void setDatabase(std::string_view windowsPath);
  // Runs the record source, then repaints every bound grid.
  void refresh();
  void bind(Grid& grid);

 private:
  Form& form_;
  std::vector<Grid*> grids_;
};

}  // namespace negozio::ui
