#include "prices/quova08b.h"

#include <initializer_list>
#include <optional>

#include "basic/regional.h"
#include "basic/text.h"
#include "data/database.h"
#include "lookup/articoli.h"
#include "lookup/prezzo.h"
#include "prices/calcolo.h"
#include "prices/codici.h"
#include "prices/colori.h"
#include "state/modulo1.h"
#include "state/schermi.h"
#include "ui/session.h"

namespace negozio::prices {

namespace {

constexpr const char* kImporto = "##,##0.00";
constexpr const char* kPercento = "##0.00";
constexpr int kTastieraTop = 6960;
constexpr int kLimiteRicarica = 1000;

std::optional<double> numero(const std::string& s) {
  return regional::parseNumber(s);
}

// The stored markup as the screen shows it: "0" when there is none.
std::string testoRicarica(const Value& ricart) {
  const std::string t = regional::format(ricart, kPercento);
  return t.empty() ? "0" : t;
}

// Bare digits typed on the keypad are cents.
bool soloCifre(const std::string& s) {
  return s.find(',') == std::string::npos && s.find('.') == std::string::npos;
}

}  // namespace

Quova08b::Quova08b(ui::Session& s)
    : Form(s, schermi::quova08b, "Modifica Prezzo Vendta", {8940, 10950}) {
  for (ui::Control* c : controls()) c->setFont({"Arial Black", 8, true});
  for (ui::Control* c : std::initializer_list<ui::Control*>{
           &eanw, &codcasaw, &codicenorlw, &descrw, &Prezzow, &costow, &offew, &margw, &ricaw,
           &nuovopvw, &Command5, &Nuovo, &Annulla, &Command1, &Command16, &Command15})
    c->setFont({"Arial Black", 14, true});
  for (ui::TextBox* t : {&codicenorlw, &descrw, &Prezzow, &costow, &offew}) t->setLocked(true);
  // Digits in three rows beside "INVIO" and "USCITA": 7 8 9 / 4 5 6 / 1 2 3 0.
  const char* righe[] = {"789", "456", "1230"};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; righe[r][c]; ++c) {
      const char cifra = righe[r][c];
      auto& tasto = add<ui::Button>(tastiera, std::string("cifra") + cifra,
                                    ui::Rect{120 + c * 2120, 240 + r * 1160, 2060, 1100},
                                    std::string(1, cifra));
      tasto.setFont({"Arial Black", 20, true});
      tasto.onClick([this, cifra] { this->cifra(cifra); });
    }
  tastiera.setVisible(false);
  chiaro();

  onLoad([this] { apertura(); });
  eanw.onEnter([this] { leggoCodice(); });
  eanw.onClick([this] { toccoEan(); });
  codcasaw.onEnter([this] { leggoCodiceArticolo(); });
  ricaw.onChange([this] {
    if (!scrivendo_ && regional::isNumeric(ricaw.text())) prezzoDaRicarica();
  });
  ricaw.onClick([this] { toccoRicarica(); });
  margw.onEnter([this] { prezzoDaMargine(); });
  nuovopvw.onEnter([this] { invioPrezzo(); });
  nuovopvw.onClick([this] { toccoPrezzo(); });
  nuovopvw.onChange([this] {
    if (!scrivendo_) modo_ = Modo::Prezzo;  // typed by the operator
  });
  Command5.onClick([this] { conferma(); });
  Nuovo.onClick([this] { nuovo(); });
  Annulla.onClick([this] { nuovo(); });
  Command1.onClick([this] { uscita(); });
  Command16.onClick([this] { invio(); });
  Command15.onClick([this] { nascondiTastiera(); });
  for (ui::Control* c :
       std::initializer_list<ui::Control*>{&eanw, &codcasaw, &nuovopvw, &ricaw, &margw, &Command5})
    c->onGotFocus([this, c] { evidenzia(*c); });
}

std::shared_ptr<data::Database> Quova08b::terminale() {
  return session().engine().open(session().root().database(modulo1().dbTerminale));
}

