#include "receipts/trasferimento.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <random>
#include <sstream>
#include <system_error>

#include "basic/errors.h"
#include "basic/regional.h"
#include "basic/text.h"
#include "data/connection.h"
#include "data/database.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "receipts/biglietto.h"

namespace negozio::receipts {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPrenotazioni = "scontriniincassa";
constexpr const char* kRicevuti = "scontriniricevuti";
constexpr const char* kGenerico = "9078524000005";
constexpr int64_t kTestata = 13;

constexpr const char* kInserisci =
    "INSERT INTO movimentiT (codutente, tiporecord, numcassa, bannoc, bnumer, bns, bdator, bora, "
    "prezzo, quantita, bflag1, bflag2, bflag3, operatore, descrizione, totrig, eanrig, sconto, "
    "codrep, desrep, codofferta, desoff, tessera, progressivo, iva, valorenom, numscoalt, "
    "nrriferimento, tipobattuta) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
    "?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
constexpr int kPrezzo = 8, kTotrig = 15;  // 0-based places in kInserisci

using Record = std::vector<Value>;

struct Biglietto {
  std::string file;      // Windows name
  std::string impronta;  // fingerprint of the bytes read
};

struct Piano {
  std::vector<Record> record;
  std::vector<int64_t> righe;
  std::vector<Biglietto> biglietti;
  bool giaTrasferito = false;
  double totale = 0;
};

struct Prenotazione {
  std::string chiave;
  int oper = 0;
  std::string percorso;
  std::string fase;
  std::string righe;
  std::string biglietti;
};

std::string impronta(std::string_view bytes) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
  return out;
}

// The receipt total is kept in single precision, as the registers expect it; stored as the
// decimal a float shows, so no binary noise reaches the register.
double singola(float f) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  double d = 0;
  std::from_chars(buf, r.ptr, d);
  return d;
}

Value prodotto(const Value& a, const Value& b) {
  if (a.isNull() || b.isNull()) return Value();
  return Value(a.toNumber() * b.toNumber());
}

Record movimento(const Richiesta& r, int64_t tiporecord, int bns, const Value& prezzo,
                 const Value& quantita, const Value& descrizione, const Value& ean) {
  const Value descr = descrizione.isNull() ? Value() : Value(text::left(descrizione.toText(), 35));
  return {Value(1),
          Value(tiporecord),
          Value(r.numcassa),
          Value(r.adesso.year),
          Value(r.oper),
          Value(bns),
          Value(r.adesso.dateOnly()),
          Value(regional::timeOfDay(r.adesso)),
          prezzo,
          quantita,
          Value(" "),
          Value("S"),
          Value(" "),
          Value(0),
          descr,
          prodotto(prezzo, quantita),
          ean,
          Value(0),
          Value(0),
          Value("."),
          Value(0),
          Value("."),
          Value("."),
          Value(r.oper),
          Value("10"),
          prezzo,
          Value(0),
          Value(0),
          Value("A")};
}

std::vector<std::string> righeDi(const std::string& bytes) {
  std::vector<std::string> out;
  std::istringstream in(platform::fromCp1252(bytes));
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    out.push_back(l);
  }
  return out;
}

// The items of a ticket file, with the fingerprint of what was read; none when the file is
// missing or holds no item (the ticket then goes as one line under its generic code).
std::optional<std::string> espandiBiglietto(data::Connection& c, const fs::path& file,
                                            const Richiesta& r, int bns, const Value& quantita,
                                            const Value& descrizione, Piano& p) {
  const std::optional<std::string> bytes = platform::readBytes(file);
  if (!bytes) return std::nullopt;
  std::vector<Record> voci;
  auto cerca =
      c.prepare("SELECT eanare, desart FROM codean WHERE codbil = ? ORDER BY rowid LIMIT 1");
  for (const std::string& riga : righeDi(*bytes)) {
    // A blank line (the end of the file, as some scales leave it) is no item.
    if (text::trim(riga).empty()) continue;
    const Pesata v = leggiPesata(riga);
    cerca->reset();
    cerca->bind(1, Value(v.codice));
    if (cerca->step())
      voci.push_back(
          movimento(r, 2, bns, Value(v.importo), quantita, cerca->column(1), cerca->column(0)));
    else
      voci.push_back(
          movimento(r, 2, bns, Value(v.importo), quantita, descrizione, Value(kGenerico)));
  }
  cerca->reset();
  if (voci.empty()) return std::nullopt;
  for (Record& v : voci) p.record.push_back(std::move(v));
  return impronta(*bytes);
}

