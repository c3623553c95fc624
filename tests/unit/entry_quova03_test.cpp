// The order consultation on terminal TERM2 over its table ordine2, and the grid design it
// shares with the other consultation screens: the opening query and total, the description
// search on every change, the EAN search on the Down arrow, the re-sort whose direction is
// shared by every grid screen, one-row scrolling, "Vedo articolo" opening the order entry
// over the grid, and apostrophes typed into the searches. A small inventory-layout grid
// built on the same design covers what that layout does differently.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "entry/griglia.h"
#include "entry/quova03.h"
#include "entry/screens.h"
#include "orders_store.h"
#include "ui/colours.h"

using namespace negozio;
using namespace negozio::testing;
using entry::Griglia;
using entry::Quova03;

namespace {

constexpr const char* kElenco = "SELECT [eanrig] as Ean,[Descrizione],[colli] as Qta FROM ";

// An inventory-layout grid on the shared design, over the back-office `inventario`.
class Inventario : public Griglia {
 public:
  explicit Inventario(ui::Session& s)
      : Griglia(s, {.nome = "inventario",
                    .titolo = "Consultazione Inventario",
                    .layout = entry::Layout::Inventario,
                    .archivio = entry::Archivio::Gestionale,
                    .larghezze = {1100, 1800, 400},
                    .etichettaTotale = "Tot.Inven.",
                    .schedaArticolo = "quova02"}) {}

 protected:
  std::string tabella() const override { return "inventario"; }
  std::string queryCarico() const override {
    return std::string(kElenco) + "inventario WHERE oper = " + std::to_string(modulo1().operatore);
  }
};

class Quova03Test : public OrdersStore {
 protected:
  Quova03Test() {
    entry::registerEntryScreens(t_.session());
    t_.registerForm("inventario", [](ui::Session& s) { return std::make_unique<Inventario>(s); });
    t_.registerForm("menu", [](ui::Session& s) {
      return std::make_unique<ui::Form>(s, "menu", "Menu", ui::Size{8940, 10950});
    });
    t_.start("menu");
  }

  void addLine(int nseq, const std::string& ean, const std::string& descrizione,
               const std::string& colli, const std::string& table = "ordine2") {
    exec("INSERT INTO " + table + " (nseq, eanrig, descrizione, colli) VALUES (" +
         std::to_string(nseq) + ", " + data::sqlText(ean) + ", " + data::sqlText(descrizione) +
         ", " + colli + ")");
  }
  // Five lines stored out of description order, one without quantity.
  void fiveLines() {
    addLine(1, "8001000000005", "PASTA DI SEMOLA", "2");
    addLine(2, kAcqua, "ACQUA NATURALE 1,5 L", "3");
    addLine(3, "8003000000001", "L'OLIO DI OLIVA", "1.5");
    addLine(4, "8002000000002", "ZUCCHERO", "NULL");
    addLine(5, "0123456789012", "CAFFE' MOKA 250 G", "4");
  }

