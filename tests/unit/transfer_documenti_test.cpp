// What the receiving, supplier-order and returns confirmations share, as tables over the
// three screens: opening and its numbers, the checks, the counter, the lines of a missing
// article or a short barcode, lines without packages, an addition to a document that does
// not exist, a failure at every point of a confirmation, two terminals confirming together
// and the menu buttons.
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/menus.h"
#include "transfer/cnfordc.h"
#include "transfer/cnfordr.h"
#include "transfer/documento.h"
#include "transfer_store.h"

using namespace negozio;
using namespace negozio::testing;
using transfer::Cnfordc;
using transfer::Cnfordr;
using transfer::Conferma;
using transfer::ConfermaDocumento;

namespace {

std::string dataMancante(const Schermo& s) {
  return &s == &kResi ? Cnfordr::kDataMancante : Conferma::kDataMancante;
}

std::string numeroMancante(const Schermo& s, bool nuovo = true) {
  if (&s != &kResi) return Conferma::kNumeroMancante;
  return nuovo ? Cnfordr::kNumeroNuovo : Cnfordr::kNumeroAggiunta;
}

// ---- opening --------------------------------------------------------------------------

TEST_F(TransferStore, CaptionsAsTabled) {
  struct Case {
    const Schermo* s;
    const char *caption, *check2, *check1, *command1, *command2, *date;
  } cases[] = {
      {&kCarico, "Conferma Carico", "Primo Libero", "Ultimo ordine", "Confermi nuovo Carico",
       "Aggiunge a Carico", "Data Ordine"},
      {&kOrdine, "Conferma Ordine ", "Primo Libero", "Ultimo ordine", "Confermi nuovo Ordine",
       "Aggiunge a Ordine", "Data Ordine"},
      {&kResi, "Conferma Resi", "Primo Libero", "Ultimo Numero", "Confermi nuovo Resi",
       "Aggiunge a Ultimo", "Data Resi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.s->nome);
    open(*c.s);
    EXPECT_EQ(screen(*c.s).caption(), c.caption);
    EXPECT_EQ(control(*c.s, "Check2").caption(), c.check2);
    EXPECT_EQ(control(*c.s, "Check1").caption(), c.check1);
    EXPECT_EQ(control(*c.s, "Command1").caption(), c.command1);
    EXPECT_EQ(control(*c.s, "Command2").caption(), c.command2);
    EXPECT_EQ(control(*c.s, "Label1").caption(), c.date);
    EXPECT_EQ(control(*c.s, "Label2").caption(), "Anno");
    while (t_.pendingDialog()) t_.ok();
    t_.click(c.s->nome, "Annulla");
    EXPECT_FALSE(isOpen(*c.s));
  }
}

TEST_F(TransferStore, OpeningProposesTheNumberAfterTheYearsHighest) {
  struct Case {
    const Schermo* s;
    const char* setup;
    const char* numerow;
    const char* numulw;
  } cases[] = {
      // The first document of a year is 1, whatever other years hold.
      {&kCarico, "INSERT INTO testaof (codutente, anno, numero) VALUES (1, 2025, 40)", "1", "0"},
      {&kCarico,
       "INSERT INTO testaof (codutente, anno, numero) VALUES (1, 2026, 7), (1, 2026, 3), "
       "(1, 2027, 1)",
       "8", "7"},
      {&kOrdine, "", "3", "2"},  // the demo's two open orders
      {&kOrdine, "DELETE FROM testao", "1", "0"},
      {&kResi, "INSERT INTO reste (codutente, anno, numero, regis) VALUES (1, 2025, 12, 'P')", "1",
       "0"},
      // Another supplier's open note counts for the number, not for the choice.
      {&kResi,
       "INSERT INTO reste (codutente, anno, numero, cliente, regis) VALUES "
       "(1, 2026, 4, 30, 'P'), (1, 2026, 2, 12, 'R')",
       "5", "4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.s->nome) + " " + c.setup);
    if (*c.setup) exec(c.setup);
    exec(std::string("DELETE FROM ") + c.s->lavoro);
    line(*c.s, 9101, kBiscotti, "2", "12");
    t_.modulo1().desforSel = "";
    t_.modulo1().numDoc = 0;
    open(*c.s);
    EXPECT_EQ(t_.pendingTexts(), std::vector<std::string>{});
    EXPECT_EQ(text(*c.s, "datorw"), "12/12/2026");
    EXPECT_EQ(text(*c.s, "annow"), "2026");
    EXPECT_EQ(text(*c.s, "numerow"), c.numerow);
    EXPECT_EQ(text(*c.s, "numulw"), c.numulw);
    EXPECT_EQ(t_.modulo1().annoDoc, 2026);
    EXPECT_EQ(std::to_string(t_.modulo1().numDoc), c.numerow);
    // The supplier of the working lines is the first line's.
    EXPECT_EQ(t_.modulo1().desforSel.trimmed(), kDesFornitore);
    EXPECT_TRUE(checked(*c.s, "Check2"));
    EXPECT_FALSE(checked(*c.s, "Check1"));
    EXPECT_TRUE(control(*c.s, "Command1").visible());
    EXPECT_FALSE(control(*c.s, "Command2").visible());
    EXPECT_FALSE(control(*c.s, "ProgressBar1").visible());
    // The tick boxes exclude each other and choose the number.
    t_.click(c.s->nome, "Check1");
    EXPECT_FALSE(checked(*c.s, "Check2"));
    EXPECT_EQ(std::to_string(t_.modulo1().numDoc), c.numulw);
    EXPECT_FALSE(control(*c.s, "Command1").visible());
    EXPECT_TRUE(control(*c.s, "Command2").visible());
    t_.click(c.s->nome, "Check2");
    EXPECT_FALSE(checked(*c.s, "Check1"));
    EXPECT_EQ(std::to_string(t_.modulo1().numDoc), c.numerow);
    t_.click(c.s->nome, "Annulla");
  }
}

// Nothing to confirm: the receiving screen says so, the others stay silent; no number is
// proposed, so a confirm touch stops at the number.
TEST_F(TransferStore, AnEmptyWorkingTableProposesNoNumber) {
  for (const Schermo* s : kSchermi) {
    SCOPED_TRACE(s->nome);
    const std::string before = snapshot();
    open(*s);
    const std::vector<std::string> expected = s == &kCarico
                                                  ? std::vector<std::string>{Cnfordc::kNessunCarico}
                                                  : std::vector<std::string>{};
    EXPECT_EQ(t_.pendingTexts(), expected);
    if (!expected.empty()) t_.ok();
    EXPECT_EQ(text(*s, "datorw"), "12/12/2026");
    EXPECT_EQ(text(*s, "annow"), "");
    EXPECT_EQ(text(*s, "numerow"), "");
    EXPECT_EQ(text(*s, "numulw"), "");
    ASSERT_TRUE(control(*s, "Command1").visible());
    t_.click(s->nome, "Command1");
    EXPECT_EQ(t_.pendingTexts(), std::vector<std::string>{numeroMancante(*s)});
    t_.ok();
    EXPECT_EQ(snapshot(), before);
    t_.click(s->nome, "Annulla");
  }
}

// ---- checks ---------------------------------------------------------------------------

TEST_F(TransferStore, ChecksStopInOrderAndWriteNothing) {
  // A document to add to, of another supplier for the returns (so they open on a new one).
  exec("INSERT INTO testaof (codutente, anno, numero) VALUES (1, 2026, 5)");
  exec("INSERT INTO reste (codutente, anno, numero, cliente, regis) VALUES (1, 2026, 3, 30, 'P')");
  struct Case {
    const char* date;
    const char* numero;  // typed into numerow (nullptr: as proposed)
    bool lines;
    bool nuovo;
    enum { Data, Numero, Vuoto } message;
  } cases[] = {
      {"", nullptr, true, true, Case::Data},
      {"31/02/2026", nullptr, true, true, Case::Data},
      {"domani", "0", false, true, Case::Data},  // the date comes first
      {"12/12/2026", "", true, true, Case::Numero},
      {"12/12/2026", "0", true, true, Case::Numero},
      {"12/12/2026", "0", true, false, Case::Numero},  // read for an addition too
      {"12/12/2026", nullptr, false, true, Case::Vuoto},
      {"12/12/2026", nullptr, false, false, Case::Vuoto},
  };
  for (const Schermo* s : kSchermi) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(s->nome) + " [" + c.date + "] " + (c.numero ? c.numero : "-") +
                   (c.nuovo ? " new" : " addition"));
      exec(std::string("DELETE FROM ") + s->lavoro);
      line(*s, 9101, kBiscotti, "2", "12");
      open(*s);
      // Lines taken away while the screen is open (another terminal confirmed them).
      if (!c.lines) exec(std::string("DELETE FROM ") + s->lavoro);
      const std::string before = snapshot();
      t_.type(s->nome, "datorw", c.date);
      if (c.numero) t_.type(s->nome, "numerow", c.numero);
      confirm(*s, c.nuovo);
      const std::string message = c.message == Case::Data     ? dataMancante(*s)
                                  : c.message == Case::Numero ? numeroMancante(*s, c.nuovo)
                                                              : Conferma::kNessunArticolo;
      EXPECT_EQ(t_.pendingTexts(), std::vector<std::string>{message});
      t_.ok();
      EXPECT_EQ(snapshot(), before);
      ASSERT_TRUE(isOpen(*s));
      EXPECT_TRUE(control(*s, c.nuovo ? "Command1" : "Command2").visible());
      EXPECT_FALSE(control(*s, "ProgressBar1").visible());
      t_.click(s->nome, "Annulla");
    }
  }
}

