#include "migrate/old_files.h"

#include <system_error>
#include <vector>

#include "basic/text.h"

namespace negozio::migrate {

namespace fs = std::filesystem;

namespace {

// Path components of a Windows path, without its drive ("c:") and empty parts.
std::vector<std::string> components(std::string_view windowsPath, std::string& drive) {
  std::vector<std::string> out;
  if (windowsPath.size() >= 2 && windowsPath[1] == ':') {
    drive = text::lower(windowsPath.substr(0, 1));
    windowsPath.remove_prefix(2);
  }
  std::string part;
  for (char c : windowsPath) {
    if (c == '\\' || c == '/') {
      if (!part.empty()) out.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) out.push_back(part);
  return out;
}

// The entries of `folder` named `name` ignoring case (a copy made on Linux may hold both
// "C" and "c").
std::vector<fs::path> entries(const fs::path& folder, const std::string& name) {
  std::vector<fs::path> out;
  std::error_code ec;
  const std::string wanted = text::lower(name);
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (text::lower(e.path().filename().string()) == wanted) out.push_back(e.path());
  return out;
}

// The file reached from `at` through parts[from..], trying every spelling of each part.
std::optional<fs::path> walk(const fs::path& at, const std::vector<std::string>& parts,
                             size_t from) {
  if (from == parts.size()) {
    std::error_code ec;
    if (fs::is_regular_file(at, ec)) return at;
    return std::nullopt;
  }
  for (const fs::path& next : entries(at, parts[from]))
    if (auto f = walk(next, parts, from + 1)) return f;
  return std::nullopt;
}

}  // namespace

std::optional<fs::path> findOldFile(const fs::path& folder, std::string_view windowsPath,
                                    bool byNameAlone) {
  std::string drive = "c";
  const std::vector<std::string> parts = components(windowsPath, drive);
  if (parts.empty()) return std::nullopt;
  for (const fs::path& d : entries(folder, drive))
    if (auto f = walk(d, parts, 0)) return f;
  if (auto f = walk(folder, parts, 0)) return f;
  if (byNameAlone) return walk(folder, parts, parts.size() - 1);
  return std::nullopt;
}

}  // namespace negozio::migrate
