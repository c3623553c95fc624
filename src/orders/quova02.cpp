#include "orders/quova02.h"

#include <initializer_list>
#include <optional>

#include "basic/errors.h"
#include "basic/regional.h"
#include "basic/text.h"
#include "data/connection.h"
#include "data/database.h"
#include "lookup/articoli.h"
#include "lookup/codes.h"
#include "lookup/prezzo.h"
#include "state/modulo1.h"
#include "state/schermi.h"
#include "ui/session.h"

namespace negozio::orders {

namespace {

constexpr const char* kAmount = "##,##0.00";
constexpr const char* kWeight = "##0.000";
constexpr double kMaxColli = 9999;
constexpr double kMaxQuantita = 999999;

bool startsWithUnknown(const std::string& description) {
  return text::left(description, 4) == "????";
}

std::optional<double> quantity(const std::string& s) {
  return lookup::Immissione::quantita(s);
}

using lookup::articleCode;

// The lines of an order table and the number the next one takes: the highest plus one (1 for
// an empty table). One aggregate rather than a pass over every line: a table that many
// tablets share holds hundreds of lines, and it is counted after every line written.
struct Conteggio {
  int32_t righe = 0;
  int16_t prossimo = 1;
};

int16_t dopo(const Value& ultimo) {
  return regional::increment16(ultimo.isNull() ? int16_t{0} : regional::cint(ultimo.toNumber()));
}

Conteggio conteggio(data::Database& db, const std::string& tabella) {
  auto rs = db.openRecordset("SELECT COUNT(*) AS righe, MAX(nseq) AS ultimo FROM " + tabella);
  Conteggio c;
  if (rs->eof()) return c;
  c.righe = regional::clng(rs->field("righe").toNumber());
  c.prossimo = dopo(rs->field("ultimo"));
  return c;
}

// The number alone, as a line is written inside the write lock: the highest number is read
// from its index, where counting the lines too would read every line of a table that many
// tablets share.
int16_t prossimoNumero(data::Database& db, const std::string& tabella) {
  auto rs = db.openRecordset("SELECT MAX(nseq) AS ultimo FROM " + tabella);
  return rs->eof() ? int16_t{1} : dopo(rs->field("ultimo"));
}

lookup::Scheda schedaOrdine() {
  lookup::Scheda k;
  k.nome = schermi::quova02;
  k.titolo = "Immissione Ordine";
  k.dimensioni = {8940, 10950};
  k.archivio = lookup::ArchivioRighe::Terminale;
  k.ean = {{360, 585, 4335, 255}, {360, 840, 4335, 720}, "Codice Ean"};
  k.codice = {{4920, 585, 3975, 255}, {4920, 840, 3975, 720}, "Codice Interno"};
  k.descrizione = {120, 1680, 8775, 885};
  k.quantita = {{4320, 2505, 2535, 255}, {4320, 2760, 2535, 1065}, "Quantità in Colli"};
  k.imballo = {{120, 4065, 1095, 255}, {120, 4320, 1095, 735}, "Imb."};
  k.totale = {{3600, 5025, 2175, 255}, {3600, 5280, 2175, 720}, "Totale Quantità"};
  k.costo = {{120, 5025, 2295, 255}, {120, 5280, 2295, 720}, "Costo + Iva"};
  k.conferma = {240, 7680, 4215, 1575};
  k.annulla = {4440, 7680, 4335, 1575};
  k.elimina = {240, 9240, 4215, 1575};
  k.uscita = {4440, 9240, 4335, 1575};
  k.giacenza = {{3120, 8625, 2055, 255}, {3120, 8880, 2055, 975}, "Giacenza"};
  k.prezzo = {{5400, 8625, 2175, 255}, {5400, 8880, 2175, 960}, "Prezzo Ven."};
  return k;
}

// Dates and times of the article as the screen shows them.
std::string timeText(const Value& v) {
  return v.kind() == Value::Kind::Date ? regional::timeOfDay(v.date()) : v.toText();
}

}  // namespace

Quova02::Quova02(ui::Session& s) : Immissione(s, schedaOrdine()) {
  for (ui::Control* c : std::initializer_list<ui::Control*>{
           &Command2, &Command3, &Label5,    &umw,     &Label6,  &giacew,    &Label11,
           &offew,    &Label12,  &margw,     &Label13, &dtorprw, &Label14,   &oraw,
           &Label15,  &tastiera, &tastiera2, &Frame1,  &ord,     &Command10, &Command11})
    c->setFont({"Arial Black", 8, true});
  for (ui::Control* c : std::initializer_list<ui::Control*>{&umw, &pesoprodottow})
    c->setFont({"Arial Black", 14, true});
  costow.setVisible(false);
  giacew.setVisible(false);
  tastiera.setVisible(false);
  tastiera2.setVisible(false);
  Frame1.setVisible(false);

  descrw.onClick([this] { toccoDescrizione(); });
  umw.onDblClick([this] { cicloUnita(); });
  Command2.onClick([this] { piu(); });
  Command3.onClick([this] { meno(); });
  evidenziaAnche({&umw, &descrw});
  selezionaEanAlFuoco(true);
  keyboards();
}

// The letter keyboard with the description search (target descrw) and the numeric keypad
// (target quanw) are the lookup components; the screen only shows and hides their panels.
void Quova02::keyboards() {
  ricerca_ = std::make_unique<lookup::DescriptionSearch>(
      *this, Frame1, ord, articolo, ordine.tag, Command10, Command11,
      [this](const std::string& codice) { sceltaRicerca(codice); });
  lettere_ = std::make_unique<lookup::LetterKeyboard>(
      *this, tastiera2, descrw, lookup::LetterKeyboard::Layout::OrderScreen, [this] {
        tastiera2.setVisible(false);
        ricerca_->cerca(descrw.text());
      });
  tastierino_ = std::make_unique<lookup::NumericKeypad>(*this, tastiera, quanw,
                                                        [this] { tastiera.setVisible(false); });
}

// ---- opening ----------------------------------------------------------------------------

// The order screen takes the price list "01" even before it knows its database.
void Quova02::primaDiAprire() {
  modulo1().codListino = "01";
  quanw.setText("");
  umw.setText("CT");
}

void Quova02::apertura() {
  Modulo1& m = modulo1();
  ordine.setDatabase(m.dbTerminale);
  ordine.recordSource = m.sqlOrdine;
  for (ui::Control* c : std::initializer_list<ui::Control*>{
           &Command5, &Command13,     &Command12, &Command1, &Command2, &Command3,  &descrw,
           &quanw,    &pesoprodottow, &totqw,     &imballow, &umw,      &tastiera2, &Frame1,
           &Label1,   &Label7,        &Label4,    &Label3,   &Label10,  &Label5,    &Label6})
    stretchTop(*c);
  caltot();
  sopraIlCampo(Label5, umw);
  sopraIlCampo(Label6, pesoprodottow);
  if (!m.eanCorr.trimmed().empty()) anagr();
}

// The total shows the number of lines; the next line gets the highest nseq + 1.
void Quova02::caltot() {
  Modulo1& m = modulo1();
  totqw.setText("0");
  m.numRighe = 0;
  m.progressivo = 0;
  const Conteggio c = conteggio(*terminale(), m.tabellaOrdine());
  m.numRighe = c.righe;
  totqw.setText(regional::plainNumber(m.numRighe));
  m.progressivo = c.prossimo;
}

// ---- barcode entry ----------------------------------------------------------------------

void Quova02::leggoEan() {
  Modulo1& m = modulo1();
  if (lookup::isLongCode(eanw.text())) {
    const lookup::LongCode code = lookup::readLongCode(eanw.text());
    if (code.ignored) return;
    eanw.setText(code.ean);
    if (code.weight) {
      pesoprodottow.setText(*code.weight);
      quanw.setText(pesoprodottow.text());
    }
  }
  if (!text::trim(eanw.text()).empty()) {
    // The lookup reads the quantity as a number: a typed text that is not one stops the
    // scan before the article changes.
    if (!quantitaLeggibile()) {
      msgBox(kQtaErrata);
      return;
    }
    m.eanCorr = "";
    m.codartCorr = 0;
    eanw.setText(lookup::extendTo13(eanw.text()));
    m.eanCorr = eanw.text();
    anagrOK();
    if (startsWithUnknown(descrw.text())) {
      nonInArchivio();
    } else if (!text::trim(descrw.text()).empty()) {
      quanw.setFocus();
    }
  }
  m.eanCorr = "";
}

// The code is not in the archive: the prompt asks whether to record it anyway, over this
// screen prepared again (hidden) with the pending code, on which its answers act.
void Quova02::nonInArchivio() {
  unload();
  session().show(schermi::quova02er);
  auto& preparata = static_cast<Quova02&>(session().load(schermi::quova02));
  preparata.chiaro();
}

void Quova02::anagrOK() {
  Modulo1& m = modulo1();
  if (quanw.text().empty()) quanw.setText("0");
  if (!m.eanCorr.trimmed().empty()) eanw.setText(m.eanCorr.trimmed());
  auto db = terminale();
  std::string imballo = "1";
  if (!m.eanCorr.trimmed().empty()) {
    m.codartCorr = 0;
    const std::string ean = text::trim(eanw.text());
    if (lookup::isStoreWeightCode(ean)) {
      // In-store weight barcode: article "Q" + six digits, the grams inside the code.
      if (auto b = lookup::findBarcode(*db, lookup::storeWeightKey(ean))) m.codartCorr = b->codare;
      quanw.setText(lookup::storeWeightQuantity(ean));
    } else if (auto b = lookup::findBarcode(*db, m.eanCorr.str())) {
      m.codartCorr = b->codare;
      if (!b->imballo.isNull()) imballo = regional::plainNumber(b->imballo.toNumber());
      if (quantity(quanw.text()).value_or(0) == 0) quanw.setText(imballo);
    }
    // The weight already recorded for the article on this terminal adds to the new one.
    const std::optional<double> stored = lookup::recordedWeight(*db, m.codartCorr, m.nomeUtente);
    if (stored)
      pesoprodottow.setText(
          regional::format(quantity(quanw.text()).value_or(0) + *stored, kWeight));
    else
      pesoprodottow.setText(quanw.text());
  }

  auto art = lookup::findArticle(*db, "articolo", m.codartCorr);
  if (!art) {
    descrw.setText(kNonEsiste);
  } else {
    descrw.setText(art->field("desart").toText());
    codcasaw.setText(art->field("codafo").toText());
    imballow.setText(imballo);
    if (quanw.text().empty()) quanw.setText("1");
    Prezzow.setText(regional::format(art->field("przart"), kAmount));
    if (const Value um = art->field("umart"); !um.isNull()) umw.setText(um.toText());
    const Value ultimo = art->field("quantiuo");
    if (!ultimo.isNull()) giacew.setText(ultimo.toText());
    if (auto costo = lookup::costWithVat(art->field("przart"), art->field("ivart")))
      costow.setText(*costo);
    if (!ultimo.isNull()) cimpw.setText(ultimo.toText());
    if (const Value d = art->field("datauo"); !d.isNull()) dtorprw.setText(d.toText());
    if (const Value t = art->field("orauo"); !t.isNull()) oraw.setText(timeText(t));
  }
  l_prezzo();
}

// ---- internal code ----------------------------------------------------------------------

void Quova02::leggoCodice() {
  Modulo1& m = modulo1();
  std::optional<int32_t> code;
  if (regional::isNumeric(codcasaw.text())) {
    try {
      code = regional::clng(codcasaw.text());
    } catch (const OverflowError&) {
    }
  }
  if (!code || !quantitaLeggibile()) {
    msgBox(kCodiceOQtaErrati);
    return;
  }
  m.eanCorr = "";
  m.codartCorr = *code;
  anagr();
  // Found by its code: the line goes under the article's own barcode, never under one left
  // in the field from another article.
  if (text::trim(eanw.text()).empty() && m.codartCorr != 0) {
    if (auto b = lookup::firstBarcodeOf(*terminale(), m.codartCorr))
      eanw.setText(text::trim(b->eanare));
  }
  quanw.setFocus();
}

void Quova02::anagr() {
  Modulo1& m = modulo1();
  articolo.setDatabase(m.dbGestionale);
  articolo.recordSource = "SELECT * FROM listi01 ";
  if (!m.eanCorr.trimmed().empty()) eanw.setText(m.eanCorr.trimmed());
  auto db = terminale();
  bool nonEsiste = false;

  if (!m.eanCorr.trimmed().empty()) {
    // A code the back office knows under another barcode or under its supplier code.
    auto back = gestionale();
    if (!lookup::findBarcode(*back, m.eanCorr.str()) &&
        !lookup::findArticle(*back, "listi01", m.codartCorr)) {
      auto listino = lookup::findArticleBySupplierCode(
          *back, "listi01", text::trim(text::mid(m.eanCorr.str(), 4, 9)));
      if (!listino) {
        descrw.setText(kNonEsiste);
        nonEsiste = true;
      } else {
        m.codartCorr = articleCode(listino->field("codart"));
        if (auto b = lookup::firstBarcodeOf(*back, m.codartCorr)) m.eanCorr = b->eanare;
      }
    }
  }
  if (!nonEsiste) {
    if (auto b = lookup::findBarcode(*db, m.eanCorr.str())) m.codartCorr = b->codare;
    if (m.codartCorr != 0) mostraArticolo(*db);
  }
  // Second chance: the barcode in the terminal's own list.
  if (startsWithUnknown(descrw.text())) {
    if (auto b = lookup::findBarcode(*db, m.eanCorr.str())) {
      if (quantity(quanw.text()).value_or(0) == 0) quanw.setText("1");
      m.codartCorr = b->codare;
      mostraArticolo(*db);
    }
  }
  l_prezzo();
}

// The terminal's article `codartCorr` on screen, as the code lookup shows it.
void Quova02::mostraArticolo(data::Database& terminale) {
  Modulo1& m = modulo1();
  auto art = lookup::findArticle(terminale, "articolo", m.codartCorr);
  if (!art) {
    descrw.setText(kNonEsiste);
    return;
  }
  if (quantity(quanw.text()).value_or(0) == 0) quanw.setText("1");
  descrw.setText(art->field("desart").toText());
  codcasaw.setText(std::to_string(m.codartCorr));
  imballow.setText(art->field("imbart").toText());
  costow.setText(regional::format(art->field("przart"), kAmount));
  if (auto costo = lookup::costWithVat(art->field("przart"), art->field("ivart")))
    costow.setText(*costo);
  if (const Value um = art->field("umart"); !um.isNull()) umw.setText(um.toText());
  if (const Value ultimo = art->field("quantiuo"); !ultimo.isNull()) {
    giacew.setText(ultimo.toText());
    cimpw.setText(ultimo.toText());
  }
  if (const Value d = art->field("datauo"); !d.isNull()) dtorprw.setText(d.toText());
  if (const Value t = art->field("orauo"); !t.isNull()) oraw.setText(timeText(t));
}

// Stock, offer and margin from the back office's live price list.
void Quova02::l_prezzo() {
  Modulo1& m = modulo1();
  const std::string ean = lookup::priceListEan(eanw.text());
  // Only a numeric code is replaced by its 13-digit form: a code of letters stays pending
  // as typed, so the prompt and the line keep it.
  if (regional::isNumeric(eanw.text())) m.eanCorr = ean;
  const auto row = lookup::findPriceListRow(*gestionale(), ean);
  if (!row) return;
  lookup::PriceFields f{Prezzow.text(), costow.text(), giacew.text(), offew.text(), margw.text()};
  lookup::applyPriceList(f, *row, session().clock().now());
  Prezzow.setText(f.prezzo);
  costow.setText(f.costo);
  giacew.setText(f.giacenza);
  offew.setText(f.offerta);
  margw.setText(f.margine);
}

// ---- search pick ------------------------------------------------------------------------

// The supplier's code of the touched row leads to the first barcode that carries it (codes
// compare without trailing blanks; the index keeps the stored order among equal codes).
void Quova02::sceltaRicerca(const std::string& codice) {
  Modulo1& m = modulo1();
  if (auto b = lookup::barcodeBySupplierCode(*terminale(), text::trim(codice))) {
    m.eanCorr = b->eanare;
    anagrOK();
  }
  Frame1.setVisible(false);
}

// ---- writing a line ---------------------------------------------------------------------

bool Quova02::quantitaLeggibile() const {
  return quantity(quanw.text()).has_value();
}

// The weight is written as a number: a text that is not one ("1,5 kg") is the operator's to
// correct, with everything on screen kept.
bool Quova02::pesoLeggibile() {
  if (text::trim(pesoprodottow.text()).empty() || quantity(pesoprodottow.text())) return true;
  msgBox(kQtaErrata);
  pesoprodottow.setFocus();
  return false;
}

// "Conferma": a line needs a code and a quantity other than zero.
void Quova02::conferma() {
  if (!pesoLeggibile()) return;
  if (quanw.text().empty()) quanw.setText("0");
  const std::optional<double> q = quantity(quanw.text());
  if (!q) {
    msgBox(kCodiceOQtaErrati);
    quanw.setFocus();
    return;
  }
  if (!text::trim(eanw.text()).empty() && *q != 0) {
    carica();
    eanw.setFocus();
  } else {
    msgBox(kCodiceOQtaErrati);
    quanw.setText("1");
    quanw.setFocus();
  }
}

// Enter in the quantity: any quantity from 1 up to the keypad's limit.
void Quova02::confermaQuantita() {
  if (!pesoLeggibile()) return;
  if (quanw.text().empty()) quanw.setText("0");
  const std::optional<double> q = quantity(quanw.text());
  if (!q || *q == 0 || *q >= kMaxQuantita) {
    msgBox(kQtaErrata);
    // A barcode scanned into the quantity is no quantity to keep for the next article.
    if (lookup::isBarcodeLike(quanw.text())) quanw.setText("");
  } else {
    carica();
  }
  eanw.setFocus();
}

void Quova02::carica() {
  Modulo1& m = modulo1();
  m.eanCorr = eanw.text();
  const std::optional<double> q = quantity(quanw.text());
  // Both readings of the quantity must stay within the limit: "12.000" is 12 to the leading
  // number but 12000 packs once written.
  if (!q || regional::val(quanw.text()) > kMaxColli || *q > kMaxColli) {
    msgBox(kQtaEccessiva, {}, ui::Icon::Critical);
  } else {
    // The line carries the back office's article code whenever the barcode is known there.
    if (!m.eanCorr.trimmed().empty() && !text::trim(text::left(m.eanCorr.str(), 5)).empty()) {
      if (auto b = lookup::findBarcode(*gestionale(), m.eanCorr.str())) m.codartCorr = b->codare;
    }
    auto db = terminale();
    data::Transaction t(db->connection());
    auto righe = db->openTable(m.tabellaOrdine());
    // The number is taken again inside the write transaction: terminals that share an order
    // table add and confirm lines all the time, and a number counted before another
    // terminal's confirmation emptied the table would keep the sequence climbing forever.
    m.progressivo = prossimoNumero(*db, m.tabellaOrdine());
    if (costow.text().empty()) costow.setText("0");
    if (umw.text().empty()) umw.setText("CT");
    if (descrw.text().empty()) descrw.setText(".");
    const double imballo = regional::val(imballow.text());
    righe->addNew();
    righe->setField("codcasa", Value(int64_t{m.codartCorr}));
    righe->setField("eanrig", Value(m.eanCorr.str()));
    righe->setField("codafo", Value(codcasaw.text()));
    righe->setField("nseq", Value(int64_t{m.progressivo}));
    righe->setField("descrizione", Value(descrw.text()));
    righe->setField("unitam", Value(umw.text()));
    righe->setField("prezzo", Value(costow.text()));
    righe->setField("colli", Value(quanw.text()));
    righe->setField("imballo", Value(imballo));
    righe->setField("quantita", Value(*q * imballo));
    righe->setField("iva", Value("10"));
    righe->setField("desfor", Value(m.descCliente.trimmed()));
    righe->setField("desgru", Value("."));
    righe->setField("tipord", Value(m.tipoOrdine.trimmed()));
    righe->update();

    // Running weight of the article on this terminal (the lookup added the stored one).
    if (pesoprodottow.text().empty()) pesoprodottow.setText("0");
    lookup::recordWeight(*db, m.codartCorr, m.nomeUtente, Value(pesoprodottow.text()));
    t.commit();
    eanw.setText("");
  }
  pulisci({&quanw, &descrw, &codcasaw, &imballow, &cimpw, &costow, &dtorprw, &Prezzow, &margw,
           &offew, &umw, &oraw, &pesoprodottow});
  caltot();
}

// ---- other controls ---------------------------------------------------------------------

void Quova02::elimina() {
  modulo1().eanCorr = eanw.text();
  ask(kCancellare, kTitoloCancellazione, ui::Icon::Question, [this](bool yes) {
    if (yes) cancellaRiga();
    pulisci({&eanw, &quanw, &descrw, &codcasaw, &imballow, &cimpw});
    eanw.setFocus();
  });
}

// Only the first line with the code goes: the same article may be on several lines.
void Quova02::cancellaRiga() {
  auto righe = terminale()->openTable(modulo1().tabellaOrdine());
  righe->setIndex("ean");
  righe->seek(Value(modulo1().eanCorr.trimmed()));
  if (righe->noMatch()) return;
  righe->del();
  caltot();
}

void Quova02::annulla() {
  modulo1().eanCorr = "";
  pulisci({&eanw, &quanw, &descrw, &codcasaw, &imballow, &cimpw, &costow, &dtorprw, &Prezzow,
           &margw, &offew, &umw, &oraw});
  eanw.setFocus();
}

void Quova02::piu() {
  if (quanw.text().empty()) {
    quanw.setText("1");
  } else if (regional::isNumeric(quanw.text())) {
    quanw.setText(regional::plainNumber(regional::cdbl(quanw.text()) + 1));
  }
}

void Quova02::meno() {
  if (quanw.text().empty()) {
    quanw.setText("1");
  } else if (regional::isNumeric(quanw.text())) {
    const double q = regional::cdbl(quanw.text()) - 1;
    quanw.setText(q <= 0 ? "1" : regional::plainNumber(q));
  }
}

void Quova02::cicloUnita() {
  const std::string& um = umw.text();
  if (um == "CT")
    umw.setText("BS");
  else if (um == "BS")
    umw.setText("PZ");
  else if (um == "PZ")
    umw.setText("PD");
  else if (um == "PD")
    umw.setText("CT");
}

// A touch on the quantity empties it and brings the numeric keypad on screen.
void Quova02::toccoQuantita() {
  quanw.setText("");
  tastiera.setVisible(true);
  tastiera.move(0, 6120);
  tastiera.setTop(modulo1().stretch(6120));
}

// A touch on the description opens the letter keyboard over the search results.
void Quova02::toccoDescrizione() {
  tastiera2.setVisible(true);
  Frame1.setVisible(false);
}

// With the article go the details the lookup showed of it.
void Quova02::accantonaArticolo() {
  Immissione::accantonaArticolo();
  pulisci({&pesoprodottow, &giacew, &dtorprw, &oraw, &offew, &margw});
}

// The confirm button keeps the colour the focus gave it.
void Quova02::chiaro() {
  for (ui::TextBox* t : {&eanw, &quanw, &umw, &codcasaw}) t->setBackColour(ui::kWindowColour);
}

// ---- answers of the not-in-archive prompt ---------------------------------------------

void Quova02::registraDaPrompt() {
  const std::optional<double> q = quantity(quanw.text());
  if (text::trim(quanw.text()).empty() || !q || *q == 0) {
    quanw.setFocus();
    return;
  }
  if (pesoLeggibile()) carica();
}

void Quova02::ritornoDaPrompt() {
  eanw.setFocus();
  eanw.selectAll();
}

}  // namespace negozio::orders
