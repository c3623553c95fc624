// The store-order confirmation on terminal TERM2: numbers and file names on opening, the
// checks, a new order (header, file, statistics, weights, zero-quantity lines), an
// addition (57-character lines, department only), a file that cannot be written, a
// failure at every point of the confirmation, and two terminals taking numbers together.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "app/demo_store.h"
#include "app/menus.h"
#include "data/connection.h"
#include "data/database.h"
#include "state/modulo1.h"
#include "test_terminal.h"
#include "transfer/cnford.h"
#include "transfer/pubblicazione.h"
#include "transfer/screens.h"

using namespace negozio;
using namespace negozio::testing;
using transfer::Cnford;

namespace fs = std::filesystem;

namespace {

// The terminal database path as Modulo1 carries it. login() sets it as both dbTerminale and
// dbOrigine, and db() resolves it through the session's data root, so the tests read the database
// the screen works on.
constexpr const char* kTerminale = "c:\\vovezavazud\\dati.mdb";
// In the fixture's codean table this barcode is padded with blanks to 20 characters, while order
// lines store it unpadded.
constexpr const char* kAcqua = "8009001000001";  // article 9001, supplier code AQ1

// One folder per test, named after the suite, the test and the process id, so tests and parallel
// runs never share a store.
fs::path storeDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "-" + info->name();
  // A '/' in a parameterised test name would otherwise open a subfolder.
  for (char& c : name)
    if (c == '/') c = '_';
  return fs::temp_directory_path() / ("negozio-cnford-" + std::to_string(::getpid()) + "-" + name);
}

// A terminal logged in as "ACCEDI" leaves it, on store NEGOZIO.
void login(TestTerminal& t, const std::string& terminal) {
  // Registers the transfer screens and fills the Modulo1 fields they read; nothing here is checked
  // against the database. The tests below treat ordine2 as TERM2's order table and ordine5 as
  // TERM5's, which the sqlOrdine built for each terminal provides.
  transfer::registerTransferScreens(t.session());
  Modulo1& m = t.modulo1();
  m.dbTerminale = kTerminale;
  m.dbOrigine = kTerminale;
  m.dbGestionale = "c:\\zoror\\dati.mdb";
  m.nomeUtente = terminal;
  m.sqlOrdine = Modulo1::orderTableQuery(terminal);
  m.codUtente = 1;
  m.codNegozio = 1;
  m.codListino = "01";
  m.descCliente = "NEGOZIO";
}

