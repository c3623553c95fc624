// The consultation grids of the supplier order (quova03f), the returns (quova03r), the
// inventory (quova06), the goods received (quova06b) and the shelf-label selection (quova10),
// driven through one table of what each member is: its opening query, look and total, the
// re-sort whose direction every grid screen shares, the searches, "Vedo articolo", typed
// text that could reach a statement, a database that cannot be read, and the menu buttons
// that lead to each grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/menus.h"
#include "entry/griglia.h"
#include "entry/screens.h"
#include "orders_store.h"
#include "ui/colours.h"

using namespace negozio;
using namespace negozio::testing;
using entry::Griglia;

namespace {

constexpr const char* kPasta = "8001000000005";
constexpr const char* kZucchero = "8002000000002";
constexpr const char* kOlio = "8003000000001";
constexpr const char* kBiscotti = "8100000000001";  // another operator's line / not selected

// What each member is. The texts are the screens' own queries.
struct Membro {
  std::string nome;
  std::string titolo;
  std::string etichetta;
  const char* archivio;
  std::string tabella;
  std::string carico;  // the opening query, for operator 7
  std::vector<int> larghezze;
  std::string scheda;  // screen of "Vedo articolo"; empty: no button
  bool inventario;     // inventory layout
  std::string elenco;  // SELECT of the searches and the re-sort
  std::string tutto;   // SELECT of every field
  std::string ordine;  // ORDER BY piece, before the direction
  std::string condizioneDescrizione;
  std::string condizioneEan;
  std::string ordineEan;
};

void PrintTo(const Membro& m, std::ostream* os) {
  *os << m.nome;
}

std::string elenco(const std::string& table) {
  return "SELECT [eanrig] as Ean,[Descrizione],[colli] as Qta FROM " + table;
}

const std::vector<Membro>& membri() {
  static const std::vector<Membro> m = {
      {.nome = "quova03f",
       .titolo = "Consultazione Ordine",
       .etichetta = "Tot.ordine",
       .archivio = kTerminale,
       .tabella = "ordine",
       .carico = "SELECT [eanrig] as Ean,[Descrizione] ,[colli] as Qta FROM ordine ",
       .larghezze = {0, 1000, 1800, 400},
       .scheda = "quova02f",
       .inventario = false,
       .elenco = elenco("ordine"),
       .tutto = "SELECT * FROM ordine",
       .ordine = " ORDER BY [descrizione]",
       .condizioneDescrizione = " WHERE descrizione  >='",
       .condizioneEan = " where eanrig > '",
       .ordineEan = ""},
      {.nome = "quova03r",
       .titolo = "Consultazione Resi",
       .etichetta = "Tot.Resi",
       .archivio = kTerminale,
       .tabella = "resi",
       .carico = "SELECT [eanrig] as Ean,[Descrizione] ,[colli] as Qta FROM resi ",
       .larghezze = {0, 1000, 1800, 400},
       .scheda = "quova02r",
       .inventario = false,
       .elenco = elenco("resi"),
       .tutto = "SELECT * FROM resi",
       .ordine = " ORDER BY [descrizione]",
       .condizioneDescrizione = " WHERE descrizione  >='",
       .condizioneEan = " where eanrig > '",
       .ordineEan = ""},
      {.nome = "quova06",
       .titolo = "Consultazione Inventario",
       .etichetta = "Tot.Inven.",
       .archivio = kGestionale,
       .tabella = "inventario",
       .carico =
           "SELECT [eanrig] as Ean,[Descrizione],[colli] as Qta FROM inventario WHERE oper = 7",
       .larghezze = {0, 1100, 1800, 400},
       .scheda = "quova05",
       .inventario = true,
       .elenco = elenco("inventario"),
       .tutto = "SELECT * FROM inventario",
       .ordine = " ORDER BY [descrizione]",
       .condizioneDescrizione = " WHERE descrizione  >='",
       .condizioneEan = " where eanrig > '",
       .ordineEan = ""},
      {.nome = "quova06b",
       .titolo = "Consultazione Carico",
       .etichetta = "Tot.Carico",
       .archivio = kGestionale,
       .tabella = "carico",
       .carico = "SELECT [eanrig] as Ean,[Descrizione],[colli] as Qta FROM carico WHERE oper = 7",
       .larghezze = {0, 1000, 1800, 400},
       .scheda = "quova05b",
       .inventario = true,
       .elenco = elenco("carico"),
       .tutto = "SELECT * FROM carico",
       .ordine = " ORDER BY [descrizione]",
       .condizioneDescrizione = " WHERE descrizione  >='",
       .condizioneEan = " where eanrig > '",
       .ordineEan = ""},
      // The label selection: every search and re-sort keeps to the barcodes flagged 'S'.
      {.nome = "quova10",
       .titolo = "Consultazione Ordine",
       .etichetta = "Tot.Etichette",
       .archivio = kGestionale,
       .tabella = "codean",
       .carico = "SELECT [eanare] as Ean,[Desart] as Descrizione ,[neti] as Qta FROM codean  "
                 "Where flagean = 'S' ",
       .larghezze = {0, 2700, 5000, 800},
       .scheda = "",
       .inventario = false,
       .elenco = "SELECT [eanare] as Ean,[Desart] as Descrizione,[neti] as Qta FROM codean "
                 "WHERE flagean = 'S'",
       .tutto = "SELECT * FROM codean WHERE flagean = 'S'",
       .ordine = " ORDER BY [Desart]",
       .condizioneDescrizione = " AND Desart  >='",
       .condizioneEan = " AND eanare > '",
       .ordineEan = " ORDER BY [eanare]"},
  };
  return m;
}

std::string nomeDi(const ::testing::TestParamInfo<Membro>& info) {
  return info.param.nome;
}

// Stands in for the entry screens of "Vedo articolo": keeps the code it found on opening.
class Scheda : public ui::Form {
 public:
  Scheda(ui::Session& s, const std::string& nome) : Form(s, nome, "Scheda", {8940, 10950}) {
    onLoad([this] { eanAllApertura = modulo1().eanCorr.trimmed(); });
  }
  std::string eanAllApertura;
};

class Griglie : public OrdersStore {
 protected:
  Griglie() {
    entry::registerEntryScreens(t_.session());
    for (const char* scheda : {"quova05", "quova05b", "quova02f", "quova02r"})
      t_.registerForm(scheda,
                      [scheda](ui::Session& s) { return std::make_unique<Scheda>(s, scheda); });
    t_.registerForm("menu", [](ui::Session& s) {
      return std::make_unique<ui::Form>(s, "menu", "Menu", ui::Size{8940, 10950});
    });
    t_.start("menu");
    t_.modulo1().operatore = 7;
  }

