// The back-office file of the demo store: price list, barcodes, suppliers, document types
// and counters, registers, two open supplier orders and a pending pre-receipt.
#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>

#include "app/demo_parts.h"
#include "app/demo_store.h"
#include "data/catalog.h"

namespace negozio::app::demo {

using data::DatabaseKind;

// Prepares one parameterised INSERT for the table, with each name quoted and one "?" per field.
// For example, table "clienti" with fields codcliente and dsccliente gives INSERT INTO "clienti"
// ("codcliente", "dsccliente") VALUES (?, ?).
RowWriter::RowWriter(data::Connection& c, DatabaseKind kind, std::string_view table,
                     std::vector<std::string> fields)
    : fieldCount_(fields.size()), table_(table) {
  // The table is looked up in the catalogue of the given database kind, so a table of another kind
  // is reported as unknown before anything is prepared.
  const data::TableDef* def = data::findTable(kind, table);
  if (!def) throw std::logic_error("demo store: unknown table " + table_);
  std::string sql = "INSERT INTO \"" + table_ + "\" (";
  std::string params;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (!def->field(fields[i]))
      throw std::logic_error("demo store: unknown field " + table_ + "." + fields[i]);
    // Only the first field goes in without a leading comma; `params` grows in step, so there is
    // always one placeholder per field.
    sql += (i ? ", \"" : "\"") + fields[i] + "\"";
    params += i ? ", ?" : "?";
  }
  statement_ = c.prepare(sql + ") VALUES (" + params + ")");
}

// Values are bound by position, 1-based, in the field order given to the constructor. A count
// mismatch throws before anything is bound.
void RowWriter::add(const std::vector<Value>& values) {
  if (values.size() != fieldCount_)
    throw std::logic_error("demo store: wrong number of values for " + table_);
  for (size_t i = 0; i < values.size(); ++i) statement_->bind(static_cast<int>(i + 1), values[i]);
  statement_->step();
  // Resetting after each step lets the same prepared statement run again for the next row without
  // being prepared again.
  statement_->reset();
}

// Every table is looked up in the Store catalogue, and its indexes are dropped, before `fill`
// runs.
void withIndexesLast(data::Connection& c, std::initializer_list<std::string_view> tables,
                     const std::function<void()>& fill) {
  std::vector<const data::TableDef*> defs;
  for (std::string_view name : tables) {
    const data::TableDef* def = data::findTable(DatabaseKind::Store, name);
    if (!def) throw std::logic_error("demo store: unknown table " + std::string(name));
    for (const auto& index : def->indexes)
      c.exec("DROP INDEX IF EXISTS \"" + data::sqliteIndexName(*def, index) + "\"");
    defs.push_back(def);
  }
  // If `fill` throws, the rebuild below is skipped and the exception reaches the caller. Otherwise
  // every catalogue index of each listed table is created again from its DDL.
  fill();
  for (const data::TableDef* def : defs)
    for (const auto& index : def->indexes) c.exec(data::indexDdl(*def, index));
}

// Counts UTF-8 characters, not bytes: a lead byte and the continuation bytes (10xxxxxx) after it
// form one character and are never split. Text is cut at `width` characters and padded with blanks
// up to it. For example, fitted("PZ", 5) gives "PZ   " and fitted("è", 2) gives the two bytes of
// "è" plus one blank.
std::string fitted(std::string_view text, int width) {
  std::string out;
  int count = 0;
  for (size_t i = 0; i < text.size();) {
    size_t len = 1;
    while (i + len < text.size() && (static_cast<unsigned char>(text[i + len]) & 0xC0) == 0x80)
      ++len;
    // The check comes after the character is measured but before it is appended, so the output
    // stops at exactly `width` characters.
    if (count == width) break;
    out.append(text.substr(i, len));
    ++count;
    i += len;
  }
  // Once the loop stops, `count` is at most `width`, so this adds only the blanks still missing.
  out.append(static_cast<size_t>(width - count), ' ');
  return out;
}

