// Confirming an operator's count from the inventory menu into an inventory document of the
// back office: the question, the header and the lines as written (unknown barcodes, missing
// articles, zero quantities, rounding), the counter, the refusals, and the promise that one
// press makes one document at most: all or nothing after a failure at any point, a number
// taken by another terminal refused with the next one proposed, the button gone after it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/demo_store.h"
#include "app/menus.h"
#include "app/quova04.h"
#include "basic/errors.h"
#include "basic/text.h"
#include "data/database.h"
#include "test_terminal.h"
#include "transfer/conferma.h"

namespace negozio {
// Field values in failure messages as the operator would read them.
static void PrintTo(const Value& v, std::ostream* os) {
  *os << (v.isNull() ? "Null" : "\"" + v.toText() + "\"");
}
}  // namespace negozio

namespace fs = std::filesystem;
using namespace negozio;
using namespace negozio::ui;
using app::Quova04;
using negozio::testing::TestTerminal;

namespace {

// Back-office path as the login would leave it in Modulo1; db() resolves it through the session
// root, so the test reads the same database the menu writes.
constexpr const char* kGestionale = "c:\\zoror\\dati.mdb";

// Barcodes of the fixture's articles, and two the price list does not cover.
constexpr const char* kAcqua = "8000000000011";
constexpr const char* kCotto = "8000000000028";
constexpr const char* kSale = "8000000000035";
constexpr const char* kSenzaArticolo = "8000000000042";  // in codean, its article is not
constexpr const char* kSconosciuto = "8000000000059";    // not in codean

// A Form with no controls and the 9015 by 11520 design size, registered under the names the menu
// and the main screen use, so opening them only loads an empty screen.
class Stub : public Form {
 public:
  Stub(Session& s, std::string name) : Form(s, name, name, {9015, 11520}) {}
};

// Each test gets its own store directory, named by process id and test name and emptied first, so
// runs and tests never share files. The demo store's date fixes the year 2026 that the header and
// the counter row use.
fs::path freshStore() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  fs::path dir = fs::temp_directory_path() /
                 ("negozio-quova04c-" + std::to_string(::getpid()) + "-" + info->name());
  fs::remove_all(dir);
  app::createDemoStore(dir, 30, DateTime{2026, 12, 12});
  return dir;
}

// A terminal logged in with "ACCEDI", on the main screen, ready to open the menu.
std::unique_ptr<TestTerminal> terminal(const fs::path& dir, const char* name) {
  // registerMenus supplies the real quova04; the main screen and the two screens the menu opens
  // are empty forms.
  auto t = std::make_unique<TestTerminal>(dir, name);
  app::registerMenus(t->session());
  t->registerForm("quovam", [](Session& s) { return std::make_unique<Stub>(s, "quovam"); });
  for (const char* form : {"quova05", "quova06"})
    t->registerForm(form, [form](Session& s) { return std::make_unique<Stub>(s, form); });
  // Filled as the login would leave it: codUtente 1 selects the counter row and is written as
  // codutente, and codListino "01" comes back as the header's codlis.
  Modulo1& m = t->modulo1();
  m.dbTerminale = "c:\\vovezavazud\\dati.mdb";
  m.dbOrigine = m.dbTerminale;
  m.dbGestionale = kGestionale;
  m.codUtente = 1;
  m.codListino = "01";
  t->start("quovam");
  return t;
}

