// Includes point down only: a folder may include its own files and the folders below it,
// never a folder beside it or above it. Screen folders sit side by side: what two of them
// share belongs in a folder below them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::map<std::string, int> kLivello = {
    {"basic", 0},    {"platform", 1}, {"data", 1},     {"state", 1},
    {"ui", 2},       {"migrate", 2},  {"lookup", 3},   {"orders", 4},
    {"entry", 4},    {"transfer", 4}, {"supplier", 4}, {"prices", 4},
    {"receipts", 4}, {"app", 5},      {"web", 6},      {"main.cpp", 7}};

std::vector<std::string> violazioni() {
  std::vector<std::string> out;
  const fs::path src = NEGOZIO_SOURCE;
  const std::regex include(R"(^\s*#\s*include\s+"([a-z_]+)/)");
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const fs::path rel = fs::relative(entry.path(), src);
    const std::string folder = rel.begin()->string();
    const auto own = kLivello.find(folder);
    if (own == kLivello.end()) {
      out.push_back(rel.string() + ": folder without a layer");
      continue;
    }
    std::ifstream in(entry.path());
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const std::string target = m[1];
      if (target == folder) continue;
      const auto it = kLivello.find(target);
      if (it == kLivello.end() || it->second >= own->second)
        out.push_back(rel.string() + ":" + std::to_string(n) + " includes " + target + "/");
    }
  }
  return out;
}

}  // namespace

TEST(Layers, IncludesPointDownOnly) {
  const auto v = violazioni();
  std::string all;
  for (const auto& s : v) all += s + "\n";
  EXPECT_TRUE(v.empty()) << all;
}