std::shared_ptr<data::Database> Quova08b::gestionale() {
  return session().engine().open(session().root().database(modulo1().dbGestionale));
}

// ---- opening and lookup ------------------------------------------------------------------

void Quova08b::apertura() {
  Modulo1& m = modulo1();
  m.codartCorr = 0;
  m.annoDoc = session().clock().now().year;
  eanw.setText("");
  m.codListino = "01";
  if (m.dbTerminale.empty()) {
    msgBox(kNoArchivio, {}, ui::Icon::Information);
    return;
  }
  // Opened on an article (the label screen hands its article over).
  if (!m.eanCorr.trimmed().empty()) {
    caricaArticolo();
    if (mostrato_ != 0) ricaw.setFocus();
  }
}

void Quova08b::leggoCodice() {
  if (text::trim(eanw.text()).empty()) return;
  Modulo1& m = modulo1();
  m.eanCorr = "";
  m.codartCorr = 0;
  svuotaArticolo();
  const std::optional<CodiceLetto> letto = leggiCodice(*terminale(), eanw.text());
  if (!letto) {
    msgBox(kCodiceNonNumerico, {}, ui::Icon::Information);
    eanw.setFocus();
    eanw.selectAll();
    return;
  }
  m.eanCorr = letto->ean;
  m.codartCorr = letto->codart;
  if (letto->daCodiceArticolo) eanw.setText(text::trim(letto->ean));
  codicenorlw.setText(std::to_string(m.codartCorr));
  caricaArticolo();
  if (text::left(descrw.text(), 4) == "????")
    chiaro();
  else if (!descrw.text().empty())
    ricaw.setFocus();
}

// By the article code: the article's barcode takes the place of what the EAN field held.
void Quova08b::leggoCodiceArticolo() {
  Modulo1& m = modulo1();
  m.eanCorr = "";
  const std::optional<int32_t> codice = lookup::typedArticleCode(codcasaw.text());
  if (!codice) {
    msgBox(kCodiceNonNumerico, {}, ui::Icon::Information);
    codcasaw.setFocus();
    return;
  }
  const std::string digitato = codcasaw.text();
  svuotaArticolo();
  codcasaw.setText(digitato);
  m.codartCorr = *codice;
  caricaArticolo();
  if (mostrato_ != 0) ricaw.setFocus();
}

// The article of eanCorr (or of codartCorr when eanCorr is blank), from the back office.
void Quova08b::caricaArticolo() {
  Modulo1& m = modulo1();
  mostrato_ = 0;
  auto db = gestionale();
  if (!text::trim(text::left(m.eanCorr.str(), 5)).empty()) {
    const auto b = lookup::findBarcode(*db, m.eanCorr.str());
    if (!b) {
      descrw.setText(kNonEsiste);
      return;
    }
    m.codartCorr = b->codare;
  }
  if (m.codartCorr == 0) {
    descrw.setText(kNonEsiste);
    return;
  }
  auto art = lookup::findArticle(*db, "listi01", m.codartCorr);
  if (!art) {
    msgBox(kInesistente, {}, ui::Icon::Critical);
    eanw.setFocus();
    return;
  }
  // The EAN field names the article shown, so that its price is saved on it: the code handed
  // over, or the article's first barcode when it was found by its code.
  if (m.eanCorr.trimmed().empty()) {
    const auto primo = lookup::firstBarcodeOf(*db, m.codartCorr);
    eanw.setText(primo ? text::trim(primo->eanare) : "");
  } else if (text::trim(eanw.text()).empty()) {
    eanw.setText(m.eanCorr.trimmed());
  }
  mostraArticolo(m.codartCorr, *art);
}