class Quova04ConfermaTest : public ::testing::Test {
 protected:
  // dir_, term_ and t_ are built in declaration order, so the store exists before the terminal,
  // and t_ can refer into term_.
  Quova04ConfermaTest() : dir_(freshStore()), term_(terminal(dir_, "TERM2")), t_(*term_) {
    // Three articles that cover the empty cases. umart is NULL on one and blank on another, and
    // both come out as PZ. cosmp and desfor are NULL on 900002, and some desfor and desgru values
    // are longer than their widths.
    db()->execute(
        "INSERT INTO listi01 (codart, desart, cofart, ivart, umart, cosmp, desfor, desgru) VALUES "
        "(900001, 'ACQUA NATURALE 1,5 L', 1.125, '4', NULL, 0.98, "
        "'FONTI DI VINADIO SPA STABILIMENTO DI CUNEO', 'BEVANDE ANALCOLICHE E ACQUE'),"
        "(900002, 'PROSCIUTTO COTTO ALTA QUALITA AFFETTATO', 12.5, '10', 'KG', NULL, NULL, "
        "'SALUMI'),"
        "(900003, 'SALE FINO', 0.333, '22', '  ', 0.3, 'SALINE DI SICILIA', 'DROGHERIA')");
    // kSenzaArticolo maps to 900099, which has no row in listi01.
    db()->execute(
        "INSERT INTO codean (eanare, codare) VALUES ('8000000000011', 900001), "
        "('8000000000028', 900002), ('8000000000035', 900003), ('8000000000042', 900099)");
    // The counter is at 41, so opening proposes 42.
    db()->execute("UPDATE numeri SET ultnum = 41 WHERE tipo = 'IN'");
  }
  // Databases are closed before the directory is removed, so no file is held open while it is
  // deleted.
  ~Quova04ConfermaTest() override {
    t_.session().engine().closeAll();
    fs::remove_all(dir_);
  }

  std::shared_ptr<data::Database> db() {
    return t_.session().engine().open(t_.session().root().database(kGestionale));
  }
  long rows(const std::string& sql) { return db()->openRecordset(sql)->recordCount(); }
  Value ultnum() {
    // Reads the year-2026 row; it is Null when the row is gone, as in the counter-missing case.
    auto rs = db()->openRecordset("SELECT ultnum FROM numeri WHERE tipo = 'IN' AND anno = 2026");
    return rs->eof() ? Value() : rs->field("ultnum");
  }
  void count(int oper, const char* ean, const char* quantita) {
    // quantita goes in as SQL text, so "NULL", "2.5" and "-1" are stored literally.
    db()->execute("INSERT INTO inventario (oper, eanrig, quantita) VALUES (" +
                  std::to_string(oper) + ", '" + ean + "', " + quantita + ")");
  }
  Form& open() { return t_.session().show("quova04"); }
  void reopen() {
    // Unloading the loaded menu makes show() build it again, so the opening logic runs once more
    // and proposes a fresh number; its messages are dismissed.
    if (Form* f = t_.session().form("quova04")) f->unload();
    open();
    while (t_.pendingDialog()) t_.ok();
  }
  // "Confermo Inventario" for an operator, answered Yes.
  EventResult confirm(TestTerminal& t, int oper) {
    t.type("quova04", "operw", std::to_string(oper));
    t.click("quova04", "Command2");
    // The writing happens when Yes is answered, so the returned result is that of the confirmation
    // itself.
    return t.answer(true);
  }
  EventResult confirm(int oper) { return confirm(t_, oper); }
  bool buttonVisible() { return t_.control("quova04", "Command2").visible(); }
  // Back to the fixture's back office: no documents, no counted lines, counter at 41.
  void reset() {
    // Also recreates the tipodoc and numeri rows, because some cases delete them.
    db()->execute("DELETE FROM invte");
    db()->execute("DELETE FROM invmo");
    db()->execute("DELETE FROM inventario");
    db()->execute("DELETE FROM tipodoc WHERE coddoc = 'INVENTARIO'");
    db()->execute(
        "INSERT INTO tipodoc (coddoc, dscdoc, numeratore) VALUES ('INVENTARIO', '', 'IN')");
    db()->execute("DELETE FROM numeri WHERE tipo = 'IN'");
    db()->execute("INSERT INTO numeri (codutente, tipo, anno, ultnum) VALUES (1, 'IN', 2026, 41)");
  }

  fs::path dir_;
  std::unique_ptr<TestTerminal> term_;
  TestTerminal& t_;
};

// --- the question -------------------------------------------------------------------------

