#pragma once
// Text rules of the old runtime on UTF-8 strings: widths and positions count characters.
#include <string>
#include <string_view>

namespace negozio::text {

// Number of characters (code points) in a UTF-8 string.
size_t length(std::string_view s);
// Blanks (U+0020) only, as the old runtime's Trim/LTrim/RTrim.
std::string trim(std::string_view s);
std::string ltrim(std::string_view s);
std::string rtrim(std::string_view s);
// 1-based, counted in characters; never fail on short text (Mid("abc", 5, 2) == "").
std::string mid(std::string_view s, size_t start, size_t count = std::string::npos);
std::string left(std::string_view s, size_t count);
std::string right(std::string_view s, size_t count);
// 1-based character position of the first (or last) occurrence, 0 when absent.
size_t instr(std::string_view s, std::string_view what);
size_t instrRev(std::string_view s, std::string_view what);
// Upper and lower case, including the accented letters of Windows-1252 (à -> À).
std::string upper(std::string_view s);
std::string lower(std::string_view s);
// Every occurrence of `what` replaced by `with`.
std::string replace(std::string_view s, std::string_view what, std::string_view with);
// `s` cut to `width` characters or padded on the right with blanks to `width`.
std::string padRight(std::string_view s, size_t width, char fill = ' ');
// `s` padded on the left with `fill` up to `width` characters (never cut).
std::string padLeft(std::string_view s, size_t width, char fill = ' ');

// Standard base64 (with '=' padding) of the bytes of `in`.
std::string base64(std::string_view in);

}  // namespace negozio::text