  Griglia& open(const std::string& name = "quova03") {
    t_.session().show(name);
    EXPECT_TRUE(t_.pendingTexts().empty());
    return grid(name);
  }
  Griglia& grid(const std::string& name = "quova03") {
    return static_cast<Griglia&>(*t_.session().form(name));
  }
  // Column `col` of every data row, top to bottom.
  std::vector<std::string> column(int col, const std::string& name = "quova03") {
    std::vector<std::string> r;
    const ui::Grid& g = grid(name).ord;
    for (int row = 1; row < g.rows(); ++row) r.push_back(g.textMatrix(row, col));
    return r;
  }
  std::vector<std::string> descriptions(const std::string& name = "quova03") {
    return column(2, name);
  }
  void sortByDescription(const std::string& name = "quova03") { t_.clickCell(name, "ord", 0, 2); }
};

TEST_F(Quova03Test, OpeningListsThisTerminalsLinesWithTheirTotal) {
  fiveLines();
  addLine(9, "8009000000009", "ALTRO TERMINALE", "50", "ordine");
  Modulo1& m = t_.modulo1();
  m.codartCorr = 77;
  Griglia& f = open();

  EXPECT_EQ(f.caption(), "Consultazione Ordine");
  EXPECT_EQ(f.dati.recordSource,
            "SELECT [eanrig] as Ean,[Descrizione] ,[colli] as Qta FROM ordine2  ");
  EXPECT_EQ(f.dati.databaseName, t_.session().root().database(kTerminale).string());
  EXPECT_EQ(f.ord.textMatrix(0, 1), "Ean");
  EXPECT_EQ(f.ord.textMatrix(0, 2), "Descrizione");  // as the query writes it
  EXPECT_EQ(f.ord.textMatrix(0, 3), "Qta");
  EXPECT_EQ(descriptions(),
            (std::vector<std::string>{"PASTA DI SEMOLA", "ACQUA NATURALE 1,5 L", "L'OLIO DI OLIVA",
                                      "ZUCCHERO", "CAFFE' MOKA 250 G"}));
  // Only description and quantity are visible.
  EXPECT_EQ(f.ord.colWidths(), (std::vector<int>{0, 0, 6200, 1000}));
  // 2 + 3 + 1,5 + 4, the line without quantity counting as nothing.
  EXPECT_EQ(t_.text("quova03", "totqw"), "10,5");
  EXPECT_EQ(m.codartCorr, 0);
  EXPECT_EQ(m.annoDoc, 2026);
  EXPECT_EQ(m.codListino.str(), "  ");
}

TEST_F(Quova03Test, EmptyOrderOpensWithAZeroTotalAndNothingToShow) {
  Griglia& f = open();
  EXPECT_EQ(f.ord.rows(), 1);
  EXPECT_EQ(t_.text("quova03", "totqw"), "0");
  t_.modulo1().eanCorr = "8009001000001";
  t_.click("quova03", "Command5");
  EXPECT_EQ(t_.modulo1().eanCorr.trimmed(), "");
  EXPECT_EQ(t_.session().form("quova02"), nullptr);
}

TEST_F(Quova03Test, WithoutDatabaseSaysSoAndTheGridStaysEmptyWhateverIsTouched) {
  fiveLines();
  t_.modulo1().dbTerminale = "";
  t_.session().show("quova03");
  ASSERT_TRUE(t_.pendingDialog());
  EXPECT_EQ(t_.pendingDialog()->text, Griglia::kNoArchivio);
  EXPECT_EQ(t_.pendingDialog()->icon, ui::Icon::Information);
  t_.ok();

  t_.type("quova03", "ricw", "PA");
  t_.type("quova03", "eanw", "800");
  t_.down("quova03", "eanw");
  grid().sort2();
  t_.click("quova03", "Command47");
  t_.click("quova03", "Command5");
  EXPECT_TRUE(t_.pendingTexts().empty());
  EXPECT_EQ(grid().ord.rows(), 1);
  EXPECT_EQ(t_.session().form("quova02"), nullptr);
}

// The terminal's name chooses the table of the opening, the searches and the re-sort.
TEST_F(Quova03Test, TerminalNameChoosesTheTable) {
  struct Case {
    std::string nome;
    std::string table;
  } cases[] = {{"TERM1", "ordine"},    {"TERM4", "ordine4"}, {"TERM6", "ordine6"},
               {" TERM3 ", "ordine3"}, {"CASSA1", "ordine"}, {"", "ordine"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nome);
    addLine(1, "8001000000005", "RIGA DI " + c.table, "1", c.table);
    t_.modulo1().nomeUtente = c.nome;
    Griglia& f = open();
    EXPECT_EQ(f.dati.recordSource, Quova03::kSelect + c.table + "  ");
    EXPECT_EQ(descriptions(), std::vector<std::string>{"RIGA DI " + c.table});
    t_.type("quova03", "ricw", "R");
    EXPECT_EQ(f.dati.recordSource,
              kElenco + c.table + " WHERE descrizione  >='R'   ORDER BY [descrizione]");
    t_.type("quova03", "eanw", "8");
    t_.down("quova03", "eanw");
    EXPECT_EQ(f.dati.recordSource,
              "SELECT * FROM " + c.table + " where eanrig > '8                   ' ");
    sortByDescription();
    EXPECT_EQ(f.dati.recordSource.substr(0, f.dati.recordSource.find(" ORDER")), kElenco + c.table);
    t_.click("quova03", "Command1");
    exec("DELETE FROM " + c.table);
  }
}

TEST_F(Quova03Test, DescriptionSearchRunsOnEveryChange) {
  fiveLines();
  Griglia& f = open();
  struct Case {
    std::string typed;
    std::vector<std::string> found;
  } cases[] = {
      {"P", {"PASTA DI SEMOLA", "ZUCCHERO"}},
      {"PAS", {"PASTA DI SEMOLA", "ZUCCHERO"}},
      {"PAT", {"ZUCCHERO"}},
      {"pasta", {"PASTA DI SEMOLA", "ZUCCHERO"}},  // descriptions compare ignoring case
      {"",
       {"ACQUA NATURALE 1,5 L", "CAFFE' MOKA 250 G", "L'OLIO DI OLIVA", "PASTA DI SEMOLA",
        "ZUCCHERO"}},
  };
  t_.type("quova03", "ricw", "X");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    t_.type("quova03", "ricw", c.typed);
    const std::string where = " WHERE descrizione  >='" + c.typed + "'  ";
    EXPECT_EQ(t_.modulo1().sqlWhere, where);
    EXPECT_EQ(t_.modulo1().sqlSelect, std::string(kElenco) + "ordine2");
    EXPECT_EQ(f.dati.tag, " ORDER BY [descrizione]");
    EXPECT_EQ(f.dati.recordSource,
              kElenco + std::string("ordine2") + where + " ORDER BY [descrizione]");
    EXPECT_EQ(descriptions(), c.found);
    EXPECT_EQ(f.ord.colWidths(), (std::vector<int>{0, 0, 6200, 1000}));
  }
  EXPECT_EQ(t_.text("quova03", "totqw"), "10,5");  // searching leaves the total alone
  EXPECT_EQ(f.ricw.backColour(), ui::kYellow);
}