  // One line of the member's table; `mia` false: another operator's line on the inventory
  // layout, a barcode not selected for labels on quova10 (not written on the others).
  void riga(const Membro& m, const std::string& ean, const std::string& descrizione,
            const std::string& qta, bool mia = true) {
    const std::string valori = data::sqlText(ean) + ", " + data::sqlText(descrizione) + ", " + qta;
    if (m.tabella == "codean")
      db(kGestionale)
          ->execute("INSERT INTO codean (eanare, desart, neti, flagean) VALUES (" + valori + ", " +
                    (mia ? "'S'" : "'N'") + ")");
    else if (m.inventario)
      db(kGestionale)
          ->execute("INSERT INTO " + m.tabella + " (eanrig, descrizione, colli, oper) VALUES (" +
                    valori + ", " + (mia ? "7" : "8") + ")");
    else if (mia)
      db(kTerminale)
          ->execute("INSERT INTO " + m.tabella + " (eanrig, descrizione, colli) VALUES (" + valori +
                    ")");
  }
  // Four lines of this operator or selection, stored out of description order, one without
  // quantity, and one that the opening leaves out.
  void righe(const Membro& m) {
    riga(m, kPasta, "PASTA DI SEMOLA", "2");
    riga(m, kAcqua, "ACQUA NATURALE 1,5 L", "3");
    riga(m, kOlio, "L'OLIO DI OLIVA", "1.5");
    riga(m, kZucchero, "ZUCCHERO", "NULL");
    riga(m, kBiscotti, "BISCOTTI", "50", false);
  }
  long conta(const Membro& m) {
    return query(m.archivio, "SELECT * FROM " + m.tabella)->recordCount();
  }

