#pragma once
// `negozio migrate-mdb`: moves a store from the old system's Jet files into a data folder,
// or copies one Jet file wholesale.
//   migrate-mdb --from FOLDER --data DIR [--dry-run] [--skip-bad-rows]
//   migrate-mdb --raw FILE.mdb OUT.sqlite
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "migrate/migrate_file.h"
#include "migrate/report.h"

namespace negozio::migrate {

// Exit status: 0 every file written, 1 a file not written, 2 wrong options.
int migrateMdbCommand(const std::vector<std::string_view>& args);

// Opens an old file for reading (the libmdb reader; tests hand readers from memory).
using OpenReader = std::function<std::unique_ptr<JetReader>(const std::filesystem::path&)>;
std::unique_ptr<JetReader> openJetFile(const std::filesystem::path& file);

// The whole store: every old file found in `from` into the data folder `data`: the terminal
// file, the company file, the back office it names, the registers named in `casse`. Writes
// nothing at all when a target file already exists. False when a file was not written.
bool migrateStore(const std::filesystem::path& from, const std::filesystem::path& data,
                  const Options& options, Report& report, const OpenReader& open = openJetFile);

}  // namespace negozio::migrate