// An apostrophe typed into either search is looked for, and the statement stays whole.
TEST_F(Quova03Test, ApostrophesAreSearchedForAndNeverBreakTheQuery) {
  fiveLines();
  addLine(6, "80'1", "STRANO", "1");
  Griglia& f = open();

  t_.type("quova03", "ricw", "L'OLIO");
  EXPECT_EQ(t_.modulo1().sqlWhere, " WHERE descrizione  >='L''OLIO'  ");
  EXPECT_EQ(descriptions(),
            (std::vector<std::string>{"L'OLIO DI OLIVA", "PASTA DI SEMOLA", "STRANO", "ZUCCHERO"}));
  t_.type("quova03", "ricw", "'");
  EXPECT_EQ(descriptions().size(), 6u);  // every description sorts after an apostrophe

  t_.type("quova03", "eanw", "80'");
  t_.down("quova03", "eanw");
  EXPECT_EQ(f.dati.recordSource, "SELECT * FROM ordine2 where eanrig > '80''                 ' ");
  EXPECT_EQ(column(3), (std::vector<std::string>{"80'1", "8001000000005", "8002000000002",
                                                 "8003000000001", kAcqua}));
  EXPECT_TRUE(t_.pendingTexts().empty());
  EXPECT_TRUE(t_.log().empty());
}