TEST_F(Quova04ConfermaTest, TheQuestionComesFirstAndNoWritesNothing) {
  count(3, kAcqua, "2");
  open();
  t_.type("quova04", "operw", "3");
  t_.click("quova04", "Command2");
  auto d = t_.pendingDialog();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->text, "Attenzione  !!  Sei sicuro di voler Confermare questo inventario ?");
  EXPECT_EQ(d->title, "Conferma inventario");
  EXPECT_EQ(d->icon, Icon::Critical);
  EXPECT_EQ(d->buttons, Buttons::YesNo);
  EXPECT_EQ(d->defaultButton, "no");
  // No: nothing is written, the counter is still 41 and the button is still there.
  t_.answer(false);
  EXPECT_FALSE(t_.pendingDialog());
  EXPECT_EQ(rows("SELECT * FROM invte"), 0);
  EXPECT_EQ(rows("SELECT * FROM invmo"), 0);
  EXPECT_EQ(ultnum(), Value(int64_t{41}));
  EXPECT_TRUE(buttonVisible());
}

// --- the document ------------------------------------------------------------------------

TEST_F(Quova04ConfermaTest, CountedLinesBecomeOneDocumentWithItsHeaderAndTheCounter) {
  // Stored order is the order of the lines.
  count(3, kAcqua, "1");
  count(3, kSconosciuto, "2.5");
  count(3, kCotto, "0.125");
  count(3, kSenzaArticolo, "4");  // article missing: skipped
  count(3, kAcqua, "0");          // nothing counted: skipped
  count(3, kAcqua, "2");          // same barcode again: its own line
  count(3, kSale, "3");
  count(3, kCotto, "NULL");  // never given a quantity: skipped
  count(3, kSale, "-1");     // a correction counts
  count(13, kAcqua, "5");    // another operator's count
  open();
  // Opening proposes ultnum + 1 = 42 before anything is confirmed.
  EXPECT_EQ(t_.modulo1().numDoc, 42);
  auto r = confirm(3);
  EXPECT_FALSE(r.failed) << r.error;
  auto d = t_.pendingDialog();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->text, "Numero Inventario creato =  42");
  EXPECT_EQ(d->icon, Icon::Information);
  t_.ok();
  // After a document is created, the confirm button is hidden.
  EXPECT_FALSE(buttonVisible());
  EXPECT_EQ(ultnum(), Value(int64_t{42}));
  // The count stays where it was.
  EXPECT_EQ(rows("SELECT * FROM inventario WHERE oper = 3"), 9);

  auto h = db()->openRecordset("SELECT * FROM invte");
  ASSERT_EQ(h->recordCount(), 1);
  // Header values: tipodoc is padded to 12 as in Modulo1.tipoDoc, codlis comes from codListino,
  // commesso is left Null, and dataor is the store's date.
  const std::map<std::string, Value> header{{"anno", Value(int64_t{2026})},
                                            {"numero", Value(int64_t{42})},
                                            {"codutente", Value(int64_t{1})},
                                            {"dataor", Value(DateTime{2026, 12, 12})},
                                            {"dsccliente", Value("Inventario")},
                                            {"cliente", Value(int64_t{0})},
                                            {"codsede", Value(int64_t{0})},
                                            {"dscsede", Value("desedew")},
                                            {"regis", Value("")},
                                            {"commesso", Value()},
                                            {"codlis", Value("01")},
                                            {"tipodoc", Value("INVENTARIO  ")},
                                            {"agente", Value(int64_t{0})},
                                            {"causa", Value("INVENT")},
                                            {"bolli", Value(int64_t{0})}};
  for (const auto& [field, value] : header) EXPECT_EQ(h->field(field), value) << field;

  // Only the six written lines are numbered, 1 to 6 in stored order; skipped rows take no number.
  // totrig is cofart times quantita to the cent: 1.125 x 1 gives 1.12, 12.5 x 0.125 = 1.5625 gives
  // 1.56, 0.333 x 3 = 0.999 gives 1.00, and 0.333 x -1 gives -0.33.
  struct Line {
    int bns;
    int articoli;
    const char* ean;
    double quantita;
    const char* unitam;
    double totrig;
    const char* descrizione;
    const char* iva;
    double costo;
    // desfor and descrizione are cut to 35 characters and desgru to 20. A NULL or blank umart
    // becomes PZ, iva is padded to 2, and a NULL cosmp or desfor stays Null.
    Value cosmp, desfor, desgru;
  } lines[] = {
      {1, 900001, kAcqua, 1, "PZ", 1.12, "ACQUA NATURALE 1,5 L", "4 ", 1.125, Value(0.98),
       Value("FONTI DI VINADIO SPA STABILIMENTO D"), Value("BEVANDE ANALCOLICHE ")},
      // The placeholder of an unknown barcode: no article, so no cost, supplier or group.
      {2, 999999, kSconosciuto, 2.5, "XX", 0, "AAAAAA Articolo non Trovato !!!!", "0 ", 0,
       Value(0.0), Value(""), Value("")},
      {3, 900002, kCotto, 0.125, "KG", 1.56, "PROSCIUTTO COTTO ALTA QUALITA AFFET", "10", 12.5,
       Value(), Value(), Value("SALUMI")},
      {4, 900001, kAcqua, 2, "PZ", 2.25, "ACQUA NATURALE 1,5 L", "4 ", 1.125, Value(0.98),
       Value("FONTI DI VINADIO SPA STABILIMENTO D"), Value("BEVANDE ANALCOLICHE ")},
      {5, 900003, kSale, 3, "PZ", 1.0, "SALE FINO", "22", 0.333, Value(0.3),
       Value("SALINE DI SICILIA"), Value("DROGHERIA")},
      {6, 900003, kSale, -1, "PZ", -0.33, "SALE FINO", "22", 0.333, Value(0.3),
       Value("SALINE DI SICILIA"), Value("DROGHERIA")},
  };
  // Ordered by bns, so the rows meet the table in line order.
  auto rs = db()->openRecordset("SELECT * FROM invmo ORDER BY bns");
  ASSERT_EQ(rs->recordCount(), std::size(lines));
  for (const Line& l : lines) {
    SCOPED_TRACE("bns " + std::to_string(l.bns));
    EXPECT_EQ(rs->field("bns"), Value(int64_t{l.bns}));
    EXPECT_EQ(rs->field("articoli"), Value(int64_t{l.articoli}));
    // The barcode is padded with spaces to 20.
    EXPECT_EQ(rs->field("eanrig"), Value(text::padRight(l.ean, 20)));
    EXPECT_DOUBLE_EQ(rs->field("quantita").toNumber(), l.quantita);
    // Colli repeats quantita, and prezzo repeats costof.
    EXPECT_DOUBLE_EQ(rs->field("Colli").toNumber(), l.quantita);
    EXPECT_EQ(rs->field("unitam"), Value(l.unitam));
    EXPECT_DOUBLE_EQ(rs->field("totrig").toNumber(), l.totrig);
    EXPECT_EQ(rs->field("descrizione"), Value(l.descrizione));
    EXPECT_EQ(rs->field("iva"), Value(l.iva));
    EXPECT_DOUBLE_EQ(rs->field("costof").toNumber(), l.costo);
    EXPECT_DOUBLE_EQ(rs->field("prezzo").toNumber(), l.costo);
    EXPECT_EQ(rs->field("cosmp"), l.cosmp);
    EXPECT_EQ(rs->field("desfor"), l.desfor);
    EXPECT_EQ(rs->field("desgru"), l.desgru);
    // The same on every line.
    EXPECT_EQ(rs->field("bannoc"), Value(int64_t{2026}));
    EXPECT_EQ(rs->field("bnumer"), Value(int64_t{42}));
    EXPECT_EQ(rs->field("codute"), Value(int64_t{1}));
    EXPECT_EQ(rs->field("tipmov"), Value("AR"));
    EXPECT_EQ(rs->field("dsccolore"), Value("colore"));
    EXPECT_EQ(rs->field("taglia"), Value("UNI"));
    EXPECT_EQ(rs->field("tipodoc"), Value("INVENTARIO  "));
    EXPECT_TRUE(rs->field("bflag1").isNull());
    EXPECT_TRUE(rs->field("commesso").isNull());
    rs->moveNext();
  }
}

