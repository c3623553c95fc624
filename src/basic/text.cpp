#include "basic/text.h"

#include <utility>

namespace negozio::text {
namespace {

// Bytes taken by the character starting at s[i]. A malformed sequence counts as one
// character per byte, so a stray byte never swallows the characters after it.
size_t charLength(std::string_view s, size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
  if (i + n > s.size()) return 1;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  return n;
}

// Byte offset of character number `index` (0-based); s.size() when past the end.
size_t byteOffset(std::string_view s, size_t index) {
  size_t i = 0;
  while (index > 0 && i < s.size()) {
    i += charLength(s, i);
    --index;
  }
  return i;
}

// Byte offset -> 0-based character index.
size_t charIndex(std::string_view s, size_t offset) {
  size_t count = 0;
  for (size_t i = 0; i < offset && i < s.size(); i += charLength(s, i)) ++count;
  return count;
}

char32_t decode(std::string_view s, size_t i, size_t n) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (n == 1) return b;
  char32_t cp = b & (0xFF >> (n + 1));
  for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  return cp;
}

void encode(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Letters of Windows-1252 that have both cases, beyond ASCII and the Latin-1 block.
constexpr std::pair<char32_t, char32_t> kExtraPairs[] = {
    {0x0160, 0x0161}, {0x0152, 0x0153}, {0x017D, 0x017E}, {0x0178, 0x00FF}};

char32_t toUpper(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;  // à..þ except ÷
  for (auto [up, low] : kExtraPairs)
    if (c == low) return up;
  return c;
}

char32_t toLower(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;  // À..Þ except ×
  for (auto [up, low] : kExtraPairs)
    if (c == up) return low;
  return c;
}

template <class F>
std::string mapChars(std::string_view s, F f) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    size_t n = charLength(s, i);
    // A malformed byte is kept as it is rather than re-encoded.
    if (n == 1 && static_cast<unsigned char>(s[i]) >= 0x80)
      out += s[i];
    else
      encode(f(decode(s, i, n)), out);
    i += n;
  }
  return out;
}

}  // namespace

size_t length(std::string_view s) {
  return charIndex(s, s.size());
}

std::string ltrim(std::string_view s) {
  size_t b = s.find_first_not_of(' ');
  return b == std::string_view::npos ? std::string() : std::string(s.substr(b));
}

std::string rtrim(std::string_view s) {
  size_t e = s.find_last_not_of(' ');
  return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

std::string trim(std::string_view s) {
  return ltrim(rtrim(s));
}

// A start of 0 is read as 1: the old runtime raised an error there, but callers compute
// positions from instr() results and a clamp is the harmless reading.
std::string mid(std::string_view s, size_t start, size_t count) {
  size_t from = byteOffset(s, start == 0 ? 0 : start - 1);
  if (from >= s.size()) return std::string();
  std::string_view rest = s.substr(from);
  if (count == std::string::npos) return std::string(rest);
  return std::string(rest.substr(0, byteOffset(rest, count)));
}

std::string left(std::string_view s, size_t count) {
  return std::string(s.substr(0, byteOffset(s, count)));
}

std::string right(std::string_view s, size_t count) {
  size_t len = length(s);
  return count >= len ? std::string(s) : std::string(s.substr(byteOffset(s, len - count)));
}

// As the old runtime: an empty `s` gives 0, an empty `what` gives the start (1).
size_t instr(std::string_view s, std::string_view what) {
  if (s.empty()) return 0;
  size_t p = s.find(what);
  return p == std::string_view::npos ? 0 : charIndex(s, p) + 1;
}

// An empty `what` gives the length of `s` (the default start of the backward search).
size_t instrRev(std::string_view s, std::string_view what) {
  if (s.empty()) return 0;
  if (what.empty()) return length(s);
  size_t p = s.rfind(what);
  return p == std::string_view::npos ? 0 : charIndex(s, p) + 1;
}

std::string upper(std::string_view s) {
  return mapChars(s, toUpper);
}
std::string lower(std::string_view s) {
  return mapChars(s, toLower);
}

std::string replace(std::string_view s, std::string_view what, std::string_view with) {
  if (what.empty()) return std::string(s);
  std::string out;
  size_t from = 0;
  for (size_t p; (p = s.find(what, from)) != std::string_view::npos; from = p + what.size()) {
    out.append(s.substr(from, p - from));
    out.append(with);
  }
  out.append(s.substr(from));
  return out;
}

std::string padRight(std::string_view s, size_t width, char fill) {
  size_t cut = byteOffset(s, width);
  std::string out(s.substr(0, cut));
  size_t len = length(out);
  if (len < width) out.append(width - len, fill);
  return out;
}

std::string padLeft(std::string_view s, size_t width, char fill) {
  size_t len = length(s);
  std::string out;
  if (len < width) out.assign(width - len, fill);
  out.append(s);
  return out;
}

// Pictures travel to the page inside its state as data: URLs.
std::string base64(std::string_view in) {
  static constexpr char k[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((in.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < in.size(); i += 3) {
    const unsigned v = (static_cast<unsigned char>(in[i]) << 16) |
                       (static_cast<unsigned char>(in[i + 1]) << 8) |
                       static_cast<unsigned char>(in[i + 2]);
    out += {k[v >> 18], k[(v >> 12) & 63], k[(v >> 6) & 63], k[v & 63]};
  }
  if (i < in.size()) {
    unsigned v = static_cast<unsigned char>(in[i]) << 16;
    if (i + 1 < in.size()) v |= static_cast<unsigned char>(in[i + 1]) << 8;
    out += {k[v >> 18], k[(v >> 12) & 63]};
    out += i + 1 < in.size() ? k[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

}  // namespace negozio::text