Piano prepara(data::Connection& c, const platform::DataRoot& root, const Richiesta& r) {
  Piano p;
  auto st = c.prepare(
      "SELECT rowid, codope, trx, eanrig, descrizione, prezzo, quantita FROM scontrini "
      "WHERE oper = ? ORDER BY rowid");
  st->bind(1, Value(r.oper));
  struct Riga {
    int64_t rowid;
    Value codope, trx, ean, descrizione, prezzo, quantita;
  };
  std::vector<Riga> righe;
  while (st->step())
    righe.push_back({st->column(0).whole(), st->column(1), st->column(2), st->column(3),
                     st->column(4), st->column(5), st->column(6)});
  st->reset();
  float totale = 0;
  int bns = 0;
  for (const Riga& g : righe) {
    if (text::trim(g.trx.toText()) == "T") p.giaTrasferito = true;
    p.righe.push_back(g.rowid);
    ++bns;
    const int64_t tipo = g.codope.isNull() ? 0 : static_cast<int64_t>(g.codope.toNumber());
    const std::string ean = g.ean.isNull() ? "" : g.ean.toText();
    if (eBiglietto(ean)) {
      const std::string nome = fileBiglietto(text::trim(ean));
      const fs::path file = root.resolve(nome);
      if (auto letto = espandiBiglietto(c, file, r, bns, g.quantita, g.descrizione, p)) {
        p.biglietti.push_back({nome, *letto});
      } else {
        p.record.push_back(movimento(r, tipo, bns, g.prezzo, g.quantita, g.descrizione,
                                     Value(codiceBigliettoMancante(text::trim(ean)))));
      }
    } else {
      p.record.push_back(movimento(r, tipo, bns, g.prezzo, g.quantita, g.descrizione, g.ean));
    }
    if (!g.prezzo.isNull())
      totale = static_cast<float>(static_cast<double>(totale) +
                                  g.prezzo.toNumber() *
                                      (g.quantita.isNull() ? 0 : g.quantita.toNumber()));
  }
  // The receipt's own header carries the total: never a header of an earlier hand-over.
  p.totale = singola(totale);
  for (Record& rec : p.record)
    if (rec[1].whole() == kTestata) {
      rec[kPrezzo] = Value(p.totale);
      rec[kTotrig] = Value(p.totale);
      break;
    }
  return p;
}

std::string chiaveNuova(const Richiesta& r) {
  std::random_device rd;
  char out[80];
  std::snprintf(out, sizeof out, "%.12s-%d-%04d%02d%02d%02d%02d%02d-%08x%08x",
                text::trim(r.terminale).c_str(), r.oper, r.adesso.year, r.adesso.month,
                r.adesso.day, r.adesso.hour, r.adesso.minute, r.adesso.second, rd(), rd());
  return out;
}

std::string unisci(const std::vector<int64_t>& v) {
  std::string s;
  for (int64_t n : v) s += (s.empty() ? "" : " ") + std::to_string(n);
  return s;
}

std::string unisci(const std::vector<Biglietto>& v) {
  std::string s;
  for (const Biglietto& b : v) s += b.impronta + " " + b.file + "\n";
  return s;
}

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

void esegui1(data::Connection& c, const char* sql, const std::vector<Value>& args) {
  auto st = c.prepare(sql);
  for (size_t i = 0; i < args.size(); ++i) st->bind(static_cast<int>(i + 1), args[i]);
  st->step();
  st->reset();
}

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
    data::Transaction t(c);
    const auto p = prenotazione(c, chiave);
    if (!p) return;  // settled meanwhile by another terminal
    if (p->fase == "R") {
      std::istringstream righe(p->righe);
      for (int64_t rowid; righe >> rowid;)
        esegui1(c, "UPDATE scontrini SET trx = 'T' WHERE rowid = ? AND oper = ?",
                {Value(rowid), Value(p->oper)});
      esegui1(c, "UPDATE scontriniincassa SET fase = 'F' WHERE chiave = ?", {Value(chiave)});
    }
    t.commit();
  }
  tocca(guasto, Punto::Marcato);
  const auto p = prenotazione(c, chiave);
  if (!p) return;
  std::istringstream biglietti(p->biglietti);
  for (std::string riga; std::getline(biglietti, riga);) {
    const size_t blank = riga.find(' ');
    if (blank == std::string::npos) continue;
    const fs::path file = root.resolve(riga.substr(blank + 1));
    // A ticket of the same number printed since is another customer's: it stays.
    const auto bytes = platform::readBytes(file);
    if (bytes && impronta(*bytes) == riga.substr(0, blank)) platform::deleteFile(file);
  }
  tocca(guasto, Punto::BigliettiEliminati);
  esegui1(c, "DELETE FROM scontriniincassa WHERE chiave = ?", {Value(chiave)});
}