// Cost times quantity to the cent, halves to the even cent, on the decimal value.
TEST_F(Quova04ConfermaTest, LineTotalsRoundHalfToEven) {
  // Each case gets its own article and barcode, so line i holds case i. 1.135 rounds up to 1.14
  // and 1.125 down to 1.12, the even cent. 2.675 gives 2.68, where rounding the binary double
  // would give 2.67. 0.005 gives 0, and a NULL cofart gives a total of 0.
  struct Case {
    const char* cofart;
    const char* quantita;
    double totrig;
  } cases[] = {{"1.125", "1", 1.12}, {"1.135", "1", 1.14},   {"0.1", "3", 0.3},
               {"2.675", "1", 2.68}, {"1.125", "-1", -1.12}, {"0.005", "1", 0},
               {"NULL", "2", 0}};
  int i = 0;
  for (const Case& c : cases) {
    // Articles start at 910001 and barcodes at 8000000100011, 13 digits each and apart from the
    // fixture's.
    const std::string codart = std::to_string(910000 + ++i);
    const std::string ean = "80000001000" + std::to_string(10 + i);
    db()->execute("INSERT INTO listi01 (codart, desart, cofart) VALUES (" + codart + ", 'X', " +
                  c.cofart + ")");
    db()->execute("INSERT INTO codean (eanare, codare) VALUES ('" + ean + "', " + codart + ")");
    count(5, ean.c_str(), c.quantita);
  }
  open();
  confirm(5);
  // Dismisses the "creato" message.
  t_.ok();
  auto rs = db()->openRecordset("SELECT totrig FROM invmo ORDER BY bns");
  // All seven lines are written, including those that total 0, since no quantity is zero.
  ASSERT_EQ(rs->recordCount(), std::size(cases));
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(rs->field("totrig").toNumber(), c.totrig) << c.cofart << " x " << c.quantita;
    rs->moveNext();
  }
}

