/*
 * Posix helpers for the store's text files and folders. Text on disk is Windows-1252 with CRLF
 * line ends and text in memory is UTF-8; fromCp1252, toCp1252 and LineReader convert between the
 * two. A full rewrite goes through writeTemporary, which creates a hidden sibling exclusively, and
 * then commitFile, which renames it over the target and syncs the folder, so a reader sees either
 * the old file or the new one. renameNoReplace and keepAside move a file without overwriting, and
 * findFirstFile answers a Windows-style search pattern. Failures throw FileError with an Italian
 * message, the path and the system reason.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <system_error>

#include "basic/errors.h"
#include "platform/names.h"

namespace negozio::platform {

namespace fs = std::filesystem;

namespace {

// The message is what, a space and the path; a nonzero err adds the system text in brackets, e.g.
// "Impossibile leggere il file a.txt (...)".
[[noreturn]] void fail(const std::string& what, const fs::path& file, int err) {
  std::string message = what + " " + file.string();
  if (err != 0) message += " (" + std::string(std::strerror(err)) + ")";
  throw FileError(message);
}

// Failure described by errno, read before anything else can change it.
[[noreturn]] void failErrno(const char* what, const fs::path& file, bool missing = false) {
  const int err = errno;
  // With missing set, ENOENT replaces what with "File non trovato:", so a missing file reads
  // differently from other failures.
  fail(missing && err == ENOENT ? "File non trovato:" : what, file, err);
}

// Windows-1252 0x80-0x9F; the five unassigned bytes stand for the C1 control of the same
// value so that any byte survives a read and a write.
constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Converts n bytes and appends the UTF-8 to out, alternating an ASCII run copied whole with a run
// of high bytes converted one at a time.
void appendFromCp1252(std::string& out, const char* p, size_t n) {
  size_t i = 0;
  while (i < n) {
    // Import files are mostly ASCII: copy each plain run at once.
    size_t run = i;
    // Eight bytes at a time through memcpy, so there is no unaligned read; a set top bit in any
    // byte stops the word scan, and the byte loop below finds the exact position.
    for (uint64_t word; run + 8 <= n; run += 8) {
      std::memcpy(&word, p + run, 8);
      if (word & 0x8080808080808080ull) break;
    }
    while (run < n && static_cast<unsigned char>(p[run]) < 0x80) ++run;
    out.append(p + i, run - i);
    for (i = run; i < n && static_cast<unsigned char>(p[i]) >= 0x80; ++i) {
      const auto b = static_cast<unsigned char>(p[i]);
      // Bytes 0xA0-0xFF keep their value as code point, which takes two UTF-8 bytes: 0xE8 gives
      // 0xC0|3 = 0xC3 and 0x80|0x28 = 0xA8.
      if (b >= 0xA0) {
        const char pair[2] = {static_cast<char>(0xC0 | (b >> 6)),
                              static_cast<char>(0x80 | (b & 0x3F))};
        out.append(pair, 2);
      } else {
        // Bytes 0x80-0x9F go through kHigh, indexed by the byte minus 0x80.
        appendUtf8(out, kHigh[b - 0x80]);
      }
    }
  }
}

// Turns one code point into its Windows-1252 byte: identity for ASCII and for 0xA0-0xFF, and a
// linear search of kHigh for the rest. A negative value, or a code point with no byte, becomes
// '?'.
char toCp1252Byte(long cp) {
  if (cp < 0) return '?';
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (int k = 0; k < 32; ++k) {
    if (kHigh[k] == cp) return static_cast<char>(0x80 + k);
  }
  return '?';
}

// Converts each line and ends it with CRLF. The reservation is an upper bound, because toCp1252
// never outputs more bytes than its UTF-8 input.
std::string encodeLines(const std::vector<std::string>& lines) {
  std::string out;
  size_t total = 0;
  for (const auto& l : lines) total += l.size() + 2;
  out.reserve(total);
  for (const auto& l : lines) {
    out += toCp1252(l);
    out += "\r\n";
  }
  return out;
}

// Writes all of `data`; the errno of the failure, or 0.
int writeAll(int fd, std::string_view data) {
  size_t done = 0;
  // Loops because write may take only part of the data. An interrupted call (EINTR) is retried;
  // any other error is returned, not thrown, so the caller can still close the descriptor.
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<size_t>(n);
  }
  return 0;
}

// These two constants fix the temporary names that writeTemporary makes and that isTemporaryName
// recognises.
constexpr const char* kTemporaryMark = ".tmp-";
constexpr size_t kSuffixDigits = 12;

std::string randomSuffix() {
  // There is one generator per thread, seeded from random_device mixed with the process id, so
  // threads and processes writing into the same folder draw different names.
  thread_local std::mt19937_64 gen(std::random_device{}() ^ (uint64_t(::getpid()) << 32));
  static constexpr char kHex[] = "0123456789abcdef";
  std::string s;
  // Takes twelve hex digits from one 64-bit draw, four bits at a time, lowest nibble first.
  for (uint64_t v = gen(), k = 0; k < kSuffixDigits; ++k, v >>= 4) s += kHex[v & 15];
  return s;
}

// Makes a rename durable: the folder entry itself must reach the disk.
void syncFolder(const fs::path& folder) {
  // A bare file name has an empty parent, which means the current folder. A folder that cannot be
  // opened skips the sync without an error.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string fromCp1252(std::string_view bytes) {
  std::string out;
  // Extra room for the high bytes, which become two or three UTF-8 bytes each.
  out.reserve(bytes.size() + bytes.size() / 8);
  appendFromCp1252(out, bytes.data(), bytes.size());
  return out;
}

std::string toCp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
    } else {
      // This branch does not advance i itself: decodeUtf8 receives i, and the loop relies on it
      // moving past the sequence.
      out += toCp1252Byte(decodeUtf8(utf8, i));
    }
  }
  return out;
}

// ---- reading ----

struct LineReader::Impl {
  // A 1 MiB window on the file; bytes [pos, end) of buf have been read but not yet returned.
  static constexpr size_t kBuffer = 1 << 20;
  fs::path file;
  int fd = -1;
  std::unique_ptr<char[]> buf{new char[kBuffer]};
  size_t pos = 0;
  size_t end = 0;
  bool eof = false;

  // Refills the whole window and returns false at end of file. EINTR is retried and any other read
  // error throws.
  bool fill() {
    pos = end = 0;
    while (!eof) {
      const ssize_t n = ::read(fd, buf.get(), kBuffer);
      if (n < 0) {
        if (errno == EINTR) continue;
        failErrno("Impossibile leggere il file", file);
      }
      if (n == 0) eof = true;
      end = static_cast<size_t>(n);
      return n > 0;
    }
    return false;
  }
};

LineReader::LineReader(const fs::path& file) : impl_(new Impl) {
  impl_->file = file;
  impl_->fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (impl_->fd < 0) {
    // errno is saved across the delete of the half-built Impl, so failErrno still reports the open
    // failure, and a missing file gets the "File non trovato:" text.
    const int err = errno;
    delete impl_;
    errno = err;
    failErrno("Impossibile aprire il file", file, true);
  }
}

LineReader::~LineReader() {
  ::close(impl_->fd);
  delete impl_;
}

// Reads bytes up to a newline, possibly across several refills, and converts them into line. A
// final CR is dropped, so CRLF and LF files read alike. The method returns false only when no byte
// was left: a file ending in a newline gives no extra empty line, while an empty line in the
// middle comes back as an empty string.
bool LineReader::next(std::string& line) {
  Impl& r = *impl_;
  line.clear();
  bool any = false;
  for (;;) {
    if (r.pos == r.end && !r.fill()) break;
    const char* start = r.buf.get() + r.pos;
    const size_t avail = r.end - r.pos;
    const auto* nl = static_cast<const char*>(std::memchr(start, '\n', avail));
    const size_t take = nl ? static_cast<size_t>(nl - start) : avail;
    appendFromCp1252(line, start, take);
    any = true;
    if (nl) {
      // Moves past the newline itself.
      r.pos += take + 1;
      break;
    }
    r.pos = r.end;
  }
  if (!any) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

std::vector<std::string> readLines(const fs::path& file) {
  // The reader closes the file when it leaves scope, also when next throws.
  LineReader reader(file);
  std::vector<std::string> lines;
  std::string line;
  while (reader.next(line)) lines.push_back(line);
  return lines;
}

// ---- writing ----

void writeLines(const fs::path& file, const std::vector<std::string>& lines) {
  // Through a temporary file so that a crash leaves the old file or the new one, never half.
  commitFile(writeLinesTemporary(file, lines), file);
}

void appendLines(const fs::path& file, const std::vector<std::string>& lines) {
  // Opens with O_APPEND and creates the file if it is absent, with mode 0666 minus the umask. A
  // close error counts only when the write itself succeeded.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) failErrno("Impossibile aprire il file", file);
  int err = writeAll(fd, encodeLines(lines));
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err != 0) fail("Impossibile scrivere il file", file, err);
}

fs::path writeLinesTemporary(const fs::path& file, const std::vector<std::string>& lines) {
  return writeTemporary(file, encodeLines(lines));
}

// Creates "." + name + ".tmp-" + twelve hex digits beside file, e.g.
// ".ordini.txt.tmp-3fa09c1b7e42". O_EXCL means an existing name is never reused; a clash draws a
// new suffix. On any failure the temporary is removed and the error names the target file. The
// caller must pass the returned path to commitFile.
fs::path writeTemporary(const fs::path& file, std::string_view bytes, bool forced) {
  // A leading dot keeps the half-written file out of folder listings and patterns.
  fs::path temporary;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    temporary =
        file.parent_path() / ("." + file.filename().string() + kTemporaryMark + randomSuffix());
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // At most twelve attempts: a clash at attempt 11, or any error other than EEXIST, throws.
    if (fd < 0 && (errno != EEXIST || attempt > 10))
      failErrno("Impossibile scrivere il file", file);
  }
  int err = writeAll(fd, bytes);
  // With forced, the data is synced before close, so it is on disk before commitFile renames it
  // in.
  if (err == 0 && forced && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err != 0) {
    ::unlink(temporary.c_str());
    fail("Impossibile scrivere il file", file, err);
  }
  return temporary;
}

// Returns false when the file is missing and true once fsync has succeeded; other failures throw.
bool forceToDisk(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return false;
    failErrno("Impossibile scrivere il file", file);
  }
  const int err = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  if (err != 0) fail("Impossibile scrivere il file", file, err);
  return true;
}

// Recognises writeTemporary's names: a dot, at least one more character, the last ".tmp-", then
// exactly twelve lowercase hex digits. ".a.tmp-0123456789ab" matches; ".tmp-0123456789ab" does
// not, because its mark sits at 0.
bool isTemporaryName(std::string_view name) {
  const size_t mark = name.rfind(kTemporaryMark);
  if (name.size() < 2 || name[0] != '.' || mark == std::string_view::npos || mark < 2) return false;
  const std::string_view suffix = name.substr(mark + std::string_view(kTemporaryMark).size());
  return suffix.size() == kSuffixDigits &&
         suffix.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

void commitFile(const fs::path& temporary, const fs::path& file) {
  // rename replaces an existing target in one step; the folder sync then makes the new entry
  // durable.
  if (::rename(temporary.c_str(), file.c_str()) != 0) {
    failErrno("Impossibile salvare il file", file);
  }
  syncFolder(file.parent_path());
}

std::optional<std::string> readBytes(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    failErrno("Impossibile leggere il file", file);
  }
  std::string out;
  char buf[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      fail("Impossibile leggere il file", file, err);
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

// Returns true when the file was moved and false when to already exists. renameat2 with
// RENAME_NOREPLACE does both in one step; the fallbacks run only when that flag is rejected as
// unsupported.
bool renameNoReplace(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
    if (errno == EEXIST) return false;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
      failErrno("Impossibile salvare il file", to);
    // A file system without an atomic no-replace rename: a hard link refuses an existing
    // name just as well; without hard links, test and rename.
    if (::link(from.c_str(), to.c_str()) == 0) {
      ::unlink(from.c_str());
    } else if (errno == EEXIST) {
      return false;
    } else {
      struct stat st;
      // Any existing entry counts as taken, even a dangling symbolic link.
      if (::lstat(to.c_str(), &st) == 0) return false;
      if (::rename(from.c_str(), to.c_str()) != 0) failErrno("Impossibile salvare il file", to);
    }
  }
  syncFolder(to.parent_path());
  return true;
}

fs::path keepAside(const fs::path& file) {
  // Moves file aside to the first free stem.N.bak beside it, dropping the extension: "prezzi.txt"
  // becomes "prezzi.1.bak", or "prezzi.2.bak" when that is taken, and so on. It throws after
  // 100000 taken names.
  const std::string stem = file.stem().string();
  for (int n = 1;; ++n) {
    const fs::path kept = file.parent_path() / (stem + "." + std::to_string(n) + ".bak");
    if (renameNoReplace(file, kept)) return kept;
    if (n >= 100000) fail("Impossibile conservare il file", file, EEXIST);
  }
}

// ---- folders ----

std::optional<std::string> findFirstFile(const DataRoot& root, std::string_view windowsPattern) {
  // Anything after a NUL is ignored, as in a C string.
  windowsPattern = windowsPattern.substr(0, windowsPattern.find('\0'));
  // Splits at the last slash or backslash; with neither, a drive prefix counts as the folder. So
  // "C:\dati\*.txt" gives folder "C:\dati\" and pattern "*.txt", "C:*.txt" gives "C:" and "*.txt",
  // and an empty pattern means "*.*".
  size_t cut = windowsPattern.find_last_of("\\/");
  if (cut == std::string_view::npos) {
    const bool drive = windowsPattern.size() >= 2 && windowsPattern[1] == ':';
    cut = drive ? 1 : std::string_view::npos;
  }
  const std::string_view folderPart =
      cut == std::string_view::npos ? std::string_view() : windowsPattern.substr(0, cut + 1);
  std::string_view pattern =
      cut == std::string_view::npos ? windowsPattern : windowsPattern.substr(cut + 1);
  if (pattern.empty()) pattern = "*.*";

  // A missing folder, or a path that is not a folder, means no match rather than an error.
  const fs::path folder = root.resolve(folderPart);
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) {
    if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory) {
      return std::nullopt;
    }
    fail("Impossibile leggere la cartella", folder, ec.value());
  }
  // Among the matching regular files, the one with the smallest foldName key wins, with ties
  // broken by the raw name, so the answer does not depend on directory order.
  std::optional<std::string> best;
  std::u32string bestKey;
  for (fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) fail("Impossibile leggere la cartella", folder, ec.value());
    std::string name = it->path().filename().string();
    // Dot files are hidden, as hidden files are for a plain Windows listing.
    if (name.empty() || name[0] == '.') continue;
    std::error_code statError;
    // Entries whose type cannot be read are skipped.
    if (!it->is_regular_file(statError) || !matchesPattern(name, pattern)) continue;
    std::u32string key = foldName(name);
    if (!best || key < bestKey || (key == bestKey && name < *best)) {
      best = std::move(name);
      bestKey = std::move(key);
    }
  }
  return best;
}

void deleteFile(const fs::path& file) {
  // lstat is used so that a symbolic link is removed itself and never followed. A folder is
  // refused with EISDIR, and a missing file reports "File non trovato:".
  struct stat st;
  if (::lstat(file.c_str(), &st) != 0) {
    failErrno("Impossibile eliminare il file", file, true);
  }
  if (S_ISDIR(st.st_mode)) fail("Impossibile eliminare il file", file, EISDIR);
  if (::unlink(file.c_str()) != 0) failErrno("Impossibile eliminare il file", file);
}

void ensureFolder(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) fail("Impossibile creare la cartella", folder, ec.value());
  // The second check makes sure the path ends up as a folder, reporting ENOTDIR otherwise.
  if (!fs::is_directory(folder, ec)) fail("Impossibile creare la cartella", folder, ENOTDIR);
}

}  // namespace negozio::platform
