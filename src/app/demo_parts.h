#pragma once
// Pieces of the demo-store generator shared by its files: a bulk row writer checked against
// the catalogue, value helpers, and the writers of each database and file.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/demo_articles.h"
#include "basic/value.h"
#include "data/connection.h"

namespace negozio::app::demo {

// Adds rows to one table through one prepared statement. The field names are checked
// against the catalogue up front, so a misspelt field fails before any row is written.
class RowWriter {
 public:
  RowWriter(data::Connection& c, data::DatabaseKind kind, std::string_view table,
            std::vector<std::string> fields);
  void add(const std::vector<Value>& values);

 private:
  std::shared_ptr<data::Statement> statement_;
  size_t fieldCount_ = 0;
  std::string table_;
};

// Fills store tables with their indexes set aside and builds the indexes again afterwards,
// inside the caller's transaction: one sort per index instead of a tree insertion per row.
void withIndexesLast(data::Connection& c, std::initializer_list<std::string_view> tables,
                     const std::function<void()>& fill);

inline Value money(int64_t cents) {
  return static_cast<double>(cents) / 100.0;
}
// Text cut or blank-padded to `width` characters, as the confirmations write fixed fields.
std::string fitted(std::string_view text, int width);
// A barcode as the current-EAN value: blank-padded to 20 characters.
inline std::string padded(std::string_view code) {
  return fitted(code, 20);
}

// The back office's description of the scale ticket left on disk, so that the pending
// pre-receipt can carry it.
struct ScaleTicket {
  std::string number;   // four digits: the "sco1" + number + ".dat" file
  std::string barcode;  // "99" ticket barcode with its total and check digit
  int64_t totalCents = 0;
  std::vector<std::string> lines;
};
ScaleTicket scaleTicket(const std::vector<Article>& articles, DateTime today);

void fillBackOffice(data::Connection& c, const std::vector<Article>& articles,
                    const std::vector<Supplier>& suppliers, const ScaleTicket& ticket,
                    DateTime today);
// The terminal's `articolo` and `codean` exactly as the start-up import of `importLines`
// would leave them, so the store works before a terminal has started.
void fillTerminal(data::Connection& c, const std::vector<Article>& articles);
// The pending article import file: one line per barcode, "|" separated.
std::vector<std::string> importLines(const std::vector<Article>& articles);

}  // namespace negozio::app::demo