std::string readFile(const fs::path& p) {
  // Binary mode, so CR LF pairs and single Windows-1252 bytes come back exactly as written.
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CnfordTest : public ::testing::Test {
 protected:
  // dir_ is declared before t_, so fresh() has built the store before the terminal opens on it.
  CnfordTest() : dir_(fresh()), t_(dir_, "TERM2") { login(t_, "TERM2"); }
  ~CnfordTest() override {
    // The databases are closed before the folder is removed, so no open file stands in the way of
    // remove_all.
    t_.session().engine().closeAll();
    fs::remove_all(dir_);
  }

  // Starts from an empty folder even when an earlier run left one behind. The demo store is then
  // extended with two articles and their last packages (colliuo 7 and 2), their barcodes padded to
  // 20, three headers, and weights for TERM2 and TERM5. This year's highest header number is 14,
  // so a new order is proposed as 15.
  static fs::path fresh() {
    fs::path dir = storeDir();
    fs::remove_all(dir);
    app::createDemoStore(dir, 30, DateTime{2026, 12, 12});
    auto c = data::Connection::open(dir / "c/vovezavazud/dati.sqlite");
    c->exec(
        "INSERT INTO articolo (codart, codafo, desart, colliuo, datauo) VALUES "
        "(9001, 'AQ1', 'ACQUA', 7, '2026-01-05'), (9002, 'PR1', 'PANE', 2, '2026-02-01')");
    c->exec(
        "INSERT INTO codean (eanare, codare) VALUES ('8009001000001       ', 9001), "
        "('8009002000002       ', 9002)");
    c->exec(
        "INSERT INTO testa (anno, numero, dataor) VALUES (2026, 3, '2026-01-10'), "
        "(2026, 14, '2026-11-10'), (2025, 40, '2025-12-30')");
    c->exec(
        "INSERT INTO pesoprodotti (codart, operatore, pesoprodotto) VALUES (9001, 'TERM2', 1.5), "
        "(9002, 'TERM2', 2), (9001, 'TERM5', 3)");
    return dir;
  }

  // Opened through the session's own engine and data root rather than a separate connection to the
  // file.
  std::shared_ptr<data::Database> db() {
    return t_.session().engine().open(t_.session().root().database(kTerminale));
  }
  void exec(const std::string& sql) { db()->execute(sql); }
  long rows(const std::string& sql) { return db()->openRecordset(sql)->recordCount(); }
  // nseq is the table's row count plus one, so lines get 1, 2, 3 in the order they are added.
  // colli is inserted unquoted, so it must be SQL numeric text such as "1234.5" or "-2".
  void addLine(const std::string& table, const std::string& codafo, const std::string& ean,
               const std::string& colli, const std::string& tipord = "", int codcasa = 0) {
    exec("INSERT INTO " + table + " (nseq, codcasa, eanrig, codafo, colli, tipord) VALUES (" +
         std::to_string(rows("SELECT * FROM " + table) + 1) + ", " + std::to_string(codcasa) +
         ", '" + ean + "', '" + codafo + "', " + colli + ", '" + tipord + "')");
  }
  // "codafo:colli" of the lines left, in stored order.
  std::string lines(const std::string& table = "ordine2") {
    // An empty table gives "", and every entry ends in a space, as in "PR1 :0 " for a code stored
    // with its trailing blank.
    std::string r;
    for (auto rs = db()->openRecordset("SELECT * FROM " + table); !rs->eof(); rs->moveNext())
      r += rs->field("codafo").toText() + ":" + rs->field("colli").toText() + " ";
    return r;
  }
  // This year's header numbers in ascending order; the fixture gives "3 14 ", and each confirmed
  // new order appends its own number.
  std::string headers() {
    std::string r;
    for (auto rs = db()->openRecordset("SELECT * FROM testa WHERE anno = 2026 ORDER BY numero");
         !rs->eof(); rs->moveNext())
      r += rs->field("numero").toText() + " ";
    return r;
  }
  // colliuo and datauo are the two article fields a confirmation updates. Before any confirmation
  // article 9001 reads "7" followed by its date.
  std::string article(int code) {
    auto rs = db()->openRecordset("SELECT * FROM articolo WHERE codart = " + std::to_string(code));
    return rs->field("colliuo").toText() + " " + rs->field("datauo").toText();
  }
  fs::path folder() const { return dir_ / "c/vovezavazud/ordinivovezavazud"; }
  // Names in the order folder, hidden temporary files included.
  std::string folderListing() const {
    std::string r;
    // A missing folder lists as "", the same as an empty one; the checks that nothing was written
    // rely on this.
    if (!fs::exists(folder())) return r;
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(folder())) names.push_back(e.path().filename().string());
    // Sorted because directory_iterator guarantees no order.
    std::sort(names.begin(), names.end());
    for (auto& n : names) r += n + " ";
    return r;
  }

  // Each call loads cnford afresh, which the looping tests rely on after Annulla has closed it.
  void open() { t_.start("cnford"); }
  // The cast is unchecked, so call this only while cnford is loaded; once it is closed, form()
  // returns null.
  Cnford& screen() { return static_cast<Cnford&>(*t_.session().form("cnford")); }
  std::string text(const std::string& control) { return t_.text("cnford", control); }
  ui::Control& control(const std::string& name) { return t_.control("cnford", name); }

  fs::path dir_;
  TestTerminal t_;
};

// ---- opening --------------------------------------------------------------------------

