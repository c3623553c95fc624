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

// The entry of `folder` named `name` ignoring case; nullopt when there is none.
std::optional<fs::path> entry(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  const std::string wanted = text::lower(name);
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (text::lower(e.path().filename().string()) == wanted) return e.path();
  return std::nullopt;
}

std::optional<fs::path> walk(fs::path at, const std::vector<std::string>& parts, size_t from) {
  for (size_t i = from; i < parts.size(); ++i) {
    auto next = entry(at, parts[i]);
    if (!next) return std::nullopt;
    at = *next;
  }
  std::error_code ec;
  if (!fs::is_regular_file(at, ec)) return std::nullopt;
  return at;
}

}  // namespace

std::optional<fs::path> findOldFile(const fs::path& folder, std::string_view windowsPath,
                                    bool byNameAlone) {
  std::string drive = "c";
  const std::vector<std::string> parts = components(windowsPath, drive);
  if (parts.empty()) return std::nullopt;
  if (auto d = entry(folder, drive))
    if (auto f = walk(*d, parts, 0)) return f;
  if (auto f = walk(folder, parts, 0)) return f;
  if (byNameAlone) return walk(folder, parts, parts.size() - 1);
  return std::nullopt;
}

}  // namespace negozio::migrate
