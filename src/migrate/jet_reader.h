#pragma once
// What the migration reads from an old Jet file: its tables, their columns with the Jet type,
// and the rows as values. The libmdb reader (mdb_reader.h) reads real files; MemoryReader
// hands the same shapes from memory, so the mapping can be tested without a file.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "basic/date.h"

namespace negozio::migrate {

// Jet column types (Access names in the comments).
enum class JetType {
  Boolean,   // Yes/No
  Byte,      // Byte (0..255)
  Integer,   // Integer (16 bit)
  Long,      // Long Integer (32 bit)
  Currency,  // Currency: 64-bit integer of ten-thousandths
  Single,
  Double,
  DateTime,
  Binary,
  Text,
  Ole,
  Memo,
  ReplicationId,
  Numeric,  // Decimal of Jet 4
  Other,    // anything else: copied as bytes when it has any
};

// An exact decimal as written by the file ("-12.3400"): currency and decimal columns, which
// must never pass through a binary float.
struct ExactDecimal {
  std::string digits;
  bool operator==(const ExactDecimal&) const = default;
};
struct Bytes {
  std::string data;
  bool operator==(const Bytes&) const = default;
};
// A stored value the reader cannot represent (a date out of every calendar, a number that is
// not finite); `shown` says what was found.
struct Unreadable {
  std::string shown;
  bool operator==(const Unreadable&) const = default;
};

// Null, whole number (Yes/No as 1/0), number, exact decimal, text (UTF-8), date, bytes.
using JetValue = std::variant<std::monostate, int64_t, double, ExactDecimal, std::string, DateTime,
                              Bytes, Unreadable>;

// The value as the report shows it ("" for Null).
std::string describe(const JetValue& v);

struct JetColumn {
  std::string name;
  JetType type = JetType::Text;
};

struct JetTable {
  std::string name;
  std::vector<JetColumn> columns;
  long rows = 0;  // as the file's table header counts them (for the progress line)
};

class JetReader {
 public:
  virtual ~JetReader() = default;
  // The user tables (not the engine's own MSys tables), in catalogue order.
  virtual std::vector<JetTable> tables() = 0;
  // Every row of `table` in stored order, one value per column of tables()'s entry.
  using RowSink = std::function<void(const std::vector<JetValue>&)>;
  virtual void readRows(const JetTable& table, const RowSink& sink) = 0;
};

// Tables and rows held in memory, in the shapes the libmdb reader hands out.
class MemoryReader : public JetReader {
 public:
  void addTable(JetTable table, std::vector<std::vector<JetValue>> rows);
  std::vector<JetTable> tables() override;
  void readRows(const JetTable& table, const RowSink& sink) override;

 private:
  std::vector<std::pair<JetTable, std::vector<std::vector<JetValue>>>> tables_;
};

}  // namespace negozio::migrate