TEST_F(Quova03Test, EanSearchRunsOnTheDownArrowAndStepsToTheNextLine) {
  fiveLines();
  Griglia& f = open();
  Modulo1& m = t_.modulo1();

  // Typing alone keeps the code for the next screen but does not search.
  t_.type("quova03", "eanw", "8002");
  EXPECT_EQ(m.eanCorr.str(), "8002                ");
  EXPECT_EQ(descriptions().size(), 5u);

  m.codartCorr = 9;
  t_.down("quova03", "eanw");
  EXPECT_EQ(f.dati.recordSource, "SELECT * FROM ordine2 where eanrig > '8002                ' ");
  // Every field of the table, in table order; column 3 is eanrig.
  EXPECT_EQ(f.ord.textMatrix(0, 1), "nseq");
  EXPECT_EQ(column(3), (std::vector<std::string>{"8002000000002", "8003000000001", kAcqua}));
  // The current code is the line after the first one found.
  EXPECT_EQ(m.eanCorr.trimmed(), "8003000000001");
  EXPECT_EQ(m.codartCorr, 0);

  struct Case {
    std::string typed;
    std::string eanCorr;  // one line found: the typed code stays
  } cases[] = {{"8004", "8004"}, {"9", "9"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    t_.type("quova03", "eanw", c.typed);
    t_.down("quova03", "eanw");
    EXPECT_EQ(m.eanCorr.trimmed(), c.eanCorr);
  }
  EXPECT_EQ(column(3), std::vector<std::string>{});
}

TEST_F(Quova03Test, HeaderTouchReSortsByDescriptionInTurn) {
  fiveLines();
  Griglia& f = open();
  Modulo1& m = t_.modulo1();
  const std::vector<std::string> ascending{"ACQUA NATURALE 1,5 L", "CAFFE' MOKA 250 G",
                                           "L'OLIO DI OLIVA", "PASTA DI SEMOLA", "ZUCCHERO"};
  const std::vector<std::string> descending(ascending.rbegin(), ascending.rend());
  ASSERT_EQ(m.verso.trimmed(), "");  // never sorted since the terminal started

  // The first re-sort is descending, the next ascending, and so on.
  struct Step {
    std::string verso;
    std::vector<std::string> rows;
  } steps[] = {{"DESC", descending}, {"ASC ", ascending}, {"DESC", descending}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.verso);
    sortByDescription();
    EXPECT_EQ(m.verso.str(), s.verso);
    EXPECT_EQ(f.dati.tag, " ORDER BY [descrizione]" + s.verso);
    EXPECT_EQ(f.dati.recordSource,
              kElenco + std::string("ordine2 ORDER BY [descrizione]") + s.verso);
    EXPECT_EQ(descriptions(), s.rows);
  }

  // The EAN header, a data row and a touch of the description cell of a row sort nothing.
  t_.clickCell("quova03", "ord", 0, 1);
  t_.clickCell("quova03", "ord", 2, 2);
  t_.clickCell("quova03", "ord", 3, 3);
  EXPECT_EQ(m.verso.str(), "DESC");
  EXPECT_EQ(descriptions(), descending);
}

// A re-sort drops the description filter; a description search drops the direction.
TEST_F(Quova03Test, SortAndDescriptionSearchReplaceEachOther) {
  fiveLines();
  open();
  t_.type("quova03", "ricw", "M");
  sortByDescription();
  EXPECT_EQ(descriptions(),
            (std::vector<std::string>{"ZUCCHERO", "PASTA DI SEMOLA", "L'OLIO DI OLIVA",
                                      "CAFFE' MOKA 250 G", "ACQUA NATURALE 1,5 L"}));
  t_.type("quova03", "ricw", "K");
  EXPECT_EQ(descriptions(),
            (std::vector<std::string>{"L'OLIO DI OLIVA", "PASTA DI SEMOLA", "ZUCCHERO"}));
  EXPECT_EQ(grid().dati.tag, " ORDER BY [descrizione]");
}

