#include "platform/paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <optional>
#include <system_error>
#include <vector>

#include "platform/names.h"

namespace negozio::platform {

namespace fs = std::filesystem;

namespace {

bool isAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
char lowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

bool endsWithMdb(std::string_view name) {
  if (name.size() < 4) return false;
  const std::string_view ext = name.substr(name.size() - 4);
  return ext[0] == '.' && lowerAscii(ext[1]) == 'm' && lowerAscii(ext[2]) == 'd' &&
         lowerAscii(ext[3]) == 'b';
}

// The directory entry of `dir` that Windows would open for `name`: the exact spelling when
// it exists, otherwise the first (by name) entry equal to it ignoring case.
// The folder is read with readdir and each entry compared as it comes, without building a
// path or a folded copy per entry: the order folders hold thousands of files.
std::optional<std::string> findEntry(const fs::path& dir, const std::string& name) {
  const fs::path exact = dir / name;
  struct stat st;
  if (::lstat(exact.c_str(), &st) == 0) return name;
  std::optional<std::string> best;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return best;
  const std::u32string wanted = foldName(name);
  while (const dirent* e = ::readdir(d)) {
    const std::string_view entry(e->d_name);
    if (entry == "." || entry == "..") continue;
    if (sameFolded(entry, wanted) && (!best || entry < *best)) best = std::string(entry);
  }
  ::closedir(d);
  return best;
}

}  // namespace

DataRoot::DataRoot(fs::path root, std::string defaultDrive) : root_(std::move(root)) {
  const char letter =
      !defaultDrive.empty() && isAsciiLetter(defaultDrive[0]) ? defaultDrive[0] : 'c';
  defaultDrive_ = std::string(1, lowerAscii(letter)) + ":";
}

fs::path DataRoot::drive(std::string_view letterColon) const {
  const char letter =
      !letterColon.empty() && isAsciiLetter(letterColon[0]) ? letterColon[0] : defaultDrive_[0];
  return root_ / std::string(1, lowerAscii(letter));
}

namespace {

fs::path resolvePath(const DataRoot& root, std::string_view path, bool database,
                     bool lastAsWritten) {
  // The old API calls stopped at the first null (fixed texts are null-filled).
  path = path.substr(0, path.find('\0'));
  fs::path dir = root.drive(root.defaultDrive());
  if (path.size() >= 2 && isAsciiLetter(path[0]) && path[1] == ':') {
    dir = root.drive(path.substr(0, 1));
    path.remove_prefix(2);
  }

  // Components; ".." stops at the drive root so no path leaves the data folder.
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = path.size();
    std::string part(path.substr(start, end - start));
    // Windows drops trailing blanks and dots of the last name ("dati.mdb   " opens
    // dati.mdb); database paths read from padded fields rely on it.
    if (end == path.size() && part != "." && part != "..") {
      part.erase(part.find_last_not_of(" .") + 1);
    }
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(std::move(part));
    }
    start = end + 1;
  }
  if (database && !parts.empty() && endsWithMdb(parts.back())) {
    parts.back().replace(parts.back().size() - 4, 4, ".sqlite");
  }

  bool matching = true;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    if (lastAsWritten && i + 1 == parts.size()) matching = false;
    std::optional<std::string> entry;
    if (matching) entry = findEntry(dir, part);
    matching = entry.has_value();
    dir /= matching ? *entry : part;
  }
  return dir;
}

}  // namespace

fs::path DataRoot::resolve(std::string_view windowsPath) const {
  return resolvePath(*this, windowsPath, false, false);
}

fs::path DataRoot::resolveParent(std::string_view windowsPath) const {
  return resolvePath(*this, windowsPath, false, true);
}

fs::path DataRoot::database(std::string_view windowsPath) const {
  return resolvePath(*this, windowsPath, true, false);
}

}  // namespace negozio::platform