// An addition needs its document: lines without a header would belong to nobody.
TEST_F(TransferStore, AnAdditionToADocumentThatDoesNotExistIsRefused) {
  exec("DELETE FROM testao");
  struct Case {
    const char* numulw;  // typed before ticking (nullptr: as proposed, 0)
    int32_t numero;
  } cases[] = {{nullptr, 0}, {"99", 99}};
  for (const Schermo* s : kSchermi) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(s->nome) + " " + std::to_string(c.numero));
      exec(std::string("DELETE FROM ") + s->lavoro);
      line(*s, 9101, kBiscotti, "2", "12");
      open(*s);
      ASSERT_EQ(text(*s, "numulw"), "0");
      if (c.numulw) t_.type(s->nome, "numulw", c.numulw);
      const std::string before = snapshot();
      confirm(*s, false);
      EXPECT_EQ(t_.pendingTexts(),
                std::vector<std::string>{ConfermaDocumento::documentoInesistente(2026, c.numero)});
      t_.ok();
      EXPECT_EQ(snapshot(), before);
      ASSERT_TRUE(isOpen(*s));
      EXPECT_TRUE(control(*s, "Command2").visible());
      t_.click(s->nome, "Annulla");
    }
  }
}

// ---- numbering ------------------------------------------------------------------------

