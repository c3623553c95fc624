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
std::filesystem::path writeLinesTemporary(const std::filesystem::path& file,
                                          const std::vector<std::string>& lines);
void commitFile(const std::filesystem::path& temporary, const std::filesystem::path& file);
// Writes `bytes` as they are to a new temporary file beside `file`, forced to disk unless
// `forced` is false (the caller forces it later with forceToDisk()). Its name is hidden (a
// leading dot) and recognised by isTemporaryName().
std::filesystem::path writeTemporary(const std::filesystem::path& file, std::string_view bytes,
                                     bool forced = true);
// Forces the content of a file written earlier to disk. false when there is no such file.
bool forceToDisk(const std::filesystem::path& file);
// Whether a folder entry is a temporary file written by writeTemporary() or
// writeLinesTemporary(): ".<name>.tmp-" followed by twelve hexadecimal digits.
bool isTemporaryName(std::string_view name);
// The whole content of a file, byte for byte; nullopt when there is no such file.
std::optional<std::string> readBytes(const std::filesystem::path& file);
// Renames `from` to `to` unless `to` exists (false then, and nothing moves), and makes the
// rename durable. Never replaces a file, even one that appears meanwhile.
bool renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);
// Moves a file aside, beside itself, under the first free name "<stem>.<n>.bak" (n from 1),
// and returns that name. The file keeps its content; nothing is overwritten.
std::filesystem::path keepAside(const std::filesystem::path& file);

// First file matching a Windows pattern such as "C:\vovezavazud\articoli*.*" ("*" and "?"
// wildcards in the last component, case-insensitive), in the order the folder lists them
// (sorted by name, so the choice is repeatable). Returns the file name only.
std::optional<std::string> findFirstFile(const DataRoot& root, std::string_view windowsPattern);

// Deletes a file; FileError when it cannot be deleted (a missing file included).
void deleteFile(const std::filesystem::path& file);
// Creates a folder and its parents when missing.
void ensureFolder(const std::filesystem::path& folder);

}  // namespace negozio::platform