TEST_F(CnfordTest, OpeningProposesTheNextNumberAndItsFileNames) {
  // numero is the next free number: 14 is this year's highest, so 15 is proposed, or 1 once this
  // year's headers are deleted. The addition file carries the number one below it, 14 or 0.
  struct Case {
    const char* setup;
    int32_t numero;
    const char* nuovo;
    const char* aggiunta;
  } cases[] = {
      {"", 15, "TERM2_ORD_NUOVO_15_NEGOZIO.txt", "TERM2_ORD_AGGIUNTA_14_NEGOZIO.txt"},
      // The first order of a year, whatever the years before left.
      {"DELETE FROM testa WHERE anno = 2026", 1, "TERM2_ORD_NUOVO_1_NEGOZIO.txt",
       "TERM2_ORD_AGGIUNTA_0_NEGOZIO.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.numero);
    // An empty setup string leaves the store as the fixture made it.
    if (*c.setup) exec(c.setup);
    open();
    EXPECT_EQ(text("datorw"), "12/12/2026");
    EXPECT_EQ(text("annow"), "2026");
    EXPECT_EQ(t_.modulo1().annoDoc, 2026);
    EXPECT_EQ(t_.modulo1().numDoc, c.numero);
    EXPECT_EQ(text("numerow"), c.nuovo);
    EXPECT_EQ(text("numulw"), c.aggiunta);
    EXPECT_TRUE(t_.get<ui::CheckBox>("cnford", "Check2").checked());
    EXPECT_FALSE(t_.get<ui::CheckBox>("cnford", "Check1").checked());
    EXPECT_TRUE(control("Command1").visible() && control("Command1").enabled());
    EXPECT_TRUE(control("Command2").visible());
    EXPECT_FALSE(control("Command2").enabled());
    EXPECT_FALSE(control("ProgressBar1").visible());
    EXPECT_EQ(screen().caption(), "Conferma Ordine ");
    t_.click("cnford", "Annulla");
    EXPECT_EQ(t_.session().form("cnford"), nullptr);
  }
}

TEST_F(CnfordTest, FileNamesKeepTheirPartsAndNeverLeaveTheFolder) {
  struct Case {
    const char* user;
    const char* store;
    const char* nuovo;
    const char* aggiunta;
  } cases[] = {
      {" TERM2 ", "NEGOZIO   ", "TERM2_ORD_NUOVO_15_NEGOZIO.txt",
       "TERM2_ORD_AGGIUNTA_14_NEGOZIO.txt"},
      {"TERM5", "", "TERM5_ORD_NUOVO_15_.txt", "TERM5_ORD_AGGIUNTA_14_.txt"},
      {"TERM2", "F.LLI ROSSI S/N \\ ..", "TERM2_ORD_NUOVO_15_F.LLI ROSSI S_N _ ...txt",
       "TERM2_ORD_AGGIUNTA_14_F.LLI ROSSI S_N _ ...txt"},
      {"TERM2", "BAR: \"DA ZIO\"", "TERM2_ORD_NUOVO_15_BAR_ _DA ZIO_.txt",
       "TERM2_ORD_AGGIUNTA_14_BAR_ _DA ZIO_.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.store);
    EXPECT_EQ(Cnford::nomeFileNuovo(c.user, 15, c.store), c.nuovo);
    EXPECT_EQ(Cnford::nomeFileAggiunta(c.user, 14, c.store), c.aggiunta);
  }
}

TEST_F(CnfordTest, WithoutTheStoreRecordNothingIsProposedAndConfirmingStops) {
  // Deleting every clienti row is enough to stop the proposal. The date is still filled, since it
  // comes from the terminal's clock.
  exec("DELETE FROM clienti");
  addLine("ordine2", "AQ1", kAcqua, "3");
  open();
  EXPECT_EQ(text("datorw"), "12/12/2026");
  EXPECT_EQ(text("annow"), "");
  EXPECT_EQ(text("numerow"), "");
  EXPECT_EQ(text("numulw"), "");
  EXPECT_FALSE(t_.get<ui::CheckBox>("cnford", "Check2").checked());
  t_.click("cnford", "Command1");
  EXPECT_EQ(t_.pendingTexts(), std::vector<std::string>{Cnford::kNumeroMancante});
  EXPECT_EQ(headers(), "3 14 ");
  EXPECT_EQ(lines(), "AQ1:3 ");
}

// ---- checks ---------------------------------------------------------------------------

TEST_F(CnfordTest, ChecksStopInOrderWithTheirMessages) {
  // Each case also breaks later checks, to show the order in which they run. The date is checked
  // before the store record and the store record before the lines, so an invalid date hides the
  // other two failures.
  struct Case {
    const char* date;
    bool storeRecord;
    bool lines;
    const char* message;
  } cases[] = {
      {"", true, true, Cnford::kDataMancante},
      {"31/02/2026", true, true, Cnford::kDataMancante},
      {"domani", false, false, Cnford::kDataMancante},  // the date comes first
      {"12/12/2026", false, true, Cnford::kNumeroMancante},
      {"12/12/2026", true, false, Cnford::kNessunArticolo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.date) + " " + c.message);
    // Every case starts from its own clienti and ordine2 content and a freshly opened screen.
    exec("DELETE FROM ordine2");
    exec("DELETE FROM clienti");
    if (c.storeRecord) exec("INSERT INTO clienti (codcliente, dsccliente) VALUES (1, 'NEGOZIO')");
    if (c.lines) addLine("ordine2", "AQ1", kAcqua, "3");
    open();
    t_.type("cnford", "datorw", c.date);
    // Both buttons must stop with the same message. Command1 is enabled on opening and Command2
    // only once Check1 is ticked, so the tick happens just before the second button.
    for (const char* button : {"Command1", "Command2"}) {
      if (!control(button).enabled()) t_.click("cnford", "Check1");
      t_.click("cnford", button);
      EXPECT_EQ(t_.pendingTexts(), std::vector<std::string>{c.message}) << button;
      t_.ok();
    }
    // Nothing written, and the screen still offers the confirmation.
    EXPECT_EQ(headers(), "3 14 ");
    EXPECT_EQ(lines(), c.lines ? "AQ1:3 " : "");
    EXPECT_EQ(folderListing(), "");
    EXPECT_TRUE(control("Command2").visible());
    t_.click("cnford", "Annulla");
  }
}

// The header of an order without lines would take a number that no file carries.
TEST_F(CnfordTest, AnEmptyOrderTableAddsNoHeaderAndLeavesTheButtonsUsable) {
  open();
  t_.click("cnford", "Command1");
  EXPECT_EQ(t_.pendingTexts(), std::vector<std::string>{Cnford::kNessunArticolo});
  t_.ok();
  EXPECT_EQ(headers(), "3 14 ");
  EXPECT_TRUE(control("Command1").visible() && control("Command1").enabled());
  EXPECT_FALSE(control("ProgressBar1").visible());
  // The line is added without reopening the screen, so the confirmation as 15 that follows shows
  // the earlier refusal left the screen usable.
  addLine("ordine2", "AQ1", kAcqua, "3");
  t_.click("cnford", "Command1");
  EXPECT_EQ(headers(), "3 14 15 ");
}

// ---- new order ------------------------------------------------------------------------

TEST_F(CnfordTest, NewOrderWritesHeaderFileAndStatisticsAndKeepsZeroLines) {
  // An ordinary line, a zero quantity, an unknown barcode, an empty barcode with an accented code
  // and a negative quantity, and a line in another terminal's table: between them they cover what
  // is sent, what stays and how each byte is written.
  addLine("ordine2", "AQ1", kAcqua, "3");
  addLine("ordine2", "PR1 ", "8009002000002", "0");      // no quantity: stays
  addLine("ordine2", "XX9", "8009999999994", "1234.5");  // barcode unknown: still sent
  addLine("ordine2", "CAFFÈ", "", "-2");
  addLine("ordine5", "AQ1", kAcqua, "8");  // another terminal's order
  fs::remove_all(folder());                // created when missing
  open();
  // The order date differs from the clock's day, so the header date can be told apart from the day
  // recorded in the article statistics.
  t_.type("cnford", "datorw", "01/12/2026");
  t_.click("cnford", "Command1");

  EXPECT_EQ(t_.pendingTexts(), std::vector<std::string>{});
  EXPECT_EQ(headers(), "3 14 15 ");
  auto h = db()->openRecordset("SELECT * FROM testa WHERE anno = 2026 AND numero = 15");
  EXPECT_EQ(h->field("dataor").toText(), "01/12/2026");
  EXPECT_EQ(h->field("dsccliente").toText(), "NEGOZIO");
  EXPECT_EQ(h->field("cliente").toText(), "1");
  EXPECT_EQ(h->field("codlis").toText(), "01");
  EXPECT_EQ(h->field("fl3ts").toText(), "I");

  // codafo as stored, ";", the quantity with two decimals; Windows-1252, CR LF.
  EXPECT_EQ(readFile(folder() / "TERM2_ORD_NUOVO_15_NEGOZIO.txt"),
            "AQ1;3,00\r\nXX9;1234,50\r\nCAFF\xC8;-2,00\r\n");
  EXPECT_EQ(folderListing(), "TERM2_ORD_NUOVO_15_NEGOZIO.txt ");
  // Only the zero line is left, its code still carrying the trailing blank it was added with.
  EXPECT_EQ(lines(), "PR1 :0 ");
  EXPECT_EQ(lines("ordine5"), "AQ1:8 ");
  // The day of the confirmation, not the order's date.
  EXPECT_EQ(article(9001), "3 12/12/2026");
  EXPECT_EQ(article(9002), "2 01/02/2026");
  // This terminal's weights start again; the others' stay.
  EXPECT_EQ(rows("SELECT * FROM pesoprodotti WHERE operatore = 'TERM2'"), 0);
  EXPECT_EQ(rows("SELECT * FROM pesoprodotti WHERE operatore = 'TERM5'"), 1);

  // numDoc keeps the number just used; it is not advanced to the next one.
  EXPECT_EQ(t_.modulo1().numDoc, 15);
  EXPECT_FALSE(control("Command1").visible());
  EXPECT_FALSE(control("ProgressBar1").visible());
  EXPECT_TRUE(control("Label3").visible());
  // Ticking again brings no button back: only a new opening does.
  t_.click("cnford", "Check2");
  EXPECT_FALSE(control("Command1").visible());
}

// The article's last packages come from the last of its lines; a barcode entered twice in
// the back office belongs to the article of its first entry.
TEST_F(CnfordTest, StatisticsFollowTheLastLineAndTheFirstEntryOfABarcode) {
  // An unpadded copy of 9002's barcode, pointing at 9001. The expected results, 9002 at 6 and 9001
  // at 5, show that barcodes match whatever their trailing blanks and that the earlier padded
  // entry decides. They also show that the 4 of the first PR1 line is replaced by the 6 of the
  // last.
  exec("INSERT INTO codean (eanare, codare) VALUES ('8009002000002', 9001)");
  addLine("ordine2", "PR1", "8009002000002", "4");
  addLine("ordine2", "AQ1", kAcqua, "5");
  addLine("ordine2", "PR1", "8009002000002 ", "6");
  open();
  t_.click("cnford", "Command1");
  EXPECT_EQ(t_.pendingTexts(), std::vector<std::string>{});
  EXPECT_EQ(article(9002), "6 12/12/2026");
  EXPECT_EQ(article(9001), "5 12/12/2026");
}

// Pins the progress value the screen is left with after a confirmation, for three line counts.
// Each case refills ordine2, reopens the screen and expects every line to be sent.
TEST_F(CnfordTest, ProgressStepsByLineCount) {
  struct Case {
    int lines;
    int16_t after;
  } cases[] = {{3, 999}, {1, 1000}, {2001, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    exec("DELETE FROM ordine2");
    exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
         std::to_string(c.lines) +
         ") INSERT INTO ordine2 (nseq, eanrig, codafo, colli) SELECT i, '', 'A' || i, 1 FROM n");
    open();
    t_.click("cnford", "Command1");
    EXPECT_EQ(screen().avanzamento(), c.after);
    EXPECT_EQ(lines(), "");
    t_.click("cnford", "Annulla");
  }
}

// A new-order file without its header would leave the number free for the next order,
// whose file would replace this one.
TEST_F(CnfordTest, ANewOrderTakesItsNumberEvenWithItsBoxUnticked) {
  addLine("ordine2", "AQ1", kAcqua, "3");
  open();
  // Unticking Check2 leaves Command1 enabled, so the confirmation below runs as a new order with
  // its box unticked.
  t_.click("cnford", "Check2");
  EXPECT_FALSE(t_.get<ui::CheckBox>("cnford", "Check2").checked());
  ASSERT_TRUE(control("Command1").enabled());
  t_.click("cnford", "Command1");
  EXPECT_EQ(headers(), "3 14 15 ");
  EXPECT_EQ(readFile(folder() / "TERM2_ORD_NUOVO_15_NEGOZIO.txt"), "AQ1;3,00\r\n");
}

// ---- addition -------------------------------------------------------------------------

TEST_F(CnfordTest, AdditionSendsPaddedLinesOfTheDepartmentAndAddsNoHeader) {
  // A 60-character code checks that every addition line is cut or padded to 57 characters:
  // "ABC;3,00" is 8 characters plus 49 blanks, and the long code keeps its first 57.
  const std::string longCode(60, 'L');
  addLine("ordine2", "ABC", kAcqua, "3", "", 9002);
  addLine("ordine2", "ZERO", "8009002000002", "0");  // deleted, not sent
  addLine("ordine2", "ALTRO", kAcqua, "2", "X");     // another department: stays
  addLine("ordine2", longCode, "", "1", "", 9002);   // cut at 57; article by codcasa
  open();
  // Ticking Check1 switches the screen to an addition: Check2 becomes unticked, Command1 disabled
  // and Command2 enabled.
  t_.click("cnford", "Check1");
  EXPECT_FALSE(t_.get<ui::CheckBox>("cnford", "Check2").checked());
  EXPECT_FALSE(control("Command1").enabled());
  EXPECT_TRUE(control("Command2").enabled());
  t_.click("cnford", "Command2");

  EXPECT_EQ(t_.pendingTexts(), std::vector<std::string>{});
  EXPECT_EQ(readFile(folder() / "TERM2_ORD_AGGIUNTA_14_NEGOZIO.txt"),
            "ABC;3,00" + std::string(49, ' ') + "\r\n" + longCode.substr(0, 57) + "\r\n");
  EXPECT_EQ(lines(), "ALTRO:2 ");
  EXPECT_EQ(headers(), "3 14 ");
  EXPECT_EQ(article(9001), "3 12/12/2026");  // the barcode's article wins over codcasa
  EXPECT_EQ(article(9002), "1 12/12/2026");
  // An addition leaves the weights alone: all three fixture rows remain.
  EXPECT_EQ(rows("SELECT * FROM pesoprodotti"), 3);
  EXPECT_FALSE(control("Command1").visible());
  EXPECT_FALSE(control("Command2").visible());
  EXPECT_FALSE(control("ProgressBar1").visible());
}

// ---- failures -------------------------------------------------------------------------

TEST_F(CnfordTest, AFileThatCannotBeWrittenIsReportedAndNothingIsConfirmed) {
  addLine("ordine2", "AQ1", kAcqua, "3");
  // Replacing the folder with a plain file makes the order file impossible to create. The message
  // must name the file by its Windows path.
  fs::remove_all(folder());
  std::ofstream(folder()) << "not a folder";
  open();
  t_.click("cnford", "Command1");
  const auto texts = t_.pendingTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("C:\\vovezavazud\\ordinivovezavazud\\TERM2_ORD_NUOVO_15_NEGOZIO.txt"),
            std::string::npos)
      << texts[0];
  t_.ok();
  // Nothing has moved: the headers, lines, article statistics and weights are as the fixture left
  // them, and Command1 stays usable for another try.
  EXPECT_EQ(headers(), "3 14 ");
  EXPECT_EQ(lines(), "AQ1:3 ");
  EXPECT_EQ(article(9001), "7 05/01/2026");
  EXPECT_EQ(rows("SELECT * FROM pesoprodotti"), 3);
  EXPECT_TRUE(control("Command1").visible() && control("Command1").enabled());
  EXPECT_FALSE(control("ProgressBar1").visible());
}

