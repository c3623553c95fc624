/*
 * Moves a pre-receipt into a register's database under the booking protocol, using a booking table
 * in the back office and a key table in the register. A set of helpers reads bookings, checks the
 * register for a key, finishes steps 3 and 4 (completa), and decides a phase "R" booking under the
 * register's lock (risolvi). Trasferimento::esegui runs all the steps and calls the guasto hook at
 * each Punto. riprendiTrasferimenti applies the same helpers to every booking left behind.
 * statoScontrino and eliminaScontrino consult the same booking table.
 */
#include "receipts/trasferimento.h"

#include <cstdio>
#include <optional>
#include <random>
#include <sstream>

#include "basic/errors.h"
#include "basic/text.h"
#include "data/connection.h"
#include "data/database.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "receipts/movimenti.h"

namespace negozio::receipts {

namespace fs = std::filesystem;

namespace {

// Both names are also written out inside the SQL text below, so a rename must change both places.
constexpr const char* kPrenotazioni = "scontriniincassa";
constexpr const char* kRicevuti = "scontriniricevuti";

// One row of scontriniincassa. righe holds the row ids separated by blanks, and biglietti holds
// one "impronta file" line per ticket.
struct Prenotazione {
  std::string chiave;
  int oper = 0;
  std::string percorso;
  std::string fase;
  std::string righe;
  std::string biglietti;
};

// Trimmed terminal name, cut to 12 characters, then the number, the time as 14 digits, and 16 hex
// digits from two random draws. For example "TERM2-7-<14 digits>-<16 hex>", about 56 characters,
// fits the buffer. The random part keeps two keys from one terminal within the same second apart.
std::string chiaveNuova(const Richiesta& r) {
  std::random_device rd;
  char out[80];
  std::snprintf(out, sizeof out, "%.12s-%d-%04d%02d%02d%02d%02d%02d-%08x%08x",
                text::trim(r.terminale).c_str(), r.oper, r.adesso.year, r.adesso.month,
                r.adesso.day, r.adesso.hour, r.adesso.minute, r.adesso.second, rd(), rd());
  return out;
}

// For example {4, 9, 12} gives "4 9 12", which completa reads back with an istringstream.
std::string unisci(const std::vector<int64_t>& v) {
  std::string s;
  for (int64_t n : v) s += (s.empty() ? "" : " ") + std::to_string(n);
  return s;
}

// completa splits each line at its first blank, so a file name may contain blanks but a
// fingerprint may not.
std::string unisci(const std::vector<Biglietto>& v) {
  std::string s;
  for (const Biglietto& b : v) s += b.impronta + " " + b.file + "\n";
  return s;
}

// A back office without the table has no bookings, and this returns nullopt without querying. fase
// is trimmed before any comparison with "R".
std::optional<Prenotazione> prenotazione(data::Connection& c, const std::string& chiave) {
  if (c.columns(kPrenotazioni).empty()) return std::nullopt;
  auto st = c.prepare(
      "SELECT chiave, oper, percorso, fase, righe, biglietti FROM scontriniincassa "
      "WHERE chiave = ?");
  st->bind(1, Value(chiave));
  std::optional<Prenotazione> p;
  if (st->step())
    p = Prenotazione{st->column(0).toText(), static_cast<int>(st->column(1).whole()),
                     st->column(2).toText(), text::trim(st->column(3).toText()),
                     st->column(4).toText(), st->column(5).toText()};
  st->reset();
  return p;
}

// All keys are collected and the statement is reset before any nested prepare; each booking is
// then read whole. The rowid order is the order in which bookings were inserted.
std::vector<Prenotazione> prenotazioni(data::Connection& c) {
  std::vector<Prenotazione> out;
  if (c.columns(kPrenotazioni).empty()) return out;
  auto st = c.prepare("SELECT chiave FROM scontriniincassa ORDER BY rowid");
  std::vector<std::string> chiavi;
  while (st->step()) chiavi.push_back(st->column(0).toText());
  st->reset();
  for (const std::string& k : chiavi)
    if (auto p = prenotazione(c, k)) out.push_back(*p);
  return out;
}

// Parameters are bound from 1. A single step runs the statement and any result row is discarded.
void esegui1(data::Connection& c, const char* sql, const std::vector<Value>& args) {
  auto st = c.prepare(sql);
  for (size_t i = 0; i < args.size(); ++i) st->bind(static_cast<int>(i + 1), args[i]);
  st->step();
  st->reset();
}

// A register that has never had the key table has received nothing.
bool ricevuto(data::Connection& cassa, const std::string& chiave) {
  if (cassa.columns(kRicevuti).empty()) return false;
  auto st = cassa.prepare("SELECT 1 FROM scontriniricevuti WHERE chiave = ?");
  st->bind(1, Value(chiave));
  const bool si = st->step();
  st->reset();
  return si;
}

void tocca(const std::function<void(Punto)>& guasto, Punto p) {
  if (guasto) guasto(p);
}

// Steps 3 and 4 for a booking whose register has the receipt. Safe to repeat.
void completa(data::Connection& c, const platform::DataRoot& root, const std::string& chiave,
              const std::function<void(Punto)>& guasto) {
  {
    // The booking is read again inside the transaction, so a step 3 already done by another
    // terminal (phase "F") is not repeated.
    data::Transaction t(c);
    const auto p = prenotazione(c, chiave);
    if (!p) return;  // settled meanwhile by another terminal
    if (p->fase == "R") {
      std::istringstream righe(p->righe);
      // The oper condition keeps a rowid now used by another pre-receipt from being marked.
      for (int64_t rowid; righe >> rowid;)
        esegui1(c, "UPDATE scontrini SET trx = 'T' WHERE rowid = ? AND oper = ?",
                {Value(rowid), Value(p->oper)});
      esegui1(c, "UPDATE scontriniincassa SET fase = 'F' WHERE chiave = ?", {Value(chiave)});
    }
    t.commit();
  }
  // The rows are marked and committed at this point; everything after it deals only with files and
  // the booking.
  tocca(guasto, Punto::Marcato);
  const auto p = prenotazione(c, chiave);
  if (!p) return;
  std::istringstream biglietti(p->biglietti);
  for (std::string riga; std::getline(biglietti, riga);) {
    const size_t blank = riga.find(' ');
    // A line without a blank gives no file name and is skipped.
    if (blank == std::string::npos) continue;
    const fs::path file = root.resolve(riga.substr(blank + 1));
    // A ticket of the same number printed since is another customer's: it stays.
    const auto bytes = platform::readBytes(file);
    // A file that is gone or unreadable is left alone. After a repeat, files already deleted
    // simply fail to read.
    if (bytes && impronta(*bytes) == riga.substr(0, blank)) platform::deleteFile(file);
  }
  tocca(guasto, Punto::BigliettiEliminati);
  // The booking is deleted last, so a stop before this point leaves it behind for another pass
  // over the tickets.
  esegui1(c, "DELETE FROM scontriniincassa WHERE chiave = ?", {Value(chiave)});
}

// A booking in phase "R": looks at the register under its write lock. Returns whether it
// was settled (completed or dropped); false when the register cannot be reached.
bool risolvi(data::Engine& engine, const platform::DataRoot& root, data::Connection& c,
             const Prenotazione& p, const std::function<void(Punto)>& guasto, std::string& motivo,
             bool& completato) {
  // A register that cannot be opened leaves the booking untouched and its reason in motivo.
  std::shared_ptr<data::Database> cassa;
  try {
    cassa = engine.open(root.database(p.percorso));
  } catch (const std::exception& e) {
    motivo = e.what();
    return false;
  }
  bool presente = false;
  {
    // Looking for the key and dropping the booking happen under the register's transaction, so
    // step 2 of a transfer still running cannot write in between. The condition fase = 'R' spares
    // a booking that another terminal has already moved on.
    data::Transaction lock(cassa->connection());
    presente = ricevuto(cassa->connection(), p.chiave);
    if (!presente)
      esegui1(c, "DELETE FROM scontriniincassa WHERE chiave = ? AND fase = 'R'", {Value(p.chiave)});
  }
  // completa runs after the lock block has closed, so it never holds the register.
  completato = presente;
  if (presente) completa(c, root, p.chiave, guasto);
  return true;
}

}  // namespace

Trasferimento::Trasferimento(data::Engine& engine, const platform::DataRoot& root)
    : engine_(engine), root_(root) {}

Resoconto Trasferimento::esegui(const Richiesta& r) {
  Resoconto out;
  auto bo = engine_.open(root_.database(r.gestionale));
  data::Connection& c = bo->connection();
  Piano p;
  try {
    // Only FileError is turned into an Esito; any other exception from reading propagates to the
    // caller.
    p = preparaMovimenti(c, root_, r);
  } catch (const FileError& e) {
    out.esito = Esito::BigliettoIlleggibile;
    out.motivo = e.what();
    return out;
  }
  // The counts are filled in before the early exits, so even Vuoto and GiaTrasferito report them.
  out.righe = static_cast<int>(p.righe.size());
  out.record = static_cast<int>(p.record.size());
  out.totale = p.totale;
  if (p.righe.empty()) {
    out.esito = Esito::Vuoto;
    return out;
  }
  if (p.giaTrasferito) {
    out.esito = Esito::GiaTrasferito;
    return out;
  }
  std::shared_ptr<data::Database> cassa;
  try {
    // Only DatabaseError means the register is unreachable; any other exception propagates.
    cassa = engine_.open(root_.database(r.cassa));
  } catch (const DatabaseError& e) {
    out.esito = Esito::CassaIrraggiungibile;
    out.motivo = e.what();
    return out;
  }

  tocca(guasto, Punto::Letto);

  // 1. The booking, refused while another is open or when the rows changed since read.
  const std::string chiave = chiaveNuova(r);
  {
    // The check for an open booking, the recount and the insert all share one transaction, so they
    // see the same state.
    data::Transaction t(c);
    data::ensureTable(c, data::DatabaseKind::Store, kPrenotazioni);
    auto st = c.prepare("SELECT count(*) FROM scontriniincassa WHERE oper = ?");
    st->bind(1, Value(r.oper));
    st->step();
    const int64_t aperte = st->column(0).whole();
    st->reset();
    if (aperte > 0) {
      out.esito = Esito::InCorso;
      return out;
    }
    // total() adds up the boolean trx = 'T', so the second column is the number of marked rows.
    auto ancora = c.prepare("SELECT count(*), total(trx = 'T') FROM scontrini WHERE oper = ?");
    ancora->bind(1, Value(r.oper));
    ancora->step();
    const int64_t righe = ancora->column(0).whole();
    const double marcate = ancora->column(1).toNumber();
    ancora->reset();
    // A single marked row is enough: for example 5 rows with 1 marked counts as transferred.
    if (marcate > 0) {
      out.esito = Esito::GiaTrasferito;
      return out;
    }
    // Lines added or deleted at another terminal since it was read: sent as it is now, on
    // the next touch.
    if (righe != static_cast<int64_t>(p.righe.size())) {
      out.esito = Esito::Interrotto;
      out.motivo = "scontrino cambiato durante la lettura";
      return out;
    }
    // The booking stores the row ids and tickets as they were read, and these are what completa
    // later marks and deletes.
    esegui1(c,
            "INSERT INTO scontriniincassa (chiave, oper, numcassa, percorso, fase, righe, "
            "biglietti, terminale) VALUES (?, ?, ?, ?, 'R', ?, ?, ?)",
            {Value(chiave), Value(r.oper), Value(r.numcassa), Value(r.cassa),
             Value(unisci(p.righe)), Value(unisci(p.biglietti)), Value(r.terminale)});
    t.commit();
  }
  tocca(guasto, Punto::Prenotato);

  // 2. The whole receipt and its key, in one transaction of the register.
  try {
    data::Connection& k = cassa->connection();
    data::Transaction t(k);
    data::ensureTable(k, data::DatabaseKind::Register, kRicevuti);
    // Under the register's lock: a terminal that settled this booking meanwhile has dropped
    // it, and then nothing may be written.
    if (!prenotazione(c, chiave)) {
      out.esito = Esito::Interrotto;
      out.motivo = "prenotazione " + chiave + " annullata da un altro terminale";
      return out;
    }
    // Each record's values are bound from 1 in order. Resetting before each bind reuses one
    // prepared statement.
    auto ins = k.prepare(kInserisci);
    for (const auto& rec : p.record) {
      ins->reset();
      for (size_t i = 0; i < rec.size(); ++i) ins->bind(static_cast<int>(i + 1), rec[i]);
      ins->step();
    }
    ins->reset();
    // This key, committed together with the records, is what risolvi later takes as proof that the
    // register holds the receipt.
    esegui1(k, "INSERT INTO scontriniricevuti (chiave, bnumer, data) VALUES (?, ?, ?)",
            {Value(chiave), Value(r.oper), Value(r.adesso)});
    // The last hook point before the register's commit, so a test can stop here as a crash would.
    tocca(guasto, Punto::PrimaDelCommitCassa);
    t.commit();
  } catch (const std::exception& e) {
    // Nothing of it is in the register unless the commit itself failed after writing:
    // the settling looks and decides.
    out.esito = Esito::Interrotto;
    out.motivo = e.what();
    std::string m;
    bool completato = false;
    // Only a booking still in phase "R" is decided. If the key is found the receipt is completed
    // and reported as Trasferito. If the key is absent the booking is dropped and the result stays
    // Interrotto. If the register cannot be reached the booking stays for a later pass.
    if (auto pr = prenotazione(c, chiave); pr && pr->fase == "R")
      if (risolvi(engine_, root_, c, *pr, guasto, m, completato) && completato)
        out.esito = Esito::Trasferito;
    return out;
  }
  tocca(guasto, Punto::InCassa);

  // 3 and 4. The register has the receipt whatever happens now: a mark that cannot be
  // written yet stays booked (the receipt cannot be sent again) and the settling writes it.
  out.esito = Esito::Trasferito;
  try {
    completa(c, root_, chiave, guasto);
  } catch (const std::exception& e) {
    // The result stays Trasferito, and the booking, now left in "R" or "F", is finished by the
    // next pass of riprendiTrasferimenti.
    out.motivo = std::string("in cassa, marcatura rimandata: ") + e.what();
  }
  return out;
}

Ripresa riprendiTrasferimenti(data::Engine& engine, const platform::DataRoot& root,
                              const std::string& gestionale,
                              const std::function<void(Punto)>& guasto) {
  Ripresa out;
  auto bo = engine.open(root.database(gestionale));
  data::Connection& c = bo->connection();
  for (const Prenotazione& p : prenotazioni(c)) {
    std::string motivo;
    // completato starts true because a booking past phase "R" counts as completed once completa
    // returns.
    bool completato = true;
    bool risolta = true;
    // A booking that cannot be settled now (its register busy or away, the back office
    // locked) stays for the next attempt; the others are settled all the same.
    try {
      // A phase other than "R" means the register already took the receipt, so only steps 3 and 4
      // remain.
      if (p.fase != "R")
        completa(c, root, p.chiave, guasto);
      else
        risolta = risolvi(engine, root, c, p, guasto, motivo, completato);
    } catch (const std::exception& e) {
      risolta = false;
      motivo = e.what();
    }
    // For example three bookings, one completed, one dropped and one whose register is away, give
    // 1, 1 and one entry in inSospeso.
    if (!risolta) {
      out.inSospeso.push_back(p.oper);
      out.motivi.push_back(motivo);
    } else if (completato) {
      ++out.completati;
    } else {
      ++out.annullati;
    }
  }
  return out;
}

// A booking wins over every other state. After that, no rows means Nuovo, any marked row means
// Trasferito, and anything else is Aperto.
Stato statoScontrino(data::Database& gestionale, int oper) {
  data::Connection& c = gestionale.connection();
  if (!c.columns(kPrenotazioni).empty()) {
    auto st = c.prepare("SELECT count(*) FROM scontriniincassa WHERE oper = ?");
    st->bind(1, Value(oper));
    st->step();
    const int64_t n = st->column(0).whole();
    st->reset();
    if (n > 0) return Stato::InCassa;
  }
  auto st = c.prepare("SELECT count(*), total(trx = 'T') FROM scontrini WHERE oper = ?");
  st->bind(1, Value(oper));
  st->step();
  const int64_t righe = st->column(0).whole();
  const double marcate = st->column(1).toNumber();
  st->reset();
  if (righe == 0) return Stato::Nuovo;
  return marcate > 0 ? Stato::Trasferito : Stato::Aperto;
}

bool eliminaScontrino(data::Database& gestionale, int oper) {
  data::Connection& c = gestionale.connection();
  data::Transaction t(c);
  // The table is created if it is missing, so the count below also works on a back office that has
  // never booked a transfer.
  data::ensureTable(c, data::DatabaseKind::Store, kPrenotazioni);
  auto st = c.prepare("SELECT count(*) FROM scontriniincassa WHERE oper = ?");
  st->bind(1, Value(oper));
  st->step();
  const int64_t n = st->column(0).whole();
  st->reset();
  // The refusal returns before the commit, and nothing has been written before this point.
  if (n > 0) return false;
  esegui1(c, "DELETE FROM scontrini WHERE oper = ?", {Value(oper)});
  t.commit();
  return true;
}

}  // namespace negozio::receipts
