#pragma once
// Where the old system's files are in a copy of its drive, and which file of the new data
// folder each becomes. Accepted layouts of FOLDER (names match ignoring case):
//   drive folders   FOLDER/c/vovezavazud/dati.mdb, FOLDER/c/zoror/dati.mdb, ...
//   old folders     FOLDER/vovezavazud/dati.mdb, FOLDER/zoror/dati.mdb, FOLDER/vesk/zoror.mdb
//   files           FOLDER/zoror.mdb, FOLDER/cassa1.mdb, ... (every file whose name says
//                   which it is; the two dati.mdb need their folders)
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace negozio::migrate {

// The old file a Windows path names ("c:\zoror\dati.mdb"), found in FOLDER by the layouts
// above; nullopt when none holds it. `byNameAlone`: whether a file at the top of FOLDER
// with the same name counts.
std::optional<std::filesystem::path> findOldFile(const std::filesystem::path& folder,
                                                 std::string_view windowsPath, bool byNameAlone);

// The old system's fixed paths.
inline constexpr std::string_view kTerminalFile = "c:\\vovezavazud\\dati.mdb";
inline constexpr std::string_view kBackOfficeFile = "c:\\zoror\\dati.mdb";
inline constexpr std::string_view kCompanyFile = "c:\\vesk\\zoror.mdb";

}  // namespace negozio::migrate