  Griglia& apri(const std::string& nome) {
    t_.session().show(nome);
    EXPECT_TRUE(t_.pendingTexts().empty()) << nome;
    return griglia(nome);
  }
  Griglia& griglia(const std::string& nome) {
    return static_cast<Griglia&>(*t_.session().form(nome));
  }
  std::vector<std::string> colonna(const std::string& nome, int col) {
    std::vector<std::string> r;
    const ui::Grid& g = griglia(nome).ord;
    for (int row = 1; row < g.rows(); ++row) r.push_back(g.textMatrix(row, col));
    return r;
  }
  std::vector<std::string> descrizioni(const std::string& nome) { return colonna(nome, 2); }
  // The ORDER BY of the layout: the grid's tag on the order layout, sqlOrder on the other.
  std::string ordinamento(const Membro& m) {
    return m.inventario ? t_.modulo1().sqlOrder : griglia(m.nome).dati.tag;
  }
  void intestazione(const std::string& nome) { t_.clickCell(nome, "ord", 0, 2); }
};

class Membri : public Griglie, public ::testing::WithParamInterface<Membro> {};

TEST_P(Membri, OpeningShowsTheLinesTheirTotalAndTheMembersLook) {
  const Membro& m = GetParam();
  righe(m);
  Modulo1& mod = t_.modulo1();
  mod.codartCorr = 12;
  mod.codListino = "01";
  Griglia& f = apri(m.nome);

  EXPECT_EQ(f.caption(), m.titolo);
  EXPECT_EQ(f.dati.recordSource, m.carico);
  EXPECT_EQ(f.dati.databaseName, t_.session().root().database(m.archivio).string());
  // The header shows the names the query gives, whatever the case of the table's fields.
  for (int c = 0; c < 3; ++c)
    EXPECT_EQ(f.ord.textMatrix(0, c + 1),
              (std::vector<std::string>{"Ean", "Descrizione", "Qta"}[c]));
  EXPECT_EQ(descrizioni(m.nome),
            (std::vector<std::string>{"PASTA DI SEMOLA", "ACQUA NATURALE 1,5 L", "L'OLIO DI OLIVA",
                                      "ZUCCHERO"}));
  EXPECT_EQ(colonna(m.nome, 1).front(), kPasta);
  EXPECT_EQ(f.ord.colWidths(), m.larghezze);
  // 2 + 3 + 1,5, the line without quantity counting as nothing.
  EXPECT_EQ(t_.text(m.nome, "totqw"), "6,5");
  EXPECT_EQ(f.Label2.caption(), m.etichetta);
  EXPECT_TRUE(f.Label2.visible());
  EXPECT_EQ(f.Command5.visible(), !m.scheda.empty());
  EXPECT_EQ(f.Command2.visible(), m.inventario);
  EXPECT_EQ(f.Command2.caption(), "Crea file testo INVE1.dat");
  EXPECT_EQ(f.Command1.caption(), m.nome == "quova10" ? "USCITA" : "Uscita programma");
  EXPECT_EQ(mod.codartCorr, 0);
  EXPECT_EQ(mod.codListino.str(), "  ");
  EXPECT_EQ(mod.annoDoc, 2026);

  t_.click(m.nome, "Command1");
  EXPECT_EQ(t_.session().form(m.nome), nullptr);
}

TEST_P(Membri, WithoutDatabaseSaysSoAndStaysEmpty) {
  const Membro& m = GetParam();
  righe(m);
  (m.archivio == kTerminale ? t_.modulo1().dbTerminale : t_.modulo1().dbGestionale) = "";
  t_.session().show(m.nome);
  ASSERT_TRUE(t_.pendingDialog());
  EXPECT_EQ(t_.pendingDialog()->text, Griglia::kNoArchivio);
  EXPECT_EQ(t_.pendingDialog()->icon, ui::Icon::Information);
  t_.ok();
  EXPECT_EQ(griglia(m.nome).ord.rows(), 1);
  EXPECT_EQ(t_.text(m.nome, "totqw"), "");
}

// The description search lists from the typed text on, ascending whatever the direction
// of the last re-sort, with no operator filter; the total stays the opening's.
TEST_P(Membri, DescriptionSearchAfterASortIsAscendingAndLeavesTheTotal) {
  const Membro& m = GetParam();
  righe(m);
  Griglia& f = apri(m.nome);
  intestazione(m.nome);
  ASSERT_EQ(t_.modulo1().verso.str(), "DESC");

  t_.type(m.nome, "ricw", "b");
  const std::string where = m.condizioneDescrizione + "b'  ";
  EXPECT_EQ(t_.modulo1().sqlWhere, where);
  EXPECT_EQ(t_.modulo1().sqlSelect, m.elenco);
  EXPECT_EQ(f.dati.recordSource, m.elenco + where + m.ordine);
  EXPECT_EQ(ordinamento(m), m.ordine);
  std::vector<std::string> attese{"L'OLIO DI OLIVA", "PASTA DI SEMOLA", "ZUCCHERO"};
  if (m.inventario) attese.insert(attese.begin(), "BISCOTTI");
  EXPECT_EQ(descrizioni(m.nome), attese);
  EXPECT_EQ(f.ord.colWidths(), m.larghezze);
  EXPECT_EQ(t_.text(m.nome, "totqw"), "6,5");
  EXPECT_EQ(f.ricw.backColour(), ui::kYellow);

  // A re-sort drops the description filter.
  intestazione(m.nome);
  EXPECT_EQ(f.dati.recordSource, m.elenco + m.ordine + "ASC ");
  EXPECT_EQ(descrizioni(m.nome).size(), m.inventario ? 5u : 4u);
}

// The inventory layout searches on every change of the EAN field; the order layout only on
// the Down arrow, stepping to the code after the first one found.
TEST_P(Membri, EanSearch) {
  const Membro& m = GetParam();
  righe(m);
  Griglia& f = apri(m.nome);
  Modulo1& mod = t_.modulo1();
  const std::string cercato = "8                   ";

  t_.type(m.nome, "eanw", "8");
  EXPECT_EQ(mod.eanCorr.str(), cercato);
  if (m.inventario) {
    EXPECT_EQ(f.dati.recordSource, m.elenco + m.condizioneEan + cercato + "' ");
    // Every operator's lines whose code sorts after "8" and 19 blanks.
    EXPECT_EQ(descrizioni(m.nome).size(), 5u);
    EXPECT_EQ(f.ord.colWidths(), m.larghezze);
    t_.type(m.nome, "eanw", "8003");
    std::vector<std::string> trovati = colonna(m.nome, 1);
    std::sort(trovati.begin(), trovati.end());
    EXPECT_EQ(trovati, (std::vector<std::string>{kOlio, kAcqua, kBiscotti}));
    t_.down(m.nome, "eanw");
    EXPECT_EQ(f.dati.recordSource, m.tutto + m.condizioneEan + "8003                ' ");
    EXPECT_EQ(f.ord.textMatrix(0, 1), "oper");  // every field, the first three sized
    EXPECT_EQ(std::vector<int>(f.ord.colWidths().begin(), f.ord.colWidths().begin() + 4),
              m.larghezze);
    return;
  }
  EXPECT_EQ(f.dati.recordSource, m.carico);  // typing alone does not search
  mod.codartCorr = 4;
  t_.type(m.nome, "eanw", "8001");
  t_.down(m.nome, "eanw");
  EXPECT_EQ(f.dati.recordSource,
            m.tutto + m.condizioneEan + "8001                ' " + m.ordineEan);
  EXPECT_EQ(mod.eanCorr.trimmed(), kZucchero);  // the code after the first one found
  EXPECT_EQ(mod.codartCorr, 0);
  t_.type(m.nome, "eanw", "8009");
  t_.down(m.nome, "eanw");
  EXPECT_EQ(mod.eanCorr.trimmed(), "8009");  // one line found: the typed code stays
}

// "Vedo articolo" takes the code of the selected row of the sorted grid to the member's
// entry screen; the order layout stays beneath it, the inventory layout closes.
TEST_P(Membri, VedoArticoloOpensTheEntryScreenOnTheSelectedRow) {
  const Membro& m = GetParam();
  if (m.scheda.empty()) {
    Griglia& f = apri(m.nome);
    EXPECT_FALSE(f.Command5.visible());
    EXPECT_FALSE(t_.send({m.nome, "Command5", ui::EventType::Click}).applied);
    return;
  }
  righe(m);
  apri(m.nome);
  intestazione(m.nome);  // ZUCCHERO, PASTA DI SEMOLA, ...
  t_.clickCell(m.nome, "ord", 2, 2);
  t_.click(m.nome, "Command5");

  ASSERT_NE(t_.session().form(m.scheda), nullptr);
  EXPECT_EQ(t_.session().activeForm()->name(), m.scheda);
  EXPECT_EQ(static_cast<Scheda&>(*t_.session().form(m.scheda)).eanAllApertura, kPasta);
  EXPECT_EQ(t_.modulo1().eanCorr.trimmed(), kPasta);
  EXPECT_EQ(t_.session().form(m.nome) != nullptr, !m.inventario);
}

TEST_P(Membri, VedoArticoloWithoutLinesOpensNothing) {
  const Membro& m = GetParam();
  if (m.scheda.empty()) return;  // no button: the test above
  apri(m.nome);
  t_.modulo1().eanCorr = kAcqua;
  t_.click(m.nome, "Command5");
  EXPECT_EQ(t_.modulo1().eanCorr.trimmed(), "");
  EXPECT_EQ(t_.session().form(m.scheda), nullptr);
  EXPECT_NE(t_.session().form(m.nome), nullptr);
}

// Text typed into either search reaches a statement only escaped, and a text that cannot
// stand in one is refused with a plain message: never a failure, a statement or a path on
// the screen, and the table stays as it was.
TEST_P(Membri, TypedTextNeverChangesTheStatementNorShowsIt) {
  const Membro& m = GetParam();
  righe(m);
  riga(m, "80'1", "L'ALCO", "1");
  Griglia& f = apri(m.nome);
  const long lineePrima = conta(m);
  struct Caso {
    std::string testo;
    bool rifiutato;
  } casi[] = {
      {"L'ALCO", false},
      {"ZZ' OR '1'='1", false},
      {"ZZ'; DELETE FROM " + m.tabella + "; --", false},
      {"ZZ [x] \"y\" * ? % _ \\", false},
      {std::string(50000, 'Z'), false},
      {std::string("PA\0STA", 6), true},
      {"PASTA\r\n", true},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.testo.substr(0, 30));
    for (const char* campo : {"ricw", "eanw"}) {
      SCOPED_TRACE(campo);
      const std::string interrogazione = f.dati.recordSource;
      auto r = t_.type(m.nome, campo, c.testo);
      if (std::string(campo) == "eanw" && r.applied && !t_.pendingDialog())
        r = t_.down(m.nome, "eanw");
      EXPECT_FALSE(r.failed) << r.error;
      if (c.rifiutato) {
        EXPECT_EQ(t_.pendingTexts(), std::vector<std::string>{Griglia::kTestoNonValido});
        EXPECT_EQ(f.dati.recordSource, interrogazione);  // nothing was run
      } else {
        EXPECT_TRUE(t_.pendingTexts().empty());
      }
      for (const std::string& testo : t_.pendingTexts()) {
        EXPECT_EQ(testo.find("SELECT"), std::string::npos);
        EXPECT_EQ(testo.find('/'), std::string::npos);
      }
      while (t_.pendingDialog()) t_.ok();
      // Whatever the text, the statement holds it only inside its literal.
      if (!c.rifiutato && std::string(campo) == "ricw") {
        EXPECT_EQ(descrizioni(m.nome).size(), c.testo == "L'ALCO" ? 4u : 0u);
      }
    }
  }
  EXPECT_EQ(conta(m), lineePrima);
  EXPECT_TRUE(t_.log().empty());
}