// A failure at any point before the commit leaves the lines, the header and the file as
// they were; the operator can then confirm again.
TEST_F(CnfordTest, AFailureBeforeTheCommitLeavesNothing) {
  // point names a step that the screen reports to faultHook, and nth says which call of that step
  // throws. For example, "riga" with 2 fails on the second line, after the first line has already
  // gone through.
  struct Case {
    const char* point;
    int nth;
  } cases[] = {{"testata", 1}, {"riga", 2}, {"file", 1}, {"commit", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point);
    exec("DELETE FROM ordine2");
    for (const char* code : {"A1", "A2", "A3"}) addLine("ordine2", code, kAcqua, "2");
    open();
    int seen = 0;
    // The hook receives every point name, but seen counts only the calls of the chosen point.
    screen().faultHook = [&](const char* point) {
      if (std::string(point) == c.point && ++seen == c.nth)
        throw std::runtime_error(std::string("guasto simulato: ") + point);
    };
    // click() adds no failure because the event is applied; failed carries the handler's
    // exception, which the operator sees as a critical box.
    const ui::EventResult r = t_.click("cnford", "Command1");
    EXPECT_TRUE(r.failed);
    ASSERT_TRUE(t_.pendingDialog());
    EXPECT_EQ(t_.pendingDialog()->icon, ui::Icon::Critical);
    t_.ok();
    EXPECT_EQ(lines(), "A1:2 A2:2 A3:2 ");
    EXPECT_EQ(headers(), "3 14 ");
    EXPECT_EQ(folderListing(), "");
    EXPECT_EQ(article(9001), "7 05/01/2026");
    EXPECT_EQ(rows("SELECT * FROM pesoprodotti"), 3);

    // With the hook cleared, the same screen confirms at once, which proves the failure left it
    // usable.
    screen().faultHook = nullptr;
    EXPECT_TRUE(control("Command1").visible());
    t_.click("cnford", "Command1");
    EXPECT_EQ(lines(), "");
    EXPECT_EQ(headers(), "3 14 15 ");
    EXPECT_EQ(readFile(folder() / "TERM2_ORD_NUOVO_15_NEGOZIO.txt"),
              "A1;2,00\r\nA2;2,00\r\nA3;2,00\r\n");
    t_.click("cnford", "Annulla");
    // Undoes the successful confirmation so the next case starts from the fixture: header 15, the
    // statistics of 9001, the two TERM2 weights and the order file.
    exec("DELETE FROM testa WHERE numero = 15");
    exec("UPDATE articolo SET colliuo = 7, datauo = '2026-01-05' WHERE codart = 9001");
    exec("INSERT INTO pesoprodotti (codart, operatore) VALUES (9001, 'TERM2'), (9002, 'TERM2')");
    fs::remove(folder() / "TERM2_ORD_NUOVO_15_NEGOZIO.txt");
  }
}

