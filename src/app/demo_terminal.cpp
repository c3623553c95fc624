// The terminal side of the demo store: the article import file, the terminal's article
// tables as that import leaves them, and the ticket a scale left on disk.
#include <cstdio>

#include "app/demo_parts.h"
#include "app/demo_store.h"

namespace negozio::app::demo {

using data::DatabaseKind;

std::vector<std::string> importLines(const std::vector<Article>& articles) {
  // supplier code | description | barcode | pack size | unit | price | last-order quantity
  std::vector<std::string> lines;
  lines.reserve(articles.size() * 2);
  for (const Article& a : articles) {
    std::string tail = "|";
    tail += std::to_string(a.pack);
    tail += '|';
    tail += a.unit;
    tail += '|';
    tail += italianAmount(a.listCostCents);
    tail += '|';
    tail += std::to_string(a.lastOrderQuantity);
    for (const Barcode& b : a.barcodes) {
      std::string line = a.supplierCode;
      line += '|';
      line += a.description;
      line += '|';
      line += b.code;
      line += tail;
      lines.push_back(std::move(line));
    }
  }
  return lines;
}

void fillTerminal(data::Connection& c, const std::vector<Article>& articles) {
  // A large page cache for this connection keeps a big bulk load off the disk until commit.
  c.exec("PRAGMA cache_size = -131072");
  data::Transaction t(c);
  RowWriter clienti(c, DatabaseKind::Store, "clienti", {"codcliente", "dsccliente"});
  clienti.add({1, kDemoStoreName});
  withIndexesLast(c, {"articolo", "codean"}, [&] {
    RowWriter articolo(c, DatabaseKind::Store, "articolo",
                       {"codart", "ea1art", "codafo", "desart", "przart", "przpub", "umart",
                        "imbart", "ivart", "quantiuo"});
    RowWriter codean(c, DatabaseKind::Store, "codean", {"codare", "eanare", "codafo", "imballo"});
    // The import numbers articles 1, 2, 3 ... in file order, one per run of lines with the
    // same supplier code; the file lists the back office's articles in code order, so the
    // terminal's codes are the back office's.
    int code = 0;
    for (const Article& a : articles) {
      ++code;
      for (const Barcode& b : a.barcodes)
        codean.add({code, padded(b.code), a.supplierCode, a.pack});
      articolo.add({code, padded(a.barcodes.front().code), a.supplierCode, a.description,
                    money(a.listCostCents), money(a.listCostCents), a.unit, a.pack, "10",
                    a.lastOrderQuantity});
    }
  });
  t.commit();
}

ScaleTicket scaleTicket(const std::vector<Article>& articles, DateTime today) {
  std::vector<const Article*> weighed;
  for (const Article& a : articles)
    if (!a.scaleCode.empty()) weighed.push_back(&a);

  ScaleTicket ticket;
  ticket.number = "0001";
  // Three items; the last one was voided on the scale.
  const int grams[] = {350, 200, 150};
  for (int i = 0; i < 3; ++i) {
    const Article* a = weighed.empty() ? nullptr : weighed[static_cast<size_t>(i) % weighed.size()];
    const int64_t perKilo = a ? a->priceCents : 1000;
    const int64_t amount = (perKilo * grams[i] + 500) / 1000;
    const bool voided = i == 2;
    if (!voided) ticket.totalCents += amount;
    // Columns: 1-2 scale, 3-8 date, 9-12 time, 13-16 ticket, 17-18 item, 19-24 scale
    // article code, 25-32 amount in cents, 33-37 grams, 38-45 price per kilo, 54 void
    // mark, 56-63 amount again.
    char line[80];
    std::snprintf(line, sizeof line, "01%02d%02d%02d1000%s%02d%-6.6s%08lld%05d%08lld%8s%c %08lld",
                  today.day, today.month, today.year % 100, ticket.number.c_str(), i + 1,
                  a ? a->scaleCode.c_str() : "000000", static_cast<long long>(amount), grams[i],
                  static_cast<long long>(perKilo), "", voided ? '-' : ' ',
                  static_cast<long long>(amount));
    ticket.lines.emplace_back(line);
  }
  // "99", one digit, ticket number, total in cents (five digits) and the check digit.
  char code[16];
  std::snprintf(code, sizeof code, "990%s%05lld", ticket.number.c_str(),
                static_cast<long long>(ticket.totalCents % 100000));
  ticket.barcode = std::string(code) + eanCheckDigit(code);
  return ticket;
}

}  // namespace negozio::app::demo
