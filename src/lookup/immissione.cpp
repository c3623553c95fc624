#include "lookup/immissione.h"

#include <algorithm>

#include "basic/regional.h"
#include "basic/text.h"
#include "data/database.h"
#include "lookup/articoli.h"
#include "state/modulo1.h"
#include "ui/colours.h"
#include "ui/session.h"

namespace negozio::lookup {

Immissione::Immissione(ui::Session& s, Scheda scheda)
    : Form(s, scheda.nome, scheda.titolo, scheda.dimensioni), scheda_(std::move(scheda)) {
  // Arial Black throughout; the entry fields and buttons large enough to read at arm's length.
  for (ui::Control* c : controls()) c->setFont({"Arial Black", 8, true});
  for (ui::Control* c : std::initializer_list<ui::Control*>{
           &eanw, &codcasaw, &descrw, &quanw, &imballow, &totqw, &cimpw, &Prezzow, &Command5,
           &Command13, &Command12, &Command1})
    c->setFont({"Arial Black", 14, true});
  descrw.setHint("Clicca qui per ricercare Articolo");
  imballow.setLocked(true);
  totqw.setLocked(true);
  cimpw.setLocked(true);

  onLoad([this] { load(); });
  // The article on screen belongs to the barcode that was looked up: a barcode typed over it
  // sets the article aside, and a line is only confirmed once its code has been looked up.
  eanw.onChange([this] {
    if (eanw.typedSinceSet()) accantonaArticolo();
  });
  // An article code typed: the barcode of the article on screen is not the new one's.
  codcasaw.onChange([this] {
    if (codcasaw.typedSinceSet()) eanw.setText("");
  });
  eanw.onEnter([this] {
    eanw.acceptTyped();
    leggoEan();
  });
  codcasaw.onEnter([this] {
    codcasaw.acceptTyped();
    leggoCodice();
  });
  quanw.onEnter([this] {
    if (!codiceDaLeggere()) confermaQuantita();
  });
  eanw.onClick([this] { toccoEan(); });
  quanw.onClick([this] { toccoQuantita(); });
  Command5.onClick([this] {
    if (!codiceDaLeggere()) conferma();
  });
  Command13.onClick([this] { annulla(); });
  Command12.onClick([this] { elimina(); });
  Command1.onClick([this] { uscita(); });
  evidenziaAnche({});
}

void Immissione::evidenziaAnche(std::initializer_list<ui::Control*> controls) {
  for (ui::Control* c : {static_cast<ui::Control*>(&eanw), static_cast<ui::Control*>(&codcasaw),
                         static_cast<ui::Control*>(&quanw), static_cast<ui::Control*>(&Command5)})
    c->onGotFocus([this, c] { evidenzia(*c); });
  for (ui::Control* c : controls) c->onGotFocus([this, c] { evidenzia(*c); });
}

// Opening: no article or price list pending; without a database nothing more happens.
void Immissione::load() {
  Modulo1& m = modulo1();
  m.codListino = "";
  m.codartCorr = 0;
  m.annoDoc = session().clock().now().year;
  eanw.setText("");
  primaDiAprire();
  if (archivio().empty()) {
    msgBox(kNoArchivio, {}, ui::Icon::Information);
    return;
  }
  m.codListino = "01";
  apertura();
  etichetteSopraICampi();
}

// The layouts stretch some labels to a taller screen and not their fields: a label that
// would then cover its own field is put back just above it.
void Immissione::etichetteSopraICampi() {
  const std::pair<ui::Label*, ui::TextBox*> coppie[] = {
      {&Label1, &eanw},  {&Label2, &codcasaw}, {&Label3, &quanw}, {&Label4, &imballow},
      {&Label7, &totqw}, {&Label10, &costow},  {&Label8, &cimpw}, {&Label9, &Prezzow}};
  for (auto [etichetta, campo] : coppie) sopraIlCampo(*etichetta, *campo);
}

void Immissione::sopraIlCampo(ui::Label& etichetta, const ui::TextBox& campo) {
  const bool sovrapposti = etichetta.top() < campo.top() + campo.height() &&
                           etichetta.top() + etichetta.height() > campo.top() &&
                           etichetta.left() < campo.left() + campo.width() &&
                           etichetta.left() + etichetta.width() > campo.left();
  if (sovrapposti) etichetta.setTop(std::max(0, campo.top() - etichetta.height()));
}

const std::string& Immissione::archivio() const {
  const Modulo1& m = modulo1();
  return scheda_.archivio == ArchivioRighe::Terminale ? m.dbTerminale : m.dbGestionale;
}

std::shared_ptr<data::Database> Immissione::database() {
  return session().engine().open(session().root().database(archivio()));
}

std::shared_ptr<data::Database> Immissione::terminale() {
  return session().engine().open(session().root().database(modulo1().dbTerminale));
}

std::shared_ptr<data::Database> Immissione::gestionale() {
  return session().engine().open(session().root().database(modulo1().dbGestionale));
}

void Immissione::accantonaArticolo() {
  modulo1().codartCorr = 0;
  pulisci({&descrw, &codcasaw, &imballow, &cimpw, &Prezzow, &costow});
}

// A code typed and not looked up is looked up now instead of writing the line: the
// operator sees the article it names and confirms again.
bool Immissione::codiceDaLeggere() {
  if (!rigaDellArticoloMostrato()) return false;
  if (eanw.typedSinceSet() && !text::trim(eanw.text()).empty()) {
    eanw.acceptTyped();
    leggoEan();
    return true;
  }
  if (codcasaw.typedSinceSet() && !text::trim(codcasaw.text()).empty()) {
    codcasaw.acceptTyped();
    leggoCodice();
    return true;
  }
  return false;
}

void Immissione::confermaQuantita() {
  if (quantitaValida(999999)) carica();
}

void Immissione::conferma() {
  if (quantitaPresente()) carica();
}

bool Immissione::quantitaValida(double limite) {
  if (quanw.text().empty()) quanw.setText("0");
  const std::optional<double> q = quantita(quanw.text());
  if (q && *q != 0 && *q < limite) return true;
  rifiutaQuantita();
  return false;
}

bool Immissione::quantitaPresente() {
  const std::optional<double> q = quantita(quanw.text());
  if (q && *q != 0) return true;
  rifiutaQuantita();
  return false;
}

void Immissione::rifiutaQuantita() {
  msgBox(kQtaErrata);
  quanw.setText("");
  quanw.setFocus();
}

bool Immissione::codiceDigitato() {
  Modulo1& m = modulo1();
  m.eanCorr = "";
  const auto codice = typedArticleCode(codcasaw.text());
  if (!codice) {
    descrw.setText(kNonEsiste);
    codcasaw.setFocus();
    return false;
  }
  m.codartCorr = *codice;
  return true;
}

void Immissione::sommaColli(const std::string& tabellaEFiltro) {
  auto rs = database()->openRecordset("SELECT Sum(colli) AS totale FROM " + tabellaEFiltro);
  const Value totale = rs->eof() ? Value() : rs->field("totale");
  totqw.setText(regional::plainNumber(totale.isNull() ? 0.0 : totale.toNumber()));
}

std::optional<double> Immissione::quantita(const std::string& s) {
  if (text::trim(s).empty()) return 0.0;
  return regional::parseNumber(s);
}

void Immissione::uscita() {
  modulo1().eanCorr = "";
  unload();
}

void Immissione::toccoEan() {
  modulo1().eanCorr = eanw.text();
  modulo1().codartCorr = 0;
}

void Immissione::toccoQuantita() {
  quanw.setText("");
}

void Immissione::chiaro() {
  for (ui::TextBox* t : {&quanw, &eanw, &codcasaw}) t->setBackColour(ui::kWindowColour);
  Command5.setBackColour(ui::kButtonFace);
}

void Immissione::evidenzia(ui::Control& focused) {
  chiaro();
  focused.setBackColour(ui::kYellow);
  if (&focused == &eanw && selezionaEan_) eanw.selectAll();
  // The quantity a lookup proposes is selected, so a quantity typed replaces it; a touch on
  // the field empties it afterwards anyway.
  if (&focused == &quanw) quanw.selectAll();
}

void Immissione::pulisci(std::initializer_list<ui::TextBox*> fields) {
  for (ui::TextBox* t : fields) t->setText("");
}

std::string Immissione::codiceSql(std::string_view code) {
  std::string senzaNul;
  for (char c : code)
    if (c != '\0') senzaNul += c;
  return data::sqlEscape(senzaNul);
}

}  // namespace negozio::lookup