struct Numerazione {
  const Schermo* s;
  const char* nome;
  const char* setup;
  const char* numero;  // of the new document
  const char* tipo;    // counter that records it
  const char* ultnum;  // after ("(none)": no counter, and none is made)
};

void PrintTo(const Numerazione& n, std::ostream* os) {
  *os << n.nome;
}

class Counters : public TransferStore, public ::testing::WithParamInterface<Numerazione> {};

TEST_P(Counters, ANewDocumentRecordsItsNumberInItsCounter) {
  const Numerazione& c = GetParam();
  for (std::string rest = c.setup; !rest.empty();) {
    const size_t end = rest.find("; ");
    exec(rest.substr(0, end));
    rest = end == std::string::npos ? "" : rest.substr(end + 2);
  }
  const std::string others =
      dump(std::string("SELECT * FROM numeri WHERE tipo <> '") + c.tipo + "' ORDER BY rowid");
  line(*c.s, 9101, kBiscotti, "2", "12");
  open(*c.s);
  confirm(*c.s);
  EXPECT_EQ(t_.pendingTexts().size(), c.s == &kCarico ? 0u : 1u);
  while (t_.pendingDialog()) t_.ok();
  EXPECT_EQ(value(std::string("SELECT numero FROM ") + c.s->testate +
                  " WHERE anno = 2026 ORDER BY numero DESC"),
            c.numero);
  EXPECT_EQ(counter(c.tipo), c.ultnum);
  EXPECT_EQ(dump(std::string("SELECT * FROM numeri WHERE tipo <> '") + c.tipo + "' ORDER BY rowid"),
            others);
  EXPECT_EQ(t_.modulo1().tipoNumeratore.str(), c.tipo);
}