// --- what stops a confirmation ---------------------------------------------------------------

TEST_F(Quova04ConfermaTest, ConfirmationsThatWriteNothingOrTheirOwnNumber) {
  // The defaults describe a press that writes nothing: no message, no document, 42 still proposed
  // and the counter at 41.
  struct Case {
    const char* what = "";
    std::vector<std::string> beforeOpening = {};
    std::vector<std::string> beforeConfirming = {};  // another terminal, meanwhile
    std::vector<const char*> counted = {};           // quantities of operator 3 (one barcode)
    std::vector<std::string> messages = {};          // after Yes
    int32_t created = 0;                             // number of the document; 0: none
    long lines = 0;                                  // its lines
    int32_t proposed = 42;                           // numDoc afterwards
    Value ultnum = Value(int64_t{41});
    int32_t retry = 0;  // number a second press creates; 0: none tried
  } cases[] = {
      {.what = "operator without counted lines"},
      // The header comes before the first line is looked at: a count of zeros is a document
      // without lines.
      {.what = "only zero quantities",
       .counted = {"0", "0"},
       .messages = {"Numero Inventario creato =  42"},
       .created = 42,
       .ultnum = Value(int64_t{42})},
      {.what = "counter missing",
       .beforeOpening = {"DELETE FROM numeri WHERE tipo = 'IN'"},
       .counted = {"1"},
       .messages = {Quova04::kNumeroNonCorretto},
       .proposed = 0,
       .ultnum = Value()},
      {.what = "document type missing",
       .beforeOpening = {"DELETE FROM tipodoc WHERE coddoc = 'INVENTARIO'"},
       .counted = {"1"},
       .messages = {Quova04::kNumeroNonCorretto},
       .proposed = 0},
      {.what = "number taken by another terminal, counter moved on",
       .beforeConfirming = {"INSERT INTO invte (codutente, anno, numero) VALUES (1, 2026, 42)",
                            "UPDATE numeri SET ultnum = 42 WHERE tipo = 'IN'"},
       .counted = {"1"},
       .messages = {transfer::Conferma::numeroOccupato(42, 43)},
       .proposed = 43,
       .ultnum = Value(int64_t{42}),
       .retry = 43},
      {.what = "number taken, counter left behind",
       .beforeConfirming = {"INSERT INTO invte (codutente, anno, numero) VALUES (1, 2026, 42)",
                            "INSERT INTO invte (codutente, anno, numero) VALUES (1, 2026, 43)"},
       .counted = {"1"},
       .messages = {transfer::Conferma::numeroOccupato(42, 44)},
       .proposed = 44,
       .retry = 44},
      {.what = "same number under another user code",
       .beforeConfirming = {"INSERT INTO invte (codutente, anno, numero) VALUES (2, 2026, 42)"},
       .counted = {"1"},
       .messages = {"Numero Inventario creato =  42"},
       .created = 42,
       .lines = 1,
       .ultnum = Value(int64_t{42})},
      {.what = "same number in another year",
       .beforeConfirming = {"INSERT INTO invte (codutente, anno, numero) VALUES (1, 2025, 42)"},
       .counted = {"1"},
       .messages = {"Numero Inventario creato =  42"},
       .created = 42,
       .lines = 1,
       .ultnum = Value(int64_t{42})},
  };
  // Every case starts from reset() and adds an operator-13 line that must never be picked up, then
  // counts operator 3's lines. beforeOpening runs before the menu is built, so it affects the
  // proposal; beforeConfirming runs after, as another terminal would.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    count(13, kAcqua, "7");
    for (const char* q : c.counted) count(3, kAcqua, q);
    for (const auto& sql : c.beforeOpening) db()->execute(sql);
    reopen();
    for (const auto& sql : c.beforeConfirming) db()->execute(sql);
    // Header rows are counted after beforeConfirming, so rows inserted by the case do not count as
    // created.
    const long headers = rows("SELECT * FROM invte");

    auto r = confirm(3);
    EXPECT_FALSE(r.failed) << r.error;
    // pendingTexts lists every waiting dialog. A taken number gives only numeroOccupato(taken,
    // next): (42, 43) when the counter moved to 42, and (42, 44) when 42 and 43 exist but the
    // counter is still 41. Clashes count only with the same codutente and anno.
    EXPECT_EQ(t_.pendingTexts(), c.messages);
    // Only the kNumeroNonCorretto refusal is checked for its Critical icon.
    if (auto d = t_.pendingDialog(); d && d->text == Quova04::kNumeroNonCorretto) {
      EXPECT_EQ(d->icon, Icon::Critical);
    }
    while (t_.pendingDialog()) t_.ok();
    // Exactly one header is added when a number is created, and it carries that number, codutente
    // 1 and year 2026.
    EXPECT_EQ(rows("SELECT * FROM invte"), headers + (c.created ? 1 : 0));
    EXPECT_EQ(rows("SELECT * FROM invte WHERE codutente = 1 AND anno = 2026 AND dsccliente = "
                   "'Inventario' AND numero = " +
                   std::to_string(c.created)),
              c.created ? 1 : 0);
    EXPECT_EQ(rows("SELECT * FROM invmo"), c.lines);
    // A missing counter or document type proposes 0; a taken number proposes the next free one
    // without moving the counter.
    EXPECT_EQ(t_.modulo1().numDoc, c.proposed);
    EXPECT_EQ(ultnum(), c.ultnum);
    // The button disappears whenever a header was written, even one without lines.
    EXPECT_EQ(buttonVisible(), c.created == 0);
    // The retry must take the proposed number, write the single line under it and move the counter
    // to it.
    if (c.retry) {
      confirm(3);
      EXPECT_EQ(t_.pendingTexts(),
                std::vector<std::string>{"Numero Inventario creato =  " + std::to_string(c.retry)});
      t_.ok();
      EXPECT_EQ(rows("SELECT * FROM invmo WHERE bnumer = " + std::to_string(c.retry)), 1);
      EXPECT_EQ(ultnum(), Value(int64_t{c.retry}));
      EXPECT_FALSE(buttonVisible());
    }
  }
}

