// Tables of the terminal file and of the back-office file. After the "ALTRI" login one
// file plays both roles, so both files get every table and a table that both use carries
// the fields of both (`codean`, `ordine`, `clienti`).
#include <string>
#include <string_view>

#include "data/catalog_tables.h"

namespace negozio::data::tables {
namespace {

// Store customer record: the terminal reads record 1 for the store's description.
TableDef clienti() {
  return {"clienti",
          {whole("codcliente"), description("dsccliente", 35)},
          {unique("primary", {"codcliente"})}};
}

// Terminal article master, rebuilt by the start-up import.
TableDef articolo() {
  return {"articolo",
          {whole("codart"), ean("ea1art"), code("codafo"), description("desart"), number("przart"),
           number("przpub"), code("umart"), number("imbart"), code("ivart"), number("quantiuo"),
           number("colliuo"), date("datauo"), time("orauo")},
          {unique("primary", {"codart"}), index("codafo", {"codafo"})}};
}

// Barcodes: the terminal's import fields, then the back office's label, price and stock
// fields of each barcode.
TableDef codean() {
  return {"codean",
          {ean("eanare"), whole("codare"), code("codafo"), number("imballo"), description("desart"),
           code("codbil", 6), code("flagean", 1), code("sta_eti", 1), number("neti"),
           whole("taglia"), code("aggi", 1), number("prezzo"), number("pezzix"), number("prezzox"),
           number("eacq"), number("einv"), number("eres"), number("even"), number("egia")},
          // The back office may hold a barcode twice; the import checks for itself.
          {index("keyean", {"eanare"}), index("codare", {"codare"}), index("codbil", {"codbil"}),
           index("codafo", {"codafo"}), index("flagean", {"flagean"})}};
}

// Store-order lines of one terminal; `ordine` is also the supplier-order working table of
// the supplier screens, hence `codfor`.
TableDef orderLines(std::string name) {
  return {std::move(name),
          {whole("nseq"), whole("codcasa"), ean("eanrig"), code("codafo"),
           description("descrizione", 35), code("unitam", 2), number("prezzo"), number("colli"),
           number("imballo"), number("quantita"), code("iva", 2), description("desfor", 35),
           description("desgru", 20), code("tipord", 1), whole("codfor")},
          {index("ean", {"eanrig"}), index("nseq", {"nseq"})}};
}

TableDef pesoprodotti() {
  return {"pesoprodotti",
          {whole("codart"), code("operatore"), number("pesoprodotto")},
          {index("codart", {"codart"})}};
}

// Headers of the store orders confirmed on the terminal; numbered per year.
TableDef testa() {
  return {"testa",
          {whole("anno"), whole("numero"), date("dataor"), description("dsccliente", 35),
           whole("cliente"), code("codlis", 2), code("fl3ts", 1)},
          {unique("primary", {"anno", "numero"})}};
}

TableDef listi01() {
  return {"listi01",
          {whole("codart"),       description("desart"), code("codafo"),    description("desfor"),
           description("desgru"), code("umart", 2),      number("imbart"),  code("ivart", 2),
           number("przart"),      number("cofart"),      number("cosmp"),   number("przpub"),
           number("marg"),        number("ricart"),      number("przsal"),  date("data1"),
           date("data2"),         number("cosoff"),      number("qacq"),    number("qinv"),
           number("qres"),        number("qven"),        number("qgia"),    number("valgia"),
           number("qultcar"),     date("dultcar"),       number("colliuo"), date("datauo")},
          {unique("primary", {"codart"}), index("codafo", {"codafo"})}};
}

// Article table of the label printing.
TableDef articoli() {
  return {"articoli",
          {whole("codart"), description("desart"), code("codafo")},
          {unique("primary", {"codart"})}};
}

TableDef fornitori() {
  return {"fornitori",
          {whole("codfornitore"), description("dscfornitore", 35)},
          {unique("primary", {"codfornitore"}), index("dscfornitore", {"dscfornitore"})}};
}

// Per-operator counted or received lines; `carico` also knows the supplier.
TableDef operatorLines(std::string name, bool withSupplier) {
  TableDef t{
      std::move(name),
      {whole("oper"), whole("codcasa"), ean("eanrig"), description("descrizione", 35),
       code("unitam", 2), number("prezzo"), number("colli"), number("quantita"), number("imballo"),
       code("iva", 2), description("desfor", 35), description("desgru", 20)},
      // An operator's line is found by article or by barcode at every entry.
      {index("oper", {"oper"}), index("ean", {"eanrig"}), index("opercod", {"oper", "codcasa"}),
       index("operean", {"oper", "eanrig"})}};
  if (withSupplier) t.fields.push_back(whole("codfor"));
  return t;
}

// Return lines of the supplier screens.
TableDef resi() {
  return {"resi",
          {whole("codcasa"), ean("eanrig"), description("descrizione", 35), code("unitam", 2),
           number("prezzo"), number("colli"), number("quantita"), number("imballo"), code("iva", 2),
           description("desfor", 35), whole("codfor"), description("desgru", 20)},
          {index("ean", {"eanrig"})}};
}

// Pre-receipts: a header row (`codope` 13) and article rows (`codope` 2) per number `oper`.
TableDef scontrini() {
  return {"scontrini",
          {whole("oper"), whole("codope"), code("trx", 1), ean("eanrig"),
           description("descrizione", 35), description("desfor", 35), date("data"),
           number("quantita"), number("colli"), number("prezzo"), whole("codcasa"),
           code("unitam", 2), code("iva", 2), number("imballo"), description("desgru", 20)},
          {index("oper", {"oper"}), index("ean", {"eanrig"})}};
}

TableDef tipodoc() {
  return {"tipodoc",
          {code("coddoc", 12), description("dscdoc"), code("numeratore", 2)},
          {unique("primary", {"coddoc"})}};
}

TableDef numeri() {
  return {"numeri",
          {whole("codutente"), code("tipo", 2), whole("anno"), whole("ultnum")},
          {unique("primary", {"codutente", "tipo", "anno"})}};
}

// Register of the selling-price changes made at the terminals: which terminal, when, which
// article, the price before and after, and how it was set ("P" typed, "R" from a markup on the
// cost, "M" from a margin). A file made before the register gets it with its first change.
TableDef variazioniprezzi() {
  return {"variazioniprezzi",
          {code("terminale", 20), date("dataora"), whole("codart"), number("prezzoprec"),
           number("prezzonuovo"), code("modo", 1)},
          {index("codart", {"codart"}), index("dataora", {"dataora"})}};
}

TableDef casse() {
  return {"casse", {whole("numero"), text("percorsoint")}, {unique("primary", {"numero"})}};
}

// Pre-receipts on their way to a cash register: from just before the register's commit until
// the pre-receipt is marked and its scale tickets are gone, a row names the transfer (its key
// is also written in the register's file), the register, the rows taken (rowids) and the
// ticket files to delete with a fingerprint of what was read. `fase` "R": the register's
// commit is not known to have happened; "F": the pre-receipt is marked, tickets to delete.
TableDef scontriniincassa() {
  return {"scontriniincassa",
          {code("chiave", 40), whole("oper"), whole("numcassa"), text("percorso"), code("fase", 1),
           text("righe"), text("biglietti"), code("terminale", 20)},
          {unique("chiave", {"chiave"}), index("oper", {"oper"})}};
}

// Files published together with a confirmation: from the commit that confirmed the document
// until the file has its final name, a row names the file (Windows name), the temporary file
// written beside it, and its text, so that a program stopped in between finishes the file at
// its next start.
TableDef pubblicazioni() {
  return {"pubblicazioni", {text("file"), text("temporaneo"), text("contenuto")}, {}};
}

// Document headers and lines. Each field lists the tables that carry it; the key of a
// header is unique so that a number taken meanwhile by another terminal is refused.
struct DocField {
  FieldDef field;
  std::string_view tables;  // names separated by blanks; empty: every table of its kind
};

bool carries(const DocField& f, std::string_view table) {
  if (f.tables.empty()) return true;
  for (std::string_view rest = f.tables; !rest.empty();) {
    const size_t blank = rest.find(' ');
    if (rest.substr(0, blank) == table) return true;
    rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
  }
  return false;
}

TableDef header(std::string name) {
  static const DocField fields[] = {
      {whole("codutente"), ""},
      {whole("anno"), ""},
      {whole("numero"), ""},
      {date("dataor"), ""},
      {date("dataco"), "testaof testao"},
      {date("datafa"), "reste"},
      {code("tipodoc", 12), ""},
      {code("codtipdoc", 2), "reste"},
      {whole("codfor"), "testaof testao"},
      {description("dscfornitore", 35), "testaof testao"},
      {whole("cliente"), "reste invte"},
      {description("dsccliente", 35), "reste invte"},
      {code("codlis", 2), "testao reste invte"},
      {code("fl1ts", 1), "testaof testao reste"},
      {code("fl2ts", 1), "testaof testao"},
      {code("fl3ts", 1), "testaof testao"},
      {code("regis", 1), "reste invte"},
      {code("commesso"), "testao invte"},
      {whole("codsede"), "invte"},
      {description("dscsede"), "invte"},
      {whole("agente"), "invte"},
      {whole("bolli"), "invte"},
      {code("causa"), "invte"},
  };
  TableDef t{
      name,
      {},
      {unique("primary", {"codutente", "anno", "numero"}), index("anno", {"anno", "numero"})}};
  for (const auto& f : fields)
    if (carries(f, name)) t.fields.push_back(f.field);
  if (name == "testao" || name == "testaof") t.indexes.push_back(index("codfor", {"codfor"}));
  return t;
}

TableDef lines(std::string name) {
  static const DocField fields[] = {
      {whole("codutente"), "ordinif ordini resmo"},
      {whole("codute"), "invmo"},
      {whole("bannoc"), ""},
      {whole("bnumer"), ""},
      {whole("bns"), ""},
      {date("bdator"), "ordinif ordini resmo"},
      {whole("articoli"), ""},
      {ean("eanrig"), ""},
      {description("descrizione", 35), ""},
      {code("unitam", 2), ""},
      {number("imballo"), "ordinif ordini resmo"},
      {number("colli"), ""},
      {number("quantita"), ""},
      {number("collic"), "ordinif ordini"},
      {number("quanci"), "ordinif ordini"},
      {number("costob"), "ordinif ordini"},
      {number("costof"), ""},
      {number("prezzo"), "resmo invmo"},
      {number("cosmp"), "invmo"},
      {number("totrig"), ""},
      {code("iva", 2), ""},
      {description("desgru", 20), ""},
      {description("desfor", 35), "invmo"},
      {code("tipmov", 2), ""},
      {code("tipodoc", 12), "invmo"},
      {code("codtipdoc", 2), "resmo"},
      {code("bflag1", 1), "ordini resmo invmo"},
      {description("dsccolore"), "invmo"},
      {code("taglia"), "invmo"},
      {code("commesso"), "invmo"},
      {code("lotto"), "ordini"},
  };
  TableDef t{name, {}, {index("documento", {"bannoc", "bnumer", "bns"})}};
  for (const auto& f : fields)
    if (carries(f, name)) t.fields.push_back(f.field);
  return t;
}

}  // namespace

std::vector<TableDef> store() {
  std::vector<TableDef> t{clienti(), articolo(), codean()};
  for (const char* name : {"ordine", "ordine2", "ordine3", "ordine4", "ordine5", "ordine6"})
    t.push_back(orderLines(name));
  t.push_back(pesoprodotti());
  t.push_back(testa());
  t.push_back(listi01());
  t.push_back(articoli());
  t.push_back(fornitori());
  t.push_back(operatorLines("inventario", false));
  t.push_back(operatorLines("carico", true));
  t.push_back(resi());
  t.push_back(scontrini());
  t.push_back(tipodoc());
  t.push_back(numeri());
  for (const char* name : {"testaof", "testao", "reste", "invte"}) t.push_back(header(name));
  for (const char* name : {"ordinif", "ordini", "resmo", "invmo"}) t.push_back(lines(name));
  t.push_back(casse());
  t.push_back(variazioniprezzi());
  t.push_back(pubblicazioni());
  t.push_back(scontriniincassa());
  return t;
}

}  // namespace negozio::data::tables
