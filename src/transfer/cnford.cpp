#include "transfer/cnford.h"

#include "basic/regional.h"
#include "basic/text.h"
#include "data/database.h"
#include "lookup/articoli.h"
#include "state/modulo1.h"
#include "state/schermi.h"
#include "ui/session.h"

namespace negozio::transfer {

namespace {

constexpr ConfermaCaptions kCaptions{
    "Nuovo Ordine", "Aggiunta", "Confermi Nuovo Ordine", "Aggiunge a Ordine", "Data Ordine",
    "Uscita",       ""};

// The store description and the user name end up in a file name: a character that a
// Windows file name cannot hold (a path separator above all) must not lead elsewhere.
std::string nomeFile(const std::string& nomeUtente, const char* tipo, int32_t numero,
                     const std::string& descCliente) {
  std::string name = text::trim(nomeUtente) + tipo + std::to_string(numero) + "_" +
                     text::trim(descCliente) + ".txt";
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 0x20 ||
        std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos)
      c = '_';
  return name;
}

double quantita(const data::RecordsetBase& riga) {
  const Value colli = riga.field("colli");
  return colli.isNull() ? 0.0 : colli.toNumber();
}

}  // namespace

std::string Cnford::nomeFileNuovo(const std::string& nomeUtente, int32_t numero,
                                  const std::string& descCliente) {
  return nomeFile(nomeUtente, "_ORD_NUOVO_", numero, descCliente);
}

std::string Cnford::nomeFileAggiunta(const std::string& nomeUtente, int32_t numero,
                                     const std::string& descCliente) {
  return nomeFile(nomeUtente, "_ORD_AGGIUNTA_", numero, descCliente);
}

Cnford::Cnford(ui::Session& s) : Conferma(s, schermi::cnford, "Conferma Ordine ", kCaptions) {
  Label3.setFont({"Arial Black", 12, true});
  Label3.setVisible(false);
  // The boxes show file names built from the number: typing there would send the lines
  // under a name that no header matches.
  numerow.setLocked(true);
  numulw.setLocked(true);
}

std::string Cnford::tabellaRighe() const {
  return modulo1().tabellaOrdine();
}

// The store's own record must exist: it is the customer of every order.
bool Cnford::daConfermare() {
  Data1.setDatabase(modulo1().dbTerminale);
  Data1.recordSource = "SELECT * FROM clienti where codcliente = 1";
  Data1.refresh();
  return !Data1.recordset().eof();
}

void Cnford::mostraNumeri(int32_t prossimo) {
  const Modulo1& m = modulo1();
  const std::string store = m.descCliente.trimmed();
  numerow.setText(nomeFileNuovo(m.nomeUtente, prossimo, store));
  numulw.setText(nomeFileAggiunta(m.nomeUtente, prossimo - 1, store));
}

// Both buttons stay visible; only the chosen one can be touched.
void Cnford::sceltaNuovo() {
  Check1.setChecked(false);
  Command1.setEnabled(true);
  Command2.setEnabled(false);
}

void Cnford::sceltaAggiunta() {
  Check2.setChecked(false);
  Command1.setEnabled(false);
  Command2.setEnabled(true);
}

void Cnford::scriviTestata(data::Database& db) {
  const Modulo1& m = modulo1();
  auto testa = db.openTable("testa");
  testa->addNew();
  testa->setField("anno", Value(int64_t{m.annoDoc}));
  testa->setField("numero", Value(int64_t{m.numDoc}));
  testa->setField("dataor", Value(datorw.text()));
  testa->setField("dsccliente", Value(m.descCliente.trimmed()));
  testa->setField("cliente", Value(int64_t{m.codNegozio}));
  // The grid screens blank the price-list code when they open; an order header always
  // belongs to the store's list, "01" when no screen has set one since.
  const std::string listino = m.codListino.trimmed();
  testa->setField("codlis", Value(listino.empty() ? std::string("01") : listino));
  testa->setField("fl3ts", Value("I"));
  testa->update();
}

void Cnford::primaDelleRighe(bool nuovo, long) {
  origine_ = origine();
  const std::string name = nuovo ? numerow.text() : numulw.text();
  preparaFile(std::string(kCartella) + name);
}

// An addition takes only the lines of the order's department.
bool Cnford::daVisitare(const data::RecordsetBase& riga, bool nuovo) {
  return nuovo || text::rtrim(riga.field("tipord").toText()) == modulo1().tipoOrdine.trimmed();
}

// A line without quantity stays in a new order's table (it may still get one) and leaves
// with an addition; neither sends it.
bool Cnford::trasferisci(data::RecordsetBase& riga, bool nuovo) {
  const double colli = quantita(riga);
  if (colli == 0) return !nuovo;
  int32_t articolo = nuovo ? 0 : lookup::articleCode(riga.field("codcasa"));
  // A line without a barcode finds none (an empty one is sought as it is).
  if (const Value ean = riga.field("eanrig"); !ean.isNull())
    if (const auto b = lookup::findBarcode(*origine_, ean.toText())) articolo = b->codare;
  registraUltimoOrdine(articolo, colli);
  std::string line = riga.field("codafo").toText() + ";" + regional::format(colli, "##0.00");
  aggiungiRigaFile(nuovo ? line : text::padRight(line, kLarghezzaAggiunta));
  fault("riga");
  return true;
}

// Once per line inside the write lock that every other tablet waits for, on a store's whole
// article master: one statement writing the two fields, where a table opened and sought
// reads the whole record first.
void Cnford::registraUltimoOrdine(int32_t articolo, double colli) {
  auto st = origine_->connection().prepare(
      "UPDATE articolo SET colliuo = ?, datauo = ? WHERE rowid = "
      "(SELECT rowid FROM articolo WHERE codart = ? ORDER BY codart, rowid LIMIT 1)");
  st->bind(1, Value(colli));
  // The statistics carry the day of the confirmation, not the order's date.
  st->bind(2, Value(session().clock().today()));
  st->bind(3, Value(int64_t{articolo}));
  st->step();
  st->reset();
}

void Cnford::dopoLeRighe(bool nuovo) {
  origine_.reset();
  if (nuovo) svuotaPesi();
}

// The running weights of this terminal start again with the next order. One statement, not
// a loop over the rows: it runs inside the write lock the other tablets wait for.
void Cnford::svuotaPesi() {
  const Modulo1& m = modulo1();
  terminale()->execute("DELETE FROM pesoprodotti WHERE mid(operatore,1,5) = '" +
                       data::sqlEscape(text::left(m.nomeUtente, 5)) + "'");
}

// The screen stays open; only closing and opening it again offers a new confirmation.
void Cnford::concluso(bool nuovo) {
  Command1.setVisible(false);
  if (!nuovo) Command2.setVisible(false);
  ProgressBar1.setVisible(false);
  Label3.setVisible(true);
}

}  // namespace negozio::transfer
