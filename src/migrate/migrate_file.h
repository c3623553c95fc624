#pragma once
// One old Jet file into one new SQLite file, all or nothing: the file is written under a
// temporary name in one transaction and renamed into place only when every table is in.
#include <filesystem>
#include <optional>
#include <string>

#include "data/catalog.h"
#include "migrate/jet_reader.h"
#include "migrate/report.h"

namespace negozio::migrate {

struct FileJob {
  std::string name;                        // how the report names the old file
  std::optional<data::DatabaseKind> kind;  // the catalogue; none: every table as it is
  std::filesystem::path target;            // the SQLite file to write (must not exist)
};

struct Options {
  bool dryRun = false;       // read and report, write nothing
  bool skipBadRows = false;  // leave out a row with a value that does not convert
  bool progress = false;     // a progress line per table on stderr
};

// True when the file was written (on a dry run: when it would be). Every finding goes into
// `report`; a failed file leaves nothing behind, not even its temporary file.
bool migrateFile(JetReader& reader, const FileJob& job, const Options& options, Report& report);

// SQLite column type of a Jet column in a table copied as it is: whole numbers and Yes/No
// INTEGER, Single/Double REAL, Currency and Decimal TEXT (exact, four decimals for currency),
// dates TEXT in the program's storage form, text TEXT, binary BLOB.
const char* copiedColumnType(JetType type);

}  // namespace negozio::migrate
