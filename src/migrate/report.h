#pragma once
// What a migration found, one line per finding: file, table, row, column, value and what
// happened. Rows are counted from 1 in stored order; 0 when the finding concerns a whole
// table or column.
#include <cstdio>
#include <string>
#include <vector>

namespace negozio::migrate {

enum class FindingKind {
  BadValue,       // a value that does not convert
  SkippedRow,     // a row left out (--skip-bad-rows)
  UnknownColumn,  // an old column the catalogue does not know: not carried over
  MissingColumn,  // a catalogue column the old table lacks: left empty
  UnknownTable,   // a table the catalogue does not know: copied as it is
  FileStopped,    // the file was not written
  FileWritten,
};

struct Finding {
  FindingKind kind;
  std::string file;
  std::string table;
  long row = 0;
  std::string column;
  std::string value;
  std::string note;
};

class Report {
 public:
  void add(Finding f) { findings_.push_back(std::move(f)); }
  const std::vector<Finding>& findings() const { return findings_; }
  size_t count(FindingKind kind) const;
  // Tab-separated lines under a header, values quoted so blanks show.
  void print(std::FILE* out) const;

 private:
  std::vector<Finding> findings_;
};

const char* label(FindingKind kind);

}  // namespace negozio::migrate