const Numerazione kNumerazioni[] = {
    {&kCarico, "Receiving", "", "1", "CF", "1"},
    // The first receiving of a year is 1 even with a higher counter, which goes back.
    {&kCarico, "ReceivingBelowTheCounter", "UPDATE numeri SET ultnum = 50 WHERE tipo = 'CF'", "1",
     "CF", "1"},
    {&kOrdine, "Order", "", "3", "OF", "3"},
    {&kOrdine, "OrderBelowTheCounter", "UPDATE numeri SET ultnum = 50 WHERE tipo = 'OF'", "3", "OF",
     "3"},
    {&kResi, "Return", "", "1", "RF", "1"},
    {&kResi, "ReturnBelowTheCounter", "UPDATE numeri SET ultnum = 50 WHERE tipo = 'RF'", "1", "RF",
     "1"},
    // The returns take their numbering type from tipodoc.
    {&kResi, "ReturnNumberedAsTipodocSays",
     "UPDATE tipodoc SET numeratore = 'DR' WHERE coddoc = 'DDTRESFOR'; "
     "INSERT INTO numeri (codutente, tipo, anno, ultnum) VALUES (1, 'DR', 2026, 7)",
     "1", "DR", "1"},
    // Without a counter the document is made all the same; no counter is made.
    {&kCarico, "ReceivingWithoutCounter", "DELETE FROM numeri WHERE tipo = 'CF'", "1", "CF",
     "(none)"},
    {&kOrdine, "OrderWithoutCounter", "DELETE FROM numeri WHERE tipo = 'OF'", "3", "OF", "(none)"},
    {&kResi, "ReturnWithoutCounter", "DELETE FROM numeri WHERE tipo = 'RF'", "1", "RF", "(none)"},
    // Another year's counter is not this year's.
    {&kCarico, "ReceivingWithLastYearsCounter", "UPDATE numeri SET anno = 2025 WHERE tipo = 'CF'",
     "1", "CF", "(none)"},
};

INSTANTIATE_TEST_SUITE_P(Table, Counters, ::testing::ValuesIn(kNumerazioni),
                         [](const ::testing::TestParamInfo<Numerazione>& i) {
                           return std::string(i.param.nome);
                         });

// An addition takes no number: the counter and the headers stay as they were.
TEST_F(TransferStore, AnAdditionLeavesTheCounterAndTheHeaders) {
  exec("INSERT INTO testaof (codutente, anno, numero) VALUES (1, 2026, 1)");
  exec("INSERT INTO reste (codutente, anno, numero, cliente, regis) VALUES (1, 2026, 1, 12, 'P')");
  exec("UPDATE numeri SET ultnum = 40");
  for (const Schermo* s : kSchermi) {
    SCOPED_TRACE(s->nome);
    const std::string numeri = dump("SELECT * FROM numeri ORDER BY rowid");
    const std::string testate = dump(std::string("SELECT * FROM ") + s->testate);
    line(*s, 9101, kBiscotti, "2", "12");
    open(*s);
    confirm(*s, false);
    while (t_.pendingDialog()) t_.ok();
    EXPECT_EQ(working(*s), "");
    EXPECT_EQ(dump("SELECT * FROM numeri ORDER BY rowid"), numeri);
    EXPECT_EQ(dump(std::string("SELECT * FROM ") + s->testate), testate);
  }
}

// A user code of 0 stands for 1, in the header and for the counter.
TEST_F(TransferStore, UserCodeZeroWritesOne) {
  for (const Schermo* s : kSchermi) {
    SCOPED_TRACE(s->nome);
    t_.modulo1().codUtente = 0;
    line(*s, 9101, kBiscotti, "2", "12");
    open(*s);
    confirm(*s);
    while (t_.pendingDialog()) t_.ok();
    const std::string numero = value(std::string("SELECT numero FROM ") + s->testate +
                                     " WHERE anno = 2026 ORDER BY numero DESC");
    EXPECT_EQ(value(std::string("SELECT codutente FROM ") + s->testate +
                    " WHERE anno = 2026 AND numero = " + numero),
              "1");
    EXPECT_EQ(dump(std::string("SELECT MIN(codutente) AS a, MAX(codutente) AS b FROM ") + s->righe +
                   " WHERE bannoc = 2026 AND bnumer = " + numero),
              "1|1 / ");
    EXPECT_EQ(counter(s->tipo), numero);
  }
}

