#pragma once
// Text files exchanged with other systems: Windows-1252 on disk, UTF-8 in the program,
// lines ending in CR LF. Failures are FileError naming the file.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/paths.h"

namespace negozio::platform {

// Windows-1252 <-> UTF-8. A character that Windows-1252 cannot hold becomes "?".
std::string fromCp1252(std::string_view bytes);
std::string toCp1252(std::string_view utf8);

// All lines of a Windows-1252 file, in UTF-8, without their CR LF (or LF) endings.
std::vector<std::string> readLines(const std::filesystem::path& file);

// Reads a Windows-1252 file line by line (for large import files).
class LineReader {
 public:
  explicit LineReader(const std::filesystem::path& file);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;
  // Next line in UTF-8 without its ending; false at the end of the file.
  bool next(std::string& line);

 private:
  struct Impl;
  Impl* impl_;
};

// Writes lines in Windows-1252, each followed by CR LF, replacing the file.
void writeLines(const std::filesystem::path& file, const std::vector<std::string>& lines);
// Appends lines in Windows-1252 with CR LF.
void appendLines(const std::filesystem::path& file, const std::vector<std::string>& lines);
// Writes `lines` to a temporary file beside `file`; commitFile() renames it into place.
// Used where a file and database rows must land together.
std::filesystem::path writeLinesTemporary(const std::filesystem::path& file,
                                          const std::vector<std::string>& lines);
void commitFile(const std::filesystem::path& temporary, const std::filesystem::path& file);

// First file matching a Windows pattern such as "C:\vovezavazud\articoli*.*" ("*" and "?"
// wildcards in the last component, case-insensitive), in the order the folder lists them
// (sorted by name, so the choice is repeatable). Returns the file name only.
std::optional<std::string> findFirstFile(const DataRoot& root, std::string_view windowsPattern);

// Deletes a file; FileError when it cannot be deleted (a missing file included).
void deleteFile(const std::filesystem::path& file);
// Creates a folder and its parents when missing.
void ensureFolder(const std::filesystem::path& folder);

}  // namespace negozio::platform