// Description, cost, price, offer, margin and markup of the article. The markup is first the
// stored one, filled without computing a price (the proposal is the price in force); only an
// article without a stored markup gets one computed from its price, and the proposal then
// follows from it, rounded to 5 cents.
void Quova08b::mostraArticolo(int32_t codart, data::TableRecordset& art) {
  const Value ivart = art.field("ivart");
  const Value przpub = art.field("przpub");
  const Value ricart = art.field("ricart");
  descrw.setText(art.field("desart").toText());
  codcasaw.setText(std::to_string(codart));
  codicenorlw.setText(std::to_string(codart));
  impostaRicarica(testoRicarica(ricart));
  Prezzow.setText(regional::format(przpub, kImporto));
  impostaPrezzo(regional::format(przpub, kImporto), Modo::Prezzo);
  costow.setText(costoConIva(art.field("cofart"), ivart));
  const lookup::PriceListRow riga{art.field("qgia"), przpub, art.field("przsal"),
                                  art.field("data1"), art.field("data2")};
  if (lookup::offerRunning(riga, session().clock().now())) {
    offew.setText(regional::format(riga.przsal, kImporto));
    costow.setText(costoConIva(art.field("cosoff"), ivart));
  }
  if (offew.text().empty()) offew.setText("0");
  mostrato_ = codart;

  const std::optional<double> prezzo = numero(Prezzow.text()), costo = numero(costow.text());
  const std::optional<double> offerta = numero(offew.text());
  if (offerta && *offerta != 0) {
    if (prezzo && costo)
      margw.setText(regional::format((*prezzo - *costo) / *offerta * 100, kPercento));
    return;
  }
  if (przpub.isNull() || przpub.toNumber() == 0) return;
  if (prezzo && costo)
    margw.setText(regional::format((*prezzo - *costo) / przpub.toNumber() * 100, kPercento));
  ricaw.setText(testoRicarica(ricart));  // the same text: no change, no price computed
  const std::optional<double> ricarica = numero(ricaw.text());
  if (ricarica && *ricarica == 0 && prezzo && costo && *costo != 0)
    ricaw.setText(regional::format((*prezzo - *costo) / *costo * 100, kPercento));
}

void Quova08b::svuotaArticolo(bool codiceTrovato) {
  mostrato_ = 0;
  for (ui::TextBox* t : {&descrw, &codcasaw, &Prezzow, &costow, &margw, &offew}) t->setText("");
  if (codiceTrovato) codicenorlw.setText("");
  impostaPrezzo("", Modo::Prezzo);
}

// ---- the new price -----------------------------------------------------------------------

// The price from the markup on the cost, rounded to 5 cents, and the margin it gives.
void Quova08b::prezzoDaRicarica() {
  if (nuovopvw.text().empty()) impostaPrezzo("0", modo_);
  if (!regional::isNumeric(nuovopvw.text())) {
    msgBox(kPrezzoNonValido, {}, ui::Icon::Information);
    nuovopvw.setFocus();
    return;
  }
  if (!regional::isNumeric(ricaw.text())) {
    msgBox(kRicaricaNonValida, {}, ui::Icon::Information);
    ricaw.setFocus();
    return;
  }
  if (!regional::isNumeric(costow.text())) {
    msgBox(kCostoNonValido, {}, ui::Icon::Information);
    costow.setFocus();
    return;
  }
  const double costo = valoreMonetario(regional::cdbl(costow.text()));
  if (costo == 0) msgBox(kCostoNullo, {}, ui::Icon::Information);
  const double ricarica = regional::cdbl(ricaw.text());
  if (regional::intPart(ricarica) > kLimiteRicarica) {
    msgBox(kRicaricaOltre1000, {}, ui::Icon::Information);
    ricaw.setFocus();
    return;
  }
  if (ricarica == 0) {
    msgBox(kRicaricaZero, {}, ui::Icon::Information);
    ricaw.setFocus();
    return;
  }
  // A markup of -100 % or less leaves no price at all.
  if (ricarica <= -100) {
    msgBox(kRicaricaSotto100, {}, ui::Icon::Information);
    ricaw.setFocus();
    return;
  }
  const double prezzo = prices::prezzoDaRicarica(costo, ricarica);
  impostaPrezzo(regional::format(prezzo, "#,###,##0.00"), Modo::Ricarica);
  if (const auto m = margine(prezzo, costo)) margw.setText(regional::format(*m, kPercento));
}