// Ticking the new document's box a second time unticks it but leaves its button: the
// document still takes its header and number, or its lines would belong to nobody and the
// next new document would take them over.
TEST_F(TransferStore, ANewDocumentTakesItsHeaderEvenWithItsBoxUnticked) {
  struct Case {
    const Schermo* s;
    const char* numero;
  } cases[] = {{&kCarico, "1"}, {&kOrdine, "3"}, {&kResi, "1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.s->nome);
    line(*c.s, 9101, kBiscotti, "2", "12");
    open(*c.s);
    t_.click(c.s->nome, "Check2");
    ASSERT_FALSE(checked(*c.s, "Check2"));
    ASSERT_TRUE(control(*c.s, "Command1").visible());
    t_.click(c.s->nome, "Command1");
    while (t_.pendingDialog()) t_.ok();
    EXPECT_EQ(working(*c.s), "");
    EXPECT_EQ(rows(std::string("SELECT * FROM ") + c.s->testate +
                   " WHERE anno = 2026 AND numero = " + c.numero),
              1);
    EXPECT_EQ(rows(std::string("SELECT * FROM ") + c.s->righe +
                   " WHERE bannoc = 2026 AND bnumer = " + c.numero),
              1);
    EXPECT_EQ(counter(c.s->tipo), c.numero);
  }
}

// The operator may type another number before ticking; what is not a whole number from 1
// up never becomes a document number.
TEST_F(TransferStore, ATypedNumberCountsWhenTickedAndMustBeAWholeNumberFromOne) {
  struct Case {
    const char* typed;
    bool taken;
  } cases[] = {{"abc", false}, {"-3", false}, {"0", false}, {"99999999999", false}, {"9", true}};
  for (const Schermo* s : kSchermi) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(s->nome) + " " + c.typed);
      exec(std::string("DELETE FROM ") + s->lavoro);
      line(*s, 9101, kBiscotti, "2", "12");
      open(*s);
      const std::string before = snapshot();
      t_.type(s->nome, "numerow", c.typed);
      t_.click(s->nome, "Check1");
      t_.click(s->nome, "Check2");
      t_.click(s->nome, "Command1");
      if (!c.taken) {
        EXPECT_EQ(text(*s, "numerow"), "");
        EXPECT_EQ(t_.pendingTexts(), std::vector<std::string>{numeroMancante(*s)});
        t_.ok();
        EXPECT_EQ(snapshot(), before);
        t_.click(s->nome, "Annulla");
        continue;
      }
      while (t_.pendingDialog()) t_.ok();
      EXPECT_EQ(working(*s), "");
      EXPECT_EQ(
          rows(std::string("SELECT * FROM ") + s->testate + " WHERE anno = 2026 AND numero = 9"),
          1);
      EXPECT_EQ(counter(s->tipo), "9");
    }
  }
}

// ---- lines ----------------------------------------------------------------------------

