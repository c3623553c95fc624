#pragma once
// The store's drives live under one data folder: "C:\vovezavazud\dati.mdb" is
// DIR/c/vovezavazud/dati.mdb. Components match what exists case-insensitively, as on Windows.
#include <filesystem>
#include <string>
#include <string_view>

namespace negozio::platform {

class DataRoot {
 public:
  // `defaultDrive` is used for paths without a drive letter ("\zoror\dati.mdb").
  explicit DataRoot(std::filesystem::path root, std::string defaultDrive = "c:");

  const std::filesystem::path& root() const { return root_; }
  const std::string& defaultDrive() const { return defaultDrive_; }

  // Windows path -> file system path. Each component is matched case-insensitively
  // against the entries that exist; components that do not exist are kept as written
  // (the drive letter folder is always lower case).
  std::filesystem::path resolve(std::string_view windowsPath) const;
  // Where a new file of this name is written: its folders resolved as resolve() does, its
  // own name as written (trailing blanks and dots dropped, as Windows does). Looking for
  // another spelling of a name that does not exist means reading the whole folder, and an
  // order folder holds thousands of files: that is left to the moment the file takes its
  // name.
  std::filesystem::path resolveParent(std::string_view windowsPath) const;
  // A database path: like resolve(), with a final ".mdb" replaced by ".sqlite".
  std::filesystem::path database(std::string_view windowsPath) const;
  // The folder of one drive ("c:" -> DIR/c).
  std::filesystem::path drive(std::string_view letterColon) const;

 private:
  std::filesystem::path root_;
  std::string defaultDrive_;
};

}  // namespace negozio::platform