// A database the grid cannot read: a plain message; the file and the error go to the log.
TEST_P(Membri, UnreadableDatabaseIsReportedPlainly) {
  const Membro& m = GetParam();
  (m.archivio == kTerminale ? t_.modulo1().dbTerminale : t_.modulo1().dbGestionale) =
      "c:\\manca\\dati.mdb";
  t_.session().show(m.nome);
  ASSERT_EQ(t_.pendingTexts(), std::vector<std::string>{Griglia::kDatiIlleggibili});
  EXPECT_EQ(t_.pendingDialog()->icon, ui::Icon::Critical);
  t_.ok();
  ASSERT_FALSE(t_.log().empty());
  EXPECT_NE(t_.log().front().find("dati.sqlite"), std::string::npos);
  EXPECT_EQ(t_.text(m.nome, "totqw"), "0");
  t_.type(m.nome, "ricw", "A");
  EXPECT_EQ(t_.pendingTexts(), std::vector<std::string>{Griglia::kDatiIlleggibili});
}

INSTANTIATE_TEST_SUITE_P(Griglie, Membri, ::testing::ValuesIn(membri()), nomeDi);

const Membro& membro(const std::string& nome) {
  for (const Membro& m : membri())
    if (m.nome == nome) return m;
  throw std::logic_error(nome);
}