// A short barcode gets its leading zeros; an article missing from the price list is still
// written, as a placeholder that costs nothing.
TEST_F(TransferStore, ShortBarcodesAndMissingArticles) {
  struct Case {
    const Schermo* s;
    const char* quantitaMancante;  // what the missing article's line holds
  } cases[] = {{&kCarico, "5"}, {&kOrdine, "0"}, {&kResi, "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.s->nome);
    line(*c.s, 9104, kOtto, "3", "3");
    line(*c.s, 9199, kSenzaListino, "2", "5");
    open(*c.s);
    confirm(*c.s);
    while (t_.pendingDialog()) t_.ok();
    const std::string doc = std::string(" FROM ") + c.s->righe +
                            " WHERE bannoc = 2026 AND bnumer = (SELECT MAX(numero) FROM " +
                            c.s->testate + " WHERE anno = 2026)";
    EXPECT_EQ(value("SELECT eanrig" + doc + " AND bns = 1"), kOttoPieno);
    EXPECT_EQ(dump("SELECT articoli, descrizione, imballo, costof, iva, unitam, desgru, totrig, "
                   "quantita" +
                   doc + " AND bns = 2"),
              "9199|Articolo non Trovato !!!!!!!       |0|0|0|00|                    |0|" +
                  std::string(c.quantitaMancante) + " / ");
    EXPECT_EQ(value("SELECT eanrig" + doc + " AND bns = 2"), kSenzaListino);
  }
}

// A line without packages is deleted and leaves no trace: no document line, no article
// statistics, no stock.
TEST_F(TransferStore, ALineWithoutPackagesLeavesNoTrace) {
  for (const Schermo* s : kSchermi) {
    SCOPED_TRACE(s->nome);
    line(*s, 9101, kBiscotti, "0", "5");
    line(*s, 9104, kOtto, "1", "1");
    const std::string article = dump("SELECT * FROM listi01 WHERE codart = 9101");
    const std::string ean = dump("SELECT * FROM codean WHERE codare = 9101");
    open(*s);
    confirm(*s);
    while (t_.pendingDialog()) t_.ok();
    EXPECT_EQ(working(*s), "");
    EXPECT_EQ(rows(std::string("SELECT * FROM ") + s->righe + " WHERE articoli = 9101"), 0);
    EXPECT_EQ(rows(std::string("SELECT * FROM ") + s->righe +
                   " WHERE bns = 1 AND articoli = 9104 AND bannoc = 2026"),
              1);
    EXPECT_EQ(dump("SELECT * FROM listi01 WHERE codart = 9101"), article);
    EXPECT_EQ(dump("SELECT * FROM codean WHERE codare = 9101"), ean);
  }
}

// The grid screens blank the price-list code when they open; a document still belongs to
// the store's list.
TEST_F(TransferStore, HeadersKeepTheStoreListAfterAGridBlankedIt) {
  for (const Schermo* s : {&kOrdine, &kResi}) {
    SCOPED_TRACE(s->nome);
    line(*s, 9101, kBiscotti, "2", "12");
    t_.modulo1().codListino = "";
    open(*s);
    confirm(*s);
    while (t_.pendingDialog()) t_.ok();
    EXPECT_EQ(value(std::string("SELECT codlis FROM ") + s->testate +
                    " WHERE anno = 2026 ORDER BY numero DESC"),
              "01");
  }
}

// ---- failures -------------------------------------------------------------------------

struct Guasto {
  const Schermo* s;
  bool nuovo;
  const char* point;
  int nth;
};

std::string nomeGuasto(const Guasto& g) {
  return std::string(g.s->nome) + (g.nuovo ? "_nuovo_" : "_aggiunta_") + g.point +
         std::to_string(g.nth);
}

void PrintTo(const Guasto& g, std::ostream* os) {
  *os << nomeGuasto(g);
}

class Failures : public TransferStore, public ::testing::WithParamInterface<Guasto> {};

// A failure at any point of a confirmation (the disk, the database) leaves everything as
// it was: no header, no line, the counter, the articles' statistics and stock, and the
// working lines. Confirming again then writes the document exactly once.
TEST_P(Failures, LeaveEverythingAsItWasAndARetryConfirmsOnce) {
  const Guasto& g = GetParam();
  const Schermo& s = *g.s;
  const std::string numero = g.nuovo ? (&s == &kOrdine ? "3" : "1") : "2";
  if (!g.nuovo) {
    // The document to add to: number 2, one line of the biscuits.
    exec(std::string("DELETE FROM ") + s.testate + " WHERE anno = 2026 AND numero = 2");
    exec(std::string("INSERT INTO ") + s.testate +
         " (codutente, anno, numero) VALUES (1, 2026, 2)");
    if (&s == &kResi) exec("UPDATE reste SET cliente = 12, regis = 'P'");
    exec(std::string("DELETE FROM ") + s.righe + " WHERE bannoc = 2026 AND bnumer = 2");
    exec(std::string("INSERT INTO ") + s.righe +
         " (codutente, bannoc, bnumer, bns, eanrig, quantita, colli, imballo, costof) "
         "VALUES (1, 2026, 2, 1, '" +
         kBiscotti + "', 6, " + (&s == &kOrdine ? "6" : "1") + ", 6, 1.5)");
  }
  line(s, 9101, kBiscotti, "2", "12");
  line(s, 9102, kAcqua, "1", "12");
  line(s, 9104, kOtto, "3", "3");
  open(s);
  const std::string before = snapshot();
  int seen = 0;
  screen(s).faultHook = [&](const char* point) {
    if (std::string(point) == g.point && ++seen == g.nth)
      throw std::runtime_error(std::string("guasto simulato: ") + point);
  };
  if (!g.nuovo && !checked(s, "Check1")) t_.click(s.nome, "Check1");
  const ui::EventResult done = t_.click(s.nome, g.nuovo ? "Command1" : "Command2");
  EXPECT_TRUE(done.failed);
  EXPECT_EQ(seen, g.nth);
  ASSERT_TRUE(t_.pendingDialog());
  EXPECT_EQ(t_.pendingDialog()->icon, ui::Icon::Critical);
  t_.ok();
  EXPECT_FALSE(t_.pendingDialog());
  EXPECT_EQ(snapshot(), before);
  ASSERT_TRUE(isOpen(s));
  EXPECT_TRUE(control(s, g.nuovo ? "Command1" : "Command2").visible());
  EXPECT_FALSE(control(s, "ProgressBar1").visible());

  screen(s).faultHook = nullptr;
  t_.click(s.nome, g.nuovo ? "Command1" : "Command2");
  while (t_.pendingDialog()) t_.ok();
  EXPECT_FALSE(isOpen(s));
  EXPECT_EQ(working(s), "");
  EXPECT_EQ(
      rows(std::string("SELECT * FROM ") + s.testate + " WHERE anno = 2026 AND numero = " + numero),
      1);
  // The document's lines: the biscuits, the water, the sweets with their 13-digit code.
  const std::string nuovi[] = {
      "1:8009101000001:12:2 2:8009102000008:12:1 3:0000080012345:3:3 ",
      "1:8009101000001:12:12 2:8009102000008:12:12 3:0000080012345:3:3 ",
      "1:8009101000001:12:2 2:8009102000008:12:1 3:0000080012345:3:3 ",
  };
  const std::string aggiunte[] = {
      // Received goods: every line its own, after the last.
      "1:8009101000001:6:1 2:8009101000001:12:2 3:8009102000008:12:1 4:0000080012345:3:3 ",
      // Orders grow the line of an article they have; new lines follow the last.
      "1:8009101000001:18:18 2:8009102000008:12:12 3:0000080012345:3:3 ",
      // Returns merge too, and the line counter moves on for the merged line.
      "1:8009101000001:18:3 3:8009102000008:12:1 4:0000080012345:3:3 ",
  };
  const int i = &s == &kCarico ? 0 : &s == &kOrdine ? 1 : 2;
  EXPECT_EQ(docLines(s, std::stoi(numero)), g.nuovo ? nuovi[i] : aggiunte[i]);
  // Stock moved once: receiving adds 12 biscuits, returns take 12 away, orders move none.
  const char* biscotti[] = {"112|20|5|40|87|10,88 / ", "100|20|5|40|75|9,38 / ",
                            "100|20|17|40|63|7,88 / "};
  EXPECT_EQ(stock(9101), biscotti[i]);
  EXPECT_EQ(counter(s.tipo), g.nuovo ? numero : (&s == &kOrdine ? "2" : "0"));
}

std::vector<Guasto> guasti() {
  std::vector<Guasto> r;
  for (const Schermo* s : kSchermi) {
    for (const char* point : {"testata", "riga", "commit"}) r.push_back({s, true, point, 1});
    r.push_back({s, true, "riga", 3});
    r.push_back({s, false, "riga", 1});
    r.push_back({s, false, "riga", 3});
    r.push_back({s, false, "commit", 1});
  }
  return r;
}

INSTANTIATE_TEST_SUITE_P(EveryPoint, Failures, ::testing::ValuesIn(guasti()),
                         [](const ::testing::TestParamInfo<Guasto>& i) {
                           return nomeGuasto(i.param);
                         });

// ---- two terminals --------------------------------------------------------------------

class TwoTerminals : public TransferStore {
 protected:
  TwoTerminals() : t2_(dir_, "TERM2") {
    accedi(t2_);
    t2_.modulo1().codforSel = 30;  // another supplier: the returns propose a new note
  }
  ~TwoTerminals() override { t2_.session().engine().closeAll(); }

  TestTerminal t2_;
};

TEST_F(TwoTerminals, ConfirmingAtTheSameMomentNeverGivesOneNumberTwice) {
  struct Case {
    const Schermo* s;
    int32_t numero;
  } cases[] = {{&kCarico, 1}, {&kOrdine, 3}, {&kResi, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.s->nome);
    line(*c.s, 9101, kBiscotti, "2", "12");
    t_.start(c.s->nome);
    t2_.start(c.s->nome);
    ASSERT_EQ(t2_.text(c.s->nome, "numerow"), std::to_string(c.numero));
    std::thread a([&] { t_.click(c.s->nome, "Command1"); });
    std::thread b([&] { t2_.click(c.s->nome, "Command1"); });
    a.join();
    b.join();
    EXPECT_EQ(rows(std::string("SELECT * FROM ") + c.s->testate + " WHERE anno = 2026"), c.numero);
    EXPECT_EQ(working(*c.s), "");
    EXPECT_EQ(rows(std::string("SELECT * FROM ") + c.s->righe +
                   " WHERE bannoc = 2026 AND bnumer = " + std::to_string(c.numero)),
              1);
    // The one that came second is told and offered the next number.
    const bool firstWon = t_.session().form(c.s->nome) == nullptr;
    TestTerminal& later = firstWon ? t2_ : t_;
    std::vector<std::string> told = later.pendingTexts();
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.front(), Conferma::numeroOccupato(c.numero, c.numero + 1));
    while (later.pendingDialog()) later.ok();
    while (t_.pendingDialog()) t_.ok();
    while (t2_.pendingDialog()) t2_.ok();
    ASSERT_NE(later.session().form(c.s->nome), nullptr);
    EXPECT_EQ(later.text(c.s->nome, "numerow"), std::to_string(c.numero + 1));
    EXPECT_EQ(later.modulo1().numDoc, c.numero + 1);
    later.click(c.s->nome, "Annulla");
  }
}