// The price that gives the margin typed on it (no rounding to 5 cents).
void Quova08b::prezzoDaMargine() {
  if (margw.text().empty() || !nuovopvw.text().empty()) return;
  const std::optional<double> m = numero(margw.text());
  if (!m) {
    msgBox(kMargineZero);
    margw.setText("");
    margw.setFocus();
    return;
  }
  if (*m == 0) return;
  if (*m >= 100) {
    msgBox(kMargineOltre100, {}, ui::Icon::Information);
    margw.setFocus();
    return;
  }
  const std::optional<double> costo = numero(costow.text());
  if (!costo) {
    msgBox(kCostoNonValido, {}, ui::Icon::Information);
    costow.setFocus();
    return;
  }
  impostaPrezzo(regional::format(*prices::prezzoDaMargine(*costo, *m), kPercento), Modo::Margine);
  margw.setText(regional::format(*m, kPercento));
  nuovopvw.setFocus();
}

// Markup and margin follow the price on screen. The price stays as it is: it is the operator's
// (typed, or set from a markup or a margin), and a markup computed back from it is not a new
// markup to compute a price from.
void Quova08b::invio() {
  if (regional::isNumeric(nuovopvw.text())) {
    double v = regional::cdbl(nuovopvw.text());
    Modo modo = modo_;
    if (digitaPrezzo_ && soloCifre(nuovopvw.text())) {
      v /= 100;
      modo = Modo::Prezzo;
    }
    impostaPrezzo(regional::format(v, "###,##0.00"), modo);
    if (const std::optional<double> c = numero(costow.text())) {
      if (const auto r = ricaricaDaPrezzo(v, *c))
        impostaRicarica(regional::format(*r, "###,##0.00"));
      if (v != 0) margw.setText(regional::format((v - *c) / v * 100, "###,##0.00"));
    }
  }
  conferma();
}

void Quova08b::conferma() {
  Modulo1& m = modulo1();
  if (!regional::isNumeric(margw.text())) {
    msgBox(kMargineZero);
    margw.setText("");
    margw.setFocus();
    return;
  }
  const std::optional<double> prezzo = numero(nuovopvw.text());
  // A price below zero is refused as a missing one: no shelf sells at a negative price.
  if (!prezzo || *prezzo <= 0) {
    msgBox(kInserirePrezzo);
    impostaPrezzo("", modo_);
    nuovopvw.setFocus();
    if (prezzo && *prezzo == 0) digitaPrezzo_ = digitaRicarica_ = false;
    return;
  }
  m.importo = nuovopvw.text();
  m.formattaImporto();
  impostaPrezzo(m.importo, modo_);
  if (margw.text().empty()) margw.setText("0");
  if (regional::cdbl(margw.text()) == 0) {
    msgBox(kMargineZero);
    margw.setText("");
    margw.setFocus();
    return;
  }
  if (ricaw.text().empty()) impostaRicarica("0");
  const std::optional<double> ricarica = numero(ricaw.text());
  if (!ricarica || *ricarica == 0) {
    msgBox(kRicaricaNulla);
    impostaRicarica("");
    ricaw.setFocus();
    return;
  }
  salva(true);
}

// Enter in the new price: a price above 0 is saved at once, without the checks of "Conferma".
void Quova08b::invioPrezzo() {
  if (regional::isNumeric(nuovopvw.text())) {
    Modulo1& m = modulo1();
    m.importo = nuovopvw.text();
    m.formattaImporto();
    impostaPrezzo(m.importo, modo_);
    if (regional::cdbl(nuovopvw.text()) > 0) {
      salva(false);
      return;
    }
  }
  impostaPrezzo("", modo_);
  nuovopvw.setFocus();
}

