// The labels of the order shown on "Ordine Fornitore": one job per order line, one label per
// package received, previewed from the job text before anything reaches the printer.
#include "basic/errors.h"
#include "basic/regional.h"
#include "platform/coda_etichette.h"
#include "platform/stampanti.h"
#include "state/modulo1.h"
#include "supplier/anteprima.h"
#include "supplier/mirt10.h"
#include "ui/session.h"

namespace negozio::supplier {

namespace {
constexpr const char* kNessunaEtichetta =
    "ATTENZIONE !!! Nessuna etichetta da stampare: gli articoli dell'ordine non sono in "
    "archivio";
constexpr const char* kImpostazioni =
    "ATTENZIONE !!! L'impostazione della stampante etichette non è valida: nessuna etichetta "
    "stampata";
constexpr const char* kCartella =
    "ATTENZIONE !!! Impossibile preparare le etichette nella cartella di stampa: nessuna "
    "etichetta stampata";

// More labels than this for one line is a typing slip in the packages received, not a
// delivery: printing them would tie up the printer (and the terminal) for nothing.
constexpr int kMassimoCopie = 9999;

// Packages received; one label when none were counted.
double copie(const std::string& collic) {
  if (!regional::isNumeric(collic)) return 1;
  const double n = regional::roundHalfEven(regional::cdbl(collic));
  return n < 1 ? 1 : n;
}
}  // namespace

bool Mirt10::preparaLavori(std::vector<std::vector<std::string>>& lavori) {
  Modulo1& m = modulo1();
  lavori.clear();
  auto db = session().engine().open(session().root().database(m.dbTerminale));
  auto articoli = db->openTable("articoli");
  articoli->setIndex("primary");
  for (int r = 1; r < ord.rows(); ++r) {
    const std::string codice = ord.textMatrix(r, 9);
    m.eanCorr = ord.textMatrix(r, 2);
    std::vector<std::string> lavoro;
    // A line without an article code has no article to describe: no label.
    if (regional::isNumeric(codice)) {
      m.codartCorr = regional::clng(codice);
      const std::string dati = datiBarcode(m.eanCorr.str(), m.numDoc,
                                           regional::clng(regional::val(ord.textMatrix(r, 1))));
      articoli->seek(Value(m.codartCorr));
      if (!articoli->noMatch()) {
        const Value desart = articoli->field("desart");
        const auto una = etichetta(dati, desart.isNull() ? "" : desart.toText(), m.codartCorr);
        const double n = copie(ord.textMatrix(r, 8));
        if (n > kMassimoCopie) {
          msgBox("ATTENZIONE !!! Riga " + ord.textMatrix(r, 1) + ": " + ord.textMatrix(r, 8) +
                     " colli consegnati sono troppe etichette. Correggere i colli e ristampare",
                 {}, ui::Icon::Exclamation);
          lavori.clear();
          return false;
        }
        for (int c = static_cast<int>(n); c > 0; --c)
          lavoro.insert(lavoro.end(), una.begin(), una.end());
      }
    }
    if (!lavoro.empty()) lavori.push_back(std::move(lavoro));
  }
  m.eanCorr = "";
  m.codartCorr = 0;
  return true;
}

void Mirt10::etichette() {
  if (modulo1().dbTerminale.empty() || ord.rows() <= 1) return;
  etichette_.clear();
  if (!preparaLavori(lavori_)) return;
  for (const auto& lavoro : lavori_)
    for (EtichettaLetta& e : leggiLavoro(lavoro)) etichette_.push_back(std::move(e));
  if (etichette_.empty()) {
    msgBox(kNessunaEtichetta, {}, ui::Icon::Information);
    return;
  }
  finestraAnteprima(true);
  mostra(0);
}

// One label of the job at a time, with its place among them and its number of copies.
void Mirt10::mostra(int etichetta) {
  if (etichette_.empty()) return;
  const int n = static_cast<int>(etichette_.size());
  mostrata_ = etichetta < 0 ? 0 : etichetta >= n ? n - 1 : etichetta;
  const EtichettaLetta& e = etichette_[mostrata_];
  Image1.setPicture(immagineEtichetta(e));
  Label5.setCaption("Etichetta " + std::to_string(mostrata_ + 1) + " di " + std::to_string(n) +
                    "  -  " + std::to_string(e.copie) + (e.copie == 1 ? " copia" : " copie"));
  Command8.setEnabled(mostrata_ > 0);
  Command9.setEnabled(mostrata_ < n - 1);
}

void Mirt10::finestraAnteprima(bool aperta) {
  for (ui::Control* c : controls())
    if (c->parent() == nullptr && c != &anteprima) c->setEnabled(!aperta);
  anteprima.setVisible(aperta);
  if (aperta) {
    setFocus(Command6);
  } else {
    Image1.setPicture("");
    etichette_.clear();
  }
}

void Mirt10::annulla() {
  lavori_.clear();
  finestraAnteprima(false);
}

void Mirt10::stampa() {
  finestraAnteprima(false);
  consegna(false);
  lavori_.clear();
}

// Every job is in the spool folder before the printer is tried: a printer that does not
// answer keeps them waiting there, and the operator may try again at once.
void Mirt10::consegna(bool soloInAttesa) {
  std::string nome;
  try {
    platform::CodaEtichette coda(platform::leggiStampanteEtichette(session().root().root()));
    nome = coda.stampante().nome();
    if (soloInAttesa)
      coda.inviaInAttesa();
    else
      coda.stampa(lavori_);
  } catch (const ConversionError& e) {
    session().log(name() + ": " + e.what());
    msgBox(kImpostazioni, {}, ui::Icon::Critical);
    return;
  } catch (const FileError& e) {
    session().log(name() + ": " + e.what());
    msgBox(kCartella, {}, ui::Icon::Critical);
    return;
  } catch (const platform::PrinterError& e) {
    session().log(name() + ": " + e.what());
    ask("ATTENZIONE !!! La stampante etichette " + nome +
            " non risponde. Le etichette restano in attesa e saranno inviate con la prossima "
            "stampa. Riprovare adesso ?",
        {}, ui::Icon::Exclamation, [this](bool si) {
          if (si) consegna(true);
        });
    return;
  }
  msgBox(kStampate, {}, ui::Icon::Information);
}

}  // namespace negozio::supplier
