# The browser page (web/) is compiled into the program, so the terminal server is a single
# executable. Included from the top CMakeLists.txt this file defines negozio_embed_web();
# run as a script (cmake -DWEB_DIR=... -DOUTPUT=... -P embed.cmake) it writes the C++ source
# holding every file of WEB_DIR as a byte array, looked up by webAsset() (src/web/assets.h).

if(CMAKE_SCRIPT_MODE_FILE)
  file(GLOB_RECURSE files RELATIVE "${WEB_DIR}" "${WEB_DIR}/*")
  list(FILTER files EXCLUDE REGEX "(^|/)\\.|~$")  # editor and hidden files stay out
  list(SORT files)
  set(arrays "")
  set(entries "")
  set(i 0)
  foreach(f IN LISTS files)
    file(READ "${WEB_DIR}/${f}" hex HEX)
    string(LENGTH "${hex}" digits)
    math(EXPR size "${digits} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    # A final 0 keeps an empty file a valid array; the size excludes it.
    string(APPEND arrays "const unsigned char f${i}[] = {${bytes}0};\n")
    string(REPLACE "\\" "\\\\" name "${f}")
    string(REPLACE "\"" "\\\"" name "${name}")
    string(APPEND entries "    {\"/${name}\", f${i}, ${size}},\n")
    math(EXPR i "${i} + 1")
  endforeach()
  file(WRITE "${OUTPUT}" "// Generated from web/ by cmake/embed.cmake: do not edit.
#include <cstddef>

#include \"web/assets.h\"

namespace negozio::web {
namespace {

${arrays}
struct Asset {
  std::string_view path;
  const unsigned char* data;
  std::size_t size;
};

const Asset kAssets[] = {
${entries}    {{}, nullptr, 0},
};

}  // namespace

std::optional<std::string_view> webAsset(std::string_view path) {
  for (const Asset& a : kAssets)
    if (a.data && a.path == path)
      return std::string_view(reinterpret_cast<const char*>(a.data), a.size);
  return std::nullopt;
}

}  // namespace negozio::web
")
  return()
endif()

# Adds the generated source to `target`; it is written again whenever a file of `web_dir`
# changes (a new file is picked up at the next configure, which the glob triggers).
function(negozio_embed_web target web_dir)
  file(GLOB_RECURSE web_files CONFIGURE_DEPENDS "${web_dir}/*")
  set(out "${CMAKE_BINARY_DIR}/generated/web_assets.cpp")
  add_custom_command(
    OUTPUT "${out}"
    COMMAND "${CMAKE_COMMAND}" -DWEB_DIR=${web_dir} -DOUTPUT=${out}
            -P "${CMAKE_CURRENT_FUNCTION_LIST_FILE}"
    DEPENDS ${web_files} "${CMAKE_CURRENT_FUNCTION_LIST_FILE}"
    COMMENT "Embedding the browser page"
    VERBATIM)
  target_sources(${target} PRIVATE "${out}")
endfunction()