// After the commit the order stands: a file that cannot take its name yet is recorded, the
// operator is told, and the next confirmation or the next start of the terminal finishes it.
TEST_F(CnfordTest, AFileThatCannotTakeItsNameAfterTheCommitIsFinishedLater) {
  const fs::path file = folder() / "TERM2_ORD_NUOVO_15_NEGOZIO.txt";
  // Two rounds, one for each way of finishing a pending file: a later confirmation, or
  // riprendiAllAvvio at the terminal's start.
  for (const char* finisher : {"confirmation", "start"}) {
    SCOPED_TRACE(finisher);
    exec("DELETE FROM testa WHERE numero >= 15");
    fs::remove_all(folder());
    addLine("ordine2", "A1", kAcqua, "2");
    addLine("ordine2", "A2", kAcqua, "4");
    open();
    // The rename fails after the commit, so r.failed is false. The order stands without its file,
    // and one pubblicazioni row records the pending file.
    screen().faultHook = [](const char* point) {
      if (std::string(point) == "rinomina") throw std::runtime_error("guasto simulato");
    };
    const ui::EventResult r = t_.click("cnford", "Command1");
    EXPECT_FALSE(r.failed);
    ASSERT_TRUE(t_.pendingDialog());
    EXPECT_EQ(t_.pendingDialog()->text,
              transfer::fileInSospeso(std::string(Cnford::kCartella) + file.filename().string()));
    t_.ok();
    EXPECT_EQ(headers(), "3 14 15 ");
    EXPECT_EQ(lines(), "");
    // The file exists only under its temporary name until something finishes it.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(rows("SELECT * FROM pubblicazioni"), 1);
    EXPECT_TRUE(control("Label3").visible());
    t_.click("cnford", "Annulla");

    if (std::string(finisher) == "confirmation") {
      // This confirmation takes number 16, writes its own file and also finishes the pending file
      // of 15.
      addLine("ordine2", "B1", kAcqua, "1");
      open();
      t_.click("cnford", "Command1");
      EXPECT_EQ(readFile(folder() / "TERM2_ORD_NUOVO_16_NEGOZIO.txt"), "B1;1,00\r\n");
      t_.click("cnford", "Annulla");
    } else {
      transfer::riprendiAllAvvio(t_.session());
    }
    EXPECT_EQ(t_.pendingTexts(), std::vector<std::string>{});
    EXPECT_EQ(readFile(file), "A1;2,00\r\nA2;4,00\r\n");
    EXPECT_EQ(rows("SELECT * FROM pubblicazioni"), 0);
    // Temporary files carry ".tmp-" in their names, and none may remain once the file is finished.
    EXPECT_EQ(folderListing().find(".tmp-"), std::string::npos) << folderListing();
  }
}

