#pragma once
// The label jobs of the store pass through the spool folder: each job is written there once,
// complete, before anything else happens to it. With the default printer the folder is where
// the print agent takes them; with a printer reached directly the jobs waiting there are sent
// in the order they were written and each leaves the folder once the printer has taken it.
// A printer that cannot be reached leaves its jobs waiting: the next print sends them first.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/impostazioni.h"

namespace negozio::platform {

class CodaEtichette {
 public:
  explicit CodaEtichette(StampanteEtichette stampante);

  // Writes each job (lines of printer commands) to the folder, then hands over whatever
  // waits. FileError when a job cannot be written; PrinterError when the printer does not
  // take the jobs (they stay in the folder).
  void stampa(const std::vector<std::vector<std::string>>& lavori);
  // Sends the jobs waiting in the folder to a printer reached directly; nothing to do for
  // the spool folder itself.
  void inviaInAttesa();
  // The job files in the folder, oldest first.
  std::vector<std::filesystem::path> inAttesa() const;
  const StampanteEtichette& stampante() const { return stampante_; }

 private:
  StampanteEtichette stampante_;
};

}  // namespace negozio::platform
