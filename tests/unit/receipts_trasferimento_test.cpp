// The hand-over of a pre-receipt to a register: the records, the scale tickets, and the
// exactly-once rule under a stop at every step.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/connection.h"
#include "platform/files.h"
#include "receipts/trasferimento.h"
#include "receipts_store.h"

namespace negozio::testing {
namespace {

using receipts::Esito;
using receipts::Punto;

// What a crash leaves: the transfer stops where it is, nothing cleans up.
struct Arresto {};

constexpr const char* kCassa2 = "c:\\casse\\cassa2.mdb";
constexpr const char* kTicket = "9900042012345";  // ticket 0042, total 12,34

class Trasferimento : public ReceiptStore {
 protected:
  receipts::Richiesta richiesta(int oper, int numcassa = 2, const char* cassa = kCassa2) {
    return {.oper = oper,
            .numcassa = numcassa,
            .gestionale = kGestionale,
            .cassa = cassa,
            .terminale = "TERM1",
            .adesso = kTestNow};
  }
  receipts::Resoconto trasferisci(int oper, std::function<void(Punto)> guasto = {}) {
    receipts::Trasferimento t(t_.session().engine(), t_.session().root());
    t.guasto = std::move(guasto);
    return t.esegui(richiesta(oper));
  }
  receipts::Ripresa riprendi() {
    return receipts::riprendiTrasferimenti(t_.session().engine(), t_.session().root(), kGestionale);
  }
  long records(int oper) {
    return rowsIn(*cassa(2), "SELECT * FROM movimentiT WHERE bnumer = " + std::to_string(oper));
  }
  long marked(int oper) {
    return rows("SELECT * FROM scontrini WHERE trx = 'T' AND oper = " + std::to_string(oper));
  }
  long bookings() {
    return db()->connection().columns("scontriniincassa").empty()
               ? 0
               : rows("SELECT * FROM scontriniincassa");
  }
  // A header, an article and a scale ticket of three items (one voided) on disk.
  void receiptWithTicket(int oper) {
    header(oper);
    line(oper, kProsciutto, "PROSCIUTTO COTTO", 2.5, 2);
    line(oper, kTicket, "BILANCIA", 123.45, 1);
    writeTicket("0042", {item("A00001", 350, 350), item("A00002", 1200, 100),
                         item("A00003", 150, 150, true)});
  }
};

TEST_F(Trasferimento, HeaderAndTwoLinesGiveThreeRecordsWithTheTotalOnTheHeader) {
  header(7);
  line(7, kProsciutto, "PROSCIUTTO COTTO", 2.5, 2);
  line(7, kPane, "PANE", 1.2, 3);
  const auto r = trasferisci(7);
  ASSERT_EQ(r.esito, Esito::Trasferito) << r.motivo;
  // Every field, in the order of the table.
  EXPECT_EQ(dump(*cassa(2), "SELECT * FROM movimentiT ORDER BY bns"),
            "1|13|2|2026|7|1|12/12/2026|10:00:00|8,6|0| |S| |0|SIG. ROSSI|8,6|7|0|0|.|0|.|.|7|"
            "10|0|0|0|A / "
            "1|2|2|2026|7|2|12/12/2026|10:00:00|2,5|2| |S| |0|PROSCIUTTO COTTO|5|8009201000003|0|"
            "0|.|0|.|.|7|10|2,5|0|0|A / "
            "1|2|2|2026|7|3|12/12/2026|10:00:00|1,2|3| |S| |0|PANE|3,6|8009202000000|0|0|.|0|.|"
            ".|7|10|1,2|0|0|A / ");
  EXPECT_EQ(marked(7), 3);
  EXPECT_EQ(bookings(), 0);
}

TEST_F(Trasferimento, ScaleTicketItemsShareTheirRowCounterAndTheFileGoes) {
  receiptWithTicket(8);
  const auto r = trasferisci(8);
  ASSERT_EQ(r.esito, Esito::Trasferito) << r.motivo;
  EXPECT_EQ(
      dump(*cassa(2),
           "SELECT bns, rtrim(eanrig), descrizione, prezzo, quantita, totrig, valorenom, iva, "
           "tipobattuta, bflag2 FROM movimentiT WHERE bnumer = 8 ORDER BY rowid"),
      "1|8|SIG. ROSSI|128,45|0|128,45|0|10|A|S / "
      "2|8009201000003|PROSCIUTTO COTTO|2,5|2|5|2,5|10|A|S / "
      "3|8009211000001|MORTADELLA BOLOGNA|3,5|1|3,5|3,5|10|A|S / "
      "3|8009212000008|SALAME MILANO|12|1|12|12|10|A|S / "
      "3|8009213000005|OLIVE VERDI|-1,5|1|-1,5|-1,5|10|A|S / ");
  EXPECT_FALSE(std::filesystem::exists(ticketFile("0042")));
}

TEST_F(Trasferimento, TicketCasesThatDoNotFindTheirItems) {
  struct Caso {
    const char* what;
    std::vector<std::string> file;  // empty: no file on disk
    bool blankFile;
    std::string expected;
  };
  const Caso cases[] = {
      {"file missing: the whole ticket under 2222330 + total and check digit",
       {},
       false,
       "2222330012345|BILANCIA|123,45|2|246,9 / "},
      {"file without items: the same", {}, true, "2222330012345|BILANCIA|123,45|2|246,9 / "},
      {"scale code unknown: the generic code with the row's description",
       {item("ZZ9999", 210, 100)},
       false,
       "9078524000005|BILANCIA|2,1|2|4,2 / "},
      {"quantity 0: the alternative amount",
       {item("A00001", 0, 0, false, 480)},
       false,
       "8009211000001|MORTADELLA BOLOGNA|4,8|2|9,6 / "},
  };
  int oper = 20;
  for (const Caso& c : cases) {
    ++oper;
    line(oper, kTicket, "BILANCIA", 123.45, 2);
    std::filesystem::remove(ticketFile("0042"));
    if (!c.file.empty()) writeTicket("0042", c.file);
    if (c.blankFile) writeTicket("0042", {"", "   "});
    ASSERT_EQ(trasferisci(oper).esito, Esito::Trasferito) << c.what;
    EXPECT_EQ(dump(*cassa(2),
                   "SELECT rtrim(eanrig), descrizione, prezzo, quantita, totrig "
                   "FROM movimentiT "
                   "WHERE bnumer = " +
                       std::to_string(oper)),
              c.expected)
        << c.what;
  }
}

TEST_F(Trasferimento, ReceiptsThatAreNotSent) {
  // Nothing under the number.
  EXPECT_EQ(trasferisci(30).esito, Esito::Vuoto);
  // Sent already: never rung twice.
  header(31);
  line(31, kPane, "PANE", 1.2, 1);
  ASSERT_EQ(trasferisci(31).esito, Esito::Trasferito);
  EXPECT_EQ(trasferisci(31).esito, Esito::GiaTrasferito);
  EXPECT_EQ(records(31), 2);
  // The register's file is not there: nothing booked, the receipt stays open.
  header(32);
  receipts::Trasferimento t(t_.session().engine(), t_.session().root());
  EXPECT_EQ(t.esegui(richiesta(32, 3, "c:\\casse\\manca.mdb")).esito, Esito::CassaIrraggiungibile);
  EXPECT_EQ(marked(32), 0);
  EXPECT_EQ(bookings(), 0);
  // A ticket file that cannot be read: not sent as if it were missing, nothing written.
  header(33);
  line(33, kTicket, "BILANCIA", 12.34, 1);
  std::filesystem::create_directories(ticketFile("0042"));
  EXPECT_EQ(trasferisci(33).esito, Esito::BigliettoIlleggibile);
  EXPECT_EQ(records(33), 0);
  EXPECT_EQ(bookings(), 0);
}

// Another terminal adds a line between the reading and the booking: nothing is sent, and
// the next touch sends the receipt as it is now.
TEST_F(Trasferimento, AReceiptChangedWhileReadIsSentOnTheNextTouch) {
  header(12);
  line(12, kPane, "PANE", 1.2, 1);
  const auto r = trasferisci(12, [&](Punto p) {
    if (p == Punto::Letto) line(12, kProsciutto, "PROSCIUTTO COTTO", 2.5, 1);
  });
  EXPECT_EQ(r.esito, Esito::Interrotto);
  EXPECT_EQ(records(12), 0);
  EXPECT_EQ(bookings(), 0);
  ASSERT_EQ(trasferisci(12).esito, Esito::Trasferito);
  EXPECT_EQ(records(12), 3);
}

// An earlier hand-over under the same number is still in the register: only this receipt's
// own header gets this total.
TEST_F(Trasferimento, TheTotalGoesOnThisReceiptsHeaderOnly) {
  cassa(2)->execute(
      "INSERT INTO movimentiT (codutente, tiporecord, numcassa, bnumer, bns, prezzo, totrig) "
      "VALUES (1, 13, 2, 9, 1, 55, 55)");
  header(9);
  line(9, kPane, "PANE", 1.2, 3);
  ASSERT_EQ(trasferisci(9).esito, Esito::Trasferito);
  EXPECT_EQ(dump(*cassa(2),
                 "SELECT prezzo, totrig FROM movimentiT WHERE tiporecord = 13 "
                 "ORDER BY rowid"),
            "55|55 / 3,6|3,6 / ");
}

// A register that refuses the records (here its table is gone): nothing of the receipt is
// there, no booking is left, and the receipt can be sent again once the register is back.
TEST_F(Trasferimento, ARegisterFailureLeavesNothingAndCanBeRetried) {
  receiptWithTicket(10);
  cassa(2)->execute("ALTER TABLE movimentiT RENAME TO riparazione");
  const auto r = trasferisci(10);
  EXPECT_EQ(r.esito, Esito::Interrotto);
  EXPECT_FALSE(r.motivo.empty());
  EXPECT_EQ(marked(10), 0);
  EXPECT_EQ(bookings(), 0);
  EXPECT_TRUE(std::filesystem::exists(ticketFile("0042")));
  cassa(2)->execute("ALTER TABLE riparazione RENAME TO movimentiT");
  ASSERT_EQ(trasferisci(10).esito, Esito::Trasferito);
  EXPECT_EQ(records(10), 5);
}

// The register took the receipt but the back office refuses the mark for now: the hand-over
// is reported done (the register has it), the receipt stays booked so it is not sent again,
// and the settling marks it once the back office takes writes again.
TEST_F(Trasferimento, AMarkThatCannotBeWrittenYetIsLeftToTheSettling) {
  receiptWithTicket(11);
  db()->connection().exec(
      "CREATE TRIGGER fermo BEFORE UPDATE ON scontrini BEGIN SELECT RAISE(ABORT, 'fermo'); END");
  const auto r = trasferisci(11);
  EXPECT_EQ(r.esito, Esito::Trasferito);
  EXPECT_NE(r.motivo.find("fermo"), std::string::npos) << r.motivo;
  EXPECT_EQ(records(11), 5);
  EXPECT_EQ(trasferisci(11).esito, Esito::InCorso);
  EXPECT_EQ(records(11), 5);
  db()->connection().exec("DROP TRIGGER fermo");
  EXPECT_EQ(riprendi().completati, 1);
  EXPECT_EQ(marked(11), 3);
  EXPECT_FALSE(std::filesystem::exists(ticketFile("0042")));
  EXPECT_EQ(bookings(), 0);
}

// A stop at each step, then the settling a later opening of the receipts menu runs, then the
// operator sends the receipt again: the register has it exactly once, the pre-receipt is
// marked, the ticket file is gone and no booking is left.
TEST_F(Trasferimento, AStopAtAnyStepIsSettledAndARetryNeverDuplicates) {
  struct Caso {
    Punto punto;
    bool inCassa;  // the register has the receipt after the stop
  };
  const Caso cases[] = {{Punto::Prenotato, false},
                        {Punto::PrimaDelCommitCassa, false},
                        {Punto::InCassa, true},
                        {Punto::Marcato, true},
                        {Punto::BigliettiEliminati, true}};
  int oper = 40;
  for (const Caso& c : cases) {
    ++oper;
    const std::string what = "stop at step " + std::to_string(static_cast<int>(c.punto));
    receiptWithTicket(oper);
    EXPECT_THROW(trasferisci(oper,
                             [&](Punto p) {
                               if (p == c.punto) throw Arresto{};
                             }),
                 Arresto)
        << what;
    EXPECT_EQ(records(oper), c.inCassa ? 5 : 0) << what;
    // While the booking stands the receipt is neither sent again nor deleted.
    EXPECT_EQ(bookings(), 1) << what;
    // Once marked, it is refused as sent already.
    const bool marcato = c.punto == Punto::Marcato || c.punto == Punto::BigliettiEliminati;
    EXPECT_EQ(trasferisci(oper).esito, marcato ? Esito::GiaTrasferito : Esito::InCorso) << what;
    EXPECT_FALSE(receipts::eliminaScontrino(*db(), oper)) << what;

    const auto r = riprendi();
    EXPECT_TRUE(r.inSospeso.empty()) << what;
    EXPECT_EQ(bookings(), 0) << what;
    EXPECT_EQ(marked(oper), c.inCassa ? 3 : 0) << what;
    EXPECT_EQ(std::filesystem::exists(ticketFile("0042")), !c.inCassa) << what;

    const auto again = trasferisci(oper);
    EXPECT_EQ(again.esito, c.inCassa ? Esito::GiaTrasferito : Esito::Trasferito) << what;
    EXPECT_EQ(records(oper), 5) << what;
    EXPECT_EQ(marked(oper), 3) << what;
    EXPECT_FALSE(std::filesystem::exists(ticketFile("0042"))) << what;
    EXPECT_EQ(bookings(), 0) << what;
  }
}

// A stop while the settling itself completes a booking: settling again finishes it.
TEST_F(Trasferimento, TheSettlingCanBeStoppedAndRepeated) {
  receiptWithTicket(50);
  EXPECT_THROW(trasferisci(50,
                           [](Punto p) {
                             if (p == Punto::InCassa) throw Arresto{};
                           }),
               Arresto);
  EXPECT_THROW(
      receipts::riprendiTrasferimenti(t_.session().engine(), t_.session().root(), kGestionale,
                                      [](Punto p) {
                                        if (p == Punto::Marcato) throw Arresto{};
                                      }),
      Arresto);
  EXPECT_EQ(marked(50), 3);
  EXPECT_TRUE(std::filesystem::exists(ticketFile("0042")));
  EXPECT_EQ(riprendi().completati, 1);
  EXPECT_FALSE(std::filesystem::exists(ticketFile("0042")));
  EXPECT_EQ(records(50), 5);
  EXPECT_EQ(bookings(), 0);
}

// The scale printed a new ticket under the same number before the settling: it belongs to
// another customer and stays.
TEST_F(Trasferimento, ANewTicketOfTheSameNumberIsKept) {
  receiptWithTicket(51);
  EXPECT_THROW(trasferisci(51,
                           [](Punto p) {
                             if (p == Punto::Marcato) throw Arresto{};
                           }),
               Arresto);
  writeTicket("0042", {item("A00001", 999, 999)});
  riprendi();
  EXPECT_TRUE(std::filesystem::exists(ticketFile("0042")));
  EXPECT_EQ(bookings(), 0);
}

// The register of a booking does not answer: the booking stays, the receipt stays blocked
// and the settling says which one.
TEST_F(Trasferimento, ABookingWhoseRegisterIsUnreachableStaysBlocked) {
  receiptWithTicket(52);
  EXPECT_THROW(trasferisci(52,
                           [](Punto p) {
                             if (p == Punto::Prenotato) throw Arresto{};
                           }),
               Arresto);
  t_.session().engine().closeAll();
  const auto file = t_.session().root().database(kCassa2);
  std::filesystem::rename(file, file.string() + ".via");
  const auto r = riprendi();
  ASSERT_EQ(r.inSospeso.size(), 1u);
  EXPECT_EQ(r.inSospeso[0], 52);
  EXPECT_EQ(bookings(), 1);
  // A file there that is no database: the same, and the settling does not fail.
  platform::writeLines(file, {"non un archivio"});
  EXPECT_EQ(riprendi().inSospeso.size(), 1u);
  EXPECT_EQ(bookings(), 1);
  t_.session().engine().closeAll();
  std::filesystem::remove(file);
  std::filesystem::rename(file.string() + ".via", file);
  EXPECT_EQ(riprendi().annullati, 1);
  EXPECT_EQ(trasferisci(52).esito, Esito::Trasferito);
  EXPECT_EQ(records(52), 5);
}

}  // namespace
}  // namespace negozio::testing