// The direction belongs to the terminal, not to a screen: it goes on from where any grid
// screen left it.
TEST_F(Quova03Test, SortDirectionCarriesAcrossGridScreens) {
  fiveLines();
  Modulo1& m = t_.modulo1();
  open();
  sortByDescription();
  EXPECT_EQ(m.verso.str(), "DESC");
  t_.click("quova03", "Command1");

  open();
  EXPECT_EQ(descriptions().front(), "PASTA DI SEMOLA");  // opening is in table order
  sortByDescription();
  EXPECT_EQ(m.verso.str(), "ASC ");
  EXPECT_EQ(descriptions().front(), "ACQUA NATURALE 1,5 L");

  open("inventario");
  sortByDescription("inventario");
  EXPECT_EQ(m.verso.str(), "DESC");
  EXPECT_EQ(m.sqlOrder, " ORDER BY [descrizione]DESC");

  t_.session().show("quova03");  // still open beneath: brought forward again
  sortByDescription();
  EXPECT_EQ(m.verso.str(), "ASC ");
}

TEST_F(Quova03Test, ScrollButtonsMoveOneRowWithinTheOrder) {
  for (int i = 1; i <= 15; ++i) {
    char d[16];
    std::snprintf(d, sizeof d, "ARTICOLO %02d", i);
    addLine(i, "80000000000" + std::to_string(10 + i), d, "1");
  }
  Modulo1& m = t_.modulo1();
  // What the order entry's search left: it says nothing about this grid.
  m.pagina = 7;
  m.numRighe = 40;
  m.righePagina = 3;
  open();
  const std::vector<std::string> original = descriptions();
  EXPECT_EQ(m.pagina, 1);
  EXPECT_EQ(m.numRighe, 15);
  EXPECT_EQ(m.righePagina, 11);  // 7560 twips of 600-twip rows, less the header

  t_.click("quova03", "Command46");  // already at the top
  EXPECT_EQ(descriptions(), original);
  for (int i = 0; i < 6; ++i) t_.click("quova03", "Command47");  // the 5th and 6th do nothing
  EXPECT_EQ(m.pagina, 5);
  EXPECT_EQ(descriptions().front(), "ARTICOLO 05");
  EXPECT_EQ(descriptions().back(), "ARTICOLO 04");
  for (int i = 0; i < 5; ++i) t_.click("quova03", "Command46");
  EXPECT_EQ(m.pagina, 1);
  EXPECT_EQ(descriptions(), original);

  // A search reloads the grid: its first row is on top again.
  t_.click("quova03", "Command47");
  t_.type("quova03", "ricw", "ARTICOLO 10");
  EXPECT_EQ(m.pagina, 1);
  EXPECT_EQ(m.numRighe, 6);
  t_.click("quova03", "Command47");
  EXPECT_EQ(descriptions().front(), "ARTICOLO 10");
}

TEST_F(Quova03Test, ScrollingAnEmptyGridDoesNothing) {
  open();
  t_.modulo1().numRighe = 20;  // as if another grid counted rows
  t_.click("quova03", "Command47");
  t_.click("quova03", "Command46");
  EXPECT_TRUE(t_.pendingTexts().empty());
  EXPECT_EQ(grid().ord.rows(), 1);
}

// The selected row's article opens in the order entry screen; the grid stays beneath.
TEST_F(Quova03Test, VedoArticoloOpensTheOrderEntryOnTheSelectedRow) {
  fiveLines();
  open();
  sortByDescription();  // ZUCCHERO, PASTA, L'OLIO, CAFFE', ACQUA
  t_.clickCell("quova03", "ord", 5, 2);
  t_.click("quova03", "Command5");

  EXPECT_EQ(t_.session().activeForm()->name(), "quova02");
  EXPECT_EQ(t_.text("quova02", "eanw"), kAcqua);
  EXPECT_EQ(t_.text("quova02", "descrw"), "ACQUA NATURALE 1,5 L");
  ASSERT_NE(t_.session().form("quova03"), nullptr);
  EXPECT_TRUE(grid().visible());
  EXPECT_EQ(descriptions().back(), "ACQUA NATURALE 1,5 L");  // still sorted

  // Back from the entry screen, another row.
  t_.click("quova02", "Command1");
  t_.clickCell("quova03", "ord", 4, 2);
  t_.click("quova03", "Command5");
  EXPECT_EQ(t_.text("quova02", "descrw"), "CAFFE' MOKA 250 G");
}

