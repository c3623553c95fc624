#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/paths.h"

namespace fs = std::filesystem;
using negozio::platform::DataRoot;

namespace {

// A data folder with mixed-case names, as a store's drives hold them.
class DataRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "negozio-paths-XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
    for (const char* folder : {"c/Vovezavazud/ordiniVovezavazud", "c/Zoror", "c/Città", "d/Vesk",
                               "c/Doppio", "c/Rotto\xff"}) {
      fs::create_directories(dir_ / folder);
    }
    for (const char* file : {"c/Vovezavazud/dati.sqlite", "c/Zoror/DATI.SQLITE",
                             "d/Vesk/zoror.sqlite", "c/Doppio/Dati.txt", "c/Doppio/DATI.TXT"}) {
      std::ofstream(dir_ / file) << "x";
    }
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
};

struct Case {
  std::string windows;
  std::string expected;  // relative to the data folder
};

TEST_F(DataRootTest, ResolvesComponentsAsWindowsWould) {
  const DataRoot root(dir_);
  const Case cases[] = {
      {"C:\\vovezavazud\\ordinivovezavazud\\x.txt", "c/Vovezavazud/ordiniVovezavazud/x.txt"},
      {"c:/VOVEZAVAZUD/ORDINIVOVEZAVAZUD/", "c/Vovezavazud/ordiniVovezavazud"},
      {"C:\\vovezavazud/Dati.Sqlite", "c/Vovezavazud/dati.sqlite"},
      {"\\zoror\\dati.sqlite", "c/Zoror/DATI.SQLITE"},
      {"zoror", "c/Zoror"},
      {"D:\\VESK\\ZOROR.SQLITE", "d/Vesk/zoror.sqlite"},
      {"c:\\CITTÀ\\x", "c/Città/x"},
      // Only a whole name matches; a byte that is no character matches only itself.
      {"c:\\zoro\\x", "c/zoro/x"},
      {"c:\\zororo\\x", "c/zororo/x"},
      {"c:\\ROTTO\xff\\x", "c/Rotto\xff/x"},
      {"c:\\ROTTO\xfe\\x", "c/ROTTO\xfe/x"},
      {"C:\\nuova\\Vovezavazud\\f.txt", "c/nuova/Vovezavazud/f.txt"},
      {"c:\\vovezavazud\\\\.\\dati.sqlite", "c/Vovezavazud/dati.sqlite"},
      {"C:", "c"},
      {"C:\\", "c"},
      {"", "c"},
      // Windows ignores trailing blanks and dots of the last name; padded fields rely on it.
      {"C:\\vovezavazud\\dati.sqlite   ", "c/Vovezavazud/dati.sqlite"},
      {std::string("c:\\zoror\\x\0\0\0", 13), "c/Zoror/x"},
      // The exact spelling wins; otherwise the first of the equal names.
      {"c:\\doppio\\Dati.txt", "c/Doppio/Dati.txt"},
      {"c:\\doppio\\dati.txt", "c/Doppio/DATI.TXT"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(root.resolve(c.windows), dir_ / c.expected) << c.windows;
  }
}

// A file about to be written: its folders as resolve() finds them, its own name as written
// even when the folder holds another spelling of it (that one is dealt with when the file
// takes its name).
TEST_F(DataRootTest, NewFilesKeepTheirOwnNameInTheFolderFound) {
  const DataRoot root(dir_);
  const Case cases[] = {
      {"c:\\doppio\\dati.txt", "c/Doppio/dati.txt"},
      {"C:\\VOVEZAVAZUD\\ORDINIVOVEZAVAZUD\\Ordine 1.txt . ",
       "c/Vovezavazud/ordiniVovezavazud/Ordine 1.txt"},
      {"c:\\vovezavazud\\..\\..\\zoror\\x.txt", "c/Zoror/x.txt"},
      {"c:\\nuova\\x.txt", "c/nuova/x.txt"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(root.resolveParent(c.windows), dir_ / c.expected) << c.windows;
  }
}

TEST_F(DataRootTest, ParentComponentsNeverLeaveTheDrive) {
  const DataRoot root(dir_);
  const Case cases[] = {
      {"c:\\..\\..\\etc\\passwd", "c/etc/passwd"},
      {"..\\..\\..", "c"},
      {"c:..\\d\\x", "c/d/x"},
      {"C:/vovezavazud/../../../../x", "c/x"},
      {"d:\\vesk\\..\\..\\c\\zoror", "d/c/zoror"},
      {"c:\\vovezavazud\\ordinivovezavazud\\..\\dati.sqlite", "c/Vovezavazud/dati.sqlite"},
      {"c:\\vovezavazud\\..", "c"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(root.resolve(c.windows), dir_ / c.expected) << c.windows;
  }
}

TEST_F(DataRootTest, DatabasePathsNameTheSqliteFile) {
  const DataRoot root(dir_);
  const Case cases[] = {
      {"C:\\vovezavazud\\dati.mdb", "c/Vovezavazud/dati.sqlite"},
      {"\\ZOROR\\DATI.MDB", "c/Zoror/DATI.SQLITE"},
      {"d:\\vesk\\zoror.Mdb", "d/Vesk/zoror.sqlite"},
      {"c:\\nuovo\\Dati.mdb", "c/nuovo/Dati.sqlite"},
      {"c:\\zoror\\dati.mdb  ", "c/Zoror/DATI.SQLITE"},
      {"c:\\vovezavazud\\dati.mdb.bak", "c/Vovezavazud/dati.mdb.bak"},
      {"c:\\vovezavazud\\mdb", "c/Vovezavazud/mdb"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(root.database(c.windows), dir_ / c.expected) << c.windows;
  }
  EXPECT_EQ(root.resolve("C:\\vovezavazud\\dati.mdb"), dir_ / "c/Vovezavazud/dati.mdb");
}

TEST_F(DataRootTest, DefaultDriveServesPathsWithoutLetter) {
  const DataRoot root(dir_, "D:");
  EXPECT_EQ(root.defaultDrive(), "d:");
  EXPECT_EQ(root.database("\\vesk\\ZOROR.mdb"), dir_ / "d/Vesk/zoror.sqlite");
  EXPECT_EQ(root.resolve("c:\\zoror"), dir_ / "c/Zoror");
  EXPECT_EQ(root.drive("C:"), dir_ / "c");
  EXPECT_EQ(root.drive("e"), dir_ / "e");
}

}  // namespace
