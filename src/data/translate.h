#pragma once
// Turns the old dialect of the record sources into SQLite: "*"/"?" wildcards inside LIKE
// patterns, double-quoted literals, mid(), [brackets], a direction glued to "]".
#include <string>
#include <string_view>

namespace negozio::data {

// DatabaseError when the text cannot be translated: an unterminated literal or bracket, a
// second statement, a character SQLite would read as a parameter (? : @ $ #) or a null.
std::string translateSql(std::string_view jetSql);

// A SELECT over one table, translated, with that table's rowid added as the first result
// column (named "__rowid") so that every row can be edited. When the statement reads more
// than one table (or no table), `baseTable` is empty and the text is translated as it is.
// A result column written as a lone name ("[Descrizione]") is named as written, whatever
// the case of the table's declaration, as the old engine named it.
struct TranslatedSelect {
  std::string sql;
  std::string baseTable;
};
TranslatedSelect translateSelect(std::string_view jetSql);

}  // namespace negozio::data
