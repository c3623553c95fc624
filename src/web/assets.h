#pragma once
// The files of the browser page, compiled into the program (see cmake/embed.cmake).
#include <optional>
#include <string_view>

namespace negozio::web {

// Content of the page file at `path` ("/index.html", "/renderer.js"), or nothing.
std::optional<std::string_view> webAsset(std::string_view path);

}  // namespace negozio::web
