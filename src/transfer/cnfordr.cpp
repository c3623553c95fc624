/*
 * Confirms the goods going back to a supplier as a delivery note. The load looks for the
 * supplier's open note of the year and, when it finds one, offers only the addition to it. Only
 * the new-note path writes a header. The lines go through trasferisci, which merges repeated
 * barcodes on an addition and records each line's stock movement. tipoResi must run before any
 * header or line, because tipoNumeratore is stamped on them; that is why primaDelleRighe calls it
 * on the addition path, where no header is written.
 */
#include "transfer/cnfordr.h"

#include "basic/regional.h"
#include "basic/text.h"
#include "data/database.h"
#include "data/numerazione.h"
#include "state/modulo1.h"
#include "state/schermi.h"
#include "ui/session.h"

namespace negozio::transfer {

namespace {

const Documento kResi{schermi::cnfordr,
                      "Conferma Resi",
                      {"Primo Libero", "Ultimo Numero", "Confermi nuovo Resi", "Aggiunge a Ultimo",
                       "Data Resi", "", "esci"},
                      "reste",
                      "resmo",
                      "resi",
                      "cofart",
                      ""};

// Every caller's query orders by Numero, so the last row holds the highest number, and a null
// Numero counts as 0. Callers test eof first, since moveLast needs a row.
int32_t ultimoNumero(data::Recordset& rs) {
  rs.moveLast();
  const Value n = rs.field("Numero");
  return n.isNull() ? 0 : regional::clng(n.toNumber());
}

}  // namespace

Cnfordr::Cnfordr(ui::Session& s) : ConfermaDocumento(s, kResi) {}

// The supplier's open note of the year, if any, is the only one offered; otherwise a new
// note numbered after the year's last one of every supplier.
void Cnfordr::caricaNumeri() {
  Modulo1& m = modulo1();
  m.annoDoc = session().clock().today().year;
  annow.setText(std::to_string(m.annoDoc));
  const std::string anno = std::to_string(m.annoDoc);
  Data1.setDatabase(m.dbTerminale);
  Data1.recordSource = "SELECT [Anno],[Numero] FROM reste WHERE Anno = " + anno +
                       " and cliente = " + std::to_string(m.codforSel) +
                       " and regis <> 'R' ORDER BY Numero";
  Data1.refresh();
  // Open means a note of this supplier not yet registered R. Example: notes 4 (R) and 7 (P) give n
  // = 7, so the last box shows 7, the next box shows 8, and numDoc stays 7, the note to add to.
  aperto_ = !Data1.recordset().eof();
  if (aperto_) {
    const int32_t n = ultimoNumero(Data1.recordset());
    numulw.setText(std::to_string(n));
    numerow.setText(std::to_string(n + 1));
    m.numDoc = n;
    return;
  }
  // With no open note, the next number follows the year's highest of any supplier, and is 1 when
  // the year has none.
  Data1.recordSource =
      "SELECT [Anno],[Numero] FROM reste WHERE Anno = " + anno + "  ORDER BY Numero";
  Data1.refresh();
  const int32_t prossimo =
      Data1.recordset().eof() ? 1 : regional::increment32(ultimoNumero(Data1.recordset()));
  m.numDoc = prossimo;
  mostraNumeri(prossimo);
}

void Cnfordr::sceltaIniziale() {
  if (!aperto_) {
    ConfermaDocumento::sceltaIniziale();
    return;
  }
  // Only the addition is left on screen, and numDoc keeps the open note's number from
  // caricaNumeri. numerow is hidden but still holds n + 1, so the number check of the confirmation
  // passes.
  Check1.setChecked(true);
  Check2.setChecked(false);
  Command1.setVisible(false);
  Command2.setVisible(true);
  numerow.setVisible(false);
  Check2.setVisible(false);
}

std::string Cnfordr::messaggioNumero() const {
  return Check1.checked() ? kNumeroAggiunta : kNumeroNuovo;
}

void Cnfordr::tipoResi(data::Database& db) {
  Modulo1& m = modulo1();
  m.tipoDoc = kTipoDoc;
  // A missing type keeps the numbering type held from before.
  if (auto tipo = data::cercaTipoDoc(db, m.tipoDoc.str())) m.tipoNumeratore = *tipo;
}

void Cnfordr::scriviTestata(data::Database& db) {
  Modulo1& m = modulo1();
  // The header and its numbering go under user 1. tipoResi comes before the header because
  // codtipdoc is read from tipoNumeratore.
  m.codUtente = 1;
  tipoResi(db);
  auto t = nuovaTestata(db, 1);
  t->setField("dsccliente", Value(text::left(m.desforSel.str(), 35)));
  t->setField("cliente", Value(int64_t{m.codforSel}));
  t->setField("codlis", Value(codiceListino()));
  t->setField("fl1ts", Value(" "));
  // P marks the note as open, which is what the next load's query looks for.
  t->setField("regis", Value("P"));
  t->setField("datafa", Value(session().clock().today()));
  t->setField("tipodoc", Value(m.tipoDoc.str()));
  t->setField("codtipdoc", Value(m.tipoNumeratore.str()));
  t->update();
  registraNumero(db, m.tipoNumeratore.str());
}

void Cnfordr::primaDelleRighe(bool nuovo, long righe) {
  if (!nuovo) {
    // An addition writes no header, so the user and type that scriviTestata would set are set
    // here, before the lines stamp codtipdoc.
    modulo1().codUtente = 1;
    tipoResi(*origine());
  }
  ConfermaDocumento::primaDelleRighe(nuovo, righe);
}

// A new note counts the goods out of stock. An addition merges a barcode the note already
// has; its goods leave the stock as well (the old screen left the counters as they were,
// which kept returned goods in stock).
bool Cnfordr::trasferisci(data::RecordsetBase& riga, bool nuovo) {
  const double colli = numero(riga, "colli");
  // A line with no packages writes nothing but still returns true, so it leaves the working table.
  if (colli == 0) return true;
  const Modulo1& m = modulo1();
  const ArticoloListino a = articolo(riga);
  const int32_t bns = prossimaRiga();  // advances for merged lines too
  // Example: 3 packages with an imballo of 12 give quantita 36.
  const double quantita = colli * a.imballo;
  const std::string ean = eanNormalizzato(riga.field("eanrig").toText());
  auto esistente = nuovo ? nullptr : rigaDelDocumento(ean);
  if (esistente) {
    cresciRiga(*esistente, quantita, colli, a.costo);
  } else {
    data::TableRecordset& d = nuovaRiga(1, bns, a, ean);
    d.setField("codtipdoc", Value(m.tipoNumeratore.str()));
    d.setField("costof", Value(a.costo));
    d.setField("prezzo", Value(a.costo));
    d.setField("colli", Value(colli));
    d.setField("quantita", Value(quantita));
    // Only lines of a new note carry these markers; a line added to an open note does not.
    if (nuovo) {
      d.setField("tipmov", Value("AR"));
      d.setField("bflag1", Value("V"));
    }
    d.setField("totrig", Value(a.imballo * colli * a.costo));
    d.update();
  }
  fault("riga");
  Movimento mv{.campoListino = "qres", .campoEan = "eres", .quantita = quantita};
  // On an addition, the article also records the packages and the day of this movement.
  if (!nuovo) {
    mv.campoColli = "colliuo";
    mv.campoData = "datauo";
    mv.colli = colli;
  }
  movimento(a.codice, ean, mv);
  // Every visited line leaves the working table.
  return true;
}

void Cnfordr::concluso(bool nuovo) {
  chiudi(nuovo ? kCreato : kAggiunto);
}

}  // namespace negozio::transfer
