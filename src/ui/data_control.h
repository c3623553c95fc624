#pragma once
// The data control of a screen: a database path, a record source and a tag, as in the data
// layer, plus the grids bound to it, which refill after every refresh.
#include <string>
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
  // Opens `query` on the database of a Windows path and refreshes. A database that cannot be
  // read gives the operator the screen's message; the statement and the file go to the log
  // under `chi`. False when nothing was read (no database chosen, or the read failed).
  bool carica(std::string_view windowsPath, std::string query, std::string_view chi);
  static constexpr const char* kDatiIlleggibili =
      "ATTENZIONE !!! Impossibile leggere i dati dall'archivio";

 private:
  Form& form_;
  std::vector<Grid*> grids_;
};

}  // namespace negozio::ui
