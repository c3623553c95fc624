#include "platform/printer.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "basic/errors.h"
#include "platform/files.h"

namespace negozio::platform {

namespace fs = std::filesystem;

namespace {

// Microseconds since the epoch, never the same twice in this process.
uint64_t nextJobNumber() {
  static std::atomic<uint64_t> last{0};
  const auto now = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                             std::chrono::system_clock::now().time_since_epoch())
                                             .count());
  uint64_t prev = last.load();
  uint64_t next;
  do {
    next = now > prev ? now : prev + 1;
  } while (!last.compare_exchange_weak(prev, next));
  return next;
}

fs::path jobPath(const fs::path& folder, uint64_t number) {
  char name[40];
  std::snprintf(name, sizeof name, "job-%016llu.prn", static_cast<unsigned long long>(number));
  return folder / name;
}

}  // namespace

SpoolFolderSink::SpoolFolderSink(fs::path folder) : folder_(std::move(folder)) {}

void SpoolFolderSink::send(const std::vector<std::string>& lines) {
  ensureFolder(folder_);
  uint64_t number = nextJobNumber();
  const fs::path temporary = writeLinesTemporary(jobPath(folder_, number), lines);
  // link() puts the finished file under its name only if no other process took that name.
  for (int attempt = 0;; ++attempt) {
    const fs::path job = jobPath(folder_, number);
    if (::link(temporary.c_str(), job.c_str()) == 0) break;
    const int err = errno;
    if (err == EINTR) continue;
    if (err == EEXIST && attempt < 100) {
      number = nextJobNumber();
      continue;
    }
    if (err != EEXIST && !fs::exists(job)) {
      // Folders that cannot hold hard links: a plain rename of a fresh name.
      std::error_code ec;
      fs::rename(temporary, job, ec);
      if (!ec) return;
    }
    ::unlink(temporary.c_str());
    throw FileError("Impossibile scrivere il file " + job.string() + " (" + std::strerror(err) +
                    ")");
  }
  ::unlink(temporary.c_str());
}

}  // namespace negozio::platform
