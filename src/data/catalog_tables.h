#pragma once
// Building blocks of the catalogues: short field constructors so that a table reads like
// its description, and the table lists of each kind of database.
#include <string>
#include <vector>

#include "data/catalog.h"

namespace negozio::data::tables {

inline FieldDef whole(std::string name) {
  return {std::move(name), FieldKind::Whole};
}
inline FieldDef number(std::string name) {
  return {std::move(name), FieldKind::Number};
}
inline FieldDef date(std::string name) {
  return {std::move(name), FieldKind::Date};
}
inline FieldDef time(std::string name) {
  return {std::move(name), FieldKind::Time};
}
// Free text compared as written (paths, notes).
inline FieldDef text(std::string name, int width = 0) {
  return {std::move(name), FieldKind::Text, width, Collation::Binary};
}
// Codes, flags and types: trailing blanks are not significant.
inline FieldDef code(std::string name, int width = 0) {
  return {std::move(name), FieldKind::Text, width, Collation::Code};
}
// Barcodes, written as the 20-character padded current EAN.
inline FieldDef ean(std::string name) {
  return code(std::move(name), 20);
}
// Descriptions: letter case is not significant.
inline FieldDef description(std::string name, int width = 0) {
  return {std::move(name), FieldKind::Text, width, Collation::Description};
}

inline IndexDef index(std::string name, std::vector<std::string> fields) {
  return {std::move(name), std::move(fields), false};
}
inline IndexDef unique(std::string name, std::vector<std::string> fields) {
  return {std::move(name), std::move(fields), true};
}

// Terminal and back-office file (one catalogue for both).
std::vector<TableDef> store();
// Company database and cash-register database.
std::vector<TableDef> company();
std::vector<TableDef> cashRegister();

}  // namespace negozio::data::tables
