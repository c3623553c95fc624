#pragma once
// What a fuzz target does when a property does not hold: names it with the text concerned
// and aborts, so that libFuzzer keeps the input as a crash file.
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace negozio::fuzz {

[[noreturn]] inline void fail(const char* property, std::string_view detail = {}) {
  std::fprintf(stderr, "\nproperty failed: %s\n  [%.*s]\n", property,
               static_cast<int>(detail.size()), detail.data());
  std::abort();
}

inline void check(bool holds, const char* property, std::string_view detail = {}) {
  if (!holds) fail(property, detail);
}

// Well-formed UTF-8 without a null character: the text the page (JSON) and the Windows-1252
// files can bring in.
inline bool isCleanUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    size_t n = b == 0             ? 0
               : b < 0x80         ? 1
               : (b >> 5) == 0x6  ? 2
               : (b >> 4) == 0xE  ? 3
               : (b >> 3) == 0x1E ? 4
                                  : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

}  // namespace negozio::fuzz