namespace {

// A shared default-constructed Value, passed for columns that carry nothing for a row.
const Value kNull;

Value dateOrNull(bool present, const DateTime& d) {
  return present ? Value(d) : kNull;
}

// Writes one listi01 row and one articoli row per article, and one codean row per barcode. Each
// value list must follow its writer's field order.
void writePriceList(data::Connection& c, const std::vector<Article>& articles) {
  RowWriter listi01(
      c, DatabaseKind::Store, "listi01",
      {"codart", "desart", "codafo", "desfor", "desgru", "umart",  "imbart",  "ivart",  "przart",
       "cofart", "cosmp",  "przpub", "marg",   "ricart", "przsal", "data1",   "data2",  "cosoff",
       "qacq",   "qinv",   "qres",   "qven",   "qgia",   "valgia", "qultcar", "dultcar"});
  RowWriter articoli(c, DatabaseKind::Store, "articoli", {"codart", "desart", "codafo"});
  RowWriter codean(
      c, DatabaseKind::Store, "codean",
      {"eanare", "codare", "codafo", "imballo", "desart", "codbil", "flagean", "sta_eti", "neti",
       "taglia", "aggi", "prezzo", "pezzix", "prezzox", "eacq", "einv", "eres", "even", "egia"});
  for (const Article& a : articles) {
    // Without an offer, the four offer columns (przsal, data1, data2, cosoff) are written as
    // kNull.
    const bool offer = a.offer.has_value();
    // An article with no packs received gets kNull in both last-receipt columns.
    const bool received = a.lastReceivedPacks > 0;
    // valgia is stock times average cost. For example, a stock of 12 at 150 cents gives 1800
    // cents, written as 18.0.
    listi01.add({a.code,
                 a.description,
                 a.supplierCode,
                 a.supplier->name,
                 a.group,
                 a.unit,
                 a.pack,
                 a.vat,
                 money(a.listCostCents),
                 money(a.finalCostCents),
                 money(a.averageCostCents),
                 money(a.priceCents),
                 a.margin,
                 a.markup,
                 offer ? money(a.offer->priceCents) : kNull,
                 offer ? Value(a.offer->first) : kNull,
                 offer ? Value(a.offer->last) : kNull,
                 offer ? money(a.offer->costCents) : kNull,
                 a.received,
                 a.counted,
                 a.returned,
                 a.sold,
                 a.stock(),
                 money(a.stock() * a.averageCostCents),
                 received ? Value(a.lastReceivedPacks) : kNull,
                 dateOrNull(received, a.lastReceived)});
    articoli.add({a.code, a.description, a.supplierCode});
    for (size_t i = 0; i < a.barcodes.size(); ++i) {
      const Barcode& b = a.barcodes[i];
      // The first barcode carries the article's movements; further ones start at zero.
      const bool first = i == 0;
      // Only a weight code ("Q" plus digits) carries the article's scale code in codbil; every
      // other barcode gets kNull.
      const bool weightCode = b.code[0] == 'Q';
      // A multi-piece code gets aggi "A", the article's unit price in prezzo, the piece count and
      // that count's own price. A plain code gets "", 0.0 and zero pieces. The barcode is stored
      // padded to 20 characters.
      codean.add({padded(b.code), a.code, a.supplierCode, a.pack, a.description,
                  weightCode ? Value(a.scaleCode) : kNull, "", "", 0, 0, b.pieces ? "A" : "",
                  b.pieces ? money(a.priceCents) : Value(0.0), b.pieces, money(b.piecesPriceCents),
                  first ? a.received : 0, first ? a.counted : 0, first ? a.returned : 0,
                  first ? a.sold : 0, first ? a.stock() : 0});
    }
  }
}

// Runs inside the transaction that fillBackOffice opens, so the indexes are rebuilt before commit.
void priceList(data::Connection& c, const std::vector<Article>& articles) {
  withIndexesLast(c, {"listi01", "articoli", "codean"}, [&] { writePriceList(c, articles); });
}

// Writes one fornitori row per supplier and the single clienti record 1 with the store's name.
void suppliersAndStore(data::Connection& c, const std::vector<Supplier>& suppliers) {
  RowWriter fornitori(c, DatabaseKind::Store, "fornitori", {"codfornitore", "dscfornitore"});
  for (const Supplier& s : suppliers) fornitori.add({s.code, s.name});
  RowWriter clienti(c, DatabaseKind::Store, "clienti", {"codcliente", "dsccliente"});
  clienti.add({1, kDemoStoreName});
}

// Document types, their counters for the current year, and the cash registers.
void numbering(data::Connection& c, int year, int supplierOrders) {
  RowWriter tipodoc(c, DatabaseKind::Store, "tipodoc", {"coddoc", "dscdoc", "numeratore"});
  RowWriter numeri(c, DatabaseKind::Store, "numeri", {"codutente", "tipo", "anno", "ultnum"});
  const struct {
    const char* code;
    const char* description;
    const char* numbering;
  } types[] = {{"INVENTARIO", "INVENTARIO DI MAGAZZINO", "IN"},
               {"DDTRESFOR", "DDT DI RESO A FORNITORE", "RF"},
               {"FATTACQIMM", "CARICO MERCE DA FORNITORE", "CF"},
               {"ORDFOR", "ORDINE A FORNITORE", "OF"}};
  for (const auto& t : types) {
    tipodoc.add({t.code, t.description, t.numbering});
    // Only the OF counter starts at the number of orders already written, so the next supplier
    // order takes the next number; the other counters start at 0. For example, two demo orders
    // give ultnum 2.
    const bool orders = std::string_view(t.numbering) == "OF";
    numeri.add({1, t.numbering, year, orders ? supplierOrders : 0});
  }
  RowWriter casse(c, DatabaseKind::Store, "casse", {"numero", "percorsoint"});
  // These are the same three register paths that build creates as empty databases.
  for (int n = 1; n <= 3; ++n) casse.add({n, "c:\\casse\\cassa" + std::to_string(n) + ".mdb"});
}

// Two open supplier orders, as the supplier-order confirmation writes them, for the first
// two suppliers that have packaged articles.
int supplierOrders(data::Connection& c, const std::vector<Article>& articles, DateTime today) {
  // Walks the articles in order and keeps the first two distinct suppliers that have an article
  // not sold by KG and with a nonzero price. Once two are chosen, any article of another supplier
  // is skipped.
  std::vector<int> chosen;
  std::map<int, std::vector<const Article*>> lines;
  for (const Article& a : articles) {
    if (a.unit == "KG" || a.priceCents == 0) continue;
    const int s = a.supplier->code;
    if (std::find(chosen.begin(), chosen.end(), s) == chosen.end()) {
      if (chosen.size() == 2) continue;
      chosen.push_back(s);
    }
    // Each chosen supplier gets at most five order lines.
    if (lines[s].size() < 5) lines[s].push_back(&a);
  }
  RowWriter testao(c, DatabaseKind::Store, "testao",
                   {"codutente", "anno", "numero", "dataor", "dscfornitore", "codfor", "codlis",
                    "fl1ts", "fl3ts", "fl2ts", "dataco", "tipodoc"});
  RowWriter ordini(c, DatabaseKind::Store, "ordini",
                   {"codutente",   "bannoc", "bnumer", "bns",      "bdator", "articoli", "unitam",
                    "imballo",     "costob", "costof", "quantita", "quanci", "collic",   "colli",
                    "descrizione", "iva",    "desgru", "eanrig",   "tipmov", "totrig"});
  // Orders are dated two days before today, with the time dropped.
  const DateTime day = DateTime::fromDayNumber(today.dateOnly().dayNumber() - 2);
  int number = 0;
  // Orders are numbered 1, 2 in the order their suppliers were chosen. The count, 0 to 2, is
  // returned for the OF counter.
  for (int s : chosen) {
    ++number;
    // lines[s] is never empty, because a supplier is only chosen while one of its articles is
    // being added.
    const Supplier& supplier = *lines[s].front()->supplier;
    testao.add({1, today.year, number, day, fitted(supplier.name, 35), s, "01", " ", "N", "O", day,
                "ORDFOR"});
    int bns = 0;
    for (const Article* a : lines[s]) {
      // Packs run from 1 to 4 by article code. For example, code 7 with a pack of 6 gives 4 packs,
      // 24 units and a line total of 24 times the list cost.
      const int packs = 1 + (a->code % 4);
      const int units = packs * a->pack;
      // The order line keeps the first barcode unpadded, unlike the 20-character codean value.
      const std::string ean = a->barcodes.front().code;
      ordini.add({1,
                  today.year,
                  number,
                  ++bns,
                  day,
                  a->code,
                  fitted(a->unit, 2),
                  a->pack,
                  money(a->listCostCents),
                  money(a->listCostCents),
                  units,
                  0,
                  0,
                  units,
                  fitted(a->description, 35),
                  a->vat,
                  fitted(a->group, 20),
                  ean,
                  "AR",
                  money(a->listCostCents * units)});
    }
  }
  return number;
}

// Pre-receipt 1, still open: its header, one article and the scale ticket on disk.
void pendingReceipt(data::Connection& c, const std::vector<Article>& articles,
                    const ScaleTicket& ticket, DateTime today) {
  // Without a break, the last article whose first barcode matches is the one kept.
  const Article* scale = nullptr;
  for (const Article& a : articles)
    if (a.barcodes.front().code == "9900000000004") scale = &a;
  // With no such article or an empty ticket, no pre-receipt rows are written at all.
  if (!scale || ticket.totalCents == 0) return;
  // articles is non-empty, because createDemoStore accepts at least one article.
  const Article& first = articles.front();
  RowWriter scontrini(
      c, DatabaseKind::Store, "scontrini",
      {"oper", "codope", "trx", "eanrig", "descrizione", "desfor", "data", "quantita", "colli",
       "prezzo", "codcasa", "unitam", "iva", "imballo", "desgru"});
  const std::string store = kDemoStoreName;
  // A header row with the store name, today's date and zero quantity, followed by two article
  // rows: the first article twice at its price, and the scale ticket's barcode at the ticket
  // total.
  scontrini.add({1, 13, "P", "1", store, store, today.dateOnly(), 0, kNull, 0.0, kNull, kNull,
                 kNull, kNull, kNull});
  scontrini.add({1, 2, "P", first.barcodes.front().code, first.description, store, today.dateOnly(),
                 2, 2, money(first.priceCents), first.code, first.unit, first.vat, first.pack,
                 first.group});
  scontrini.add({1, 2, "P", ticket.barcode, scale->description, store, today.dateOnly(), 1, 1,
                 money(ticket.totalCents), scale->code, scale->unit, scale->vat, scale->pack,
                 scale->group});
}

}  // namespace

void fillBackOffice(data::Connection& c, const std::vector<Article>& articles,
                    const std::vector<Supplier>& suppliers, const ScaleTicket& ticket,
                    DateTime today) {
  // A large page cache for this connection keeps a big bulk load off the disk until commit.
  c.exec("PRAGMA cache_size = -131072");
  data::Transaction t(c);
  suppliersAndStore(c, suppliers);
  priceList(c, articles);
  // supplierOrders must run before numbering, whose OF counter takes the count of orders written.
  const int orders = supplierOrders(c, articles, today);
  numbering(c, today.year, orders);
  pendingReceipt(c, articles, ticket, today);
  t.commit();
}

}  // namespace negozio::app::demo