// A file of the same name may already have been transmitted: it is kept under another name,
// never replaced, and the operator is told where it is.
TEST_F(CnfordTest, AnEarlierFileOfTheSameNameIsKeptAside) {
  // Files already carrying this year's addition and new-order names, written before the screen
  // opens.
  const fs::path aggiunta = folder() / "TERM2_ORD_AGGIUNTA_14_NEGOZIO.txt";
  const fs::path nuovo = folder() / "TERM2_ORD_NUOVO_15_NEGOZIO.txt";
  std::ofstream(aggiunta, std::ios::binary) << "PRIMA;1,00\r\n";
  std::ofstream(nuovo, std::ios::binary) << "ANNO SCORSO;1,00\r\n";  // numbers restart yearly
  // Each step confirms once. An existing file is kept as NAME.n.bak, with n one above the last
  // kept, so two additions give .1.bak and .2.bak, and the newly written file takes the .txt name.
  // The file field refers to the two paths above, which outlive the loop.
  struct Step {
    bool addition;
    const char* code;
    const fs::path& file;
    const char* kept;
  } steps[] = {{true, "SECONDA", aggiunta, "TERM2_ORD_AGGIUNTA_14_NEGOZIO.1.bak"},
               {true, "TERZA", aggiunta, "TERM2_ORD_AGGIUNTA_14_NEGOZIO.2.bak"},
               {false, "NUOVO", nuovo, "TERM2_ORD_NUOVO_15_NEGOZIO.1.bak"}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.code);
    addLine("ordine2", step.code, kAcqua, "1");
    open();
    if (step.addition) t_.click("cnford", "Check1");
    t_.click("cnford", step.addition ? "Command2" : "Command1");
    const std::string windows = std::string(Cnford::kCartella) + step.file.filename().string();
    EXPECT_EQ(t_.pendingTexts(),
              std::vector<std::string>{transfer::fileConservato({windows, step.kept})});
    t_.ok();
    t_.click("cnford", "Annulla");
  }
  EXPECT_EQ(readFile(folder() / "TERM2_ORD_AGGIUNTA_14_NEGOZIO.1.bak"), "PRIMA;1,00\r\n");
  // SECONDA's line is padded to 57 characters: 12 characters plus 45 blanks. TERZA's line below
  // has 10 characters plus 47 blanks.
  EXPECT_EQ(readFile(folder() / "TERM2_ORD_AGGIUNTA_14_NEGOZIO.2.bak"),
            "SECONDA;1,00" + std::string(45, ' ') + "\r\n");
  EXPECT_EQ(readFile(aggiunta), "TERZA;1,00" + std::string(47, ' ') + "\r\n");
  EXPECT_EQ(readFile(folder() / "TERM2_ORD_NUOVO_15_NEGOZIO.1.bak"), "ANNO SCORSO;1,00\r\n");
  EXPECT_EQ(readFile(nuovo), "NUOVO;1,00\r\n");
  // Only the new order adds a header; the two additions add none.
  EXPECT_EQ(headers(), "3 14 15 ");
  EXPECT_EQ(folderListing(),
            "TERM2_ORD_AGGIUNTA_14_NEGOZIO.1.bak TERM2_ORD_AGGIUNTA_14_NEGOZIO.2.bak "
            "TERM2_ORD_AGGIUNTA_14_NEGOZIO.txt TERM2_ORD_NUOVO_15_NEGOZIO.1.bak "
            "TERM2_ORD_NUOVO_15_NEGOZIO.txt ");
}

