/*
 * Runs migrate-mdb. It parses the options, then either copies one Jet file into one output (--raw)
 * or migrates a whole store through migrateStore. migrateStore first plans every old file (the
 * terminal file, the company file, the back office the company file names, the registers listed in
 * `casse`), then refuses to write anything if any target exists, and finally migrates each planned
 * file through migrateFile. All findings collect in one Report, which is printed at the end
 * followed by a summary line on stderr. Readers are opened through an OpenReader, so readers from
 * memory can stand in for files.
 */
#include "migrate/command.h"

#include <unistd.h>

#include <cstdio>
#include <set>
#include <string>

#include "basic/text.h"
#include "migrate/mdb_reader.h"
#include "migrate/old_files.h"
#include "platform/paths.h"

namespace negozio::migrate {

namespace fs = std::filesystem;
using data::DatabaseKind;

namespace {

constexpr const char* kUsage =
    "uso: negozio migrate-mdb --from CARTELLA --data CARTELLA [--dry-run] [--skip-bad-rows]\n"
    "     negozio migrate-mdb --raw FILE.mdb USCITA.sqlite\n";

// Exit status 2, as the header promises for wrong options.
int usage(const std::string& problem) {
  std::fprintf(stderr, "negozio migrate-mdb: %s\n%s", problem.c_str(), kUsage);
  return 2;
}

// The texts of column `column` of table `table` in an old file, in stored order, trimmed
// ("" for Null; none when the table or the column is not there).
std::vector<std::string> columnTexts(JetReader& reader, std::string_view table,
                                     std::string_view column) {
  std::vector<std::string> out;
  for (const JetTable& t : reader.tables()) {
    // Table and column names match without regard to case; if a name matches more than once, the
    // texts of every match are appended in turn.
    if (text::lower(t.name) != text::lower(table)) continue;
    for (size_t i = 0; i < t.columns.size(); ++i) {
      if (text::lower(t.columns[i].name) != text::lower(column)) continue;
      reader.readRows(t, [&](const std::vector<JetValue>& row) {
        // The column index found in the table's header indexes every row, since each row holds one
        // value per column; non-text values, such as numbers, come out as "".
        const auto* s = std::get_if<std::string>(&row[i]);
        out.push_back(s ? text::trim(*s) : std::string());
      });
    }
  }
  return out;
}

// One planned file: what to write and where (name, database kind, target) plus the path where the
// old file was found.
struct Job {
  FileJob file;
  fs::path source;
};

void missing(Report& report, std::string_view windowsPath, const std::string& why) {
  // Recorded as FileStopped, which the summary counts as "not written" and which makes
  // migrateStore's result false.
  report.add({FindingKind::FileStopped, std::string(windowsPath), "", 0, "", "", why});
}

}  // namespace

std::unique_ptr<JetReader> openJetFile(const fs::path& file) {
  return std::make_unique<MdbReader>(file);
}

bool migrateStore(const fs::path& from, const fs::path& data, const Options& options,
                  Report& report, const OpenReader& open) {
  const platform::DataRoot root(data);
  std::vector<Job> jobs;
  std::set<fs::path> sources;
  // Plans one old file: a file not found is reported and skipped.
  auto plan = [&](std::string_view windowsPath, DatabaseKind kind, bool byName) {
    auto source = findOldFile(from, windowsPath, byName);
    if (!source) {
      missing(report, windowsPath, "non trovato in " + from.string());
      return;
    }
    // Compares canonical paths, so one file reached through two different names is migrated only
    // once.
    if (!sources.insert(fs::weakly_canonical(*source)).second) return;  // named twice
    // The target path comes from the data root by the old Windows path, so each old file maps to
    // its own database in the data folder.
    jobs.push_back({{std::string(windowsPath), kind, root.database(windowsPath)}, *source});
  };

  // A file that cannot be read here is reported when its own turn comes.
  auto texts = [&](const fs::path& file, std::string_view table, std::string_view column) {
    try {
      return columnTexts(*open(file), table, column);
    } catch (const std::exception&) {
      return std::vector<std::string>{};
    }
  };

  // The terminal file goes first, then the company file, then the back office, then the registers.
  // The register scan below reads `casse` from the Store files planned so far.
  plan(kTerminalFile, DatabaseKind::Store, false);
  // The company file names the back office ("database" of its first row).
  std::string backOffice(kBackOfficeFile);
  if (auto company = findOldFile(from, kCompanyFile, true)) {
    // A company file that cannot be read gives no texts here, so the default back office name
    // stays; its error is reported when plan's job for it runs.
    const auto named = texts(*company, "società", "database");
    if (!named.empty() && !named.front().empty()) backOffice = named.front();
  }
  plan(kCompanyFile, DatabaseKind::Company, true);
  plan(backOffice, DatabaseKind::Store, false);
  // The registers' files named in `casse` of the back office and of the terminal.
  std::set<std::string> registers;
  // Loops over a copy because plan pushes into `jobs` during the loop, which would invalidate a
  // range-for over `jobs` itself; registers added here are never scanned in turn.
  for (const Job& j : std::vector<Job>(jobs))
    if (j.file.kind == DatabaseKind::Store)
      for (const std::string& p : texts(j.source, "casse", "percorsoint"))
        if (!p.empty() && registers.insert(text::lower(p)).second)
          plan(p, DatabaseKind::Register, true);

  // A store is never written over: one existing target and nothing is written.
  bool clear = true;
  std::error_code ec;
  // Every existing target is reported before giving up, so one run lists all of them.
  for (const Job& j : jobs)
    if (fs::exists(j.file.target, ec)) {
      missing(report, j.file.name,
              "esiste già " + j.file.target.string() + ": nessun file viene scritto");
      clear = false;
    }
  if (!clear) return false;

  // A file that was not found already makes the result false, but the files that were found still
  // migrate.
  bool all = report.count(FindingKind::FileStopped) == 0;
  for (const Job& j : jobs) {
    try {
      // migrateFile comes before `&& all`, so it still runs for every file after an earlier
      // failure; the reverse order would short-circuit.
      all = migrateFile(*open(j.source), j.file, options, report) && all;
    } catch (const std::exception& e) {
      missing(report, j.file.name, e.what());
      all = false;
    }
  }
  return all;
}

int migrateMdbCommand(const std::vector<std::string_view>& args) {
  Options options;
  // The progress line is shown only when stderr is a terminal, so it stays out of redirected logs.
  options.progress = ::isatty(STDERR_FILENO);
  std::string from, data, rawIn, rawOut;
  for (size_t i = 0; i < args.size(); ++i) {
    // Consumes the next argument as this option's value; it is false when the option is last.
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) return false;
      into = args[++i];
      return true;
    };
    bool ok = true;
    if (args[i] == "--from")
      ok = value(from);
    else if (args[i] == "--data")
      ok = value(data);
    else if (args[i] == "--raw")
      ok = value(rawIn) && value(rawOut);
    else if (args[i] == "--dry-run")
      options.dryRun = true;
    else if (args[i] == "--skip-bad-rows")
      options.skipBadRows = true;
    else
      return usage("opzione sconosciuta: " + std::string(args[i]));
    if (!ok) return usage("manca il valore di " + std::string(args[i]));
  }

  Report report;
  bool ok = false;
  if (!rawIn.empty()) {
    // --raw copies one file without a store layout, so mixing it with a store's folders is a usage
    // error.
    if (!from.empty() || !data.empty()) return usage("--raw non va con --from o --data");
    try {
      MdbReader reader(rawIn);
      // No database kind: the file is copied wholesale into the output, with no store mapping.
      ok = migrateFile(reader, {rawIn, std::nullopt, rawOut}, options, report);
    } catch (const std::exception& e) {
      // A file that cannot be opened becomes a FileStopped finding; `ok` stays false, so the exit
      // status is 1.
      missing(report, rawIn, e.what());
    }
  } else {
    if (from.empty() || data.empty()) return usage("servono --from e --data (oppure --raw)");
    std::error_code ec;
    if (!fs::is_directory(from, ec)) return usage("la cartella " + from + " non esiste");
    // Uses the default openJetFile, so real files are read through MdbReader.
    ok = migrateStore(from, data, options, report);
  }
  report.print(stdout);
  // In a dry run nothing is written, so the summary counts files as "pronti" rather than
  // "scritti".
  const char* outcome =
      options.dryRun
          ? (ok ? "Prova riuscita (nulla scritto)" : "Prova NON riuscita (nulla scritto)")
          : (ok ? "Migrazione completata" : "Migrazione NON completata");
  std::fprintf(stderr,
               "%s: %zu file %s, %zu non scritti, %zu valori non convertibili, %zu righe "
               "saltate\n",
               outcome, report.count(FindingKind::FileWritten),
               options.dryRun ? "pronti" : "scritti", report.count(FindingKind::FileStopped),
               report.count(FindingKind::BadValue), report.count(FindingKind::SkippedRow));
  return ok ? 0 : 1;
}

}  // namespace negozio::migrate