// A booking in phase "R": looks at the register under its write lock. Returns whether it
// was settled (completed or dropped); false when the register cannot be reached.
bool risolvi(data::Engine& engine, const platform::DataRoot& root, data::Connection& c,
             const Prenotazione& p, const std::function<void(Punto)>& guasto, std::string& motivo,
             bool& completato) {
  std::shared_ptr<data::Database> cassa;
  try {
    cassa = engine.open(root.database(p.percorso));
  } catch (const std::exception& e) {
    motivo = e.what();
    return false;
  }
  bool presente = false;
  {
    data::Transaction lock(cassa->connection());
    presente = ricevuto(cassa->connection(), p.chiave);
    if (!presente)
      esegui1(c, "DELETE FROM scontriniincassa WHERE chiave = ? AND fase = 'R'", {Value(p.chiave)});
  }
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
    p = prepara(c, root_, r);
  } catch (const FileError& e) {
    out.esito = Esito::BigliettoIlleggibile;
    out.motivo = e.what();
    return out;
  }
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
    cassa = engine_.open(root_.database(r.cassa));
  } catch (const DatabaseError& e) {
    out.esito = Esito::CassaIrraggiungibile;
    out.motivo = e.what();
    return out;
  }

  // 1. The booking, refused while another is open or when the rows changed since read.
  const std::string chiave = chiaveNuova(r);
  {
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
    auto ancora = c.prepare("SELECT count(*) FROM scontrini WHERE oper = ? AND trx = 'T'");
    ancora->bind(1, Value(r.oper));
    ancora->step();
    const int64_t marcate = ancora->column(0).whole();
    ancora->reset();
    if (marcate > 0) {
      out.esito = Esito::GiaTrasferito;
      return out;
    }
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
    auto ins = k.prepare(kInserisci);
    for (const Record& rec : p.record) {
      ins->reset();
      for (size_t i = 0; i < rec.size(); ++i) ins->bind(static_cast<int>(i + 1), rec[i]);
      ins->step();
    }
    ins->reset();
    esegui1(k, "INSERT INTO scontriniricevuti (chiave, bnumer, data) VALUES (?, ?, ?)",
            {Value(chiave), Value(r.oper), Value(r.adesso)});
    tocca(guasto, Punto::PrimaDelCommitCassa);
    t.commit();
  } catch (const std::exception& e) {
    // Nothing of it is in the register unless the commit itself failed after writing:
    // the settling looks and decides.
    out.esito = Esito::Interrotto;
    out.motivo = e.what();
    std::string m;
    bool completato = false;
    if (auto pr = prenotazione(c, chiave); pr && pr->fase == "R")
      if (risolvi(engine_, root_, c, *pr, guasto, m, completato) && completato)
        out.esito = Esito::Trasferito;
    return out;
  }
  tocca(guasto, Punto::InCassa);

  // 3 and 4.
  completa(c, root_, chiave, guasto);
  out.esito = Esito::Trasferito;
  return out;
}

Ripresa riprendiTrasferimenti(data::Engine& engine, const platform::DataRoot& root,
                              const std::string& gestionale,
                              const std::function<void(Punto)>& guasto) {
  Ripresa out;
  auto bo = engine.open(root.database(gestionale));
  data::Connection& c = bo->connection();
  for (const Prenotazione& p : prenotazioni(c)) {
    if (p.fase != "R") {
      completa(c, root, p.chiave, guasto);
      ++out.completati;
      continue;
    }
    std::string motivo;
    bool completato = false;
    if (!risolvi(engine, root, c, p, guasto, motivo, completato)) {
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
  data::ensureTable(c, data::DatabaseKind::Store, kPrenotazioni);
  auto st = c.prepare("SELECT count(*) FROM scontriniincassa WHERE oper = ?");
  st->bind(1, Value(oper));
  st->step();
  const int64_t n = st->column(0).whole();
  st->reset();
  if (n > 0) return false;
  esegui1(c, "DELETE FROM scontrini WHERE oper = ?", {Value(oper)});
  t.commit();
  return true;
}

}  // namespace negozio::receipts