// An addition file already there (not yet sent) stays as it was when the addition fails.
TEST_F(CnfordTest, AFailedAdditionLeavesTheEarlierFileAlone) {
  const fs::path file = folder() / "TERM2_ORD_AGGIUNTA_14_NEGOZIO.txt";
  std::ofstream(file, std::ios::binary) << "OLD;1,00\r\n";
  addLine("ordine2", "NEW", kAcqua, "1");
  open();
  // A failure at the commit must leave the earlier file untouched and no temporary file beside it.
  screen().faultHook = [](const char* point) {
    if (std::string(point) == "commit") throw std::runtime_error("guasto simulato");
  };
  t_.click("cnford", "Check1");
  t_.click("cnford", "Command2");
  t_.ok();
  EXPECT_EQ(readFile(file), "OLD;1,00\r\n");
  EXPECT_EQ(folderListing(), "TERM2_ORD_AGGIUNTA_14_NEGOZIO.txt ");
  EXPECT_EQ(lines(), "NEW:1 ");
}

// ---- two terminals on one terminal file -----------------------------------------------

class TwoTerminalsTest : public CnfordTest {
 protected:
  // t5_ opens the same store folder as t_, logged in as TERM5. Both terminals load cnford before
  // either one confirms, so both propose 15.
  TwoTerminalsTest() : t5_(dir_, "TERM5") {
    login(t5_, "TERM5");
    addLine("ordine2", "DUE", kAcqua, "2");
    addLine("ordine5", "CINQUE", kAcqua, "5");
    t_.start("cnford");
    t5_.start("cnford");
  }
  // Runs before CnfordTest's destructor removes the folder, so TERM5's databases are released
  // first.
  ~TwoTerminalsTest() override { t5_.session().engine().closeAll(); }
  std::string text5(const std::string& control) { return t5_.text("cnford", control); }