// A failure of the disk or the database anywhere in the confirmation leaves no header, no
// line and the counter as it was; the operator may press again and gets one document.
TEST_F(Quova04ConfermaTest, AFailureAtAnyPointLeavesNothingAndARetrySucceedsOnce) {
  // faultHook receives point names, and each case throws DatabaseError on the chosen call of one
  // point. With four lines written, riga #1 is the first line, #3 one in the middle and #4 the
  // last.
  struct Case {
    const char* point;
    int call;  // fails on this call of the point
  } cases[] = {{"testata", 1}, {"riga", 1}, {"riga", 3}, {"riga", 4}, {"commit", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.point) + " #" + std::to_string(c.call));
    reset();
    // Four lines: three articles and the placeholder of the unknown barcode.
    for (const char* ean : {kAcqua, kSconosciuto, kCotto, kSale}) count(3, ean, "2");
    reopen();
    auto& menu = dynamic_cast<Quova04&>(*t_.session().form("quova04"));
    int calls = 0;
    menu.faultHook = [&](const char* point) {
      // calls counts only the chosen point, so every other point passes.
      if (std::string(point) == c.point && ++calls == c.call) throw DatabaseError("disco pieno");
    };
    auto r = confirm(3);
    EXPECT_TRUE(r.failed);
    ASSERT_TRUE(t_.pendingDialog());
    EXPECT_EQ(t_.pendingDialog()->icon, Icon::Critical);
    t_.ok();
    EXPECT_FALSE(t_.pendingDialog());  // no "creato"
    EXPECT_EQ(rows("SELECT * FROM invte"), 0);
    EXPECT_EQ(rows("SELECT * FROM invmo"), 0);
    // The counter is back at 41 too, so its update is undone with the rows.
    EXPECT_EQ(ultnum(), Value(int64_t{41}));
    EXPECT_EQ(rows("SELECT * FROM inventario WHERE oper = 3"), 4);
    EXPECT_TRUE(buttonVisible());
    // The proposal stays at 42, so the retry takes exactly that number.
    EXPECT_EQ(t_.modulo1().numDoc, 42);

    // With the hook cleared, one more press writes one header and four lines under 42.
    menu.faultHook = nullptr;
    r = confirm(3);
    EXPECT_FALSE(r.failed) << r.error;
    EXPECT_EQ(t_.pendingTexts(), std::vector<std::string>{"Numero Inventario creato =  42"});
    t_.ok();
    EXPECT_EQ(rows("SELECT * FROM invte WHERE numero = 42"), 1);
    EXPECT_EQ(rows("SELECT * FROM invmo WHERE bnumer = 42"), 4);
    EXPECT_EQ(ultnum(), Value(int64_t{42}));
    EXPECT_FALSE(buttonVisible());
  }
}

