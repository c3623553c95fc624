/*
 * Creates a self-contained demo store under one folder after checking the article count and the
 * target folder. build maps Windows-style paths into that folder through a DataRoot. It generates
 * the suppliers, articles and scale ticket once and writes, in turn, the company database pointing
 * at the back office, the back office, three register databases, the terminal database, the import
 * file and the scale ticket file. A failure anywhere in build removes what was written and
 * rethrows.
 */
#include "app/demo_store.h"

#include <stdexcept>
#include <system_error>

#include "app/demo_articles.h"
#include "app/demo_parts.h"
#include "data/connection.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace negozio::app {

namespace fs = std::filesystem;
using data::DatabaseKind;

namespace {

// The company record written in build names kBackOffice, so the two paths must stay the same.
constexpr const char* kCompanyDatabase = "c:\\vesk\\zoror.mdb";
constexpr const char* kBackOffice = "c:\\zoror\\dati.mdb";
constexpr const char* kTerminal = "c:\\vovezavazud\\dati.mdb";

// Folders the program writes into: order files, scale tickets, label jobs, the inventory
// export and the registers' databases.
constexpr const char* kFolders[] = {"c:\\vovezavazud\\ordinivovezavazud",
                                    "c:\\program files\\zoror\\bilance",
                                    "c:\\etichette",
                                    "c:\\veltro",
                                    "c:\\casse",
                                    "c:\\zoror",
                                    "c:\\vesk"};

// A store is never written over: the folder must be new or empty. Returns whether it
// already existed.
bool checkTarget(const fs::path& dir) {
  // With an error_code, a failed status counts as not existing instead of throwing.
  std::error_code ec;
  const auto status = fs::status(dir, ec);
  if (!fs::exists(status)) return false;
  if (!fs::is_directory(status))
    throw std::runtime_error("Impossibile creare il negozio dimostrativo: " + dir.string() +
                             " esiste e non è una cartella");
  // An error while reading the folder is treated like a non-empty folder.
  if (!fs::is_empty(dir, ec) || ec)
    throw std::runtime_error("Impossibile creare il negozio dimostrativo: la cartella " +
                             dir.string() + " esiste e non è vuota");
  return true;
}

void build(const fs::path& dir, int count, DateTime today) {
  const platform::DataRoot root(dir);
  for (const char* folder : kFolders) fs::create_directories(root.resolve(folder));

  const auto suppliers = demo::suppliers();
  const auto articles = demo::articles(count, suppliers, today);
  // The ticket is computed before the back office is filled, because the pending pre-receipt
  // carries its barcode and total.
  const demo::ScaleTicket ticket = demo::scaleTicket(articles, today);

  {
    auto company = data::Connection::create(root.database(kCompanyDatabase), DatabaseKind::Company);
    demo::RowWriter(*company, DatabaseKind::Company, "società", {"codice", "database"})
        .add({1, kBackOffice});
  }
  {
    auto backOffice = data::Connection::create(root.database(kBackOffice), DatabaseKind::Store);
    demo::fillBackOffice(*backOffice, articles, suppliers, ticket, today);
  }
  for (int n = 1; n <= 3; ++n) {
    const std::string file = "c:\\casse\\cassa" + std::to_string(n) + ".mdb";
    // Register databases are created with their tables and no rows, and closed at once.
    data::Connection::create(root.database(file), DatabaseKind::Register);
  }
  {
    auto terminal = data::Connection::create(root.database(kTerminal), DatabaseKind::Store);
    demo::fillTerminal(*terminal, articles);
  }
  platform::writeLines(root.resolve("c:\\vovezavazud\\articoli.txt"), demo::importLines(articles));
  platform::writeLines(
      root.resolve("c:\\program files\\zoror\\bilance\\sco1" + ticket.number + ".dat"),
      ticket.lines);
}

}  // namespace

void createDemoStore(const fs::path& dir, int articles, DateTime today) {
  // The accepted range is 1 to kMaxDemoArticles, both inclusive.
  if (articles < 1 || articles > kMaxDemoArticles)
    throw std::runtime_error("Il negozio dimostrativo va da 1 a " +
                             std::to_string(kMaxDemoArticles) + " articoli");
  const bool existed = checkTarget(dir);
  fs::create_directories(dir);
  try {
    build(dir, articles, today);
  } catch (...) {
    // Leave the folder as it was found: gone if it was new, empty if it was empty.
    std::error_code ec;
    // Errors during cleanup are collected in `ec` and ignored, so the original exception is the
    // one rethrown.
    if (existed) {
      for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove_all(entry.path(), ec);
    } else {
      fs::remove_all(dir, ec);
    }
    throw;
  }
}

}  // namespace negozio::app