  TestTerminal t5_;
};

// TERM2 confirms first and takes 15. TERM5 is then told that 15 is taken and that 16 is proposed.
// Its lines stay, its screen offers 16 and addition 15, and a second click confirms as 16.
TEST_F(TwoTerminalsTest, TheLaterTerminalIsToldAndGetsTheNextNumber) {
  EXPECT_EQ(text5("numerow"), "TERM5_ORD_NUOVO_15_NEGOZIO.txt");
  t_.click("cnford", "Command1");
  t5_.click("cnford", "Command1");

  EXPECT_EQ(t5_.pendingTexts(), std::vector<std::string>{Cnford::numeroOccupato(15, 16)});
  t5_.ok();
  EXPECT_EQ(headers(), "3 14 15 ");
  EXPECT_EQ(lines("ordine5"), "CINQUE:5 ");
  EXPECT_EQ(folderListing(), "TERM2_ORD_NUOVO_15_NEGOZIO.txt ");
  EXPECT_EQ(t5_.modulo1().numDoc, 16);
  EXPECT_EQ(text5("numerow"), "TERM5_ORD_NUOVO_16_NEGOZIO.txt");
  EXPECT_EQ(text5("numulw"), "TERM5_ORD_AGGIUNTA_15_NEGOZIO.txt");
  EXPECT_TRUE(t5_.control("cnford", "Command1").visible());

  t5_.click("cnford", "Command1");
  EXPECT_EQ(headers(), "3 14 15 16 ");
  EXPECT_EQ(lines("ordine5"), "");
  EXPECT_EQ(readFile(folder() / "TERM5_ORD_NUOVO_16_NEGOZIO.txt"), "CINQUE;5,00\r\n");
}

TEST_F(TwoTerminalsTest, ConfirmingAtTheSameMomentNeverGivesOneNumberTwice) {
  // Each terminal has its own session, so only the shared store settles who gets 15. Either
  // terminal may lose the race.
  std::thread a([&] { t_.click("cnford", "Command1"); });
  std::thread b([&] { t5_.click("cnford", "Command1"); });
  a.join();
  b.join();
  EXPECT_EQ(headers(), "3 14 15 ");
  // Exactly one of the two was told, and its lines wait for the number proposed.
  const auto told2 = t_.pendingTexts();
  const auto told5 = t5_.pendingTexts();
  // Exactly one terminal was told, and the loser's lines remain for the number it was offered.
  EXPECT_EQ(told2.size() + told5.size(), 1u);
  if (!told5.empty()) {
    EXPECT_EQ(told5[0], Cnford::numeroOccupato(15, 16));
    EXPECT_EQ(lines("ordine5"), "CINQUE:5 ");
    EXPECT_EQ(lines("ordine2"), "");
  } else if (!told2.empty()) {
    EXPECT_EQ(told2[0], Cnford::numeroOccupato(15, 16));
    EXPECT_EQ(lines("ordine2"), "DUE:2 ");
    EXPECT_EQ(lines("ordine5"), "");
  }
}

// ---- opening from the menu ------------------------------------------------------------

TEST_F(CnfordTest, ConfermoOrdineOpensTheScreen) {
  // The menus are registered only here; Command4 of quova01 must open cnford and make it the
  // active form.
  app::registerMenus(t_.session());
  t_.start("quova01");
  t_.click("quova01", "Command4");
  ASSERT_NE(t_.session().form("cnford"), nullptr);
  EXPECT_EQ(t_.session().activeForm()->name(), "cnford");
}

}  // namespace

namespace {

// The order grid blanks the price-list code when it opens; the header still carries the
// store's list.
TEST_F(CnfordTest, HeaderKeepsTheStoreListAfterTheGridBlankedIt) {
  addLine("ordine2", "AQ1", kAcqua, "3");
  // Blanking codListino before opening has the same effect as the grid. The expected "01" is the
  // list that login() set.
  t_.modulo1().codListino = "";
  open();
  t_.type("cnford", "datorw", "01/12/2026");
  t_.click("cnford", "Command1");
  auto h = db()->openRecordset("SELECT * FROM testa WHERE anno = 2026 AND numero = 15");
  ASSERT_FALSE(h->eof());
  EXPECT_EQ(h->field("codlis").toText(), "01");
}

}  // namespace
