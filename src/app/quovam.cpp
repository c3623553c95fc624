#include "app/quovam.h"

#include "app/article_import.h"
#include "basic/regional.h"
#include "basic/text.h"
#include "platform/files.h"
#include "state/modulo1.h"
#include "state/schermi.h"
#include "transfer/pubblicazione.h"
#include "ui/colours.h"
#include "ui/session.h"

namespace negozio::app {
namespace {

constexpr const char* kTerminale = "\\vovezavazud\\dati.mdb";
constexpr const char* kGestionale = "\\zoror\\dati.mdb";
constexpr const char* kSocieta = "\\vesk\\zoror.mdb";

}  // namespace

Quovam::Quovam(ui::Session& s) : Form(s, schermi::quovam, kTitle, {14145, 11490}) {
  Command1.setBackColour(ui::kLightYellow);
  for (ui::Control* b :
       {static_cast<ui::Control*>(&Command12), static_cast<ui::Control*>(&Command13),
        static_cast<ui::Control*>(&Command2), static_cast<ui::Control*>(&Command7),
        static_cast<ui::Control*>(&Command5), static_cast<ui::Control*>(&Command3),
        static_cast<ui::Control*>(&Command4), static_cast<ui::Control*>(&Command6)}) {
    b->setFont({"Arial Black", 20, true});
  }
  Command1.setFont({"Arial Black", 12, true});
  for (ui::Control* b :
       {static_cast<ui::Control*>(&Command12), static_cast<ui::Control*>(&Command13),
        static_cast<ui::Control*>(&Command2), static_cast<ui::Control*>(&Command7)})
    b->setVisible(false);
  pippa.setVisible(false);
  Data1.bind(Grid1);

  onLoad([this] { load(); });
  Command3.onClick([this] { accedi(); });
  Command4.onClick([this] { secondaCatena(); });
  Command6.onClick([this] { altri(); });
  Command5.onClick([this] { uscita(); });
  Command12.onClick([this] { apri(schermi::quova01); });
  Command13.onClick([this] { apri(schermi::quova04); });
  Command2.onClick([this] { apri(schermi::quova07); });
  // The receipts menu is reached from the main menu like the other kinds of work.
  Command7.onClick([this] { apri(schermi::sco01); });
  Grid1.onClick([this] { fornitoreToccato(); });
  Command8.onClick([this] { confermaFornitore(); });
  Command9.onClick([this] {
    pippa.setVisible(false);
    selfor.setVisible(true);
  });
}

std::string Quovam::driveCorrente() const {
  return text::lower(session().root().defaultDrive());
}

void Quovam::apri(const char* form) {
  // A screen that is not part of this terminal yet leaves its button without effect.
  if (session().isRegistered(form)) session().show(form);
}

// The store's own logo, an image file in the data folder, is the main screen's picture;
// without one the page draws its default sign. A file too large to travel with every
// screen, or unreadable, is left aside with a line in the log.
void Quovam::logo() {
  static constexpr std::pair<const char*, const char*> kFiles[] = {{"logo.png", "image/png"},
                                                                   {"logo.svg", "image/svg+xml"},
                                                                   {"logo.jpg", "image/jpeg"},
                                                                   {"logo.jpeg", "image/jpeg"}};
  static constexpr size_t kMaxBytes = 512 * 1024;
  for (const auto& [name, type] : kFiles) {
    const auto file = session().root().root() / name;
    std::optional<std::string> bytes;
    try {
      bytes = platform::readBytes(file);
    } catch (const std::exception& e) {
      session().log(std::string("logo non letto: ") + e.what());
      continue;
    }
    if (!bytes) continue;
    if (bytes->empty() || bytes->size() > kMaxBytes) {
      session().log("logo non usato (vuoto o oltre 512 KB): " + file.string());
      continue;
    }
    Image1.setPicture(std::string("data:") + type + ";base64," + text::base64(*bytes));
    return;
  }
}

void Quovam::load() {
  Modulo1& m = modulo1();
  // The page reports the tablet's real height before the first screen loads; without one
  // the screen is the height the layouts were drawn for.
  if (m.altezzaSchermo <= 0) m.altezzaSchermo = 11520;
  logo();
  m.unitaDati = driveCorrente();
  stretchTop(Command5);
  stretchTop(selfor);
  m.codUtente = 1;
  m.dbTerminale = m.unitaDati + kTerminale;
  selfor.setVisible(true);
  pippa.setVisible(false);

  // Order files of confirmations that the last run committed but could not finish get their
  // names; temporary files of confirmations that never committed go.
  transfer::riprendiAllAvvio(session());

  // A failed import leaves the old article tables (it is one transaction) and its file,
  // so the terminal can still work and the next start tries again.
  try {
    auto r = importArticles(m, session().engine(), session().root());
    if (r.found) session().log(describe(r));
  } catch (const std::exception& e) {
    session().log(std::string("Importazione articoli non riuscita: ") + e.what());
    msgBox(std::string("Importazione articoli non riuscita: ") + e.what(), "", ui::Icon::Critical);
  }

  std::string nome = m.getNomeUser();
  if (!nome.empty()) nome.pop_back();  // the terminating null
  m.nomeUtente = text::upper(nome);
  m.sqlOrdine = Modulo1::orderTableQuery(text::trim(m.nomeUtente));
  Command1.setCaption(std::string(kTitle) + "  OP. " + m.nomeUtente);
}

bool Quovam::leggiCliente() {
  Modulo1& m = modulo1();
  try {
    auto db = session().engine().open(session().root().database(m.dbTerminale));
    auto clienti = db->openTable("clienti");
    clienti->setIndex("primary");
    m.codNegozio = 1;
    clienti->seek(Value(1));
    if (!clienti->noMatch()) m.descCliente = clienti->field("dsccliente").toText();
  } catch (const std::exception& e) {
    msgBox("ATTENZIONE ! Impossibile leggere il database del terminale " + m.dbTerminale + "\n" +
               e.what(),
           "", ui::Icon::Critical);
    selfor.setVisible(true);
    return false;
  }
  Label1.setCaption(m.descCliente.str());
  return true;
}

void Quovam::accedi() {
  Modulo1& m = modulo1();
  std::string societa = driveCorrente() + kSocieta;
  try {
    auto rs = session()
                  .engine()
                  .open(session().root().database(societa))
                  ->openRecordset("SELECT * FROM società ");
    if (!rs->eof()) m.dbGestionale = rs->field("database").toText();
  } catch (const std::exception& e) {
    msgBox(
        "ATTENZIONE ! Impossibile leggere il database della società " + societa + "\n" + e.what(),
        "", ui::Icon::Critical);
    selfor.setVisible(true);
    return;
  }
  m.unitaDati = driveCorrente();
  m.dbTerminale = m.unitaDati + kTerminale;
  if (text::trim(m.dbGestionale).empty()) m.dbGestionale = m.unitaDati + kGestionale;
  m.dbOrigine = m.unitaDati + kTerminale;
  m.catena = "VUNE";
  if (!leggiCliente()) return;
  // Scaled from the design top, so logging in again never pushes the buttons further down.
  for (ui::Control* b :
       {static_cast<ui::Control*>(&Command2), static_cast<ui::Control*>(&Command12),
        static_cast<ui::Control*>(&Command13), static_cast<ui::Control*>(&Command7)}) {
    b->setVisible(true);
    stretchTop(*b);
  }
  selfor.setVisible(false);
  Image1.setVisible(false);
}

void Quovam::secondaCatena() {
  Modulo1& m = modulo1();
  m.unitaDati = driveCorrente();
  m.catena = "PELSO";
  m.dbTerminale = m.unitaDati + kTerminale;
  m.dbGestionale = m.unitaDati + kGestionale;
  m.dbOrigine = m.unitaDati + kTerminale;
  if (!leggiCliente()) return;
  selfor.setVisible(false);
}

void Quovam::altri() {
  Modulo1& m = modulo1();
  m.unitaDati = driveCorrente();
  m.catena = "A L T R I";
  if (text::trim(m.dbGestionale).empty()) m.dbGestionale = m.unitaDati + kGestionale;
  m.dbTerminale = m.dbGestionale;
  m.dbOrigine = m.dbGestionale;
  Label1.setCaption(m.descCliente.str());
  try {
    Data1.setDatabase(m.dbTerminale);
    // Pending supplier work is resumed: order lines first, then receiving, then returns.
    for (const char* sql :
         {"SELECT * FROM ordine ", "SELECT * FROM carico ", "SELECT * FROM resi "}) {
      Data1.recordSource = sql;
      Data1.data::DataControl::refresh();
      auto& rs = Data1.recordset();
      if (rs.eof()) continue;
      m.desforSel = rs.field("desfor").toText();
      Value codfor = rs.field("codfor");
      m.codforSel = codfor.isNull() ? 0 : regional::cint(codfor.toNumber());
      selfor.setVisible(false);
      apri(schermi::quovaf);
      return;
    }
  } catch (const std::exception& e) {
    msgBox("ATTENZIONE ! Impossibile leggere il database " + m.dbTerminale + "\n" + e.what(), "",
           ui::Icon::Critical);
    selfor.setVisible(true);
    return;
  }
  selfor.setVisible(false);
  selezioneFornitore();
}

void Quovam::selezioneFornitore() {
  Data1.setDatabase(modulo1().dbTerminale);
  Data1.recordSource =
      "SELECT [codfornitore] as Codice,[dscfornitore] as Descrizione FROM fornitori "
      " WHERE dscfornitore  >=\"\" ORDER BY [dscfornitore]";
  Data1.refresh();
  Grid1.setColWidth(0, 0);
  Grid1.setColWidth(1, 900);
  Grid1.setColWidth(2, 2800);
  pippa.move(0, 840);
  pippa.setVisible(true);
}

void Quovam::fornitoreToccato() {
  Modulo1& m = modulo1();
  m.codartCorr = 0;
  m.rigaSel = static_cast<int16_t>(Grid1.mouseRow());
  if (Grid1.mouseRow() > 0) {
    m.codforSel = regional::cint(Grid1.textMatrix(Grid1.mouseRow(), 1));
    m.desforSel = Grid1.textMatrix(Grid1.mouseRow(), 2);
  }
}

void Quovam::confermaFornitore() {
  pippa.setVisible(false);
  apri(schermi::quovaf);
}

void Quovam::uscita() {
  Command2.setVisible(false);
  Command12.setVisible(false);
  Command13.setVisible(false);
  selfor.setVisible(true);
  Image1.setVisible(true);
  unload();
}

}  // namespace negozio::app
