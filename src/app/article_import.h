#pragma once
// The article master a terminal receives as a text file dropped into "C:\vovezavazud\":
// at start-up the first "articoli*.*" file rebuilds the terminal's `codean` and `articolo`
// tables and is deleted, so each file is imported once.
#include <functional>
#include <string>

#include "data/database.h"
#include "platform/paths.h"
#include "state/modulo1.h"

namespace negozio {

struct ArticleImportResult {
  bool found = false;    // a file was there
  std::string fileName;  // its name
  long lines = 0;        // lines read
  long skipped = 0;      // empty lines and lines with fewer than seven fields
  long articles = 0;     // `articolo` rows written
  long barcodes = 0;     // `codean` rows written
  bool fileDeleted = false;
  std::string deleteError;  // why the imported file could not be deleted (it stays)
};

// Runs the import into the database `m.dbTerminale` names. The whole rebuild is one
// transaction: a failure part-way leaves the old tables as they were and the file in
// place. `eanCorr` and `codartCorr` keep the values of the last line, as the screens
// expect. `afterLine` lets tests stop the import at a chosen line.
ArticleImportResult importArticles(Modulo1& m, data::Engine& engine, const platform::DataRoot& root,
                                   const std::function<void(long line)>& afterLine = {});

// One line for the log: "Importazione articoli: <file>, N righe, A articoli, B codici".
std::string describe(const ArticleImportResult& r);

}  // namespace negozio
