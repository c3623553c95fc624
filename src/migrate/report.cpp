/*
 * Turns a migration's findings into text: label names each kind as shown in the result column,
 * count tallies the findings of one kind, and print writes a header and then one tab-separated
 * line per finding, in the order they were added. Values pass through oneLine, so a tab or line
 * end inside a value cannot split a line or shift its columns.
 */
#include "migrate/report.h"

#include <algorithm>

namespace negozio::migrate {

const char* label(FindingKind kind) {
  switch (kind) {
    case FindingKind::BadValue:
      return "VALORE NON CONVERTIBILE";
    case FindingKind::SkippedRow:
      return "RIGA SALTATA";
    case FindingKind::UnknownColumn:
      return "COLONNA SCONOSCIUTA";
    case FindingKind::MissingColumn:
      return "COLONNA MANCANTE";
    case FindingKind::UnknownTable:
      return "TABELLA SCONOSCIUTA";
    case FindingKind::FileStopped:
      return "FILE NON SCRITTO";
    case FindingKind::FileWritten:
      return "FILE SCRITTO";
  }
  // Reached only by a value outside the enum's named kinds.
  return "";
}

size_t Report::count(FindingKind kind) const {
  return static_cast<size_t>(std::count_if(findings_.begin(), findings_.end(),
                                           [kind](const Finding& f) { return f.kind == kind; }));
}

namespace {

// A value on one report line: tabs and line ends written as \t, \n, \r.
std::string oneLine(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\t')
      out += "\\t";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else
      out += c;
  }
  return out;
}

}  // namespace

void Report::print(std::FILE* out) const {
  std::fprintf(out, "esito\tfile\ttabella\triga\tcolonna\tvalore\tnota\n");
  for (const Finding& f : findings_) {
    // A row of 0, meaning a whole table or column, prints as an empty field.
    const std::string row = f.row > 0 ? std::to_string(f.row) : "";
    // Only a BadValue's value is quoted, so an empty or blank one stays visible: a single space
    // prints as " ".
    const std::string value =
        f.kind == FindingKind::BadValue ? "\"" + oneLine(f.value) + "\"" : oneLine(f.value);
    std::fprintf(out, "%s\t%s\t%s\t%s\t%s\t%s\t%s\n", label(f.kind), f.file.c_str(),
                 f.table.c_str(), row.c_str(), f.column.c_str(), value.c_str(), f.note.c_str());
  }
}

}  // namespace negozio::migrate