// --- one document per opening ----------------------------------------------------------------

TEST_F(Quova04ConfermaTest, TheButtonIsGoneUntilTheMenuIsOpenedAgainWithTheNextNumber) {
  count(3, kAcqua, "2");
  count(3, kSale, "1");
  open();
  confirm(3);
  t_.ok();
  // A second touch on the hidden button (a double tap) is refused and writes nothing.
  t_.type("quova04", "operw", "3");
  // send delivers the click straight to the hidden control; applied is false, and nothing is asked
  // or written.
  auto r = t_.send({"quova04", "Command2", EventType::Click});
  EXPECT_FALSE(r.applied);
  EXPECT_FALSE(t_.pendingDialog());
  EXPECT_EQ(rows("SELECT * FROM invte"), 1);
  EXPECT_FALSE(buttonVisible());

  // Command5 closes the menu; opening it again proposes 43 and shows the button.
  t_.click("quova04", "Command5");
  open();
  EXPECT_TRUE(buttonVisible());
  EXPECT_EQ(t_.modulo1().numDoc, 43);
  // The count is still there: confirming it again is a second document with the same lines.
  confirm(3);
  EXPECT_EQ(t_.pendingTexts(), std::vector<std::string>{"Numero Inventario creato =  43"});
  t_.ok();
  // Both documents hold the same two lines, since confirming never removes the count.
  EXPECT_EQ(rows("SELECT * FROM invmo WHERE bnumer = 42"), 2);
  EXPECT_EQ(rows("SELECT * FROM invmo WHERE bnumer = 43"), 2);
  EXPECT_EQ(ultnum(), Value(int64_t{43}));
}

