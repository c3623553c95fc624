#pragma once
// File-name rules of the old drives: names compare without regard to case (ASCII and the
// accented Latin letters) and "*"/"?" patterns match as the Windows directory listing does.
#include <string>
#include <string_view>

namespace negozio::platform {

// Next code point of UTF-8 text starting at `i` (advanced past it); -1 for a byte that
// does not start a valid sequence (then `i` moves past that one byte).
long decodeUtf8(std::string_view s, size_t& i);
void appendUtf8(std::string& out, char32_t c);

// `name` folded to lower case so that two names that Windows treats as the same file
// fold to the same text. Bytes that are not valid UTF-8 stay distinct.
std::u32string foldName(std::string_view name);
bool sameName(std::string_view a, std::string_view b);
// Whether `name` folds to `folded` (a foldName() result), without building its folded copy.
bool sameFolded(std::string_view name, std::u32string_view folded);

// Windows wildcard match of one name component, case-insensitive: "*" any run, "?" one
// character; a final ".*" may also match nothing ("*.*" matches every name, "nota.*"
// matches "nota"), and "*." matches the names without a dot.
bool matchesPattern(std::string_view name, std::string_view pattern);

}  // namespace negozio::platform
