/*
 * Implements the shelf-label marking screen on top of lookup::Immissione, with the field layout
 * built in schedaFrontalini. A code or article lookup puts the current EAN and article code into
 * the shared Modulo1 state. anagr then reads the back office's codean and listi01 tables to fill
 * the article's fields, and records the entry in articoloVoce_ and eanVoce_. carica marks the
 * matching codean rows inside one transaction; for each row, marca takes the next selection number
 * from Modulo1::ultimaTaglia. caltot recounts the marked rows after each marking. Returning from
 * the price screen restores the entry into Modulo1 and refreshes the prices, because that screen
 * clears the shared state.
 */
#include "prices/quova08.h"

#include <cmath>
#include <optional>

#include "basic/regional.h"
#include "basic/text.h"
#include "data/connection.h"
#include "data/database.h"
#include "lookup/articoli.h"
#include "prices/codici.h"
#include "prices/colori.h"
#include "state/modulo1.h"
#include "state/schermi.h"
#include "ui/session.h"

namespace negozio::prices {

namespace {

constexpr const char* kImporto = "##,##0.00";
constexpr const char* kPercento = "##0.00";
constexpr const char* kSenzaEan = "ATTENZIONE !!!! Articolo senza codice Ean ...";
// An exclusive bound: the largest number of labels accepted is 999998.
constexpr double kMassimoFrontalini = 999999;

lookup::Scheda schedaFrontalini() {
  lookup::Scheda k;
  k.nome = schermi::quova08;
  k.titolo = "Stampa Frontalini";
  k.dimensioni = {8940, 10950};
  // The opening asks for the terminal's file, though the marks go into the back office.
  k.archivio = lookup::ArchivioRighe::Terminale;
  k.ean = {{120, 120, 4575, 255}, {120, 375, 4575, 720}, "Codice Ean/Articolo"};
  k.codice = {{4800, 120, 3975, 255}, {4800, 375, 3975, 720}, "Cod.Articolo"};
  k.descrizione = {120, 1200, 8655, 885};
  k.quantita = {{120, 2205, 2775, 255}, {120, 2460, 2775, 1065}, "Nr.Frontalini"};
  k.totale = {{6000, 2205, 2775, 255}, {6000, 2460, 2775, 1065}, "Totale"};
  k.costo = {{120, 3645, 2775, 255}, {120, 3900, 2775, 720}, "Costo + Iva"};
  k.prezzo = {{3060, 3645, 2775, 255}, {3060, 3900, 2775, 720}, "Prezzo Vendita"};
  k.conferma = {240, 7680, 4215, 1575};
  k.annulla = {4440, 7680, 4335, 1575};
  k.elimina = {240, 9240, 4215, 1575};
  k.uscita = {4440, 9240, 4335, 1575};
  return k;
}

bool marcato(const Value& flagean) {
  // Trailing blanks in the stored flag are ignored, so "S " counts as marked; "S" is what marca
  // writes.
  return text::rtrim(flagean.toText()) == "S";
}

}  // namespace

Quova08::Quova08(ui::Session& s) : Immissione(s, schedaFrontalini()) {
  // The offer and margin fields are locked here, so they only ever show values computed by
  // l_prezzo.
  for (ui::TextBox* t : {&offew, &margw}) {
    t->setFont({"Arial Black", 14, true});
    t->setLocked(true);
  }
  for (ui::Label* l : {&Label11, &Label12}) l->setFont({"Arial Black", 8, true});
  for (ui::TextBox* t : {&costow, &Prezzow}) t->setLocked(true);
  // No pack and no stock on this screen.
  for (ui::Control* c : std::initializer_list<ui::Control*>{&Label4, &imballow, &Label8, &cimpw})
    c->setVisible(false);
  Command5.setBackColour(kBordoAttivo);
  // The price screen opens on Modulo1's current EAN, which is the article shown here.
  Prezzow.onDblClick([this] { session().show(schermi::quova08b); });
  // Back from the price change: the article shown takes its new price.
  onActivate([this] { ricompare(); });
}

void Quova08::chiaro() {
  Immissione::chiaro();
  // Reapplied after the base reset so that the confirm button keeps the grey the constructor gave
  // it.
  Command5.setBackColour(kBordoAttivo);
}

// ---- opening -----------------------------------------------------------------------------

// Selection numbers go on from the highest one in the table, so that they keep counting
// across restarts; an empty table, or one without numbers, leaves the last one handed out.
void Quova08::apertura() {
  auto rs = gestionale()->openRecordset("SELECT Max(taglia) AS ultima FROM codean");
  if (!rs->eof()) {
    const Value ultima = rs->field("ultima");
    // An all-null column (an empty table) leaves the counter where it was.
    if (!ultima.isNull()) modulo1().ultimaTaglia = regional::cint(ultima.toNumber());
  }
  caltot();
  // anagr shows whatever article Modulo1 holds when the screen opens.
  anagr();
}

void Quova08::caltot() {
  // Set to "0" first, so the count stays 0 when the query returns no row.
  totqw.setText("0");
  auto rs = gestionale()->openRecordset("SELECT Count(*) AS n FROM codean WHERE flagean = 'S' ");
  if (!rs->eof()) totqw.setText(regional::plainNumber(rs->field("n").toNumber()));
}

// ---- lookup ------------------------------------------------------------------------------

void Quova08::leggoEan() {
  // A blank field leaves the current article and its entry untouched.
  if (text::trim(eanw.text()).empty()) return;
  Modulo1& m = modulo1();
  m.eanCorr = "";
  m.codartCorr = 0;
  // The current code is cleared before the lookup, so a failed lookup shows nothing left over from
  // the last article.
  pulisci({&descrw, &codcasaw, &costow, &Prezzow, &offew, &margw});
  const std::optional<CodiceLetto> letto = leggiCodice(*terminale(), eanw.text());
  if (letto) {
    m.eanCorr = letto->ean;
    m.codartCorr = letto->codart;
    anagr();
  } else {
    descrw.setText(kNonEsiste);  // a text that is not a number names no article
  }
  if (text::left(descrw.text(), 4) == "????") chiaro();
  // A scan confirmed on an article marks it at once, for one label.
  if (articoloVoce_ != 0) {
    const std::optional<double> q = quantita(quanw.text());
    if (q && *q != 0) {
      quanw.setText("1");
      carica();
    }
  }
  // Cleared only after carica, which reads the code back from this field.
  eanw.setText("");
  if (loaded() && visible()) eanw.setFocus();
}

void Quova08::leggoCodice() {
  // With eanCorr blank, anagr looks the article up by codartCorr and takes its first barcode.
  Modulo1& m = modulo1();
  m.eanCorr = "";
  const std::optional<int32_t> codice = lookup::typedArticleCode(codcasaw.text());
  // Non-numeric text and code 0 both leave no entry, so a later Conferma cannot mark the previous
  // article.
  if (!codice || *codice == 0) {
    pulisciVoce();
    descrw.setText(kNonEsiste);
    codcasaw.setFocus();
    return;
  }
  m.codartCorr = *codice;
  pulisci({&eanw, &descrw, &costow, &Prezzow, &offew, &margw});
  anagr();
  // No automatic marking here: the operator enters the number of labels and confirms.
  if (articoloVoce_ != 0) quanw.setFocus();
}

// The article of eanCorr, or of codartCorr when eanCorr is blank: then its first barcode
// stands for it, so that it can be marked and its prices shown.
void Quova08::anagr() {
  Modulo1& m = modulo1();
  // The entry is dropped first, so every early return below leaves nothing to mark or to refresh.
  pulisciVoce();
  eanw.setText(m.eanCorr.trimmed());
  auto db = gestionale();
  auto codean = db->openTable("codean");
  if (!m.eanCorr.trimmed().empty()) {
    codean->setIndex("keyean");
    codean->seek(Value(m.eanCorr.str()));
    if (codean->noMatch()) {
      descrw.setText(kNonEsiste);
      return;
    }
    m.codartCorr = lookup::articleCode(codean->field("codare"));
    // Already marked rows are reported, but the lookup goes on; marking them again overwrites
    // their count and selection number.
    if (marcato(codean->field("flagean"))) msgBox(kGiaCaricato, {}, ui::Icon::Information);
  } else if (m.codartCorr != 0) {
    codean->setIndex("codare");
    codean->seek(Value(int64_t{m.codartCorr}));
    // No barcode for the article leaves eanCorr blank; carica then reports an article without an
    // EAN.
    if (!codean->noMatch()) {
      m.eanCorr = codean->field("eanare").toText();
      eanw.setText(m.eanCorr.trimmed());
      if (marcato(codean->field("flagean"))) msgBox(kGiaCaricato, {}, ui::Icon::Information);
    }
  }
  if (m.codartCorr == 0) return;
  auto art = lookup::findArticle(*db, "listi01", m.codartCorr);
  if (!art) {
    msgBox(kInesistente, {}, ui::Icon::Critical);
    eanw.setFocus();
    return;
  }
  const std::optional<double> q = quantita(quanw.text());
  // Defaults an empty or zero quantity to one label.
  if (!q || *q == 0) quanw.setText("1");
  descrw.setText(art->field("desart").toText());
  codcasaw.setText(std::to_string(m.codartCorr));
  costow.setText(costoConIva(art->field("cofart"), art->field("ivart")));
  l_prezzo();
  // Recorded after l_prezzo; from here on carica may also mark this article's first barcode.
  articoloVoce_ = m.codartCorr;
  eanVoce_ = m.eanCorr.trimmed();
  if (loaded() && visible()) quanw.setFocus();
}

// Price, promotional price and the margin, on the promotional price when there is one.
void Quova08::l_prezzo() {
  Modulo1& m = modulo1();
  // An eanCorr that is empty, or blank in its first five characters, shows no prices.
  if (text::trim(text::left(m.eanCorr.str(), 5)).empty()) return;
  auto db = gestionale();
  const auto b = lookup::findBarcode(*db, m.eanCorr.str());
  if (!b) return;
  auto art = lookup::findArticle(*db, "listi01", b->codare);
  if (!art) return;
  const Value ivart = art->field("ivart");
  const Value przpub = art->field("przpub");
  const Value przsal = art->field("przsal");
  Prezzow.setText(regional::format(przpub, kImporto));
  costow.setText(costoConIva(art->field("cofart"), ivart));
  // The offer price is shown even when it is 0, but the cost switches to the offer cost only for a
  // non-zero offer.
  if (!przsal.isNull()) offew.setText(regional::format(przsal, kImporto));
  if (!przsal.isNull() && przsal.toNumber() != 0)
    costow.setText(costoConIva(art->field("cosoff"), ivart));

  const auto prezzo = regional::parseNumber(Prezzow.text());
  const auto costo = regional::parseNumber(costow.text());
  const auto offerta = regional::parseNumber(offew.text());
  if (!prezzo || !costo) return;
  // Price 10, cost 6 and offer 8 give (10 - 6) / 8 x 100 = 50.00; without an offer, the divisor is
  // the list price, so 10 and 6 give 40.00.
  if (offerta && *offerta != 0)
    margw.setText(regional::format((*prezzo - *costo) / *offerta * 100, kPercento));
  else if (!przpub.isNull() && przpub.toNumber() != 0)
    margw.setText(regional::format((*prezzo - *costo) / przpub.toNumber() * 100, kPercento));
}

void Quova08::ricompare() {
  // Nothing was looked up, so there is no price to refresh.
  if (articoloVoce_ == 0) return;
  Modulo1& m = modulo1();
  // The price screen clears Modulo1's EAN when it saves or leaves, so the entry's own copies are
  // put back before l_prezzo reads them.
  m.eanCorr = eanVoce_;
  m.codartCorr = articoloVoce_;
  l_prezzo();
}

// ---- marking -----------------------------------------------------------------------------

bool Quova08::frontaliniValidi() {
  const std::optional<double> q = quantita(quanw.text());
  // 2.5, 0 and 999999 are all refused; 1 through 999998 pass.
  if (q && *q >= 1 && *q < kMassimoFrontalini && *q == std::floor(*q)) return true;
  rifiutaQuantita();
  return false;
}

void Quova08::confermaQuantita() {
  if (frontaliniValidi()) carica();
}

void Quova08::conferma() {
  if (frontaliniValidi()) carica();
}

// The article's first barcode, when this entry's lookup found the article, and the barcode in
// the EAN field are marked, in one transaction; the same row reached both ways is marked twice
// and takes two selection numbers.
void Quova08::carica() {
  Modulo1& m = modulo1();
  // The code is read back from the field, so whatever it holds now is what gets marked.
  m.eanCorr = text::trim(eanw.text());
  const std::string ean = m.eanCorr.trimmed();
  if (ean.empty()) {
    // The message about a missing EAN appears only for the article this entry found; otherwise it
    // asks for a code.
    if (articoloVoce_ != 0 && m.codartCorr == articoloVoce_)
      msgBox(kSenzaEan, {}, ui::Icon::Critical);
    else
      msgBox(kInserireCodice);
    eanw.setFocus();
    return;
  }
  const double frontalini = regional::cdbl(quanw.text());
  // The article's first barcode is marked only while the article and the code in the field both
  // still match the entry that found them.
  const bool dellaVoce = m.codartCorr != 0 && m.codartCorr == articoloVoce_ && ean == eanVoce_;
  auto db = gestionale();
  int marcate = 0;
  {
    // Both seeks and both updates run in one transaction, committed only after every row has been
    // written.
    data::Transaction tx(db->connection());
    auto codean = db->openTable("codean");
    if (dellaVoce) {
      codean->setIndex("codare");
      codean->seek(Value(int64_t{m.codartCorr}));
      if (!codean->noMatch()) {
        marca(*codean, frontalini);
        ++marcate;
      }
    }
    // Runs even after the first mark, so a barcode that is also the article's first barcode gets
    // marked twice.
    codean->setIndex("keyean");
    codean->seek(Value(ean));
    if (!codean->noMatch()) {
      marca(*codean, frontalini);
      ++marcate;
    }
    tx.commit();
  }
  // Neither seek found a row: the code is reported as unknown, and the fields stay as they were
  // for correction.
  if (marcate == 0) {
    descrw.setText(kNonEsiste);
    eanw.setFocus();
    return;
  }
  // The count is refreshed before the fields are cleared for the next scan.
  caltot();
  pulisci({&eanw, &quanw, &descrw, &codcasaw, &Prezzow, &costow, &margw, &offew});
  eanw.setFocus();
  m.eanCorr = "";
  m.codartCorr = 0;
  pulisciVoce();
}

void Quova08::marca(data::RecordsetBase& riga, double frontalini) {
  Modulo1& m = modulo1();
  // Each marked row takes a fresh value of the shared counter, advanced by regional::increment16
  // before it is written.
  m.ultimaTaglia = regional::increment16(m.ultimaTaglia);
  riga.edit();
  riga.setField("flagean", Value("S"));
  riga.setField("sta_eti", Value("S"));
  // Stores the label count as a double, as cdbl read it from the quantity field.
  riga.setField("neti", Value(frontalini));
  riga.setField("taglia", Value(int64_t{m.ultimaTaglia}));
  riga.update();
}

// ---- clearing ----------------------------------------------------------------------------

void Quova08::pulisciVoce() {
  // Without an entry, carica marks only the barcode typed in the field, and ricompare does
  // nothing.
  articoloVoce_ = 0;
  eanVoce_.clear();
}

// Neither removes a mark.
void Quova08::elimina() {
  annulla();
}

// Only eanCorr is reset; codartCorr keeps its value until the next lookup.
void Quova08::annulla() {
  modulo1().eanCorr = "";
  pulisciVoce();
  pulisci({&eanw, &quanw, &descrw, &codcasaw, &Prezzow, &margw, &costow, &offew});
  eanw.setFocus();
}

}  // namespace negozio::prices
