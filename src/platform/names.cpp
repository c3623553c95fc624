#include "platform/names.h"

namespace negozio::platform {

long decodeUtf8(std::string_view s, size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int extra;
  char32_t cp;
  char32_t min;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    extra = 1, cp = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    extra = 2, cp = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    extra = 3, cp = b0 & 0x07, min = 0x10000;
  } else {
    ++i;
    return -1;
  }
  if (i + extra >= s.size()) {  // sequence cut short
    ++i;
    return -1;
  }
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return -1;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not characters.
  if (cp < min || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
    ++i;
    return -1;
  }
  i += extra + 1;
  return static_cast<long>(cp);
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

namespace {

// Lower case of the Latin letters a store's file names use: ASCII, Latin-1 and
// Latin Extended-A (Š, Œ, Ž, Ÿ of Windows-1252 included).
char32_t lowerLatin(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 0x20;
  if (c < 0xC0) return c;
  if (c <= 0xDE) return c == 0xD7 ? c : c + 0x20;
  if (c < 0x100 || c > 0x17E) return c;
  if (c == 0x178) return 0xFF;
  const bool even = c % 2 == 0;
  if (c <= 0x137 || (c >= 0x14A && c <= 0x177)) return even ? c + 1 : c;
  if ((c >= 0x139 && c <= 0x148) || c >= 0x179) return even ? c : c + 1;
  return c;
}

// The folded character of `name` at `i` (advanced past it).
char32_t foldedAt(std::string_view name, size_t& i) {
  const size_t at = i;
  const long cp = decodeUtf8(name, i);
  // A stray byte keeps its identity, apart from every real character.
  return cp < 0 ? char32_t(0x110000 + static_cast<unsigned char>(name[at]))
                : lowerLatin(static_cast<char32_t>(cp));
}

}  // namespace

std::u32string foldName(std::string_view name) {
  std::u32string out;
  out.reserve(name.size());
  for (size_t i = 0; i < name.size();) out += foldedAt(name, i);
  return out;
}

bool sameName(std::string_view a, std::string_view b) {
  return foldName(a) == foldName(b);
}

bool sameFolded(std::string_view name, std::u32string_view folded) {
  size_t k = 0;
  for (size_t i = 0; i < name.size(); ++k)
    if (k == folded.size() || foldedAt(name, i) != folded[k]) return false;
  return k == folded.size();
}

namespace {

bool glob(std::u32string_view n, std::u32string_view p) {
  // Iterative match with one backtrack point for the last "*".
  size_t ni = 0, pi = 0, starP = std::u32string_view::npos, starN = 0;
  while (ni < n.size()) {
    if (pi < p.size() && (p[pi] == U'?' || p[pi] == n[ni])) {
      ++ni, ++pi;
    } else if (pi < p.size() && p[pi] == U'*') {
      starP = pi++, starN = ni;
    } else if (starP != std::u32string_view::npos) {
      pi = starP + 1, ni = ++starN;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == U'*') ++pi;
  return pi == p.size();
}

}  // namespace

bool matchesPattern(std::string_view name, std::string_view pattern) {
  const std::u32string n = foldName(name);
  const std::u32string p = foldName(pattern);
  const std::u32string_view pv = p;
  if (glob(n, pv)) return true;
  // A final "." stands for the end of the name as well as for a dot ("nota.*" finds "nota";
  // "*." finds the names that have no dot).
  if (pv.size() >= 2 && pv.substr(pv.size() - 2) == U".*") {
    return glob(n, pv.substr(0, pv.size() - 2));
  }
  const bool noDot = n.find(U'.') == std::u32string::npos;
  if (!pv.empty() && pv.back() == U'.') return noDot && glob(n, pv.substr(0, pv.size() - 1));
  return false;
}

}  // namespace negozio::platform