// The price is saved on the article the EAN field names, which must be the one on screen
// when there is one: a code changed without Enter would otherwise take another article's price.
void Quova08b::salva(bool daConferma) {
  Modulo1& m = modulo1();
  std::string codice = text::trim(eanw.text());
  if (!codice.empty() && text::length(codice) < 13)
    codice = regional::format(Value(codice), "0000000000000");
  m.eanCorr = codice;
  auto db = gestionale();
  int32_t codart = mostrato_;
  if (!codice.empty()) {
    const auto b = lookup::findBarcode(*db, codice);
    if (mostrato_ != 0 && (!b || b->codare != mostrato_)) {
      msgBox(kCodiceCambiato, {}, ui::Icon::Information);
      eanw.setFocus();
      return;
    }
    codart = b ? b->codare : 0;
  }
  m.codartCorr = codart;
  Variazione v;
  v.codart = codart;
  v.prezzo = regional::cdbl(nuovopvw.text());
  v.margine = numero(margw.text()).value_or(0);
  v.ricarica = numero(ricaw.text()).value_or(0);
  v.modo = modo_;
  v.terminale = text::trim(m.nomeUtente);
  v.quando = session().clock().now();
  if (codart == 0 || !registraVariazione(*db, v)) {
    msgBox(kInesistente, {}, ui::Icon::Critical);
  } else {
    eanw.setText("");
  }
  fine(daConferma);
}

void Quova08b::fine(bool daConferma) {
  svuotaArticolo();
  impostaRicarica("");
  modulo1().eanCorr = "";
  eanw.setFocus();
  if (daConferma) digitaPrezzo_ = digitaRicarica_ = false;
}

// ---- buttons, keypad, focus --------------------------------------------------------------

// The markup keeps its text.
void Quova08b::nuovo() {
  eanw.setText("");
  svuotaArticolo();
  modulo1().eanCorr = "";
  eanw.setFocus();
}

void Quova08b::uscita() {
  eanw.setText("");
  svuotaArticolo(false);
  modulo1().eanCorr = "";
  unload();
}

void Quova08b::toccoEan() {
  modulo1().eanCorr = eanw.text();
  modulo1().codartCorr = 0;
}

void Quova08b::toccoPrezzo() {
  impostaPrezzo("", Modo::Prezzo);
  digitaPrezzo_ = true;
  digitaRicarica_ = false;
  mostraTastiera();
}

void Quova08b::toccoRicarica() {
  ricaw.setText("");
  digitaRicarica_ = true;
  digitaPrezzo_ = false;
  mostraTastiera();
}

void Quova08b::cifra(char c) {
  if (digitaRicarica_)
    ricaw.setText(ricaw.text() + c);  // a change: the price follows the markup
  else
    impostaPrezzo(nuovopvw.text() + c, Modo::Prezzo);
}

void Quova08b::mostraTastiera() {
  tastiera.move(0, kTastieraTop);
  tastiera.setVisible(true);
}

void Quova08b::nascondiTastiera() {
  tastiera.setVisible(false);
  (digitaRicarica_ ? ricaw : nuovopvw).setFocus();
}

void Quova08b::chiaro() {
  for (ui::TextBox* t : {&nuovopvw, &eanw, &codcasaw}) t->setBackColour(ui::kWindowColour);
  margw.setBackColour(kRossoChiaro);
  ricaw.setBackColour(kBordoAttivo);
  Command5.setBackColour(kBordoAttivo);
}

void Quova08b::evidenzia(ui::Control& c) {
  chiaro();
  c.setBackColour(ui::kYellow);
  for (ui::TextBox* t : {&nuovopvw, &ricaw, &margw})
    if (&c == t) t->selectAll();
  // The keypad comes up with the margin, though it cannot type into it.
  if (&c == &margw) mostraTastiera();
}

void Quova08b::impostaPrezzo(std::string testo, Modo modo) {
  scrivendo_ = true;
  nuovopvw.setText(std::move(testo));
  scrivendo_ = false;
  modo_ = modo;
}

void Quova08b::impostaRicarica(std::string testo) {
  scrivendo_ = true;
  ricaw.setText(std::move(testo));
  scrivendo_ = false;
}

}  // namespace negozio::prices