// Two terminals open the menu together, so both are offered 42: the second to confirm is
// told, offered 43, and gets it on the next press.
TEST_F(Quova04ConfermaTest, TwoTerminalsNeverShareANumber) {
  // A second terminal, TERM3, on the same store directory. Both menus are open before either
  // confirms, so both propose 42.
  auto other = terminal(dir_, "TERM3");
  count(3, kAcqua, "2");
  count(4, kSale, "1");
  open();
  other->session().show("quova04");
  EXPECT_EQ(other->modulo1().numDoc, 42);

  confirm(3);
  t_.ok();
  // The second terminal's press finds 42 taken and is offered 43 without writing; its next press
  // creates 43.
  confirm(*other, 4);
  EXPECT_EQ(other->pendingTexts(),
            std::vector<std::string>{transfer::Conferma::numeroOccupato(42, 43)});
  other->ok();
  confirm(*other, 4);
  EXPECT_EQ(other->pendingTexts(), std::vector<std::string>{"Numero Inventario creato =  43"});
  other->ok();

  EXPECT_EQ(rows("SELECT * FROM invte"), 2);
  EXPECT_EQ(rows("SELECT * FROM invmo WHERE bnumer = 42 AND articoli = 900001"), 1);
  EXPECT_EQ(rows("SELECT * FROM invmo WHERE bnumer = 43 AND articoli = 900003"), 1);
  EXPECT_EQ(ultnum(), Value(int64_t{43}));
  // The second terminal's databases are closed here, since the fixture closes only its own before
  // removing the directory.
  other->session().engine().closeAll();
}

// Line numbers are not 16-bit: a count beyond 32767 lines is numbered through.
TEST_F(Quova04ConfermaTest, MoreThan32767LinesAreNumberedThrough) {
  // 32770 is beyond 32767, the largest 16-bit signed value.
  constexpr int kLines = 32770;
  db()->execute(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
      std::to_string(kLines) +
      ") INSERT INTO inventario (oper, eanrig, quantita) SELECT 7, '8000000000011', i FROM n");
  open();
  // The time is only recorded as the seconds property; it is not checked.
  const auto start = std::chrono::steady_clock::now();
  auto r = confirm(7);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(r.failed) << r.error;
  EXPECT_EQ(t_.pendingTexts(), std::vector<std::string>{"Numero Inventario creato =  42"});
  auto rs = db()->openRecordset(
      "SELECT count(*) AS n, count(DISTINCT bns) AS distinti, min(bns) AS primo, max(bns) AS "
      "ultimo, sum(bns = quantita) AS in_ordine FROM invmo");
  EXPECT_EQ(rs->field("n").toNumber(), kLines);
  EXPECT_EQ(rs->field("distinti").toNumber(), kLines);
  EXPECT_EQ(rs->field("primo").toNumber(), 1);
  EXPECT_EQ(rs->field("ultimo").toNumber(), kLines);
  EXPECT_EQ(rs->field("in_ordine").toNumber(), kLines);  // stored order kept
  RecordProperty("seconds", std::to_string(std::chrono::duration<double>(took).count()));
}

}  // namespace
