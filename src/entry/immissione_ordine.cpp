#include "entry/immissione_ordine.h"

#include "basic/regional.h"
#include "basic/text.h"
#include "data/database.h"
#include "entry/scheda_righe.h"
#include "lookup/articoli.h"
#include "lookup/codes.h"
#include "state/modulo1.h"
#include "ui/session.h"

namespace negozio::entry {

namespace {

constexpr const char* kImporto = "##,##0.00";

lookup::Scheda schedaOrdine(std::string nome, std::string totale) {
  lookup::Scheda k = schedaRighe(std::move(nome), "Immissione Ordine", std::move(totale));
  k.archivio = lookup::ArchivioRighe::Terminale;
  k.codice.testo = "Cod.Interno";
  k.costo.testo = "Costo + Iva";
  k.prezzo.testo = "Prezzo Ven.";
  return k;
}

bool conCodice(const std::string& ean) {
  return !text::trim(text::left(ean, 5)).empty();
}

}  // namespace

ImmissioneOrdine::ImmissioneOrdine(ui::Session& s, std::string nome, std::string totale,
                                   std::string tabella)
    : Immissione(s, schedaOrdine(std::move(nome), std::move(totale))),
      tabella_(std::move(tabella)) {
  for (ui::TextBox* t : {&qinvw, &margw, &offew, &statow}) {
    t->setFont({"Arial Black", 14, true});
    t->setLocked(true);
  }
  for (ui::Label* l : {&Label5, &Label6, &Label11, &Label12}) l->setFont({"Arial Black", 8, true});
  // The stock box is only ever emptied on these screens.
  Label8.setVisible(false);
  cimpw.setVisible(false);
  selezionaEanAlFuoco(true);
  eanw.onKeyDown([this](const std::string& key) { sfoglia(key); });
}

void ImmissioneOrdine::apertura() {
  Modulo1& m = modulo1();
  // The lookups seek by index; the data controls keep the screen's queries for browsing.
  articolo.setDatabase(m.dbTerminale);
  articolo.recordSource = "SELECT * FROM listi01";
  ordine.setDatabase(m.dbTerminale);
  ordine.recordSource = "SELECT * FROM " + tabella_;
  caltot();
  if (!m.eanCorr.trimmed().empty()) anagr();
}

// Every line of the table: the packages added up, lines without them count as nothing.
void ImmissioneOrdine::caltot() {
  sommaColli(tabella_);
}

void ImmissioneOrdine::anagr() {
  Modulo1& m = modulo1();
  eanw.setText(m.eanCorr.trimmed());
  ordine.recordSource = "SELECT * FROM " + tabella_;
  auto db = database();
  mostrato_ = false;
  qinvw.setText("");  // what an earlier article had on its line is not this one's
  {
    auto righe = db->openTable(tabella_);
    righe->setIndex("ean");
    righe->seek(Value(m.eanCorr.str()));
    if (!righe->noMatch())
      if (const Value c = righe->field("colli"); !c.isNull()) qinvw.setText(c.toText());
  }
  // The article is read once: by its barcode, or by the in-store rule.
  std::unique_ptr<data::TableRecordset> art;
  bool perBarcode = false;
  if (conCodice(m.eanCorr.str())) {
    if (auto b = lookup::findBarcode(*db, m.eanCorr.str())) {
      m.codartCorr = b->codare;
      statow.setText("");
      perBarcode = true;
    } else {
      // In-store codes carry the article code in characters 4 to 12.
      const std::string cifre = text::mid(m.eanCorr.str(), 4, 9);
      const std::optional<double> n =
          regional::isNumeric(cifre) ? regional::parseNumber(cifre) : std::nullopt;
      std::optional<int32_t> codice;
      if (n && *n >= 0 && *n <= 2147483647.0) codice = regional::clng(*n);
      if (codice) art = lookup::findArticle(*db, "listi01", *codice);
      if (!art) {
        descrw.setText(kNonEsiste);
        return;
      }
      m.codartCorr = *codice;
    }
  }
  if (m.codartCorr == 0) return;
  if (!art) art = lookup::findArticle(*db, "listi01", m.codartCorr);
  if (!art) {
    msgBox(kInesistente, {}, ui::Icon::Critical);
    eanw.setFocus();
    return;
  }
  const std::optional<double> q = quantita(quanw.text());
  if (!q || *q == 0) quanw.setText("1");
  descrw.setText(art->field("desart").toText());
  codcasaw.setText(std::to_string(m.codartCorr));
  imballow.setText(art->field("imbart").toText());
  costow.setText(regional::format(art->field("przart"), kImporto));
  mostrato_ = true;
  if (perBarcode) l_prezzo(*art);
}

// Selling price and margin of the article a barcode named.
void ImmissioneOrdine::l_prezzo(const data::TableRecordset& articolo) {
  const Value przpub = articolo.field("przpub");
  Prezzow.setText(regional::format(przpub, kImporto));
  if (przpub.isNull() || przpub.toNumber() == 0) return;
  const auto prezzo = regional::parseNumber(Prezzow.text());
  const auto costo = regional::parseNumber(costow.text());
  if (prezzo && costo)
    margw.setText(regional::format((*prezzo - *costo) / przpub.toNumber() * 100, "##0.00"));
}

void ImmissioneOrdine::leggoEan() {
  if (text::trim(eanw.text()).empty()) return;
  Modulo1& m = modulo1();
  m.eanCorr = lookup::codiceOrdine(eanw.text());
  m.codartCorr = 0;
  anagr();
  if (mostrato_ && !m.eanCorr.trimmed().empty()) {
    const std::optional<double> q = quantita(quanw.text());
    if (q && *q != 0) {
      if (*q >= 999999) {
        msgBox(kQtaErrata);
        quanw.setText("1");
      } else {
        carica();
      }
    }
  }
  eanw.setText("");
  if (loaded() && visible()) eanw.setFocus();
}

// By the article code: the line goes under the article's first barcode, as a scan of it
// would (a line under a blank barcode could not be told from another).
void ImmissioneOrdine::leggoCodice() {
  Modulo1& m = modulo1();
  mostrato_ = false;
  if (!codiceDigitato()) return;
  anagr();
  if (!mostrato_) return;
  if (auto b = lookup::firstBarcodeOf(*database(), m.codartCorr)) {
    // Read as a scan of that barcode: its line's quantity, the price and the margin.
    m.eanCorr = b->eanare;
    anagr();
    if (mostrato_ && loaded() && visible()) quanw.setFocus();
  } else {
    msgBox(kSenzaEan, {}, ui::Icon::Critical);
    mostrato_ = false;
  }
}

void ImmissioneOrdine::carica() {
  Modulo1& m = modulo1();
  auto db = database();
  if (conCodice(m.eanCorr.str()))
    if (auto b = lookup::findBarcode(*db, m.eanCorr.str())) m.codartCorr = b->codare;
  auto art = mostrato_ ? lookup::findArticle(*db, "listi01", m.codartCorr) : nullptr;
  const std::optional<double> q = quantita(quanw.text());
  if (!art || !q) {
    msgBox(kInesistente, {}, ui::Icon::Critical);
  } else {
    auto righe = db->openTable(tabella_);
    righe->setIndex("ean");
    righe->seek(Value(m.eanCorr.str()));
    if (righe->noMatch()) {
      righe->addNew();
      righe->setField("codcasa", Value(int64_t{m.codartCorr}));
      righe->setField("eanrig", Value(m.eanCorr.str()));
    } else {
      righe->edit();
    }
    const Value imbart = art->field("imbart");
    righe->setField("descrizione", Value(text::left(descrw.text(), 35)));
    righe->setField("unitam", art->field("umart"));
    righe->setField("prezzo", art->field("przart"));
    righe->setField("colli", Value(*q));
    righe->setField("quantita", Value((imbart.isNull() ? 0.0 : imbart.toNumber()) * *q));
    righe->setField("imballo", imbart);
    righe->setField("iva", art->field("ivart"));
    righe->setField("desfor", Value(text::left(m.desforSel.trimmed(), 35)));
    righe->setField("codfor", Value(int64_t{m.codforSel}));
    righe->setField("desgru", Value(text::left(art->field("desgru").toText(), 20)));
    righe->update();
    eanw.setText("");
  }
  mostrato_ = false;
  quanw.setText("1");
  pulisci(
      {&descrw, &codcasaw, &imballow, &qinvw, &cimpw, &costow, &Prezzow, &margw, &offew, &statow});
  eanw.setFocus();
  caltot();
}

// Down arrow: the next line after the code typed.
void ImmissioneOrdine::sfoglia(const std::string& key) {
  if (key != "down") return;
  Modulo1& m = modulo1();
  m.eanCorr = eanw.text();
  ordine.setDatabase(m.dbTerminale);
  ordine.recordSource =
      "SELECT * FROM " + tabella_ + " where eanrig > '" + codiceSql(m.eanCorr.str()) + "' ";
  ordine.refresh();
  data::Recordset& rs = ordine.recordset();
  if (rs.recordCount() > 1) {
    rs.moveFirst();
    rs.moveNext();
    m.eanCorr = rs.field("eanrig").toText();
  }
  m.codartCorr = 0;
  if (conCodice(m.eanCorr.str())) {
    anagr();
    if (loaded() && visible()) quanw.setFocus();
  }
}

// The line of the barcode shown goes, without a question; the fields stay as they are.
void ImmissioneOrdine::elimina() {
  auto righe = database()->openTable(tabella_);
  righe->setIndex("ean");
  righe->seek(Value(text::trim(eanw.text())));
  if (!text::trim(eanw.text()).empty() && !righe->noMatch()) righe->del();
  caltot();
  eanw.setFocus();
}

void ImmissioneOrdine::annulla() {
  modulo1().eanCorr = "";
  mostrato_ = false;
  pulisci({&eanw, &quanw, &descrw, &codcasaw, &imballow, &qinvw, &cimpw, &costow, &Prezzow, &margw,
           &offew, &statow});
  eanw.setFocus();
}

}  // namespace negozio::entry
