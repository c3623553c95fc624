/*
 * Implements the Conferma hooks shared by the document screens, all driven by the descriptor d_
 * and the shared Modulo1 state (year, number, user, numbering type). The load reads the working
 * table to learn the supplier. Inside the transaction, aggiuntaImpossibile checks that an
 * addition's document exists, and primaDelleRighe opens the line, price-list and barcode tables
 * and finds the last line number. The screens' trasferisci then builds lines with nuovaRiga or
 * grows them with cresciRiga, and records stock with movimento. articolo, nuovaRiga and movimento
 * need the tables that primaDelleRighe opens and dopoLeRighe releases.
 */
#include "transfer/documento.h"

#include "basic/regional.h"
#include "basic/text.h"
#include "data/database.h"
#include "data/numerazione.h"
#include "state/modulo1.h"
#include "ui/session.h"

namespace negozio::transfer {

std::string ConfermaDocumento::documentoInesistente(int32_t anno, int32_t numero) {
  return " Attenzione !! Il documento numero " + std::to_string(numero) + " dell'anno " +
         std::to_string(anno) + " non esiste: nulla è stato confermato. ";
}

ConfermaDocumento::ConfermaDocumento(ui::Session& s, const Documento& d)
    : Conferma(s, d.nome, d.titolo, d.captions), d_(d) {}

// Something to confirm: the working table has lines; their supplier is the document's.
bool ConfermaDocumento::daConfermare() {
  Modulo1& m = modulo1();
  Data1.setDatabase(m.dbTerminale);
  Data1.recordSource = std::string("SELECT * FROM ") + d_.lavoro + " ";
  Data1.refresh();
  data::Recordset& rs = Data1.recordset();
  if (rs.eof()) {
    // An empty message in the descriptor means the screen closes its load silently.
    if (*d_.vuoto) msgBox(d_.vuoto);
    return false;
  }
  // The supplier's name is taken from the first working row only.
  m.desforSel = rs.field("desfor").toText();
  return true;
}

// The operator may type another number before ticking. What is not a whole number from 1
// up ("abc", "-3", one too large) would become a document 0 or below: the box is emptied
// instead, so that the confirmation asks for the number.
void ConfermaDocumento::sceltaNuovo() {
  Conferma::sceltaNuovo();
  if (modulo1().numDoc < 1) numerow.setText("");
}

int16_t ConfermaDocumento::utente() {
  Modulo1& m = modulo1();
  // A user of 0 is replaced by 1 and stored, so later reads agree.
  if (m.codUtente == 0) m.codUtente = 1;
  return m.codUtente;
}

std::string ConfermaDocumento::codiceListino() const {
  const std::string listino = modulo1().codListino.trimmed();
  // A blank price-list code falls back to 01.
  return listino.empty() ? std::string("01") : listino;
}

double ConfermaDocumento::numero(const data::RecordsetBase& riga, const char* campo) {
  const Value v = riga.field(campo);
  // A null field reads as 0, so a missing count behaves like an empty one.
  return v.isNull() ? 0.0 : v.toNumber();
}

std::string ConfermaDocumento::aggiuntaImpossibile(data::Database& db) {
  const Modulo1& m = modulo1();
  auto rs = db.openRecordset(std::string("SELECT [Numero] FROM ") + d_.testate +
                             " WHERE Anno = " + std::to_string(m.annoDoc) +
                             " AND Numero = " + std::to_string(m.numDoc));
  // An empty string lets the addition go on. Example: numDoc 7 with no header 7 in the year gives
  // the message, and conferma stops before any line is touched.
  return rs->eof() ? documentoInesistente(m.annoDoc, m.numDoc) : std::string();
}

void ConfermaDocumento::registraNumero(data::Database& db, const std::string& tipo) {
  Modulo1& m = modulo1();
  // The type is stored before it is recorded, so later lines stamped from tipoNumeratore match the
  // numbering entry.
  m.tipoNumeratore = tipo;
  data::registraNumero(db, m.codUtente, m.tipoNumeratore.str(), m.annoDoc, m.numDoc);
}

// The loop's tables; an addition numbers its lines after the document's last one.
void ConfermaDocumento::primaDelleRighe(bool nuovo, long) {
  const Modulo1& m = modulo1();
  auto db = origine();
  documento_ = db->openTable(d_.righe);
  listi01_ = db->openTable("listi01");
  listi01_->setIndex("primary");
  codean_ = db->openTable("codean");
  codean_->setIndex("keyean");
  bns_ = 0;
  if (!nuovo) {
    auto rs = db->openRecordset(std::string("SELECT Max(bns) AS ultima FROM ") + d_.righe +
                                " WHERE bannoc = " + std::to_string(m.annoDoc) +
                                " AND bnumer = " + std::to_string(m.numDoc));
    if (!rs->eof() && !rs->field("ultima").isNull())
      bns_ = regional::clng(rs->field("ultima").toNumber());
  }
}

void ConfermaDocumento::dopoLeRighe(bool) {
  // The tables are released before conferma commits.
  documento_.reset();
  listi01_.reset();
  codean_.reset();
}

ArticoloListino ConfermaDocumento::articolo(const data::RecordsetBase& riga) {
  const Value codcasa = riga.field("codcasa");
  // A null codcasa looks up article 0. d_.costo names the field the cost is read from.
  return cercaArticolo(*listi01_, codcasa.isNull() ? 0 : regional::clng(codcasa.toNumber()),
                       d_.costo);
}

std::unique_ptr<data::TableRecordset> ConfermaDocumento::nuovaTestata(data::Database& db,
                                                                      int16_t codutente) {
  const Modulo1& m = modulo1();
  auto t = db.openTable(d_.testate);
  // The record is left in add mode without update: the caller fills its own fields and calls
  // update, as cnfordr does.
  t->addNew();
  t->setField("codutente", Value(int64_t{codutente}));
  t->setField("anno", Value(int64_t{m.annoDoc}));
  t->setField("numero", Value(int64_t{m.numDoc}));
  // dataor is the date box's text as typed, while the lines' bdator is today.
  t->setField("dataor", Value(datorw.text()));
  return t;
}

// Returns the shared line record in add mode, so the caller sets the remaining fields and calls
// update before the next line reuses it.
data::TableRecordset& ConfermaDocumento::nuovaRiga(int16_t codutente, int32_t bns,
                                                   const ArticoloListino& a,
                                                   const std::string& ean) {
  const Modulo1& m = modulo1();
  data::TableRecordset& d = *documento_;
  d.addNew();
  d.setField("codutente", Value(int64_t{codutente}));
  d.setField("bannoc", Value(int64_t{m.annoDoc}));
  d.setField("bnumer", Value(int64_t{m.numDoc}));
  d.setField("bns", Value(int64_t{bns}));
  d.setField("bdator", Value(session().clock().today()));
  d.setField("articoli", Value(int64_t{a.codice}));
  d.setField("unitam", Value(a.unita));
  d.setField("imballo", Value(a.imballo));
  d.setField("descrizione", Value(a.descrizione));
  d.setField("iva", a.iva);
  d.setField("desgru", Value(a.gruppo));
  d.setField("eanrig", Value(ean));
  return d;
}

void ConfermaDocumento::cresciRiga(data::RecordsetBase& riga, double quantita, double colli,
                                   double costo) {
  const double q = numero(riga, "quantita") + quantita;
  const double c = numero(riga, "colli") + colli;
  riga.edit();
  riga.setField("quantita", Value(q));
  riga.setField("colli", Value(c));
  // The total is recomputed from the summed quantity. Example: 36 stored plus 24 added gives 60,
  // and at a cost of 1.5 that is 90.
  riga.setField("totrig", Value(q * costo));
  riga.update();
}

std::unique_ptr<data::Recordset> ConfermaDocumento::rigaDelDocumento(const std::string& ean) {
  const Modulo1& m = modulo1();
  auto rs = origine()->openRecordset(
      std::string("SELECT * FROM ") + d_.righe + " WHERE bannoc = " + std::to_string(m.annoDoc) +
      " and bnumer = " + std::to_string(m.numDoc) + " and eanrig = '" + data::sqlEscape(ean) + "'");
  // Matches on year, number and barcode. A match returns the recordset positioned on its first
  // row; no match returns null, which means a new line.
  if (rs->eof()) return nullptr;
  return rs;
}

void ConfermaDocumento::movimento(int32_t codcasa, const std::string& ean, const Movimento& m) {
  // Every movement is dated today.
  registraMovimento(*listi01_, *codean_, codcasa, ean, m, Value(session().clock().today()));
}

void ConfermaDocumento::chiudi(const std::string& messaggio) {
  Command1.setVisible(false);
  Command2.setVisible(false);
  // An empty message closes the screen without a box.
  if (!messaggio.empty()) msgBox(messaggio, {}, ui::Icon::Information);
  unload();
}

}  // namespace negozio::transfer
