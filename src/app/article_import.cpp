#include "app/article_import.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "basic/errors.h"
#include "basic/regional.h"
#include "basic/text.h"
#include "platform/files.h"

namespace negozio {
namespace {

constexpr std::string_view kPattern = "C:\\vovezavazud\\articoli*.*";
constexpr std::string_view kFolder = "C:\\vovezavazud\\";

// Fields of a line, split on "|" (views into the line).
void split(std::string_view line, std::vector<std::string_view>& out) {
  out.clear();
  size_t start = 0;
  for (;;) {
    size_t bar = line.find('|', start);
    if (bar == std::string_view::npos) {
      out.push_back(line.substr(start));
      return;
    }
    out.push_back(line.substr(start, bar - start));
    start = bar + 1;
  }
}

// A number field: read with the regional rule when numeric, else the default.
double numberOr(std::string_view s, double dflt) {
  auto v = regional::parseNumber(s);
  return v ? *v : dflt;
}

// Held while one terminal imports: the tablets of a store start together, and every other one
// waits here, then finds the file gone and has nothing to do. Within the server's process a
// mutex, across processes (a second server, `negozio import-articles`) a lock on a file beside
// the import files (its name is not one the import looks for).
class ImportLock {
 public:
  explicit ImportLock(const platform::DataRoot& root) : inProcess_(mutex()) {
    const auto path = root.resolve(kFolder) / ".importazione-articoli.lock";
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // Without the folder there is no file to import either; the mutex still orders this
    // process.
    if (fd_ >= 0)
      while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
  }
  ~ImportLock() {
    if (fd_ >= 0) close(fd_);  // releases the lock
  }
  ImportLock(const ImportLock&) = delete;
  ImportLock& operator=(const ImportLock&) = delete;

 private:
  static std::mutex& mutex() {
    static std::mutex m;
    return m;
  }
  std::lock_guard<std::mutex> inProcess_;
  int fd_ = -1;
};

}  // namespace

ArticleImportResult importArticles(Modulo1& m, data::Engine& engine, const platform::DataRoot& root,
                                   const std::function<void(long)>& afterLine) {
  ArticleImportResult r;
  const ImportLock once(root);
  auto name = platform::findFirstFile(root, kPattern);
  if (!name) return r;
  r.found = true;
  r.fileName = *name;
  auto file = root.resolve(std::string(kFolder) + *name);

  auto db = engine.open(root.database(m.dbTerminale));
  data::Connection& c = db->connection();
  data::Transaction tx(c);
  // Emptying the tables row by row would be the same; one statement each is faster. The
  // indexes are built once after the load, inside the same transaction, which is several
  // times faster than keeping them up to date row by row.
  const data::TableDef* tables[] = {data::findTable("codean"), data::findTable("articolo")};
  for (auto* t : tables) {
    for (auto& idx : t->indexes)
      c.exec("DROP INDEX IF EXISTS \"" + data::sqliteIndexName(*t, idx) + "\"");
    c.exec("DELETE FROM \"" + t->name + "\"");
  }

  auto addBarcode =
      c.prepare("INSERT INTO codean (codare, eanare, codafo, imballo) VALUES (?,?,?,?)");
  auto addArticle = c.prepare(
      "INSERT INTO articolo (codart, ea1art, codafo, desart, przart, przpub, umart, imbart, "
      "ivart, quantiuo) VALUES (?,?,?,?,?,?,?,?,?,?)");

  // The tables were emptied above, so "is this code already there" is answered from what
  // this import wrote: barcodes compare without trailing blanks, article codes only grow.
  std::unordered_set<std::string> barcodes;
  int32_t lastArticle = 0;
  m.codartCorr = 0;
  std::string previous;  // supplier code of the last line that added a row, trimmed
  std::string line;
  std::vector<std::string_view> f;
  platform::LineReader reader(file);
  while (reader.next(line)) {
    ++r.lines;
    split(line, f);
    if (line.empty() || f.size() < 7) {
      ++r.skipped;
      continue;
    }
    m.eanCorr = f[2];
    const std::string& ean = m.eanCorr.str();
    double pack = numberOr(f[3], 1);
    double price = numberOr(f[5], 0);
    double lastQty = numberOr(f[6], 0);
    std::string supplierCode(f[0]);
    if (text::trim(supplierCode) != previous) m.codartCorr = regional::increment32(m.codartCorr);

    if (barcodes.insert(text::rtrim(ean)).second) {
      addBarcode->reset();
      addBarcode->bind(1, Value(int64_t{m.codartCorr}));
      addBarcode->bind(2, Value(ean));
      addBarcode->bind(3, Value(supplierCode));
      addBarcode->bind(4, Value(pack));
      addBarcode->step();
      ++r.barcodes;
      previous = text::trim(supplierCode);
    }
    if (m.codartCorr != lastArticle) {
      addArticle->reset();
      addArticle->bind(1, Value(int64_t{m.codartCorr}));
      addArticle->bind(2, Value(ean));
      addArticle->bind(3, Value(supplierCode));
      addArticle->bind(4, Value(f[1]));
      addArticle->bind(5, Value(price));
      addArticle->bind(6, Value(price));
      addArticle->bind(7, Value(f[4]));
      addArticle->bind(8, Value(pack));
      addArticle->bind(9, Value("10"));
      addArticle->bind(10, Value(lastQty));
      addArticle->step();
      lastArticle = m.codartCorr;
      ++r.articles;
      previous = text::trim(supplierCode);
    }
    if (afterLine) afterLine(r.lines);
  }
  addBarcode->reset();
  addArticle->reset();
  for (auto* t : tables)
    for (auto& idx : t->indexes) c.exec(data::indexDdl(*t, idx));
  tx.commit();

  // Only a committed import may remove its file; if it cannot be removed, the next
  // start imports it again, which gives the same tables.
  try {
    platform::deleteFile(file);
    r.fileDeleted = true;
  } catch (const FileError& e) {
    r.deleteError = e.what();
  }
  return r;
}

std::string describe(const ArticleImportResult& r) {
  if (!r.found) return "Importazione articoli: nessun file da importare";
  std::string s = "Importazione articoli: " + r.fileName + ", " + std::to_string(r.lines) +
                  " righe, " + std::to_string(r.articles) + " articoli, " +
                  std::to_string(r.barcodes) + " codici";
  if (r.skipped) s += ", " + std::to_string(r.skipped) + " righe scartate";
  if (!r.fileDeleted) s += "; file non eliminato: " + r.deleteError;
  return s;
}

}  // namespace negozio