// The direction is the terminal's: each re-sort on any grid screen turns it round.
TEST_F(Griglie, HeaderTouchTogglesTheDirectionSharedByEveryGrid) {
  const std::vector<std::string> ascending{"ACQUA NATURALE 1,5 L", "L'OLIO DI OLIVA",
                                           "PASTA DI SEMOLA", "ZUCCHERO"};
  const std::vector<std::string> descending(ascending.rbegin(), ascending.rend());
  for (const Membro& m : membri())
    if (!m.inventario) righe(m);
  for (const char* table : {"inventario", "carico"})
    db(kGestionale)
        ->execute(std::string("INSERT INTO ") + table +
                  " (oper, eanrig, descrizione, colli) VALUES (7, '1', 'ACQUA NATURALE 1,5 L', 1),"
                  "(7, '2', 'ZUCCHERO', 1), (8, '3', 'L''OLIO DI OLIVA', 1), (7, '4', "
                  "'PASTA DI SEMOLA', 1)");
  struct Passo {
    std::string nome;
    std::string verso;
  } passi[] = {{"quova03f", "DESC"}, {"quova06", "ASC "},  {"quova10", "DESC"},
               {"quova03r", "ASC "}, {"quova06b", "DESC"}, {"quova03f", "ASC "}};
  for (const Passo& p : passi) {
    SCOPED_TRACE(p.nome);
    const Membro& m = membro(p.nome);
    Griglia& f = apri(p.nome);
    intestazione(p.nome);
    EXPECT_EQ(t_.modulo1().verso.str(), p.verso);
    EXPECT_EQ(t_.modulo1().sqlSelect, m.elenco);
    EXPECT_EQ(f.dati.recordSource, m.elenco + m.ordine + p.verso);
    EXPECT_EQ(ordinamento(m), m.ordine + p.verso);
    // With no operator filter: the inventory grids show operator 8's line too.
    EXPECT_EQ(descrizioni(p.nome), p.verso == "DESC" ? descending : ascending);
    // Touching a data row or the EAN header sorts nothing.
    t_.clickCell(p.nome, "ord", 1, 2);
    t_.clickCell(p.nome, "ord", 0, 1);
    EXPECT_EQ(t_.modulo1().verso.str(), p.verso);
    t_.click(p.nome, "Command1");
  }
}

