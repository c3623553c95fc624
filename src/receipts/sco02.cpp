#include "receipts/sco02.h"

#include <memory>
#include <utility>

#include "basic/regional.h"
#include "basic/text.h"
#include "data/database.h"
#include "lookup/articoli.h"
#include "lookup/tastiera.h"
#include "receipts/trasferimento.h"
#include "state/modulo1.h"
#include "state/schermi.h"
#include "ui/colours.h"
#include "ui/session.h"

namespace negozio::receipts {

namespace {

constexpr const char* kImporto = "###,##0.00";
constexpr ui::Colour kAzzurro = 0x00FF8080;  // RGB 128, 128, 255: a line was just written

lookup::Scheda schedaScontrino() {
  lookup::Scheda k;
  k.nome = schermi::sco02;
  k.titolo = "Inserimento Articoli";
  k.dimensioni = {8940, 10950};
  k.archivio = lookup::ArchivioRighe::Gestionale;
  k.ean = {{120, 120, 4335, 255}, {120, 375, 4335, 720}, "Codice Ean"};
  k.codice = {{4560, 120, 2055, 255}, {4560, 375, 2055, 720}, "Cod.Art."};
  k.descrizione = {120, 1200, 8775, 720};
  k.quantita = {{120, 2040, 2295, 255}, {120, 2295, 2295, 720}, "Quantità"};
  k.imballo = {{2520, 2040, 1095, 255}, {2520, 2295, 1095, 720}, "Imb."};
  k.costo = {{4920, 2040, 1815, 255}, {4920, 2295, 1815, 720}, "Costo no Iva"};
  k.prezzo = {{6840, 2040, 1935, 255}, {6840, 2295, 1935, 720}, "Prezzo Vendita"};
  k.totale = {{120, 3240, 2295, 255}, {120, 3495, 2295, 720}, "Totale Q.tà"};
  k.giacenza = {{6720, 120, 2055, 255}, {6720, 375, 2055, 720}, ""};
  k.conferma = {120, 7440, 4215, 1500};
  k.annulla = {4440, 7440, 4335, 1500};
  k.elimina = {120, 9000, 4215, 1500};
  k.uscita = {4440, 9000, 4335, 1500};
  return k;
}

// An in-store price barcode: 13 characters beginning "2" (an article priced by the
// counter) or "99" (a scale ticket, one fixed article for all).
bool codicePrezzo(const std::string& code) {
  return text::length(code) == 13 && (text::left(code, 1) == "2" || text::left(code, 2) == "99");
}

// The article of a price barcode (0 when none) and the price printed in it (characters 8
// to 12, cents; 0 when they are not digits).
std::pair<int32_t, double> articoloDaPrezzo(data::Database& db, const std::string& code) {
  const std::string query = text::left(code, 2) == "99"
                                ? "SELECT * FROM codean WHERE  mid(eanare,1,12)= '990000000000'"
                                : "SELECT * FROM codean WHERE  mid(eanare,1,7)= '" +
                                      data::sqlEscape(text::left(code, 7)) + "'";
  auto rs = db.openRecordset(query);
  const int32_t codart = rs->eof() ? 0 : lookup::articleCode(rs->field("codare"));
  const std::string cents = text::mid(code, 8, 5);
  const double prezzo = regional::isNumeric(cents) ? regional::cdbl(cents) / 100 : 0;
  return {codart, prezzo};
}

}  // namespace

Sco02::Sco02(ui::Session& s) : Immissione(s, schedaScontrino()) {
  for (ui::TextBox* t : {&ivaw, &qinvw, &operw, &dtorprw}) t->setFont({"Arial Black", 14, true});
  for (ui::Label* l : {&Label11, &Label5, &Label6}) l->setFont({"Arial Black", 8, true});
  for (ui::TextBox* t : {&qinvw, &operw, &ivaw}) t->setLocked(true);
  // Never filled on this screen: emptied with the others only.
  for (ui::Control* c : std::initializer_list<ui::Control*>{&Label8, &cimpw, &dtorprw})
    c->setVisible(false);
  tastierino();
  eanw.onKeyDown([this](const std::string& key) { sfoglia(key); });
}

void Sco02::tastierino() {
  static constexpr const char* kTasti[3][4] = {
      {"7", "8", "9", "0"}, {"4", "5", "6", ","}, {"1", "2", "3", "CANC"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) {
      const std::string caption = kTasti[r][c];
      const std::string name = caption == ","      ? "cifraVirgola"
                               : caption == "CANC" ? "cifraCanc"
                                                   : "cifra" + caption;
      auto& key = add<ui::Button>(*this, name, ui::Rect{120 + c * 2175, 4440 + r * 975, 2100, 900},
                                  caption);
      key.setFont({"Arial Black", 18, true});
      if (caption == "CANC")
        key.onClick([this] { quanw.setText(""); });
      else
        key.onClick([this, caption] { lookup::appendKey(quanw, caption); });
    }
}

std::string Sco02::filtro() const {
  return " WHERE oper = " + std::to_string(modulo1().operatore);
}

// ---- opening ------------------------------------------------------------------------------

void Sco02::primaDiAprire() {
  operw.setText(std::to_string(modulo1().operatore));
}

// The header row is written the first time the pre-receipt is opened; a line handed over by
// the receipt view is shown ready to be changed.
void Sco02::apertura() {
  Modulo1& m = modulo1();
  auto db = gestionale();
  if (statoScontrino(*db, m.operatore) == Stato::Nuovo) {
    auto righe = db->openTable("scontrini");
    righe->addNew();
    righe->setField("oper", Value(int64_t{m.operatore}));
    righe->setField("eanrig", Value(std::to_string(m.operatore)));
    righe->setField("codope", Value(13));
    righe->setField("trx", Value("P"));
    righe->setField("descrizione", Value(m.descCliente.trimmed()));
    righe->setField("desfor", Value(m.descCliente.trimmed()));
    righe->setField("data", Value(session().clock().now().dateOnly()));
    righe->setField("quantita", Value(0));
    righe->setField("prezzo", Value(0));
    righe->update();
  }
  caltot();
  const std::string consegnato = m.eanCorr.trimmed();
  if (consegnato.empty()) return;
  eanw.setText(consegnato);
  leggoEan();
  if (const auto q = quantitaDellaRiga(consegnato)) quanw.setText(regional::plainNumber(*q));
}

// ---- lookup -------------------------------------------------------------------------------

std::optional<double> Sco02::quantitaDellaRiga(const std::string& ean) {
  auto rs = gestionale()->openRecordset("SELECT quantita FROM scontrini" + filtro() +
                                        " and codope <> 13 and eanrig = '" +
                                        codiceSql(text::trim(ean)) + "'");
  if (rs->eof() || rs->field("quantita").isNull()) return std::nullopt;
  return rs->field("quantita").toNumber();
}

void Sco02::anagr(bool perCodice) {
  Modulo1& m = modulo1();
  if (!m.eanCorr.trimmed().empty()) eanw.setText(m.eanCorr.trimmed());
  auto db = gestionale();
  // An article code typed: the article's line of this pre-receipt is the one changed.
  if (perCodice) {
    auto rs = db->openRecordset("SELECT eanrig FROM scontrini" + filtro() +
                                " and codope = 2 and codcasa = " + std::to_string(m.codartCorr));
    if (!rs->eof() && !rs->field("eanrig").isNull()) {
      m.eanCorr = rs->field("eanrig").toText();
      eanw.setText(m.eanCorr.trimmed());
    }
  }
  const std::string ean = m.eanCorr.trimmed();
  std::optional<double> prezzo;
  if (codicePrezzo(ean)) {
    const auto [codart, p] = articoloDaPrezzo(*db, ean);
    m.codartCorr = codart;
    prezzo = p;
  } else if (!ean.empty()) {
    const auto b = lookup::findBarcode(*db, ean);
    m.codartCorr = b ? b->codare : 0;
  }
  auto art = m.codartCorr != 0 ? lookup::findArticle(*db, "listi01", m.codartCorr) : nullptr;
  if (!art) {
    // Unknown code or article: said in the description; the operator stays on the receipt.
    if (!ean.empty() || m.codartCorr != 0) descrw.setText(kNonEsiste);
    return;
  }
  descrw.setText(art->field("desart").toText());
  codcasaw.setText(std::to_string(m.codartCorr));
  imballow.setText(art->field("imbart").toText());
  ivaw.setText(art->field("ivart").toText());
  costow.setText(regional::format(art->field("cofart"), kImporto));
  Prezzow.setText(prezzo ? regional::format(*prezzo, kImporto)
                         : regional::format(art->field("przpub"), kImporto));
  // Found by its code: the line goes under the article's barcode (none: no code shown, so
  // that a code of an earlier article never receives this one).
  if (ean.empty()) {
    const auto b = lookup::firstBarcodeOf(*db, m.codartCorr);
    eanw.setText(b ? text::trim(b->eanare) : "");
  }
  if (text::trim(quanw.text()).empty()) quanw.setText("0");
  if (quantita(quanw.text()) == 0.0)
    if (const auto q = quantitaDellaRiga(eanw.text())) quanw.setText(regional::plainNumber(*q));
}

// ---- entry --------------------------------------------------------------------------------

// Enter in the EAN field: a price barcode as it is, a short number first as an article code,
// anything else as a barcode.
void Sco02::leggoEan() {
  std::string code = text::trim(eanw.text());
  if (code.empty()) return;
  Modulo1& m = modulo1();
  m.eanCorr = "";
  m.codartCorr = 0;
  pulisci({&codcasaw, &descrw, &imballow, &ivaw, &costow, &Prezzow, &quanw});
  if (codicePrezzo(code)) {
    m.eanCorr = code;
  } else {
    if (text::length(code) == 12) code = "0" + code;
    const bool cifre = code.find_first_not_of("0123456789") == std::string::npos;
    const std::optional<double> n = cifre ? regional::parseNumber(code) : std::nullopt;
    bool trovato = false;
    if (n && *n < 999999999) {
      auto term = terminale();
      for (double d : {1.0, 10.0, 100.0}) {
        const auto codart = static_cast<int32_t>(regional::intPart(*n / d));
        if (codart == 0) break;
        if (auto b = lookup::firstBarcodeOf(*term, codart)) {
          m.eanCorr = b->eanare;
          trovato = true;
          break;
        }
      }
    }
    // Text that is not a number is looked up as typed, and is not found.
    if (!trovato) m.eanCorr = n ? regional::format(*n, "0000000000000") : code;
  }
  anagr();
  if (!loaded() || !visible()) return;
  // A price barcode is one piece unless the operator says otherwise.
  if (codicePrezzo(m.eanCorr.trimmed()) && text::left(descrw.text(), 4) != "????")
    quanw.setText("1");
  const std::string d = descrw.text();
  if (text::left(d, 4) == "????") chiaro();
  if (text::left(d, 4) != "????" && !text::trim(d).empty()) quanw.setFocus();
}

void Sco02::leggoCodice() {
  if (!codiceDigitato()) return;
  anagr(true);
  quanw.setFocus();
}

std::string Sco02::codiceRiga() const {
  const std::string code = text::trim(eanw.text());
  if (code.empty() || text::length(code) > 12) return code;
  if (code.find_first_not_of("0123456789") != std::string::npos) return code;
  return regional::format(regional::cdbl(code), "0000000000000");
}

void Sco02::quantitaPredefinita() {
  const std::optional<double> q = quantita(quanw.text());
  if (!q || *q == 0) quanw.setText("1");
}

void Sco02::confermaQuantita() {
  const std::optional<double> q = quantita(quanw.text());
  if (q && regional::intPart(*q) > kMassimo) {
    rifiutaQuantita();
    return;
  }
  modulo1().eanCorr = codiceRiga();
  anagr();
  quantitaPredefinita();
  if (quantitaValida(999999)) carica();
}

void Sco02::conferma() {
  Modulo1& m = modulo1();
  m.eanCorr = "";
  if (text::trim(eanw.text()).empty()) {
    msgBox(kInserireCodice);
    return;
  }
  m.eanCorr = codiceRiga();
  anagr();
  quantitaPredefinita();
  carica();
}

bool Sco02::aperto() {
  const Stato s = statoScontrino(*gestionale(), modulo1().operatore);
  if (s == Stato::Aperto || s == Stato::Nuovo) return true;
  msgBox(kChiuso, {}, ui::Icon::Critical);
  return false;
}

// Writes the line of the code on screen: a new line, or the one the code already has
// (its quantity replaced). A code without an article is refused and stays on screen.
void Sco02::carica() {
  Modulo1& m = modulo1();
  m.eanCorr = text::trim(eanw.text());
  const std::string ean = m.eanCorr.trimmed();
  auto db = gestionale();
  if (codicePrezzo(ean))
    m.codartCorr = articoloDaPrezzo(*db, ean).first;
  else if (auto b = lookup::findBarcode(*db, ean))
    m.codartCorr = b->codare;
  else if (!ean.empty())
    m.codartCorr = 0;
  auto art = m.codartCorr != 0 ? lookup::findArticle(*db, "listi01", m.codartCorr) : nullptr;
  if (!art) {
    msgBox(kInesistente, {}, ui::Icon::Critical);
    eanw.setFocus();
    return;
  }
  // Lines are told apart by their code: an article without any barcode cannot have one.
  if (ean.empty()) {
    msgBox(kSenzaEan, {}, ui::Icon::Critical);
    eanw.setFocus();
    return;
  }
  if (!aperto()) return;
  // The line of this code on this pre-receipt is edited; otherwise a new one.
  std::unique_ptr<data::RecordsetBase> righe =
      db->openRecordset("SELECT * FROM scontrini" + filtro() + " and codope <> 13 and eanrig = '" +
                        codiceSql(ean) + "'");
  if (!righe->eof()) {
    righe->edit();
  } else {
    righe = db->openTable("scontrini");
    righe->addNew();
    righe->setField("codcasa", Value(int64_t{m.codartCorr}));
    righe->setField("eanrig", Value(m.eanCorr.str()));
    righe->setField("oper", Value(int64_t{m.operatore}));
  }
  if (text::trim(quanw.text()).empty()) quanw.setText("0");
  if (text::trim(Prezzow.text()).empty()) Prezzow.setText("0");
  righe->setField("descrizione", Value(text::left(art->field("desart").toText(), 35)));
  righe->setField("unitam", art->field("umart"));
  righe->setField("prezzo", Value(Prezzow.text()));
  righe->setField("colli", Value(quanw.text()));
  righe->setField("quantita", Value(quanw.text()));
  righe->setField("imballo", art->field("imbart"));
  righe->setField("iva", art->field("ivart"));
  righe->setField("desfor", Value(m.descCliente.trimmed()));
  righe->setField("desgru", Value(text::left(art->field("desgru").toText(), 20)));
  righe->setField("data", Value(session().clock().now().dateOnly()));
  righe->setField("codope", Value(2));
  righe->setField("trx", Value("P"));
  righe->update();
  eanw.setFocus();
  pulisci({&eanw, &quanw, &descrw, &codcasaw, &imballow, &qinvw, &cimpw, &Prezzow, &ivaw, &costow});
  m.eanCorr = "";
  m.codartCorr = 0;
  Command5.setBackColour(kAzzurro);
  caltot();
}

// Quantity and amount of the lines (the header row has no packages and is left out); the
// amount added up in single precision, as the register adds it.
void Sco02::caltot() {
  auto rs = gestionale()->openRecordset("SELECT colli, quantita, prezzo FROM scontrini" + filtro());
  double colli = 0;
  float importo = 0;
  for (; !rs->eof(); rs->moveNext()) {
    if (rs->field("colli").isNull()) continue;
    colli += rs->field("colli").toNumber();
    const Value q = rs->field("quantita"), p = rs->field("prezzo");
    if (!q.isNull() && !p.isNull())
      importo = static_cast<float>(static_cast<double>(importo) + q.toNumber() * p.toNumber());
  }
  totqw.setText(regional::plainNumber(colli));
  qinvw.setText(regional::format(static_cast<double>(importo), kImporto));
}

// ---- deletion, cancel, browsing -----------------------------------------------------------

// After the question the operator is back on the receipt view, which shows the lines left.
void Sco02::elimina() {
  modulo1().eanCorr = eanw.text();
  ask(kEliminare, kTitoloEliminare, ui::Icon::Critical, [this](bool yes) {
    Modulo1& m = modulo1();
    const std::string ean = m.eanCorr.trimmed();
    if (yes && !ean.empty() && aperto())
      gestionale()->execute("DELETE FROM scontrini" + filtro() +
                            " and codope <> 13 and eanrig = '" + codiceSql(ean) + "'");
    pulisci({&eanw, &quanw, &descrw, &codcasaw, &imballow, &cimpw});
    m.eanCorr = "";
    ui::Session& s = session();
    unload();
    s.unload(schermi::sco04);
    s.show(schermi::sco04);
  });
}

void Sco02::annulla() {
  modulo1().eanCorr = "";
  pulisci({&eanw, &quanw, &descrw, &codcasaw, &imballow, &qinvw, &cimpw});
  caltot();
  eanw.setFocus();
}

// Down arrow: the next line of this pre-receipt after the code typed.
void Sco02::sfoglia(const std::string& key) {
  if (key != "down") return;
  Modulo1& m = modulo1();
  auto rs = gestionale()->openRecordset("SELECT eanrig FROM scontrini" + filtro() +
                                        " and codope <> 13 and eanrig > '" +
                                        codiceSql(text::trim(eanw.text())) + "' ORDER BY eanrig");
  if (rs->eof()) return;
  m.eanCorr = rs->field("eanrig").toText();
  m.codartCorr = 0;
  pulisci({&codcasaw, &descrw, &imballow, &ivaw, &costow, &Prezzow, &quanw});
  anagr();
  if (const auto q = quantitaDellaRiga(m.eanCorr.trimmed()))
    quanw.setText(regional::plainNumber(*q));
  quanw.setFocus();
}

}  // namespace negozio::receipts
