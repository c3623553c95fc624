#include "transfer/conferma.h"

#include <initializer_list>
#include <optional>
#include <system_error>

#include "basic/errors.h"
#include "basic/regional.h"
#include "basic/text.h"
#include "data/connection.h"
#include "data/database.h"
#include "state/modulo1.h"
#include "transfer/pubblicazione.h"
#include "ui/session.h"

namespace negozio::transfer {

namespace fs = std::filesystem;

namespace {

constexpr int kBarMax = 1200;
constexpr int16_t kBarRestart = 1100;

// What a confirmation changes on screen before it knows it will succeed; put back when
// it stops without writing anything.
struct ScreenState {
  bool command1Visible, command1Enabled, command2Visible, command2Enabled, barVisible;
  int16_t avanzamento;
};

// The temporary file of a publication: removed unless the transaction that records it
// committed (the publication then owns it).
class TemporaryFile {
 public:
  explicit TemporaryFile(fs::path p) : p_(std::move(p)) {}
  ~TemporaryFile() {
    std::error_code ec;
    if (!p_.empty()) fs::remove(p_, ec);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  void committed() { p_.clear(); }

 private:
  fs::path p_;
};

}  // namespace

int16_t progressStep(long lines) {
  if (lines <= 0) return 0;
  return static_cast<int16_t>(regional::roundHalfEven(1000.0 / static_cast<double>(lines)));
}

int16_t nextProgress(int16_t position, int16_t step) {
  int next = position + step;
  return next > kBarRestart ? int16_t{0} : static_cast<int16_t>(next);
}

std::string Conferma::numeroOccupato(int32_t preso, int32_t proposto) {
  return " Attenzione !! Il numero " + std::to_string(preso) +
         " è già stato usato da un altro terminale. Nuovo numero proposto: " +
         std::to_string(proposto) + " ";
}

std::string Conferma::fileNonScritto(const std::string& windowsName) {
  return " Attenzione !! Impossibile scrivere il file " + windowsName +
         " : nulla è stato confermato. ";
}

std::string Conferma::fileNonScritto(const std::string& windowsName, const std::string&) {
  return fileNonScritto(windowsName);
}

Conferma::Conferma(ui::Session& s, std::string name, std::string caption, const ConfermaCaptions& c)
    : Form(s, std::move(name), std::move(caption), {9015, 11520}) {
  Label1.setCaption(c.dateLabel);
  Check2.setCaption(c.check2);
  Check1.setCaption(c.check1);
  Command1.setCaption(c.command1);
  Command2.setCaption(c.command2);
  Annulla.setCaption(c.exitCaption);
  Annulla.setPicture(c.exitPicture);
  for (ui::Control* x : std::initializer_list<ui::Control*>{
           &datorw, &annow, &numerow, &numulw, &Check2, &Check1, &Command1, &Command2, &Annulla})
    x->setFont({"Arial Black", 14, true});
  for (ui::Label* l : {&Label1, &Label2}) l->setFont({"Arial Black", 10, true});
  ProgressBar1.setRange(0, kBarMax);
  ProgressBar1.setVisible(false);

  onLoad([this] { load(); });
  Check2.onClick([this] { sceltaNuovo(); });
  Check1.onClick([this] { sceltaAggiunta(); });
  Command1.onClick([this] { confermaNuovo(); });
  Command2.onClick([this] { confermaAggiunta(); });
  Annulla.onClick([this] { unload(); });
}

std::shared_ptr<data::Database> Conferma::terminale() {
  return session().engine().open(session().root().database(modulo1().dbTerminale));
}

std::shared_ptr<data::Database> Conferma::origine() {
  return session().engine().open(session().root().database(modulo1().dbOrigine));
}

int32_t Conferma::numeroIn(const std::string& text) {
  if (!regional::isNumeric(text)) return 0;
  try {
    return regional::clng(text);
  } catch (const OverflowError&) {
    return 0;
  }
}

// ---- load ---------------------------------------------------------------------------

void Conferma::load() {
  datorw.setText(regional::shortDate(session().clock().today()));
  if (!daConfermare()) return;
  caricaNumeri();
  ProgressBar1.setVisible(false);
  sceltaIniziale();
}

void Conferma::caricaNumeri() {
  Modulo1& m = modulo1();
  m.annoDoc = session().clock().today().year;
  annow.setText(std::to_string(m.annoDoc));
  Data1.setDatabase(m.dbTerminale);
  Data1.recordSource = std::string("SELECT [Anno],[Numero] FROM ") + tabellaTestate() +
                       " WHERE Anno = " + std::to_string(m.annoDoc) + " ORDER BY Numero";
  Data1.refresh();
  int32_t prossimo = 1;
  data::Recordset& rs = Data1.recordset();
  if (!rs.eof()) {
    rs.moveLast();
    const Value last = rs.field("Numero");
    prossimo = regional::increment32(last.isNull() ? 0 : regional::clng(last.toNumber()));
  }
  m.numDoc = prossimo;
  mostraNumeri(prossimo);
}

void Conferma::mostraNumeri(int32_t prossimo) {
  numerow.setText(std::to_string(prossimo));
  numulw.setText(std::to_string(prossimo - 1));
}

void Conferma::sceltaIniziale() {
  Check2.setChecked(true);
  sceltaNuovo();
}

// The tick boxes exclude each other; each copies its number into numDoc.
void Conferma::sceltaNuovo() {
  modulo1().numDoc = numeroIn(numerow.text());
  Check1.setChecked(false);
  Command1.setVisible(true);
  Command2.setVisible(false);
}

void Conferma::sceltaAggiunta() {
  modulo1().numDoc = numeroIn(numulw.text());
  Check2.setChecked(false);
  Command1.setVisible(false);
  Command2.setVisible(true);
}

// ---- confirmation -------------------------------------------------------------------

bool Conferma::controlli() {
  if (!regional::isDate(datorw.text())) {
    msgBox(messaggioData());
    return false;
  }
  const std::string numero = text::trim(numerow.text());
  if (numero.empty() || numero == "0") {
    msgBox(messaggioNumero());
    return false;
  }
  return true;
}

// Runs inside the confirmation's write transaction, so no other terminal can take the
// number between this test and the header.
bool Conferma::numeroLibero(data::Database& db) {
  Modulo1& m = modulo1();
  auto rs = db.openRecordset(std::string("SELECT [Anno],[Numero] FROM ") + tabellaTestate() +
                             " WHERE Anno = " + std::to_string(m.annoDoc) +
                             " AND Numero = " + std::to_string(m.numDoc));
  if (rs->eof()) return true;
  const int32_t preso = m.numDoc;
  caricaNumeri();
  msgBox(numeroOccupato(preso, m.numDoc));
  return false;
}

long Conferma::contaRighe(data::Database& db) {
  auto rs = db.openRecordset("SELECT Count(*) AS righe FROM " + tabellaRighe());
  return rs->eof() ? 0 : static_cast<long>(rs->field("righe").toNumber());
}

void Conferma::avanza() {
  avanzamento_ = nextProgress(avanzamento_, passo_);
  ProgressBar1.setValue(avanzamento_);
}

void Conferma::preparaFile(std::string windowsName) {
  fileWindows_ = std::move(windowsName);
  righeFile_.clear();
}

void Conferma::conferma(bool nuovo) {
  const ScreenState before{Command1.visible(), Command1.enabled(),     Command2.visible(),
                           Command2.enabled(), ProgressBar1.visible(), avanzamento_};
  auto putBack = [&] {
    Command1.setVisible(before.command1Visible);
    Command1.setEnabled(before.command1Enabled);
    Command2.setVisible(before.command2Visible);
    Command2.setEnabled(before.command2Enabled);
    ProgressBar1.setVisible(before.barVisible);
    avanzamento_ = before.avanzamento;
  };
  if (!controlli()) return;

  fileWindows_.clear();
  righeFile_.clear();
  auto db = origine();
  auto term = terminale();
  riprendi(*db);
  // Both paths name one file after every login; should they not, each gets its own.
  data::Transaction tx(db->connection());
  std::optional<data::Transaction> txTerm;
  if (term != db) txTerm.emplace(term->connection());
  std::optional<PubblicazionePreparata> pubblicazione;
  try {
    if (conTestata(nuovo)) {
      if (!numeroLibero(*db)) {
        putBack();
        // The numbers were proposed again: the choice goes with them (a returns screen
        // whose supplier now has an open note offers only the addition).
        sceltaIniziale();
        return;
      }
      scriviTestata(*db);
      fault("testata");
    }
    if (!nuovo) {
      if (const std::string no = aggiuntaImpossibile(*db); !no.empty()) {
        putBack();
        msgBox(no);
        return;
      }
    }
    if (nuovo) avanzamento_ = 0;
    ProgressBar1.setVisible(true);
    if (nuovo) Command1.setVisible(false);
    // The lines are read in one pass, in stored order, rather than one statement per line.
    auto righe = db->openRecordset("SELECT * FROM " + tabellaRighe() + " ORDER BY rowid");
    // Nothing to transfer: the header just added goes with the rest.
    if (righe->eof()) {
      putBack();
      msgBox(kNessunArticolo);
      return;
    }
    const long n = contaRighe(*db);
    passo_ = progressStep(n);
    primaDelleRighe(nuovo, n);
    // The lines that leave go together after the loop, and all of them at once when none
    // stays: the other tablets wait for this lock, and a shared table can hold thousands.
    std::vector<int64_t> uscite;
    for (; !righe->eof(); righe->moveNext()) {
      if (!daVisitare(*righe, nuovo)) continue;
      avanza();
      if (trasferisci(*righe, nuovo)) uscite.push_back(righe->bookmark());
    }
    righe.reset();
    if (static_cast<long>(uscite.size()) == n)
      db->execute("DELETE FROM " + tabellaRighe());
    else
      db->deleteRows(tabellaRighe(), uscite);
    dopoLeRighe(nuovo);

    // The file is written now and recorded with the rows; it takes its name after the
    // commit, so that the document and its file are one outcome.
    std::optional<TemporaryFile> temporary;
    if (!fileWindows_.empty()) {
      try {
        pubblicazione = preparaPubblicazione(*db, session().root(), fileWindows_, righeFile_);
      } catch (const FileError& e) {
        session().log(name() + ": " + e.what());
        putBack();
        msgBox(fileNonScritto(fileWindows_));
        return;
      }
      temporary.emplace(pubblicazione->temporaneo);
      fault("file");
    }
    fault("commit");
    tx.commit();
    if (temporary) temporary->committed();
    if (txTerm) txTerm->commit();
  } catch (...) {
    putBack();
    throw;
  }
  if (pubblicazione) pubblica(pubblicazione->id);
  concluso(nuovo);
}

// After the commit the confirmation stands whatever happens to its file: a file that cannot
// take its name yet stays recorded and is completed by the next confirmation or start.
void Conferma::pubblica(int64_t id) {
  try {
    fault("rinomina");
    const auto esito = completaPubblicazione(*origine(), session().root(), id);
    if (esito && !esito->conservato.empty()) {
      session().log(name() + ": " + esito->file + " esisteva già, conservato come " +
                    esito->conservato);
      msgBox(fileConservato(*esito), {}, ui::Icon::Exclamation);
    }
  } catch (const std::exception& e) {
    session().log(name() + ": file " + fileWindows_ + " in sospeso: " + e.what());
    msgBox(fileInSospeso(fileWindows_), {}, ui::Icon::Exclamation);
  }
}

// Publications that a stop or a failure left recorded in this database are completed
// before a new confirmation writes anything.
void Conferma::riprendi(data::Database& db) {
  const Ripresa r = completaInSospeso(db, session().root());
  for (const Pubblicato& p : r.completate) {
    session().log(name() + ": completato il file " + p.file);
    if (!p.conservato.empty()) msgBox(fileConservato(p), {}, ui::Icon::Exclamation);
  }
  for (const NonCompletata& n : r.nonCompletate)
    session().log(name() + ": file " + n.file + " ancora in sospeso: " + n.motivo);
}

}  // namespace negozio::transfer
