// The terminal's list of screens: every screen a menu or a screen opens by name is
// registered, and the screens still to come are the only exceptions (their buttons do
// nothing until then). Screens open each other through the named constants only.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "app/screens.h"
#include "platform/paths.h"
#include "state/schermi.h"
#include "ui/session.h"

namespace fs = std::filesystem;
using namespace negozio;

TEST(Screens, EveryNamedScreenIsRegisteredUnlessStillToCome) {
  ui::Session s("TERM1", platform::DataRoot(fs::temp_directory_path()));
  app::registerScreens(s);
  for (const char* name : schermi::tutti) {
    const bool pending = std::find(schermi::nonInstallati.begin(), schermi::nonInstallati.end(),
                                   std::string_view(name)) != schermi::nonInstallati.end();
    EXPECT_EQ(s.isRegistered(name), !pending)
        << name
        << (pending ? " is registered: take it off the list of screens to come"
                    : " is named but nobody registers it");
  }
}

// A literal name in an open, show or load call would escape the check above.
TEST(Screens, OpenedByNamedConstantsOnly) {
  const std::regex literal(R"((open|show|load|apri)\([^)]*"[a-z]+[0-9][a-z0-9]*")");
  std::string found;
  for (const auto& e : fs::recursive_directory_iterator(fs::path(NEGOZIO_SOURCE))) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path());
    std::string line;
    for (int n = 1; std::getline(in, line); ++n)
      if (std::regex_search(line, literal))
        found += e.path().filename().string() + ":" + std::to_string(n) + ": " + line + "\n";
  }
  EXPECT_TRUE(found.empty()) << found;
}
