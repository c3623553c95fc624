#include "lookup/descrizioni.h"

#include <string.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <numeric>

#include "data/connection.h"
#include "data/database.h"

namespace negozio::lookup {

namespace {

using Elenco = Descrizioni::Elenco;

// What tells that the article master changed: the file's schema version (the import
// rebuilds the table's indexes, a new file creates the table) and the highest row (an
// article added). Both are read without touching the table's rows.
struct Impronta {
  int64_t versione = 0, ultima = 0;
  bool operator==(const Impronta&) const = default;
};

Impronta impronta(data::Connection& c) {
  Impronta i;
  i.versione = c.schemaVersion();
  auto st = c.prepare("SELECT max(rowid) FROM articolo");
  if (st->step()) {
    const Value last = st->column(0);
    i.ultima = last.kind() == Value::Kind::Whole ? last.whole() : 0;
  }
  st->reset();
  return i;
}

void aggiungiMaiuscolo(std::string_view from, std::string& to) {
  for (char ch : from) to += ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
}

struct Voce {
  std::mutex lettura;  // one session reads the list; the others wait for it
  Impronta impronta;
  std::shared_ptr<const Elenco> elenco;
};

std::mutex registroMutex;
std::map<std::string, std::shared_ptr<Voce>>& registro() {
  static std::map<std::string, std::shared_ptr<Voce>> r;
  return r;
}

std::shared_ptr<const Elenco> leggi(data::Connection& c) {
  auto e = std::make_shared<Elenco>();
  // The same order as the search's own statement, so the rows found keep it.
  auto st =
      c.prepare("SELECT codafo, desart FROM articolo WHERE desart IS NOT NULL ORDER BY desart");
  while (st->step()) {
    const std::string testo = st->column(1).toText();
    e->inizi.push_back(static_cast<uint32_t>(e->testi.size()));
    e->testi += testo;
    e->testi += '\0';
    aggiungiMaiuscolo(testo, e->maiuscole);
    e->maiuscole += '\0';
    e->codici.push_back(st->column(0).toText());
  }
  st->reset();
  e->inizi.push_back(static_cast<uint32_t>(e->testi.size()));
  e->testi.shrink_to_fit();
  e->maiuscole.shrink_to_fit();
  return e;
}

}  // namespace

std::vector<uint32_t> Elenco::contenenti(std::string_view testo) const {
  std::vector<uint32_t> trovate;
  if (testo.empty()) {
    trovate.resize(size());
    std::iota(trovate.begin(), trovate.end(), 0u);
    return trovate;
  }
  std::string ago;
  aggiungiMaiuscolo(testo, ago);
  const char* base = maiuscole.data();
  const size_t fine = maiuscole.size();
  size_t da = 0;
  auto riga = inizi.begin();
  // Each description ends with a NUL the text cannot hold, so a match never spans two rows.
  while (da < fine) {
    const void* p = memmem(base + da, fine - da, ago.data(), ago.size());
    if (!p) break;
    const auto at = static_cast<uint32_t>(static_cast<const char*>(p) - base);
    riga = std::upper_bound(riga, inizi.end(), at) - 1;
    trovate.push_back(static_cast<uint32_t>(riga - inizi.begin()));
    da = *(riga + 1);
  }
  return trovate;
}

std::shared_ptr<const Elenco> Descrizioni::di(data::Database& db) {
  std::shared_ptr<Voce> voce;
  {
    std::lock_guard<std::mutex> l(registroMutex);
    auto& v = registro()[db.file().string()];
    if (!v) v = std::make_shared<Voce>();
    voce = v;
  }
  data::Connection& c = db.connection();
  const Impronta ora = impronta(c);
  std::lock_guard<std::mutex> l(voce->lettura);
  if (!voce->elenco || !(voce->impronta == ora)) {
    // Read after the print was taken: a change in between is seen by the next search.
    voce->elenco = leggi(c);
    voce->impronta = ora;
  }
  return voce->elenco;
}

bool Descrizioni::semplice(std::string_view testo) {
  return testo.find_first_of(std::string_view("*?\0", 3)) == std::string_view::npos;
}

}  // namespace negozio::lookup
