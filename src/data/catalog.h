#pragma once
// The layout of every database the program opens: tables, fields with their kinds, and the
// named indexes. One catalogue per kind of database; terminal and back-office files share
// one (after the "ALTRI" login a single file plays both roles, so same-named tables carry
// the union of fields). The DDL and the field conversions are generated from here.
#include <string>
#include <string_view>
#include <vector>

namespace negozio::data {

enum class FieldKind {
  Whole,   // integer
  Number,  // may hold decimals
  Text,
  Date,  // stored as "YYYY-MM-DD" (or with " HH:MM:SS")
  Time,  // time of day, stored as "HH:MM:SS"
};

enum class Collation {
  Binary,
  Code,         // codes (EANs, flags, types): trailing blanks are not significant
  Description,  // descriptions: letter case is not significant
};

struct FieldDef {
  std::string name;
  FieldKind kind = FieldKind::Text;
  int width = 0;  // characters the program writes at most (0: free); documentation only
  Collation collation = Collation::Binary;
};

struct IndexDef {
  std::string name;  // the name screens use: "primary", "keyean", "codare", "ean", ...
  std::vector<std::string> fields;
  bool unique = false;
};

struct TableDef {
  std::string name;
  std::vector<FieldDef> fields;
  std::vector<IndexDef> indexes;

  const FieldDef* field(std::string_view name) const;  // case-insensitive
  const IndexDef* index(std::string_view name) const;  // case-insensitive
};

enum class DatabaseKind {
  Store,     // terminal file and back-office file
  Company,   // "\vesk\zoror.mdb": società
  Register,  // a cash register's database: movimentiT
};

const std::vector<TableDef>& catalog(DatabaseKind kind);
// Looks a table up by name (case-insensitive) in any catalogue; nullptr when unknown.
const TableDef* findTable(std::string_view name);
const TableDef* findTable(DatabaseKind kind, std::string_view name);

// SQLite DDL of a table and its indexes ("CREATE TABLE ...; CREATE INDEX ...;").
// Index names in the file are "<table>_<index>" since SQLite index names are per file.
std::string ddl(const TableDef& table);
std::string sqliteIndexName(const TableDef& table, const IndexDef& index);
// The "CREATE [UNIQUE] INDEX ..." statement of one index (bulk loads build indexes last).
std::string indexDdl(const TableDef& table, const IndexDef& index);

}  // namespace negozio::data
