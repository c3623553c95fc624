#include "transfer/pubblicazione.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <system_error>

#include "basic/errors.h"
#include "data/catalog.h"
#include "data/connection.h"
#include "data/database.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "state/modulo1.h"
#include "transfer/cnford.h"
#include "ui/session.h"

namespace negozio::transfer {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTabella = "pubblicazioni";

struct Registrata {
  int64_t id = 0;
  std::string file;        // Windows name
  std::string temporaneo;  // name beside it
  std::string contenuto;   // UTF-8, CR LF line ends
};

// Files created before the table was part of the catalogue get it with their first
// publication.
bool tabellaPresente(data::Connection& c) {
  return !c.columns(kTabella).empty();
}

void creaTabella(data::Connection& c) {
  data::ensureTable(c, data::DatabaseKind::Store, kTabella);
}

std::vector<Registrata> registrate(data::Connection& c, std::optional<int64_t> id) {
  std::vector<Registrata> out;
  if (!tabellaPresente(c)) return out;
  auto st = c.prepare(id ? "SELECT rowid, file, temporaneo, contenuto FROM pubblicazioni "
                           "WHERE rowid = ?"
                         : "SELECT rowid, file, temporaneo, contenuto FROM pubblicazioni "
                           "ORDER BY rowid");
  if (id) st->bind(1, Value(*id));
  while (st->step())
    out.push_back({st->column(0).whole(), st->column(1).toText(), st->column(2).toText(),
                   st->column(3).toText()});
  st->reset();
  return out;
}

void elimina(data::Connection& c, int64_t id) {
  auto st = c.prepare("DELETE FROM pubblicazioni WHERE rowid = ?");
  st->bind(1, Value(id));
  st->step();
  st->reset();
}

// One spelling per folder, so that a file of it is recognised whichever way it was named.
fs::path cartella(const fs::path& folder) {
  return (folder / "").lexically_normal().parent_path();
}

std::string nomeBreve(const std::string& windowsName) {
  const size_t cut = windowsName.find_last_of("\\/");
  return cut == std::string::npos ? windowsName : windowsName.substr(cut + 1);
}

fs::path temporaneoDi(const Registrata& r, const platform::DataRoot& root) {
  return root.resolveParent(r.file).parent_path() / r.temporaneo;
}

// Held by whoever completes publications of a database, before its write lock if it takes
// that too: completing one is a sequence of file operations that two terminals must not
// interleave, and it need not make the tablets saving lines wait. A lock on a file beside the
// database, so that it holds across processes (a second server, a terminal of its own) and
// between the sessions of one server alike, and goes with a process that is killed.
class TurnoPubblicazioni {
 public:
  explicit TurnoPubblicazioni(const data::Connection& c) {
    const fs::path file = c.file();
    const fs::path path = file.parent_path() / ("." + file.filename().string() + ".pubblicazioni");
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0)
      throw FileError("Impossibile aprire " + path.string() + ": " + std::strerror(errno));
    while (::flock(fd_, LOCK_EX) != 0)
      if (errno != EINTR) {
        const int err = errno;
        ::close(fd_);
        throw FileError("Impossibile bloccare " + path.string() + ": " + std::strerror(err));
      }
  }
  ~TurnoPubblicazioni() { ::close(fd_); }  // releases the lock
  TurnoPubblicazioni(const TurnoPubblicazioni&) = delete;
  TurnoPubblicazioni& operator=(const TurnoPubblicazioni&) = delete;

 private:
  int fd_ = -1;
};

// Gives a recorded file its final name. Safe to repeat after a stop at any instant: until
// the rename the temporary file exists, so whatever carries the final name then is an
// earlier file; once the temporary file is gone, the final file holds the recorded text.
// The temporary file is written without waiting for the disk (the record holds its text):
// it is forced to disk before it takes its name, here unless `suDisco` says the caller did.
Pubblicato completa(const Registrata& r, const platform::DataRoot& root, bool suDisco) {
  const fs::path file = root.resolve(r.file);
  const std::string bytes = platform::toCp1252(r.contenuto);
  fs::path temporaneo = file.parent_path() / r.temporaneo;
  Pubblicato esito{r.file, {}};
  if (platform::readBytes(temporaneo) != bytes) {
    // Renamed already: the program stopped before the record went.
    if (platform::readBytes(file) == bytes) return esito;
    // Lost or damaged (someone cleaned the folder): written again from the recorded text.
    std::error_code ec;
    fs::remove(temporaneo, ec);
    platform::ensureFolder(file.parent_path());
    temporaneo = platform::writeTemporary(file, bytes);
  } else if (!suDisco) {
    platform::forceToDisk(temporaneo);
  }
  // A file system without an atomic no-replace rename links the final name first: a stop
  // before the temporary name went leaves one file under both names.
  std::error_code ec;
  if (fs::equivalent(temporaneo, file, ec)) {
    fs::remove(temporaneo, ec);
    return esito;
  }
  while (!platform::renameNoReplace(temporaneo, file))
    esito.conservato = platform::keepAside(file).filename().string();
  return esito;
}

}  // namespace

