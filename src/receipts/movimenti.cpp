/*
 * Turns the pre-receipt rows of one operator into records for `movimentiT`, in the column order of
 * `kInserisci`. A row with a scale-ticket barcode becomes one record per item in the ticket file.
 * A row whose ticket file is missing or empty becomes one record under a code built from its
 * barcode. The plan also collects the source rowids, the ticket files read with their
 * fingerprints, the single-precision total and whether any row was already transferred. The total
 * is then written into the first header record.
 */
#include "receipts/movimenti.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <sstream>

#include "basic/regional.h"
#include "basic/text.h"
#include "data/connection.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "receipts/biglietto.h"

namespace negozio::receipts {

namespace fs = std::filesystem;

// There are 29 placeholders, one for each value returned by `movimento`, and the two must stay in
// the same order.
const char* const kInserisci =
    "INSERT INTO movimentiT (codutente, tiporecord, numcassa, bannoc, bnumer, bns, bdator, bora, "
    "prezzo, quantita, bflag1, bflag2, bflag3, operatore, descrizione, totrig, eanrig, sconto, "
    "codrep, desrep, codofferta, desoff, tessera, progressivo, iva, valorenom, numscoalt, "
    "nrriferimento, tipobattuta) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
    "?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// A 64-bit FNV-1a hash printed as 16 hex digits, so identical file contents always give an
// identical fingerprint.
std::string impronta(std::string_view bytes) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
  return out;
}

namespace {

// Ticket items whose scale code has no row in `codean` are recorded under this barcode.
constexpr const char* kGenerico = "9078524000005";
constexpr int64_t kTestata = 13;
// These indexes follow the column list of `kInserisci`; if a column is added before them, they
// move.
constexpr int kPrezzo = 8, kTotrig = 15;  // 0-based places in kInserisci

using Record = std::vector<Value>;

// The receipt total is kept in single precision, as the registers expect it; stored as the
// decimal a float shows, so no binary noise reaches the register.
double singola(float f) {
  // `to_chars` writes the shortest text that reads back as the same float, so 0.1f becomes 0.1
  // rather than 0.100000001490116.
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  double d = 0;
  std::from_chars(buf, r.ptr, d);
  return d;
}

// When either side is null the line total is null, not zero.
Value prodotto(const Value& a, const Value& b) {
  if (a.isNull() || b.isNull()) return Value();
  return Value(a.toNumber() * b.toNumber());
}

Record movimento(const Richiesta& r, int64_t tiporecord, int bns, const Value& prezzo,
                 const Value& quantita, const Value& descrizione, const Value& ean) {
  // Descriptions are cut to their first 35 characters.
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

// Stripping the trailing '\r' lets files with CRLF line endings split cleanly, and a last line
// with no newline is still read.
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
  // A missing file gives no items, and the caller then writes the single fallback record.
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
    // Every item gets record type 2 and its parent row's `bns`. It takes the description and
    // barcode from `codean` when found, and otherwise the row's own description with the generic
    // code.
    if (cerca->step())
      voci.push_back(
          movimento(r, 2, bns, Value(v.importo), quantita, cerca->column(1), cerca->column(0)));
    else
      voci.push_back(
          movimento(r, 2, bns, Value(v.importo), quantita, descrizione, Value(kGenerico)));
  }
  cerca->reset();
  // Items reach the plan only after the whole file has been read, and only when it held at least
  // one.
  if (voci.empty()) return std::nullopt;
  for (Record& v : voci) p.record.push_back(std::move(v));
  return impronta(*bytes);
}

}  // namespace

Piano preparaMovimenti(data::Connection& c, const platform::DataRoot& root, const Richiesta& r) {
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
  // All rows are read and the statement is reset before any ticket lookup prepares another
  // statement on the same connection.
  while (st->step())
    righe.push_back({st->column(0).whole(), st->column(1), st->column(2), st->column(3),
                     st->column(4), st->column(5), st->column(6)});
  st->reset();
  float totale = 0;
  int bns = 0;
  for (const Riga& g : righe) {
    // A row already marked "T" is still processed; the flag is only reported.
    if (text::trim(g.trx.toText()) == "T") p.giaTrasferito = true;
    p.righe.push_back(g.rowid);
    // `bns` numbers the source rows from 1.
    ++bns;
    // A null `codope` gives record type 0.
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
    // The total uses each row's own price, not its ticket items. A null price adds nothing, and a
    // null quantity counts as 0. For example, 1.10×2 and 0.35×1 give 2.55.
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

}  // namespace negozio::receipts
