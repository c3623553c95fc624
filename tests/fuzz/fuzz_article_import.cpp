// The start-up article import on any file: the input is the file's bytes (Windows-1252 on
// disk, as the back office writes it). Whatever it holds, the import never fails: every
// line is read or counted as skipped, the tables hold exactly the rows the result counts,
// one barcode row per code (trailing blanks aside), article codes 1, 2, 3... in order, and
// the file is consumed.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

#include "app/article_import.h"
#include "basic/fixed_text.h"
#include "basic/text.h"
#include "data/database.h"
#include "fuzz_check.h"
#include "platform/files.h"

namespace fs = std::filesystem;
using namespace negozio;
using negozio::fuzz::check;

namespace {

constexpr const char* kDb = "c:\\vovezavazud\\dati.mdb";

struct Store {
  fs::path dir;
  platform::DataRoot root;
  data::Engine engine;
  Store() : dir(folder()), root(dir) {
    data::Connection::create(root.database(kDb), data::DatabaseKind::Store);
  }
  ~Store() { fs::remove_all(dir); }
  static fs::path folder() {
    const fs::path base =
        fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path d = base / ("negozio-fuzz-import-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d / "c" / "vovezavazud");
    return d;
  }
};

Store& store() {
  static Store s;
  return s;
}

// Lines and the barcodes of the lines that count, read the way the back office wrote them.
struct Expected {
  long lines = 0;
  long skipped = 0;
  std::set<std::string> barcodes;  // without trailing blanks
};

Expected expected(std::string_view bytes) {
  Expected e;
  const std::string text = platform::fromCp1252(bytes);
  if (text.empty()) return e;
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    start = nl == std::string::npos ? text.size() : nl + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ++e.lines;
    size_t fields = 1, third = 0, thirdEnd = 0;
    for (size_t i = 0; i < line.size(); ++i)
      if (line[i] == '|') {
        ++fields;
        if (fields == 3) third = i + 1;
        if (fields == 4) thirdEnd = i;
      }
    if (line.empty() || fields < 7) {
      ++e.skipped;
      continue;
    }
    FixedText<20> ean(std::string_view(line).substr(third, thirdEnd - third));
    e.barcodes.insert(text::rtrim(ean.str()));
  }
  return e;
}

int64_t count(data::Database& db, const char* sql) {
  auto rs = db.openRecordset(sql);
  return rs->field("n").whole();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Store& s = store();
  const fs::path file = s.dir / "c" / "vovezavazud" / "articoli.txt";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Modulo1 m;
  m.dbTerminale = kDb;
  ArticleImportResult r;
  try {
    r = importArticles(m, s.engine, s.root);
  } catch (const std::exception& e) {
    fuzz::fail("import fails", e.what());
  }
  const Expected e = expected(bytes);
  check(r.found && r.fileDeleted && !fs::exists(file), "import file not consumed");
  check(r.lines == e.lines, "lines counted wrong", std::to_string(r.lines));
  check(r.skipped == e.skipped, "skipped lines counted wrong", std::to_string(r.skipped));

  auto db = s.engine.open(s.root.database(kDb));
  check(count(*db, "SELECT Count(*) AS n FROM codean") == r.barcodes, "barcode rows miscounted");
  check(count(*db, "SELECT Count(*) AS n FROM articolo") == r.articles, "article rows miscounted");
  check(r.barcodes == static_cast<long>(e.barcodes.size()), "not one row per barcode");
  std::set<std::string> stored;
  for (auto rs = db->openRecordset("SELECT eanare FROM codean"); !rs->eof(); rs->moveNext())
    stored.insert(text::rtrim(rs->field("eanare").toText()));
  check(stored == e.barcodes, "barcode rows are not the file's codes");
  check(count(*db,
              "SELECT Count(*) AS n FROM articolo WHERE codart < 1 OR codart > "
              "(SELECT Count(*) FROM articolo)") == 0,
        "article codes are not 1, 2, 3...");
  return 0;
}