// The label selection: the searches and the re-sort never leave the barcodes flagged 'S'.
TEST_F(Griglie, LabelSearchesStayWithinTheSelection) {
  const Membro& m = membro("quova10");
  righe(m);
  db(kGestionale)
      ->execute(
          "INSERT INTO codean (eanare, desart, neti, flagean) VALUES "
          "('8000500000007', 'AAA SENZA FLAG', 1, NULL)");
  Griglia& f = apri("quova10");
  t_.type("quova10", "ricw", "x");
  t_.type("quova10", "ricw", "");
  EXPECT_EQ(descrizioni("quova10"),
            (std::vector<std::string>{"ACQUA NATURALE 1,5 L", "L'OLIO DI OLIVA", "PASTA DI SEMOLA",
                                      "ZUCCHERO"}));
  t_.type("quova10", "ricw", "pasta");  // descriptions compare ignoring case
  EXPECT_EQ(descrizioni("quova10"), (std::vector<std::string>{"PASTA DI SEMOLA", "ZUCCHERO"}));
  t_.type("quova10", "eanw", "8000");
  t_.down("quova10", "eanw");
  // In code order, the first three fields of codean sized.
  EXPECT_EQ(colonna("quova10", 1), (std::vector<std::string>{kPasta, kZucchero, kOlio, kAcqua}));
  EXPECT_EQ(t_.modulo1().eanCorr.trimmed(), kZucchero);
  EXPECT_EQ(f.ord.textMatrix(0, 1), "eanare");
  EXPECT_EQ(t_.text("quova10", "totqw"), "6,5");
}