// After the Down-arrow search the grid shows every field: the EAN is found by its column.
TEST_F(Quova03Test, VedoArticoloAfterTheEanSearchTakesTheEanColumn) {
  fiveLines();
  open();
  t_.type("quova03", "eanw", "8004");
  t_.down("quova03", "eanw");
  t_.clickCell("quova03", "ord", 1, 2);
  t_.click("quova03", "Command5");
  EXPECT_EQ(t_.text("quova02", "eanw"), kAcqua);
  EXPECT_EQ(t_.text("quova02", "descrw"), "ACQUA NATURALE 1,5 L");
}

TEST_F(Quova03Test, FocusedSearchFieldTurnsYellowAndExitKeepsSharedState) {
  fiveLines();
  Griglia& f = open();
  t_.focus("quova03", "eanw");
  EXPECT_EQ(f.eanw.backColour(), ui::kYellow);
  EXPECT_EQ(f.ricw.backColour(), ui::kWindowColour);
  t_.focus("quova03", "ricw");
  EXPECT_EQ(f.eanw.backColour(), ui::kWindowColour);
  EXPECT_EQ(f.ricw.backColour(), ui::kYellow);

  Modulo1& m = t_.modulo1();
  t_.type("quova03", "eanw", kAcqua);
  m.codartCorr = 5;
  t_.click("quova03", "eanw");
  EXPECT_EQ(m.codartCorr, 0);
  sortByDescription();
  t_.click("quova03", "Command1");
  EXPECT_EQ(t_.session().form("quova03"), nullptr);
  EXPECT_EQ(m.eanCorr.trimmed(), kAcqua);
  EXPECT_EQ(m.verso.str(), "DESC");
}

// The inventory layout: EAN search on every change over every operator's lines, the
// ORDER BY kept in sqlOrder, and "Vedo articolo" closing the grid before the entry screen.
TEST_F(Quova03Test, InventoryLayoutDiffersWhereItShould) {
  auto back = db(kGestionale);
  back->execute(
      "INSERT INTO inventario (oper, eanrig, descrizione, colli) VALUES "
      "(7, '8009001000001', 'ACQUA NATURALE 1,5 L', 2), (7, '7000', 'SALE', 1), "
      "(8, '8100', 'ALTRO OPERATORE', 5)");
  t_.modulo1().operatore = 7;
  Griglia& f = open("inventario");
  EXPECT_EQ(descriptions("inventario"), (std::vector<std::string>{"ACQUA NATURALE 1,5 L", "SALE"}));
  EXPECT_EQ(t_.text("inventario", "totqw"), "3");
  EXPECT_EQ(f.Label2.caption(), "Tot.Inven.");

  t_.type("inventario", "eanw", "8");
  EXPECT_EQ(f.dati.recordSource,
            std::string(kElenco) + "inventario where eanrig > '8                   ' ");
  EXPECT_EQ(descriptions("inventario"),
            (std::vector<std::string>{"ACQUA NATURALE 1,5 L", "ALTRO OPERATORE"}));
  EXPECT_EQ(f.ord.colWidths(), (std::vector<int>{0, 1100, 1800, 400}));

  t_.type("inventario", "ricw", "AL");
  EXPECT_EQ(t_.modulo1().sqlOrder, " ORDER BY [descrizione]");
  EXPECT_EQ(f.dati.tag, "");

  t_.clickCell("inventario", "ord", 1, 2);  // ALTRO OPERATORE
  t_.click("inventario", "Command5");
  EXPECT_EQ(t_.session().form("inventario"), nullptr);
  EXPECT_EQ(t_.session().activeForm()->name(), "quova02");
  EXPECT_EQ(t_.text("quova02", "eanw"), "8100");
}

}  // namespace
