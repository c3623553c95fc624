/*
 * Count entry for one operator. A scanned barcode or a typed article code is looked up in the
 * barcode and `listi01` tables, and the operator's line in the count table is shown. `carica` then
 * adds the packages and the quantity to that line, or creates it. A line is found by operator plus
 * article code, or by operator plus barcode when `rigaPerEan()` holds. The current article travels
 * in Modulo1's `eanCorr` and `codartCorr` between `anagr`, `carica`, `sfoglia` and the grid, and
 * both are cleared after each write. `apertura` binds the `inventario` data control to the
 * management database for the current operator, and `elimina` returns to the Conta's grid screen.
 */
#include "entry/immissione_conta.h"

#include "basic/regional.h"
#include "basic/text.h"
#include "data/database.h"
#include "entry/scheda_righe.h"
#include "lookup/articoli.h"
#include "state/modulo1.h"
#include "ui/session.h"

namespace negozio::entry {

namespace {
// Display pattern for the cost and sale price boxes filled by `anagr`.
constexpr const char* kImporto = "###,##0.00";
}

// The same card as `schedaRighe`, but read from the management database, with its own captions for
// code, cost and price.
lookup::Scheda ImmissioneConta::schedaConta(std::string nome, std::string titolo,
                                            std::string totale) {
  lookup::Scheda k = schedaRighe(std::move(nome), std::move(titolo), std::move(totale));
  k.archivio = lookup::ArchivioRighe::Gestionale;
  k.codice.testo = "Cod.Art.";
  k.costo.testo = "Costo no Iva";
  k.prezzo.testo = "Prezzo Vendita";
  return k;
}

ImmissioneConta::ImmissioneConta(ui::Session& s, lookup::Scheda scheda, Conta conta)
    : Immissione(s, std::move(scheda)), conta_(std::move(conta)) {
  // The counted quantity and the operator number are only shown, never typed.
  for (ui::TextBox* t : {&qinvw, &operw}) {
    t->setFont({"Arial Black", 14, true});
    t->setLocked(true);
  }
  Label5.setFont({"Arial Black", 8, true});
  Label6.setFont({"Arial Black", 8, true});
  // The stock box is only ever emptied on these screens.
  Label8.setVisible(false);
  cimpw.setVisible(false);
  eanw.onKeyDown([this](const std::string& key) { sfoglia(key); });
}

// `glue` is placed between the table and the operator number. For example, " WHERE oper =" with
// operator 3 gives "SELECT * FROM <table> WHERE oper =3".
std::string ImmissioneConta::queryOperatore(const std::string& glue) const {
  return "SELECT * FROM " + conta_.tabella + glue + std::to_string(modulo1().operatore);
}

// Shows the operator whose lines this screen reads and writes.
void ImmissioneConta::primaDiAprire() {
  operw.setText(std::to_string(modulo1().operatore));
}

void ImmissioneConta::apertura() {
  inventario.setDatabase(modulo1().dbGestionale);
  // `queryCarico` is expected to end where the operator number can be appended.
  inventario.recordSource = conta_.queryCarico + std::to_string(modulo1().operatore);
  caltot();
  // Opened on an article ("Vedo articolo" of the grid): shown at once.
  if (!modulo1().eanCorr.trimmed().empty()) anagr();
}

// The operator's packages; lines without a quantity count as nothing.
void ImmissioneConta::caltot() {
  // Only the lines of the current operator are summed, so each operator sees their own total.
  sommaColli(conta_.tabella + " WHERE oper = " + std::to_string(modulo1().operatore));
}

// Seeks the operator's line: by the index on (oper, code) when `ean` is empty, otherwise by the
// index on (oper, barcode). On true, `righe` is left positioned on that line.
bool ImmissioneConta::cercaRiga(data::TableRecordset& righe, int32_t codice,
                                const std::string& ean) {
  // The operator is the first key of both indexes.
  const Value oper(int64_t{modulo1().operatore});
  if (ean.empty()) {
    righe.setIndex("opercod");
    righe.seek({oper, Value(int64_t{codice})});
  } else {
    righe.setIndex("operean");
    righe.seek({oper, Value(ean)});
  }
  return !righe.noMatch();
}

// ---- lookup ------------------------------------------------------------------------------

void ImmissioneConta::anagr() {
  Modulo1& m = modulo1();
  eanw.setText(m.eanCorr.trimmed());
  // Rebinds the grid to the operator's lines, whichever query was bound before.
  inventario.recordSource = queryOperatore(" WHERE oper =");
  auto db = database();
  auto righe = db->openTable(conta_.tabella);
  // By the article code typed: its line gives the barcode it was counted under.
  if (const auto codice = lookup::typedArticleCode(codcasaw.text())) {
    m.codartCorr = *codice;
    if (cercaRiga(*righe, m.codartCorr, "")) {
      if (const Value q = righe->field("quantita"); !q.isNull()) qinvw.setText(q.toText());
      if (const Value e = righe->field("eanrig"); !e.isNull()) {
        m.eanCorr = e.toText();
        eanw.setText(m.eanCorr.trimmed());
      }
    }
  }
  // A line found by barcode shows its quantity. This may be the same line the code search just
  // found.
  if (!m.eanCorr.trimmed().empty() && cercaRiga(*righe, 0, m.eanCorr.trimmed())) {
    if (const Value q = righe->field("quantita"); !q.isNull()) qinvw.setText(q.toText());
  }
  // An unknown barcode stops the lookup: only the description box says so, and the other fields
  // stay empty.
  if (!m.eanCorr.trimmed().empty()) {
    auto b = lookup::findBarcode(*db, m.eanCorr.str());
    if (!b) {
      descrw.setText(kNonEsiste);
      return;
    }
    m.codartCorr = b->codare;
  }
  if (m.codartCorr != 0) {
    auto art = lookup::findArticle(*db, "listi01", m.codartCorr);
    if (!art) {
      // `articoloMancante()` decides whether the lookup goes on without article data.
      if (!articoloMancante()) return;
    } else {
      // On barcode lines the quantity is typed afresh for each scan.
      if (rigaPerEan()) quanw.setText("");
      descrw.setText(art->field("desart").toText());
      codcasaw.setText(std::to_string(m.codartCorr));
      imballow.setText(art->field("imbart").toText());
      costow.setText(regional::format(art->field("cofart"), kImporto));
      Prezzow.setText(regional::format(art->field("przpub"), kImporto));
    }
  }
  // Found by its code: the line goes under the article's barcode.
  if (text::trim(text::left(m.eanCorr.str(), 5)).empty()) {
    if (auto b = lookup::firstBarcodeOf(*db, m.codartCorr)) eanw.setText(text::trim(b->eanare));
  }
}

// ---- entry -------------------------------------------------------------------------------

void ImmissioneConta::leggoEan() {
  if (text::trim(eanw.text()).empty()) return;
  Modulo1& m = modulo1();
  // `normalizza` gives the form under which the code is stored and searched.
  m.eanCorr = normalizza(eanw.text());
  // A scan is a new article: the code of the one shown before must not take its place.
  pulisci({&codcasaw, &descrw, &imballow, &qinvw, &costow, &Prezzow});
  m.codartCorr = 0;
  anagr();
  if (loaded() && visible()) dopoLettura();
}

void ImmissioneConta::leggoCodice() {
  // `codiceDigitato()` gates the lookup. With no usable code nothing changes.
  if (!codiceDigitato()) return;
  anagr();
  if (loaded() && visible()) quanw.setFocus();
}

void ImmissioneConta::carica() {
  Modulo1& m = modulo1();
  m.eanCorr = text::trim(eanw.text());
  const std::string ean = m.eanCorr.trimmed();
  bool scrivi = true;
  // With neither barcode nor code, nothing is written. The fields are still cleared below, unless
  // `articoloMancante()` stops here.
  if (ean.empty() && m.codartCorr == 0) {
    if (!articoloMancante()) return;
    scrivi = false;
  }
  auto db = database();
  if (scrivi && !ean.empty()) {
    if (auto b = lookup::findBarcode(*db, ean)) {
      m.codartCorr = b->codare;
    } else {
      // The lookup has already said the code is unknown: a code left from an earlier
      // article never receives the entry.
      if (m.codartCorr == 0 && !articoloMancante()) return;
      scrivi = false;
    }
  }
  if (scrivi && ean.empty() && !rigaPerEan()) {
    // An article without any barcode: its line could not be told apart in the count. Goods
    // received are recorded all the same, on the line of the article code.
    msgBox(kSenzaEan, {}, ui::Icon::Critical);
    scrivi = false;
  }
  if (scrivi) {
    auto art = lookup::findArticle(*db, "listi01", m.codartCorr);
    const std::optional<double> colli = colliDaScrivere();
    const std::optional<double> q = quantita(quanw.text());
    if (!art) {
      msgBox(kInesistente, {}, ui::Icon::Critical);
    } else if (colli && q) {
      auto righe = db->openTable(conta_.tabella);
      // On barcode lines the operator's line is keyed by the barcode. Otherwise it is keyed by the
      // article code, and an empty barcode is passed.
      const bool trovata = cercaRiga(*righe, m.codartCorr, rigaPerEan() ? ean : "");
      if (trovata) {
        righe->edit();
      } else {
        righe->addNew();
        righe->setField("codcasa", Value(int64_t{m.codartCorr}));
        righe->setField("eanrig", Value(m.eanCorr.str()));
      }
      // Descriptions are cut to 35 characters. On barcode lines the text is taken as it appears in
      // the description box.
      righe->setField(
          "descrizione",
          Value(text::left(rigaPerEan() ? descrw.text() : art->field("desart").toText(), 35)));
      righe->setField("unitam", art->field("umart"));
      righe->setField("prezzo", art->field("przart"));
      // Adds to the stored value of a found line. A null counts as nothing. For example, 3 stored
      // colli plus 2 counted gives 5. A new line takes the counted value as it is.
      const auto somma = [&](const char* campo, double v) {
        const Value prima = trovata ? righe->field(campo) : Value();
        righe->setField(campo, Value(prima.isNull() ? v : prima.toNumber() + v));
      };
      somma("colli", *colli);
      somma("quantita", *q);
      righe->setField("imballo", art->field("imbart"));
      righe->setField("iva", art->field("ivart"));
      // On barcode lines the supplier is the one selected on the screen. Otherwise it is the
      // article's supplier, and the code is not written.
      if (rigaPerEan()) {
        righe->setField("desfor", Value(text::left(m.desforSel.trimmed(), 35)));
        righe->setField("codfor", Value(int64_t{m.codforSel}));
      } else {
        righe->setField("desfor", Value(text::left(art->field("desfor").toText(), 35)));
      }
      righe->setField("desgru", Value(text::left(art->field("desgru").toText(), 20)));
      righe->setField("oper", Value(int64_t{m.operatore}));
      righe->update();
    }
  }
  // The fields are cleared and the current article reset whether or not a line was written.
  pulisci({&descrw, &codcasaw, &imballow, &qinvw, &costow, &Prezzow});
  dopoScrittura();
  eanw.setFocus();
  m.eanCorr = "";
  m.codartCorr = 0;
  caltot();
}

// A code the archive does not know, counted all the same at the operator's word: its own
// line under the barcode, added to when counted again.
void ImmissioneConta::scriviSconosciuto(const std::string& ean, double q) {
  auto righe = database()->openTable(conta_.tabella);
  // Unknown codes have code 0, so they are found by the operator's barcode index.
  const bool trovata = cercaRiga(*righe, 0, ean);
  if (trovata) {
    righe->edit();
  } else {
    righe->addNew();
    righe->setField("codcasa", Value(int64_t{0}));
    righe->setField("eanrig", Value(ean));
    righe->setField("descrizione", Value(kNonEsiste));
    righe->setField("oper", Value(int64_t{modulo1().operatore}));
  }
  // The same amount goes to both packages and quantity. For example, 4 counted twice gives 8 in
  // each.
  for (const char* campo : {"colli", "quantita"}) {
    const Value prima = trovata ? righe->field(campo) : Value();
    righe->setField(campo, Value(prima.isNull() ? q : prima.toNumber() + q));
  }
  righe->update();
}

// Down arrow: the next line after the code typed, of any operator.
void ImmissioneConta::sfoglia(const std::string& key) {
  if (key != "down") return;
  Modulo1& m = modulo1();
  m.eanCorr = eanw.text();
  inventario.setDatabase(m.dbGestionale);
  // No operator filter here: the next line may belong to any operator. `codiceSql` prepares the
  // typed text for the literal.
  inventario.recordSource =
      "SELECT * FROM " + conta_.tabella + " where eanrig > '" + codiceSql(m.eanCorr.str()) + "' ";
  inventario.refresh();
  data::Recordset& rs = inventario.recordset();
  // The second line after the typed code becomes current. With one line or none, the typed text
  // stays current.
  if (rs.recordCount() > 1) {
    rs.moveFirst();
    rs.moveNext();
    m.eanCorr = rs.field("eanrig").toText();
  }
  m.codartCorr = 0;
  // A code whose first five characters are blank is not looked up.
  if (!text::trim(text::left(m.eanCorr.str(), 5)).empty()) {
    pulisci({&codcasaw, &descrw, &imballow, &qinvw, &costow, &Prezzow});
    anagr();
    if (loaded() && visible()) quanw.setFocus();
  }
}

void ImmissioneConta::elimina() {
  modulo1().eanCorr = eanw.text();
  // Deletion only happens after confirmation. In both cases the fields are cleared and the grid is
  // shown again.
  ask(kEliminare, kTitoloEliminare, ui::Icon::Critical, [this](bool yes) {
    Modulo1& m = modulo1();
    if (yes && !m.eanCorr.trimmed().empty()) {
      auto righe = database()->openTable(conta_.tabella);
      // Deletes only the current operator's line under that barcode.
      if (cercaRiga(*righe, 0, m.eanCorr.trimmed())) righe->del();
    }
    pulisci({&eanw, &quanw, &descrw, &codcasaw, &imballow, &cimpw});
    // The session and the grid name are read before `unload()`, and only these locals are used
    // after it.
    ui::Session& s = session();
    const std::string griglia = conta_.griglia;
    unload();
    s.show(griglia);
  });
}

// Drops the current barcode and clears the entry fields, including the counted quantity, without
// writing anything.
void ImmissioneConta::annulla() {
  modulo1().eanCorr = "";
  pulisci({&eanw, &quanw, &descrw, &codcasaw, &imballow, &qinvw, &cimpw});
  eanw.setFocus();
}

}  // namespace negozio::entry
