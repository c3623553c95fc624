#include "app/quova04.h"

#include <optional>
#include <string>

#include "app/menus.h"
#include "basic/errors.h"
#include "basic/fixed_text.h"
#include "basic/regional.h"
#include "basic/text.h"
#include "data/connection.h"
#include "data/database.h"
#include "data/numerazione.h"
#include "state/modulo1.h"
#include "state/schermi.h"
#include "transfer/conferma.h"
#include "ui/session.h"

namespace negozio::app {

namespace {

// What an inventory line takes from the barcode and the article of a counted line. The
// defaults are the line of a barcode the back office does not know: no article stands
// behind it, so no average cost, supplier or group either.
struct RigaInventario {
  int32_t articolo = Quova04::kArticoloNonTrovato;
  std::string descrizione = Quova04::kNonTrovato;
  double costo = 0;
  std::string iva = FixedText<2>("0").str();
  std::string unita = "XX";
  Value cosmp = Value(0.0);
  Value desfor = Value("");
  Value desgru = Value("");
};

// A number never written counts as 0.
double numero(const Value& v) {
  return v.isNull() ? 0.0 : v.toNumber();
}

// The first `n` characters of a text field; Null stays Null.
Value primi(const Value& v, size_t n) {
  return v.isNull() ? v : Value(text::left(v.toText(), n));
}

// The line for `eanCorr`, setting `codartCorr`: the placeholder when the barcode is
// unknown, nothing when its article is missing from the price list (the line is skipped).
std::optional<RigaInventario> cercaRiga(data::TableRecordset& codean, data::TableRecordset& listi01,
                                        Modulo1& m) {
  RigaInventario r;
  codean.seek(Value(m.eanCorr.str()));
  if (codean.noMatch()) {
    m.codartCorr = r.articolo;
    return r;
  }
  const Value codare = codean.field("codare");
  m.codartCorr = codare.isNull() ? 0 : regional::clng(codare.toNumber());
  listi01.seek(Value(int64_t{m.codartCorr}));
  if (listi01.noMatch()) return std::nullopt;
  r.articolo = m.codartCorr;
  r.descrizione = text::left(listi01.field("Desart").toText(), 35);
  r.costo = numero(listi01.field("cofart"));
  r.iva = FixedText<2>(listi01.field("ivart").toText()).str();
  const std::string unita = text::rtrim(listi01.field("Umart").toText());
  r.unita = unita.empty() ? "PZ" : unita;
  r.cosmp = listi01.field("cosmp");
  r.desfor = primi(listi01.field("desfor"), 35);
  r.desgru = primi(listi01.field("desgru"), 20);
  return r;
}

void scriviRiga(data::TableRecordset& invmo, const Modulo1& m, int32_t bns, double quantita,
                const RigaInventario& r) {
  invmo.addNew();
  invmo.setField("bns", Value(int64_t{bns}));
  invmo.setField("bannoc", Value(int64_t{m.annoDoc}));
  invmo.setField("bnumer", Value(int64_t{m.numDoc}));
  invmo.setField("articoli", Value(int64_t{m.codartCorr}));
  invmo.setField("quantita", Value(quantita));
  invmo.setField("unitam", Value(r.unita));
  invmo.setField("Colli", Value(quantita));
  invmo.setField("tipmov", Value("AR"));
  invmo.setField("totrig", Value(regional::roundHalfEven(r.costo * quantita, 2)));
  invmo.setField("descrizione", Value(r.descrizione));
  invmo.setField("iva", Value(r.iva));
  invmo.setField("codute", Value(int64_t{m.codUtente}));
  invmo.setField("eanrig", Value(m.eanCorr.str()));
  invmo.setField("costof", Value(r.costo));
  invmo.setField("prezzo", Value(r.costo));
  invmo.setField("cosmp", r.cosmp);
  invmo.setField("dsccolore", Value("colore"));
  invmo.setField("taglia", Value("UNI"));
  invmo.setField("desfor", r.desfor);
  invmo.setField("desgru", r.desgru);
  invmo.setField("tipodoc", Value(m.tipoDoc.str()));
  invmo.update();  // bflag1 and commesso stay without a value
}

bool occupato(data::Database& db, int16_t codUtente, int32_t anno, int32_t numero) {
  return !db.openRecordset(
                "SELECT numero FROM invte WHERE codutente = " + std::to_string(codUtente) +
                " AND anno = " + std::to_string(anno) + " AND numero = " + std::to_string(numero))
              ->eof();
}

}  // namespace

Quova04::Quova04(ui::Session& s) : Form(s, schermi::quova04, "GESTIONE INVENTARIO", {9015, 11520}) {
  menu::titleBar(Command1);  // title only, no action
  menu::touchFont({&Command4, &Command6, &Command7, &Command8, &Command9, &Command12, &Command13,
                   &Command3, &Command2, &Command5},
                  20);
  Label1.setFont({"Arial Black", 10, true});
  operw.setFont({"Arial Black", 14, true});

  onLoad([this] { load(); });
  operw.onGotFocus([this] { highlightFocus(operw); });
  Command4.onClick([this] { operw.setText("1"); });
  Command6.onClick([this] { operw.setText("2"); });
  Command7.onClick([this] { operw.setText("3"); });
  Command8.onClick([this] { operw.setText("4"); });
  Command9.onClick([this] { operw.setText("5"); });
  Command12.onClick([this] { apri(schermi::quova05); });
  Command13.onClick([this] { apri(schermi::quova06); });
  Command3.onClick([this] { cancelloInventario(); });
  Command2.onClick([this] { confermoInventario(); });
  Command5.onClick([this] { unload(); });
}

// The counted lines are kept per operator: a number from 1 up is needed. The leading number
// of the field counts ("3 rossi" is operator 3), as on the receiving menu; what rounds below
// 1 or beyond the 16-bit range is refused like 0 rather than stored as an operator.
// The number proposed here is the one the confirmation will give the inventory.
void Quova04::load() {
  Modulo1& m = modulo1();
  m.eanCorr = "";
  m.tipoDoc = kTipoDoc;
  m.annoDoc = session().clock().today().year;
  // A number left by another screen's document must not pass for this inventory's: without
  // a counter the confirmation finds 0 and refuses.
  m.numDoc = 0;
  auto db = gestionale();
  if (!db) return;
  const auto numeratore = data::cercaTipoDoc(*db, m.tipoDoc.str());
  if (!numeratore) {
    msgBox(kTipoMancante);
    return;
  }
  m.tipoNumeratore = *numeratore;
  const auto numero = data::prossimoDaNumeri(*db, m.codUtente, m.tipoNumeratore.str(), m.annoDoc);
  if (!numero) {
    msgBox(kNumerazioneMancante);
    return;
  }
  m.numDoc = *numero;
}

// Whether the back-office database can be opened; the operator is told when it cannot (the
// menu reached before a login, or a file gone missing) and the details are logged.
std::shared_ptr<data::Database> Quova04::gestionale() {
  const std::string& path = modulo1().dbGestionale;
  if (text::trim(path).empty()) {
    msgBox(kSenzaGestionale);
    return nullptr;
  }
  try {
    return session().engine().open(session().root().database(path));
  } catch (const DatabaseError& e) {
    session().log(std::string("quova04: ") + e.what());
    msgBox(kGestionaleNonDisponibile, "", ui::Icon::Critical);
    return nullptr;
  }
}

bool Quova04::operatoreScelto() {
  const auto n = menu::numeroOperatore(operw.text());
  if (!n) {
    msgBox(kOperatoreMancante);
    operw.setFocus();
    return false;
  }
  modulo1().operatore = *n;
  return true;
}

// Entry and list read the operator from the shared record.
void Quova04::apri(const char* schermo) {
  if (operatoreScelto()) menu::open(session(), schermo);
}

// Removes the operator's counted lines, all or none; the button stays hidden until the menu
// is opened again.
void Quova04::cancelloInventario() {
  if (!operatoreScelto() || !gestionale()) return;
  const int16_t operatore = modulo1().operatore;
  ask(kCancello, kTitoloCancello, ui::Icon::Critical, [this, operatore](bool yes) {
    if (!yes) return;
    menu::emptyTable(session(), modulo1().dbGestionale,
                     "SELECT * FROM inventario WHERE oper = " + std::to_string(operatore));
    Command3.setVisible(false);
    msgBox(kCancellato, "", ui::Icon::Information);
  });
}

// The counted lines stay in `inventario`: only "Cancello Inventario" removes them.
void Quova04::confermoInventario() {
  if (!operatoreScelto() || !gestionale()) return;
  const int16_t operatore = modulo1().operatore;
  ask(kConferma, kTitoloConferma, ui::Icon::Critical, [this, operatore](bool yes) {
    if (yes) conferma(operatore);
  });
}

void Quova04::conferma(int16_t operatore) {
  Modulo1& m = modulo1();
  if (m.numDoc == 0 || m.annoDoc == 0) {
    msgBox(kNumeroNonCorretto, "", ui::Icon::Critical);
    return;
  }
  auto db = gestionale();
  if (!db) return;
  // Header, lines and counter commit together or not at all; the write lock taken here
  // also keeps another terminal from taking the number between the test and the header.
  data::Transaction tx(db->connection());
  auto righe =
      db->openRecordset("SELECT * FROM inventario WHERE oper = " + std::to_string(operatore));
  auto codean = db->openTable("codean");
  codean->setIndex("keyean");
  auto listi01 = db->openTable("listi01");
  listi01->setIndex("primary");
  if (righe->eof()) return;
  if (!numeroLibero(*db)) return;
  scriviTestata(*db);
  fault("testata");

  auto invmo = db->openTable("invmo");
  int32_t bns = 0;  // 32 bits: one operator's count may pass 32767 lines
  for (; !righe->eof(); righe->moveNext()) {
    const double quantita = numero(righe->field("quantita"));
    if (quantita == 0) continue;
    m.eanCorr = righe->field("eanrig").toText();
    const auto riga = cercaRiga(*codean, *listi01, m);
    if (!riga) continue;
    bns = regional::increment32(bns);
    scriviRiga(*invmo, m, bns, quantita, *riga);
    fault("riga");
  }
  fault("commit");
  tx.commit();
  // One inventory per opening of the menu: the next one is numbered from the counter.
  Command2.setVisible(false);
  msgBox(kCreato + std::to_string(m.numDoc), "", ui::Icon::Information);
}

bool Quova04::numeroLibero(data::Database& db) {
  Modulo1& m = modulo1();
  if (!occupato(db, m.codUtente, m.annoDoc, m.numDoc)) return true;
  const int32_t preso = m.numDoc;
  // The other terminal moved the counter on with its document; should the counter lag
  // behind the headers, the first number after it that no header holds is proposed.
  auto prossimo = data::prossimoDaNumeri(db, m.codUtente, m.tipoNumeratore.str(), m.annoDoc);
  while (prossimo && occupato(db, m.codUtente, m.annoDoc, *prossimo))
    prossimo = regional::increment32(*prossimo);
  m.numDoc = prossimo.value_or(0);
  if (prossimo)
    msgBox(transfer::Conferma::numeroOccupato(preso, *prossimo));
  else
    msgBox(kNumeroNonCorretto, "", ui::Icon::Critical);
  return false;
}

// The fields in the order of the document; the counter takes the number right after the
// user code, inside the same transaction as the document.
void Quova04::scriviTestata(data::Database& db) {
  const Modulo1& m = modulo1();
  auto invte = db.openTable("invte");
  invte->addNew();
  invte->setField("anno", Value(int64_t{m.annoDoc}));
  invte->setField("numero", Value(int64_t{m.numDoc}));
  invte->setField("codutente", Value(int64_t{m.codUtente}));
  data::registraNumero(db, m.codUtente, m.tipoNumeratore.str(), m.annoDoc, m.numDoc);
  invte->setField("dataor", Value(session().clock().today()));
  invte->setField("dsccliente", Value("Inventario"));
  invte->setField("cliente", Value(int64_t{0}));
  invte->setField("codsede", Value(int64_t{0}));
  invte->setField("dscsede", Value("desedew"));
  invte->setField("regis", Value(""));
  // commesso stays without a value; a price list never chosen is written as no code.
  invte->setField("codlis", Value(m.codListino.trimmed()));
  invte->setField("tipodoc", Value(m.tipoDoc.str()));
  invte->setField("agente", Value(int64_t{0}));
  invte->setField("causa", Value("INVENT"));
  invte->setField("bolli", Value(int64_t{0}));
  invte->update();
}

}  // namespace negozio::app
