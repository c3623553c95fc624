// Catalogue lookup and the SQLite schema generated from it. Code columns use the built-in
// RTRIM collation (a 13-digit EAN equals its 20-character padded form) and descriptions
// NOCASE, so the files stay readable with the stock sqlite3 shell.
#include <string>

#include "data/catalog_tables.h"

namespace negozio::data {
namespace tables {

// Company database: the path of the back-office file.
std::vector<TableDef> company() {
  return {{"società", {whole("codice"), text("database")}, {unique("primary", {"codice"})}}};
}

// A cash register's database: the transaction records the register rings up.
std::vector<TableDef> cashRegister() {
  return {{"movimentiT",
           {whole("codutente"),     whole("tiporecord"),   whole("numcassa"),
            whole("bannoc"),        whole("bnumer"),       whole("bns"),
            date("bdator"),         time("bora"),          number("prezzo"),
            number("quantita"),     code("bflag1", 1),     code("bflag2", 1),
            code("bflag3", 1),      whole("operatore"),    description("descrizione", 35),
            number("totrig"),       ean("eanrig"),         number("sconto"),
            whole("codrep"),        description("desrep"), whole("codofferta"),
            description("desoff"),  code("tessera"),       whole("progressivo"),
            code("iva", 2),         number("valorenom"),   whole("numscoalt"),
            whole("nrriferimento"), code("tipobattuta", 1)},
           {index("bnumer", {"bnumer"})}},
          // The pre-receipts handed over, by the key of their transfer: written in the same
          // transaction as their records, so the terminal can tell after a stop whether the
          // register has them. Registers ignore the table.
          {"scontriniricevuti",
           {code("chiave", 40), whole("bnumer"), date("data")},
           {unique("chiave", {"chiave"})}}};
}

}  // namespace tables

namespace {

char lowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Case-insensitive on ASCII letters; other bytes (the "à" of "società") compare as written.
bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  return true;
}

std::string quoted(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

const char* columnType(FieldKind kind) {
  switch (kind) {
    case FieldKind::Whole:
      return "INTEGER";
    case FieldKind::Number:
      return "REAL";
    default:
      return "TEXT";  // text, and dates/times in their ISO storage form
  }
}

const char* collationClause(Collation c) {
  switch (c) {
    case Collation::Code:
      return " COLLATE RTRIM";
    case Collation::Description:
      return " COLLATE NOCASE";
    default:
      return "";
  }
}

}  // namespace

const FieldDef* TableDef::field(std::string_view name) const {
  for (const auto& f : fields)
    if (sameName(f.name, name)) return &f;
  return nullptr;
}

const IndexDef* TableDef::index(std::string_view name) const {
  for (const auto& i : indexes)
    if (sameName(i.name, name)) return &i;
  return nullptr;
}

const std::vector<TableDef>& catalog(DatabaseKind kind) {
  static const std::vector<TableDef> store = tables::store();
  static const std::vector<TableDef> company = tables::company();
  static const std::vector<TableDef> cashRegister = tables::cashRegister();
  switch (kind) {
    case DatabaseKind::Company:
      return company;
    case DatabaseKind::Register:
      return cashRegister;
    default:
      return store;
  }
}

const TableDef* findTable(DatabaseKind kind, std::string_view name) {
  for (const auto& t : catalog(kind))
    if (sameName(t.name, name)) return &t;
  return nullptr;
}

const TableDef* findTable(std::string_view name) {
  for (auto kind : {DatabaseKind::Store, DatabaseKind::Company, DatabaseKind::Register})
    if (const TableDef* t = findTable(kind, name)) return t;
  return nullptr;
}

std::string sqliteIndexName(const TableDef& table, const IndexDef& index) {
  return table.name + "_" + index.name;
}

std::string ddl(const TableDef& table) {
  std::string sql = "CREATE TABLE ";
  sql += quoted(table.name);
  sql += " (";
  for (size_t i = 0; i < table.fields.size(); ++i) {
    const FieldDef& f = table.fields[i];
    if (i > 0) sql += ", ";
    sql += quoted(f.name);
    sql += ' ';
    sql += columnType(f.kind);
    sql += collationClause(f.collation);
  }
  sql += ");";
  for (const auto& index : table.indexes) {
    sql += '\n';
    sql += indexDdl(table, index);
  }
  return sql;
}

std::string indexDdl(const TableDef& table, const IndexDef& index) {
  std::string sql = index.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ";
  sql += quoted(sqliteIndexName(table, index));
  sql += " ON ";
  sql += quoted(table.name);
  sql += " (";
  for (size_t i = 0; i < index.fields.size(); ++i) {
    if (i > 0) sql += ", ";
    sql += quoted(index.fields[i]);
  }
  sql += ");";
  return sql;
}

}  // namespace negozio::data