TEST_F(Griglie, MenuButtonsLeadToTheirGrids) {
  app::registerMenus(t_.session());
  struct Caso {
    const char* menu;
    const char* bottone;
    const char* griglia;
  } casi[] = {{"quova01b", "Command2", "quova06b"},
              {"quova01r", "Command2", "quova03r"},
              {"quova01f", "Command2", "quova03f"},
              {"quova07", "Command3", "quova10"}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.menu);
    t_.session().show(c.menu);
    t_.click(c.menu, c.bottone);
    ASSERT_NE(t_.session().activeForm(), nullptr);
    EXPECT_EQ(t_.session().activeForm()->name(), c.griglia);
    EXPECT_TRUE(t_.pendingTexts().empty());
    t_.click(c.griglia, "Command1");
    t_.session().unload(c.menu);
  }
}

// The header of any query shows the names as the query writes them: an alias, or a lone
// field name in the case written, not in the case the table declares it.
TEST_F(Griglie, QueryResultsAreNamedAsWritten) {
  db(kGestionale)
      ->execute(
          "INSERT INTO inventario (oper, eanrig, descrizione, colli) VALUES (7, '1', 'SALE', 2)");
  struct Caso {
    std::string query;
    std::vector<std::string> nomi;
  } casi[] = {
      {"SELECT [eanrig] as Ean,[Descrizione],[colli] as Qta FROM inventario",
       {"Ean", "Descrizione", "Qta"}},
      {"SELECT [Descrizione] , COLLI FROM inventario WHERE descrizione >= 'A' ORDER BY "
       "[descrizione]DESC",
       {"Descrizione", "COLLI"}},
      {"SELECT Oper, eanrig AS Codice, colli * 2 AS Doppio FROM inventario",
       {"Oper", "Codice", "Doppio"}},
      {"SELECT * FROM carico", {"oper", "codcasa", "eanrig"}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.query);
    auto rs = query(kGestionale, c.query);
    for (size_t i = 0; i < c.nomi.size(); ++i) EXPECT_EQ(rs->fieldName(int(i)), c.nomi[i]);
  }
  // A field named as written is still the table's: the row is found and edited through it.
  auto rs = query(kGestionale, "SELECT [Descrizione], [colli] FROM inventario");
  rs->findFirst("descrizione = 'SALE'");
  ASSERT_FALSE(rs->noMatch());
  rs->edit();
  rs->setField("Colli", Value("2,5"));
  rs->update();
  EXPECT_DOUBLE_EQ(query(kGestionale, "SELECT colli FROM inventario")->field(0).toNumber(), 2.5);
}

}  // namespace
