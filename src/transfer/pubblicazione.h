#pragma once
// Files that a confirmation publishes together with its commit, as one outcome: after a stop
// at any instant (a crash, a kill, a power cut after the disk was written) either the
// document and its complete file both exist, or neither does.
//
// Inside the confirmation's transaction the file is written under a temporary name beside
// its final one, and a row of `pubblicazioni` records the final name, the temporary name and
// the text. The file takes its final name only after the commit, once the commit and the file
// are forced to disk (outside the write lock, so that the other tablets do not wait for the
// disk), and then the row goes. So a stop before the commit leaves no row (the temporary file is
// deleted at the next start), and a stop after it leaves a row that the next start, or the next
// confirmation, completes, from the temporary file or else from the recorded text.
//
// A file that already carries the final name is never replaced: it may have been transmitted
// already. It is kept aside under "<name>.<n>.bak" and the operator is told.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace negozio::data {
class Database;
}
namespace negozio::platform {
class DataRoot;
}
namespace negozio::ui {
class Session;
}

namespace negozio::transfer {

// A publication recorded inside a confirmation's transaction, not yet committed.
struct PubblicazionePreparata {
  int64_t id = 0;
  std::filesystem::path temporaneo;  // to delete when the transaction does not commit
};

// What a completed publication did.
struct Pubblicato {
  std::string file;        // Windows name of the published file
  std::string conservato;  // file name under which an earlier file of that name was kept
};

// A recorded publication that still could not be completed: it stays recorded.
struct NonCompletata {
  std::string file;    // Windows name
  std::string motivo;  // for the log
};

// What the start (or a confirmation) completed and cleaned.
struct Ripresa {
  std::vector<Pubblicato> completate;
  std::vector<NonCompletata> nonCompletate;
  int temporaneiEliminati = 0;
};

// Inside the caller's open transaction on `db`: writes the lines (Windows-1252, CR LF)
// under a temporary name beside `windowsName` (not yet forced to disk: the completion does it
// before the lock) and records the publication. FileError when
// the file cannot be written (nothing recorded, nothing left on disk).
PubblicazionePreparata preparaPubblicazione(data::Database& db, const platform::DataRoot& root,
                                            const std::string& windowsName,
                                            const std::vector<std::string>& lines);

// After the commit: the commit and the file are forced to disk, then the file takes its final
// name and the record goes, in one short transaction of its own. Completers of one database
// take turns on a lock of their own, so that the file's name is given outside the write lock.
// nullopt when the record is gone (another terminal completed it).
std::optional<Pubblicato> completaPubblicazione(data::Database& db, const platform::DataRoot& root,
                                                int64_t id);

// Completes every publication recorded in `db`, then deletes the temporary files that no
// record names in the folders of those records and in `cartelle` (Windows folder names):
// they belong to confirmations that stopped before their commit. Holds the write lock of
// `db` throughout, so no confirmation of `db` is between its file and its commit meanwhile.
// Call it outside any transaction.
Ripresa riprendiPubblicazioni(data::Database& db, const platform::DataRoot& root,
                              const std::vector<std::string>& cartelle);

// Before a confirmation: completes the publications recorded in `db` (a stop or a failure left
// them), without cleaning folders. Looks first without taking the write lock, and takes it
// only when one is recorded. Call it outside any transaction.
Ripresa completaInSospeso(data::Database& db, const platform::DataRoot& root);

// The start of a terminal: completes the order files that the terminal database still
// records and cleans the order folder; logs what it did and tells the operator what needs
// attention.
void riprendiAllAvvio(ui::Session& s);

// Messages to the operator.
std::string fileConservato(const Pubblicato& p);
std::string fileInSospeso(const std::string& windowsName);

}  // namespace negozio::transfer
