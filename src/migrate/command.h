#pragma once
// `negozio migrate-mdb`: moves a store from the old system's Jet files into a data folder,
// or copies one Jet file wholesale.
//   migrate-mdb --from FOLDER --data DIR [--dry-run] [--skip-bad-rows]
//   migrate-mdb --raw FILE.mdb OUT.sqlite
#include <filesystem>
#include <string_view>
#include <vector>

#include "migrate/migrate_file.h"
#include "migrate/report.h"

namespace negozio::migrate {

// Exit status: 0 every file written, 1 a file not written, 2 wrong options.
int migrateMdbCommand(const std::vector<std::string_view>& args);

// The whole store: every old file found in `from` into the data folder `data`. Writes
// nothing at all when a target file already exists. False when a file was not written.
bool migrateStore(const std::filesystem::path& from, const std::filesystem::path& data,
                  const Options& options, Report& report);

}  // namespace negozio::migrate
