/*
 * Tests the platform file layer: conversion between UTF-8 and code page 1252, line writing with CR
 * LF and line reading that accepts either ending, temporary files that appear only on commit,
 * renames that never overwrite, Windows-style wildcard lookup through DataRoot, and the printer
 * spool folder. Each fixture test works in its own mkdtemp folder, which TearDown removes. Files
 * are written and read as raw bytes so that the test sees the exact encoding and line ends. Every
 * failure is expected to be a FileError whose message contains the offending path.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "basic/errors.h"
#include "platform/files.h"
#include "platform/printer.h"

namespace fs = std::filesystem;
namespace p = negozio::platform;
using negozio::FileError;

namespace {

class PlatformFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "negozio-files-XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Binary mode keeps the bytes as given, so a test controls every CR and LF the reader sees.
  void writeRaw(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }
  static std::string readRaw(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Sorted because directory_iterator order is unspecified; the spool test relies on this order.
  std::vector<std::string> listing(const fs::path& folder) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

// Runs `action`, expecting a FileError whose message names `file`.
template <class F>
void expectFileErrorNaming(F action, const fs::path& file) {
  // Any exception other than FileError propagates and fails the test. A FileError passes only if
  // its message contains file.string().
  try {
    action();
    ADD_FAILURE() << "no FileError for " << file;
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
  }
}

TEST(Cp1252, ConvertsBothWays) {
  struct Case {
    std::string utf8, cp1252;
  };
  const Case cases[] = {
      {"àèéìòù€", "\xE0\xE8\xE9\xEC\xF2\xF9\x80"},
      {"Quantità 1,5 kg", "Quantit\xE0 1,5 kg"},
      {"“Š” – Œ ž Ÿ ™", "\x93\x8A\x94 \x96 \x8C \x9E \x9F \x99"},
      {"\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D", "\x81\x8D\x8F\x90\x9D"},
      {"ÿ ß ¤", "\xFF \xDF \xA4"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(p::toCp1252(c.utf8), c.cp1252) << c.utf8;
    EXPECT_EQ(p::fromCp1252(c.cp1252), c.utf8) << c.utf8;
  }
}

// All 256 byte values in one string: fromCp1252 must give each a UTF-8 form that toCp1252 maps
// back to that same byte.
TEST(Cp1252, EveryByteSurvivesARoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(p::toCp1252(p::fromCp1252(all)), all);
}

// An invalid UTF-8 sequence yields one '?' for each of its bytes, so the overlong and surrogate
// forms give three. A valid character with no 1252 byte gives a single '?', even the four-byte
// emoji.
TEST(Cp1252, UnrepresentableCharactersBecomeQuestionMarks) {
  struct Case {
    std::string utf8, cp1252;
  };
  const Case cases[] = {
      {"prezzo 5€ ✓", "prezzo 5\x80 ?"},
      {"日本", "??"},
      {"ok 😀!", "ok ?!"},
      {"\xC2\x80", "?"},  // U+0080: byte 0x80 is the euro sign
      {"a\xFF"
       "b",
       "a?b"},                  // not UTF-8
      {"\xC3", "?"},            // sequence cut short
      {"\xE0\x80\x80", "???"},  // overlong form
      {"\xED\xA0\x80", "???"},  // surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(p::toCp1252(c.utf8), c.cp1252) << c.utf8;
}

// writeLines replaces the content and appendLines adds to it, creating the file if needed. Every
// line, empty or last, ends in CR LF.
TEST_F(PlatformFilesTest, WritesCp1252WithCrLf) {
  const fs::path file = dir_ / "ordine.txt";
  p::writeLines(file, {"Quantità|€", "", "fine"});
  EXPECT_EQ(readRaw(file), "Quantit\xE0|\x80\r\n\r\nfine\r\n");
  p::writeLines(file, {"nuovo"});
  EXPECT_EQ(readRaw(file), "nuovo\r\n");
  p::appendLines(file, {"più", "altro"});
  EXPECT_EQ(readRaw(file), "nuovo\r\npi\xF9\r\naltro\r\n");
  p::appendLines(dir_ / "nuovo.txt", {"a"});
  EXPECT_EQ(readRaw(dir_ / "nuovo.txt"), "a\r\n");
  EXPECT_EQ(listing(dir_), (std::vector<std::string>{"nuovo.txt", "ordine.txt"}));
}

// A final terminator adds no empty line, and a lone CR at the very end is dropped. A CR inside a
// line is kept ("a\rb"). An empty file gives no lines, while "\r\n" gives one empty line.
TEST_F(PlatformFilesTest, ReadsBothLineEndings) {
  struct Case {
    std::string raw;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb", {"a", "b"}},
      {"a\nb\r", {"a", "b"}},
      {"a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"a\r\nb\n\r\n", {"a", "b", ""}},
      {"\r\n", {""}},
      {"", {}},
      {"caff\xE8|1,50\r\n", {"caffè|1,50"}},
      {"a\rb\r\n", {"a\rb"}},
  };
  const fs::path file = dir_ / "articoli.txt";
  for (const auto& c : cases) {
    writeRaw(file, c.raw);
    EXPECT_EQ(p::readLines(file), c.lines) << c.raw;
  }
}

// Lines that cross the reader's buffer, a CR LF split between two reads, a huge line.
TEST_F(PlatformFilesTest, LineReaderHandlesLargeFiles) {
  std::string raw;
  std::vector<std::string> expected;
  for (size_t n = 0; n < 200000; ++n) {
    std::string line = std::to_string(n) + "|PASTA SEMOLA " + std::string(n % 7, 'x') + "|\xE0";
    raw += line + "\r\n";
    // The expected text is the converted form, because readLines and LineReader return UTF-8.
    expected.push_back(p::fromCp1252(line));
  }
  // Offsets of 1 MiB and 2 MiB. The filler puts the CR on the last byte before the next multiple
  // of cut and the LF on that multiple. Example: with raw.size() % cut == 100, the filler is cut -
  // 101 bytes.
  for (size_t cut : {size_t(1) << 20, size_t(1) << 21}) {
    // A line ending at `cut - 1` puts its CR last in one read and its LF first in the next.
    const std::string filler(cut - 1 - raw.size() % cut, 'y');
    raw += filler + "\r\n";
    expected.push_back(filler);
  }
  // At 3 MiB this line is longer than either cut, so it spans several reads.
  const std::string huge(3 << 20, 'z');
  // The last line has no terminator and must still be returned.
  raw += huge + "\r\nultima";
  expected.push_back(huge);
  expected.push_back("ultima");

  const fs::path file = dir_ / "articoli.txt";
  writeRaw(file, raw);
  p::LineReader reader(file);
  std::vector<std::string> lines;
  for (std::string line; reader.next(line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(lines[i], expected[i]) << "line " << i;
  std::string after;
  // Once the end is reached, next() keeps returning false.
  EXPECT_FALSE(reader.next(after));
}

// The temporary file sits in the target's folder, and the target keeps its old bytes until
// commitFile. Afterwards only the target remains.
TEST_F(PlatformFilesTest, TemporaryFileAppearsOnlyOnCommit) {
  const fs::path file = dir_ / "ordine.txt";
  p::writeLines(file, {"vecchio"});
  const fs::path temporary = p::writeLinesTemporary(file, {"nuovo", "ordine"});
  EXPECT_EQ(temporary.parent_path(), dir_);
  EXPECT_EQ(readRaw(file), "vecchio\r\n");
  p::commitFile(temporary, file);
  EXPECT_EQ(readRaw(file), "nuovo\r\nordine\r\n");
  EXPECT_EQ(listing(dir_), std::vector<std::string>{"ordine.txt"});
}

// As the cases show, a temporary name is a leading dot, a non-empty name, ".tmp-", then exactly 12
// lowercase hex digits.
TEST(TemporaryNames, AreTheHiddenNamesOfTemporaryFilesOnly) {
  struct Case {
    const char* name;
    bool temporary;
  } cases[] = {{".ordine.txt.tmp-0123456789ab", true},
               {".a.tmp-ffffffffffff", true},
               {"ordine.txt.tmp-0123456789ab", false},    // not hidden
               {".ordine.txt.tmp-0123456789a", false},    // eleven digits
               {".ordine.txt.tmp-0123456789abc", false},  // thirteen
               {".ordine.txt.tmp-0123456789AB", false},
               {".tmp-0123456789ab", false},
               {".ordine.txt.prev", false},
               {"", false}};
  for (const Case& c : cases) EXPECT_EQ(p::isTemporaryName(c.name), c.temporary) << c.name;
}

TEST_F(PlatformFilesTest, TemporaryFilesHaveTemporaryNames) {
  const fs::path file = dir_ / "ordine.txt";
  const fs::path temporary = p::writeTemporary(file, "A;1,00\r\n");
  EXPECT_TRUE(p::isTemporaryName(temporary.filename().string()));
  EXPECT_EQ(p::readBytes(temporary), "A;1,00\r\n");
  // readBytes gives nullopt for a missing file, so writeTemporary did not create the target.
  EXPECT_EQ(p::readBytes(file), std::nullopt);
}

// A published file never replaces another: the rename refuses, and an earlier file is moved
// to the first free ".<n>.bak" name.
TEST_F(PlatformFilesTest, RenamesNeverReplaceAFile) {
  writeRaw(dir_ / "nuovo", "nuovo");
  writeRaw(dir_ / "ordine.txt", "primo");
  // It returns false when the target exists and leaves both files untouched.
  EXPECT_FALSE(p::renameNoReplace(dir_ / "nuovo", dir_ / "ordine.txt"));
  EXPECT_EQ(readRaw(dir_ / "ordine.txt"), "primo");
  EXPECT_EQ(readRaw(dir_ / "nuovo"), "nuovo");

  EXPECT_EQ(p::keepAside(dir_ / "ordine.txt"), dir_ / "ordine.1.bak");
  EXPECT_TRUE(p::renameNoReplace(dir_ / "nuovo", dir_ / "ordine.txt"));
  // ordine.3.bak already exists, yet the next keepAside takes 2, the lowest free number, not the
  // one after the highest.
  writeRaw(dir_ / "ordine.3.bak", "terzo");
  EXPECT_EQ(p::keepAside(dir_ / "ordine.txt"), dir_ / "ordine.2.bak");
  EXPECT_EQ(listing(dir_),
            (std::vector<std::string>{"ordine.1.bak", "ordine.2.bak", "ordine.3.bak"}));
  EXPECT_EQ(readRaw(dir_ / "ordine.1.bak"), "primo");
  EXPECT_EQ(readRaw(dir_ / "ordine.2.bak"), "nuovo");
  // With a missing source the error names the destination.
  expectFileErrorNaming([&] { p::renameNoReplace(dir_ / "assente", dir_ / "x"); }, dir_ / "x");
}

TEST_F(PlatformFilesTest, FailuresNameTheFile) {
  const fs::path missing = dir_ / "assente.txt";
  expectFileErrorNaming([&] { p::deleteFile(missing); }, missing);
  expectFileErrorNaming([&] { p::readLines(missing); }, missing);
  expectFileErrorNaming([&] { p::LineReader reader(missing); }, missing);
  const fs::path noFolder = dir_ / "assente" / "ordine.txt";
  expectFileErrorNaming([&] { p::writeLines(noFolder, {"a"}); }, noFolder);
  expectFileErrorNaming([&] { p::appendLines(noFolder, {"a"}); }, noFolder);
  expectFileErrorNaming([&] { p::writeLinesTemporary(noFolder, {"a"}); }, noFolder);

  // A folder is not a file to delete, and a file cannot become a folder.
  fs::create_directories(dir_ / "cartella");
  // The folder survives the failed delete.
  expectFileErrorNaming([&] { p::deleteFile(dir_ / "cartella"); }, dir_ / "cartella");
  EXPECT_TRUE(fs::is_directory(dir_ / "cartella"));
  writeRaw(dir_ / "file", "x");
  expectFileErrorNaming([&] { p::ensureFolder(dir_ / "file"); }, dir_ / "file");
}

TEST_F(PlatformFilesTest, DeletesFilesAndCreatesFolders) {
  writeRaw(dir_ / "articoli.txt", "x");
  p::deleteFile(dir_ / "articoli.txt");
  EXPECT_FALSE(fs::exists(dir_ / "articoli.txt"));
  p::ensureFolder(dir_ / "a" / "b");
  // A second call on an existing folder is not an error.
  p::ensureFolder(dir_ / "a" / "b");
  EXPECT_TRUE(fs::is_directory(dir_ / "a" / "b"));
}

// Names are matched without regard to case after DataRoot resolves the folder. "*.*" also matches
// a name with no dot, "*." matches only names without one, and a trailing ".*" may match nothing.
// Hidden files and folders are never returned. A missing drive or folder, or a path that runs
// through a file, gives nullopt.
TEST_F(PlatformFilesTest, FindFirstFileMatchesLikeWindows) {
  const fs::path folder = dir_ / "c" / "Vovezavazud";
  for (const char* name :
       {"articoli_b.txt", "ARTICOLI_a.TXT", "Listino", "nota.doc", ".articoli_0.txt"}) {
    writeRaw(folder / name, "x");
  }
  fs::create_directories(folder / "articoli_0.txt");  // a folder that sorts first
  const p::DataRoot root(dir_);
  struct Case {
    std::string pattern;
    std::optional<std::string> found;
  };
  const Case cases[] = {
      {"C:\\vovezavazud\\articoli*.*", "ARTICOLI_a.TXT"},
      {"c:/VOVEZAVAZUD/Articoli_B.*", "articoli_b.txt"},
      {"\\vovezavazud\\articoli_?.txt", "ARTICOLI_a.TXT"},
      {"C:\\vovezavazud\\listino*.*", "Listino"},
      {"C:\\vovezavazud\\*.", "Listino"},
      {"C:\\vovezavazud\\nota.*", "nota.doc"},
      {"C:\\vovezavazud\\nota.doc.*", "nota.doc"},
      {"C:\\vovezavazud\\LISTINO.*", "Listino"},
      {"C:\\vovezavazud\\*.DOC", "nota.doc"},
      {"C:\\vovezavazud\\nota.d", std::nullopt},
      {"C:\\vovezavazud\\prezzi*.*", std::nullopt},
      {"C:\\assente\\articoli*.*", std::nullopt},
      {"D:\\vovezavazud\\articoli*.*", std::nullopt},
      {"C:\\vovezavazud\\nota.doc\\*.*", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(p::findFirstFile(root, c.pattern), c.found) << c.pattern;
}

// Each send() writes one .prn file of CR LF lines in code page 1252. The sorted listing must
// follow the order of the sends, so file names have to sort in that order.
TEST_F(PlatformFilesTest, SpoolFolderKeepsJobsInOrder) {
  const fs::path spool = dir_ / "spool";
  p::SpoolFolderSink sink(spool);
  const std::vector<std::vector<std::string>> jobs = {
      {"N", "A100,350,0,3,1,1,N,\"CAFFÈ\"", "P1"}, {"N", "P2"}, {"N", "P3"}};
  for (const auto& job : jobs) sink.send(job);
  const std::vector<std::string> names = listing(spool);
  ASSERT_EQ(names.size(), jobs.size());
  EXPECT_EQ(readRaw(spool / names[0]), "N\r\nA100,350,0,3,1,1,N,\"CAFF\xC8\"\r\nP1\r\n");
  EXPECT_EQ(readRaw(spool / names[1]), "N\r\nP2\r\n");
  EXPECT_EQ(readRaw(spool / names[2]), "N\r\nP3\r\n");
  for (const auto& name : names) EXPECT_EQ(fs::path(name).extension(), ".prn") << name;
}

}  // namespace
