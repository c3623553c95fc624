/*
 * Turns reader values into the text the report shows, and implements MemoryReader, which keeps
 * tables with their rows in memory and hands them out through the JetReader interface.
 */
#include "migrate/jet_reader.h"

#include <stdexcept>

#include "basic/regional.h"

namespace negozio::migrate {

std::string describe(const JetValue& v) {
  struct Shown {
    std::string operator()(std::monostate) const { return ""; }
    std::string operator()(int64_t n) const { return std::to_string(n); }
    std::string operator()(double d) const { return regional::plainNumber(d); }
    std::string operator()(const ExactDecimal& d) const { return d.digits; }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(const DateTime& d) const { return toIso(d); }
    std::string operator()(const Bytes& b) const {
      // Only the size of a binary value is shown, for example "(12 byte)", never its contents.
      return "(" + std::to_string(b.data.size()) + " byte)";
    }
    std::string operator()(const Unreadable& u) const { return u.shown; }
  };
  return std::visit(Shown{}, v);
}

void MemoryReader::addTable(JetTable table, std::vector<std::vector<JetValue>> rows) {
  // The header's row count is set from the rows actually given, so progress counts match what
  // readRows hands out.
  table.rows = static_cast<long>(rows.size());
  tables_.emplace_back(std::move(table), std::move(rows));
}

std::vector<JetTable> MemoryReader::tables() {
  std::vector<JetTable> out;
  for (const auto& t : tables_) out.push_back(t.first);
  return out;
}

void MemoryReader::readRows(const JetTable& table, const RowSink& sink) {
  for (const auto& [t, rows] : tables_) {
    // The first table whose name matches exactly, case included, is used; its own columns check
    // every row.
    if (t.name != table.name) continue;
    for (const auto& row : rows) {
      // A row of the wrong width would break callers that index rows by column position, so it
      // throws instead of passing it on.
      if (row.size() != t.columns.size())
        throw std::logic_error("row of " + t.name + " does not match its columns");
      sink(row);
    }
    return;
  }
  throw std::logic_error("no table " + table.name);
}

}  // namespace negozio::migrate