PubblicazionePreparata preparaPubblicazione(data::Database& db, const platform::DataRoot& root,
                                            const std::string& windowsName,
                                            const std::vector<std::string>& lines) {
  std::string contenuto;
  for (const std::string& line : lines) {
    contenuto += line;
    contenuto += "\r\n";
  }
  // Inside the write lock: the folder is found, the file's own name is matched against the
  // folder's files only when it takes its name.
  const fs::path file = root.resolveParent(windowsName);
  platform::ensureFolder(file.parent_path());
  PubblicazionePreparata p;
  // Not forced to disk here, inside the write lock that the other tablets wait for: the
  // record keeps the text, and the file is forced before it takes its name.
  p.temporaneo = platform::writeTemporary(file, platform::toCp1252(contenuto), false);
  try {
    data::Connection& c = db.connection();
    creaTabella(c);
    auto st = c.prepare("INSERT INTO pubblicazioni (file, temporaneo, contenuto) VALUES (?, ?, ?)");
    st->bind(1, Value(windowsName));
    st->bind(2, Value(p.temporaneo.filename().string()));
    st->bind(3, Value(contenuto));
    st->step();
    st->reset();
    p.id = c.lastInsertRowId();
  } catch (...) {
    std::error_code ec;
    fs::remove(p.temporaneo, ec);
    throw;
  }
  return p;
}

std::optional<Pubblicato> completaPubblicazione(data::Database& db, const platform::DataRoot& root,
                                                int64_t id) {
  data::Connection& c = db.connection();
  // Before the lock, so that the other tablets do not wait for the disk: the commit that
  // recorded the publication, then its file, forced to disk. A file that takes its name must
  // not outlive its document after a power cut, nor come back empty.
  bool suDisco = false;
  {
    const std::vector<Registrata> r = registrate(c, id);
    if (r.empty()) return std::nullopt;
    c.forceCommitted();
    suDisco = platform::forceToDisk(temporaneoDi(r.front(), root));
  }
  // A publication is completed once, by one terminal; the file takes its name outside the
  // write lock, which is needed only to drop the record.
  const TurnoPubblicazioni turno(c);
  const std::vector<Registrata> r = registrate(c, id);
  if (r.empty()) return std::nullopt;
  Pubblicato esito = completa(r.front(), root, suDisco);
  data::Transaction tx(c);
  elimina(c, id);
  tx.commit();
  return esito;
}

namespace {

// What riprendiPubblicazioni() does; `pulisci`: also deletes the temporary files left behind.
Ripresa riprendi(data::Database& db, const platform::DataRoot& root,
                 const std::vector<std::string>& cartelle, bool pulisci) {
  data::Connection& c = db.connection();
  const TurnoPubblicazioni turno(c);
  data::Transaction tx(c);
  Ripresa out;
  std::set<fs::path> folders;
  for (const std::string& nome : cartelle) folders.insert(cartella(root.resolve(nome)));
  std::set<fs::path> waiting;  // temporary files of publications still recorded
  const std::vector<Registrata> recorded = registrate(c, std::nullopt);
  // A record may come from a commit that is not on disk yet (another tablet's, a moment ago).
  if (!recorded.empty()) c.forceCommitted();
  for (const Registrata& r : recorded) {
    const fs::path folder = cartella(root.resolveParent(r.file).parent_path());
    folders.insert(folder);
    try {
      out.completate.push_back(completa(r, root, false));
      elimina(c, r.id);
    } catch (const std::exception& e) {
      out.nonCompletate.push_back({r.file, e.what()});
      waiting.insert(folder / r.temporaneo);
    }
  }
  for (const fs::path& folder : folders) {
    if (!pulisci) break;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      const fs::path& p = it->path();
      if (!platform::isTemporaryName(p.filename().string()) || waiting.count(p)) continue;
      std::error_code removed;
      if (fs::remove(p, removed)) ++out.temporaneiEliminati;
    }
  }
  tx.commit();
  return out;
}

}  // namespace

Ripresa riprendiPubblicazioni(data::Database& db, const platform::DataRoot& root,
                              const std::vector<std::string>& cartelle) {
  return riprendi(db, root, cartelle, true);
}

Ripresa completaInSospeso(data::Database& db, const platform::DataRoot& root) {
  // A read that takes no lock: almost always nothing is recorded.
  if (registrate(db.connection(), std::nullopt).empty()) return {};
  return riprendi(db, root, {}, false);
}

void riprendiAllAvvio(ui::Session& s) {
  try {
    auto db = s.engine().open(s.root().database(s.modulo1().dbTerminale));
    const Ripresa r = riprendiPubblicazioni(*db, s.root(), {Cnford::kCartella});
    for (const Pubblicato& p : r.completate) {
      s.log("File di un ordine confermato completato all'avvio: " + p.file);
      if (!p.conservato.empty()) s.msgBox(fileConservato(p), {}, ui::Icon::Exclamation);
    }
    if (r.temporaneiEliminati > 0)
      s.log("File temporanei di conferme non concluse eliminati: " +
            std::to_string(r.temporaneiEliminati));
    for (const NonCompletata& n : r.nonCompletate) {
      s.log("File di un ordine confermato non completato: " + n.file + ": " + n.motivo);
      s.msgBox(fileInSospeso(n.file), {}, ui::Icon::Critical);
    }
  } catch (const std::exception& e) {
    // A terminal without its database says so when the operator logs in.
    s.log(std::string("Ripresa dei file degli ordini non riuscita: ") + e.what());
  }
}

std::string fileConservato(const Pubblicato& p) {
  return " Attenzione !! Il file " + nomeBreve(p.file) +
         " esisteva già: il file precedente è stato conservato come " + p.conservato + " ";
}

std::string fileInSospeso(const std::string& windowsName) {
  return " Attenzione !! La conferma è registrata, ma il file " + nomeBreve(windowsName) +
         " non è ancora nella cartella degli ordini: sarà completato alla prossima conferma o "
         "al prossimo avvio. ";
}

}  // namespace negozio::transfer
