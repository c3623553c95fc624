#pragma once
// `negozio init --demo DIR`: a complete store to try the terminal on. Drive folders, the
// company, back-office, terminal and cash-register databases with every table, a few
// hundred articles, suppliers, document types and counters for the current year, a pending
// article import file and a scale ticket.
#include <filesystem>

#include "basic/date.h"

namespace negozio::app {

constexpr int kDefaultDemoArticles = 300;
// Barcodes are numbered within the Italian prefix: this many articles always fit.
constexpr int kMaxDemoArticles = 5'000'000;

// The store description of the demo (`clienti` record 1).
inline constexpr const char* kDemoStoreName = "SUPERMERCATO DEMO VIA ROMA";

// Creates the store under `dir`, which must not exist or be empty (std::runtime_error naming
// it otherwise; nothing is touched). `today` places offers, counters and documents. The
// same arguments always give the same store. On a failure half-way the folder is left as
// it was found.
void createDemoStore(const std::filesystem::path& dir, int articles, DateTime today);

}  // namespace negozio::app