// Two returns of one supplier: the later terminal never opens a second note for the
// supplier; opened again, its screen offers the note the first one opened, and its lines
// land there.
TEST_F(TwoTerminals, TheLaterReturnOfASupplierGoesToTheNoteTheFirstOpened) {
  t2_.modulo1().codforSel = kFornitore;
  line(kResi, 9101, kBiscotti, "2", "12");
  t_.start(kResi.nome);
  t2_.start(kResi.nome);
  t_.click(kResi.nome, "Command1");
  while (t_.pendingDialog()) t_.ok();
  EXPECT_EQ(headers(kResi), "1 ");

  line(kResi, 9102, kAcqua, "1", "12");
  t2_.click(kResi.nome, "Command1");
  const std::vector<std::string> told = t2_.pendingTexts();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].rfind(" Attenzione !! Il numero 1 è già stato usato", 0), 0u) << told[0];
  t2_.ok();
  EXPECT_EQ(headers(kResi), "1 ");
  EXPECT_EQ(working(kResi), "9102:1 ");
  // The refused screen offers at once what it would offer opened again: the open note.
  EXPECT_FALSE(t2_.control(kResi.nome, "Command1").visible());
  EXPECT_TRUE(t2_.control(kResi.nome, "Command2").visible());
  EXPECT_EQ(t2_.text(kResi.nome, "numulw"), "1");

  t2_.click(kResi.nome, "Annulla");
  t2_.start(kResi.nome);
  EXPECT_EQ(t2_.text(kResi.nome, "numulw"), "1");
  ASSERT_TRUE(t2_.control(kResi.nome, "Command2").visible());
  t2_.click(kResi.nome, "Command2");
  while (t2_.pendingDialog()) t2_.ok();
  EXPECT_EQ(headers(kResi), "1 ");
  EXPECT_EQ(docLines(kResi, 1), "1:8009101000001:12:2 2:8009102000008:12:1 ");
}

// ---- menus ----------------------------------------------------------------------------

TEST_F(TransferStore, TheMenuButtonsOpenTheConfirmations) {
  app::registerMenus(t_.session());
  for (const Schermo* s : kSchermi) {
    SCOPED_TRACE(s->menu);
    line(*s, 9101, kBiscotti, "2", "12");
    t_.start(s->menu);
    t_.click(s->menu, "Command3");
    ASSERT_NE(t_.session().form(s->nome), nullptr);
    EXPECT_EQ(t_.session().activeForm()->name(), s->nome);
    t_.click(s->nome, "Annulla");
    t_.session().form(s->menu)->unload();
  }
}

}  // namespace
