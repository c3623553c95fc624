// Barcode labels of a supplier order: the job text, the preview read back from it, the
// store's printer setting, and the three ways a job reaches the printer.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "basic/errors.h"
#include "platform/coda_etichette.h"
#include "platform/files.h"
#include "platform/impostazioni.h"
#include "platform/stampanti.h"
#include "supplier/anteprima.h"
#include "supplier/etichette.h"
#include "supplier/mirt10.h"
#include "supplier_store.h"

using namespace negozio;
using namespace negozio::testing;
using namespace negozio::supplier;
namespace fs = std::filesystem;

namespace {

// A label printer on loopback: records the bytes of each connection until it closes.
class StampanteFinta {
 public:
  // Binds a TCP socket on loopback with port 0 left by the zeroed sockaddr_in, so the kernel picks
  // a free port; getsockname then reads that port back for porta().
  StampanteFinta() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    porta_ = ntohs(a.sin_port);
    ::listen(fd_, 8);
    // The accept thread takes one connection at a time. Each connection becomes one job, so a
    // client must close the connection for its job to be recorded.
    thread_ = std::thread([this] {
      for (;;) {
        const int c = ::accept(fd_, nullptr, nullptr);
        // The destructor sets fine_ and then shuts the socket down, which makes the pending accept
        // return. A connection accepted after that is closed unread instead of being recorded.
        if (c < 0 || fine_) {
          if (c >= 0) ::close(c);
          return;
        }
        std::string ricevuto;
        char buf[4096];
        // Reads until the peer closes (0) or an error (negative), appending each partial read. A
        // job split over several reads still arrives as one string.
        for (ssize_t n; (n = ::read(c, buf, sizeof buf)) > 0;) ricevuto.append(buf, size_t(n));
        ::close(c);
        // lavori_ is read from the test thread by lavori(), so every push happens under m_.
        std::lock_guard l(m_);
        lavori_.push_back(ricevuto);
      }
    });
  }
  // fine_ is set before the shutdown so the loop quits even if accept hands back a socket, and
  // join runs last so the thread never touches a closed member.
  ~StampanteFinta() {
    fine_ = true;
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    thread_.join();
  }
  int porta() const { return porta_; }
  // The jobs received once `attesi` connections have closed (or after two seconds).
  std::vector<std::string> lavori(size_t attesi) {
    // Polls at most 200 times every 10 ms, about 2 s. After that it returns whatever arrived, even
    // fewer than `attesi`, and leaves the size check to the caller.
    for (int i = 0; i < 200; ++i) {
      {
        std::lock_guard l(m_);
        if (lavori_.size() >= attesi) break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::lock_guard l(m_);
    return lavori_;
  }

 private:
  int fd_ = -1;
  int porta_ = 0;
  // Written by the destructor on the test thread and read by the accept thread.
  std::atomic<bool> fine_{false};
  std::mutex m_;
  std::vector<std::string> lavori_;
  std::thread thread_;
};

// A loopback port nobody listens on.
int portaChiusa() {
  // Binding to port 0 makes the kernel pick a port. Closing the socket at once leaves that port
  // with no listener, so a connection to it is expected to fail.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

// Ends every line with CR LF, the last one included, to build the exact bytes of a job; an empty
// vector gives an empty string.
std::string crlf(const std::vector<std::string>& righe) {
  std::string r;
  for (const auto& l : righe) r += l + "\r\n";
  return r;
}

// The data is the EAN padded with blanks to 20 characters, the order in at least 4 digits, the
// line in at least 3, then seven zeros. For 15 and 2 that is 20 + "0015" + "002" + "0000000" = 34.
// An order of 10000 or a line of 1000 adds one digit, making 35. Trailing blanks already on the
// EAN are not padded twice.
TEST(LabelJob, BarcodeDataWidensWithLargeNumbers) {
  struct Caso {
    const char* ean;
    int ordine, riga;
    const char* dati;
  } casi[] = {
      {"8009101000001", 15, 2, "8009101000001       00150020000000"},
      {"8009101000001       ", 15, 2, "8009101000001       00150020000000"},
      {"80012345", 1, 1, "80012345            00010010000000"},
      {"8009101000001", 10000, 1, "8009101000001       100000010000000"},
      {"8009101000001", 15, 1000, "8009101000001       001510000000000"},
      {"", 9999, 999, "                    99999990000000"},
  };
  for (const Caso& c : casi) {
    // Tags a failure with the expected data, so the failing row of the table is named.
    SCOPED_TRACE(c.dati);
    EXPECT_EQ(datiBarcode(c.ean, c.ordine, c.riga), c.dati);
  }
  EXPECT_EQ(datiBarcode("8009101000001", 15, 2).size(), 34u);
}

TEST(LabelJob, OneLabelIsTheTwentySevenCommandLines) {
  // The supplier name line is the same fixed text for any input; only the data, the description
  // and the article code vary.
  const auto righe = etichetta("8009101000001       00150020000000", "BISCOTTI 500G", 9101);
  const std::vector<std::string> attese = {
      "GK\"PCX1\"",
      " ",
      "GK\"PCX2\"",
      " ",
      "GK\"PCX3\"",
      " ",
      "GK\"PCX4\"",
      " ",
      "GK\"PCX5\"",
      " ",
      "I8,1,001",
      " ",
      "OD",
      "Q799,1",
      "q839",
      "S4",
      "D5",
      "ZT",
      "JF",
      " ",
      "N",
      "B100,10,0,1,3,3,300,B,\"8009101000001       00150020000000\"",
      "A100,350,0,2,1,1,N,\"BISCOTTI 500G\"",
      "A100,380,0,2,1,1,N,\"MIRTO SRL\"",
      "A100,410,0,2,1,1,N,\"Codice art. \"",
      "A350,410,0,2,1,1,N,\"9101\"",
      "P1"};
  // The whole vector is compared, so an extra, missing or reordered command line fails the test.
  EXPECT_EQ(righe, attese);
}

// A double quote or a backslash would end the printer's string early; a line break would
// split the command. Trailing blanks of the stored description stay.
TEST(LabelJob, DescriptionsCannotBreakTheCommand) {
  struct Caso {
    const char* descrizione;
    const char* riga;
  } casi[] = {
      {"TV 32\" LED", "A100,350,0,2,1,1,N,\"TV 32' LED\""},
      {"OLIO 1L \\ PROMO\\", "A100,350,0,2,1,1,N,\"OLIO 1L / PROMO/\""},
      {"RIGA\r\nDUE", "A100,350,0,2,1,1,N,\"RIGA  DUE\""},
      {"PASTA   ", "A100,350,0,2,1,1,N,\"PASTA   \""},
  };
  // Index 22 of the 27 lines is the description's A command. A quote becomes an apostrophe, a
  // backslash becomes a slash, and CR and LF each become a blank.
  for (const Caso& c : casi) EXPECT_EQ(etichetta("X", c.descrizione, 1)[22], c.riga);
}

// Three identical labels in a row, then a different one: leggiLavoro groups the repeats into one
// entry with copie 3.
TEST(LabelPreview, ReadsTheLabelsBackFromTheJob) {
  std::vector<std::string> lavoro;
  for (int i = 0; i < 3; ++i)
    for (const auto& r : etichetta("8009101000001       00150020000000", "BISCOTTI", 9101))
      lavoro.push_back(r);
  for (const auto& r : etichetta("8009102000008       00150010000000", "ACQUA", 9102))
    lavoro.push_back(r);
  const auto lette = leggiLavoro(lavoro);
  ASSERT_EQ(lette.size(), 2u);
  EXPECT_EQ(lette[0].copie, 3);
  EXPECT_EQ(lette[1].copie, 1);
  const EtichettaLetta& e = lette[0];
  // Taken from "B100,10,0,1,3,3,300,B,...": the first two fields give x and y, the seventh gives
  // the height, the closing B sets leggibile, and a 3 gives modulo.
  EXPECT_EQ(e.x, 100);
  EXPECT_EQ(e.y, 10);
  EXPECT_EQ(e.altezza, 300);
  EXPECT_EQ(e.modulo, 3);
  EXPECT_TRUE(e.leggibile);
  EXPECT_EQ(e.dati, "8009101000001       00150020000000");
  // Each of the four A commands becomes one text, in job order, with its own x and y.
  ASSERT_EQ(e.scritte.size(), 4u);
  const std::pair<int, int> posizioni[] = {{100, 350}, {100, 380}, {100, 410}, {350, 410}};
  const char* testi[] = {"BISCOTTI", "MIRTO SRL", "Codice art. ", "9101"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(std::make_pair(e.scritte[i].x, e.scritte[i].y), posizioni[i]);
    EXPECT_EQ(e.scritte[i].testo, testi[i]);
  }
}

// The preview shows what the printer will print: a character Windows-1252 lacks is "?".
TEST(LabelPreview, TextsAreReadAsThePrinterGetsThem) {
  const auto e = leggiLavoro(etichetta("X", "CAFFÈ ☕", 1))[0];
  EXPECT_EQ(e.scritte[0].testo, "CAFFÈ ?");
}

TEST(LabelPreview, PictureHasTheBarsAndTextsAtTheirDots) {
  EtichettaLetta e = leggiLavoro(etichetta("8009101000001       00150020000000", "A<B", 9101))[0];
  // The viewBox is the q839 width by the Q799 height. The first bar is 2 modules of 3 dots, so it
  // is 6 dots wide, placed at the B command's 100,10. The "<" of the description is escaped.
  const std::string svg = svgEtichetta(e);
  EXPECT_NE(svg.find("viewBox=\"0 0 839 799\""), std::string::npos);
  EXPECT_NE(svg.find("<rect x=\"100\" y=\"10\" width=\"6\" height=\"300\"/>"), std::string::npos)
      << "Code 128 starts with a 2-module bar at the barcode's origin";
  EXPECT_NE(svg.find(">A&lt;B</text>"), std::string::npos);
  EXPECT_NE(svg.find("y=\"364\""), std::string::npos);  // the description's line, font 2
  EXPECT_NE(svg.find(">MIRTO SRL<"), std::string::npos);
  // The article code's text at 350,410 is drawn 14 dots lower, the same offset as the
  // description's 350 to 364.
  EXPECT_NE(svg.find("x=\"350\" y=\"424\""), std::string::npos);
  // rfind with position 0 only matches at the start, so this checks that the string begins with
  // the SVG data-URI prefix.
  EXPECT_EQ(immagineEtichetta(e).rfind("data:image/svg+xml;base64,", 0), 0u);
  // 288 modules of 3 dots from x 100 end at dot 964: past the 839 of the label, which the
  // preview says; a short code fits and nothing is said.
  EXPECT_NE(svg.find("supera il bordo dell'etichetta di 125 punti"), std::string::npos);
  // A 5-character code fits within 839 dots from x 100, so no overflow note is drawn.
  e.dati = "12345";
  EXPECT_EQ(svgEtichetta(e).find("supera il bordo"), std::string::npos);
}

TEST(LabelPrinterSetting, ReadFromTheDataFolder) {
  // The process id in the folder name keeps concurrent runs from sharing one settings file.
  const fs::path dir = fs::temp_directory_path() / ("negozio-ini-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  using Tipo = platform::StampanteEtichette::Tipo;
  // With no file or only a comment, the folder kind is used, under dir/etichette. A tcp host
  // without a port gets 9100, and a CR LF ending is accepted. A non-numeric port, an unknown kind,
  // attesa 0 or a line without "=" each throw ConversionError.
  struct Caso {
    const char* testo;  // nullptr: no file
    Tipo tipo;
    const char* nome;
    bool valido;
  } casi[] = {
      {nullptr, Tipo::Cartella, "etichette", true},
      {"# nulla\n", Tipo::Cartella, "etichette", true},
      {"etichette.stampante = tcp 10.0.0.5:9101\r\n", Tipo::Tcp, "10.0.0.5:9101", true},
      {"etichette.stampante = tcp zebra\n", Tipo::Tcp, "zebra:9100", true},
      {"etichette.stampante = cups Etichette_Magazzino\n", Tipo::Cups, "Etichette_Magazzino", true},
      {"etichette.stampante = cartella\netichette.cartella = coda\n", Tipo::Cartella, "coda", true},
      {"etichette.stampante = tcp 10.0.0.5:novanta\n", Tipo::Tcp, "", false},
      {"etichette.stampante = lpt1\n", Tipo::Cartella, "", false},
      {"etichette.attesa = 0\n", Tipo::Cartella, "", false},
      {"senza uguale\n", Tipo::Cartella, "", false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.testo ? c.testo : "(no file)");
    // Removing the file first keeps one case's text from leaking into the next; for the no-file
    // row it stays absent.
    fs::remove(dir / platform::kFileImpostazioni);
    if (c.testo) std::ofstream(dir / platform::kFileImpostazioni) << c.testo;
    if (!c.valido) {
      EXPECT_THROW(platform::leggiStampanteEtichette(dir), ConversionError);
      continue;
    }
    const auto s = platform::leggiStampanteEtichette(dir);
    EXPECT_EQ(s.tipo, c.tipo);
    // Only the folder kind is compared by path under the data folder; tcp and cups are compared
    // through nome().
    if (c.tipo == Tipo::Cartella)
      EXPECT_EQ(s.cartella, dir / c.nome);
    else
      EXPECT_EQ(s.nome(), c.nome);
  }
  fs::remove_all(dir);
}

// A printer that takes the connection but stops reading is given up on after the timeout,
// never waited for: the terminal's event would hang with it.
TEST(LabelPrinterTcp, APrinterThatStopsReadingTimesOut) {
  // The socket listens but never accepts, so the kernel completes the connection and then stops
  // taking data once its buffers fill.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::listen(fd, 1);  // the connection completes in the backlog; nobody ever reads
  // 64 MiB (64 << 20 bytes) is meant to be far more than the socket buffers hold, so inviaTcp's
  // writes stall until its 300 ms timeout.
  const std::string lavoro(64 << 20, 'x');
  const auto inizio = std::chrono::steady_clock::now();
  EXPECT_THROW(
      platform::inviaTcp("127.0.0.1", ntohs(a.sin_port), std::chrono::milliseconds(300), lavoro),
      platform::PrinterError);
  // Five seconds bounds the whole send, leaving ample room over the 300 ms timeout while still
  // catching an unbounded wait.
  EXPECT_LT(std::chrono::steady_clock::now() - inizio, std::chrono::seconds(5));
  ::close(fd);
}

// Builds on SupplierStore for the data folder, the terminal, the SQL helpers and apriOrdine.
class Labels : public SupplierStore {
 protected:
  fs::path spool() { return dir_ / "etichette"; }
  // Rewrites the whole settings file each call, so a later call replaces both the printer and the
  // two-second wait.
  void imposta(const std::string& stampante) {
    std::ofstream(dir_ / platform::kFileImpostazioni)
        << "etichette.stampante = " << stampante << "\netichette.attesa = 2\n";
  }
  // Lists what CodaEtichette reports as waiting in the spool folder, using a setting with only the
  // folder filled in, and returns each file's bytes.
  std::vector<std::string> inCartella() {
    std::vector<std::string> r;
    platform::StampanteEtichette s;
    s.cartella = spool();
    for (const auto& f : platform::CodaEtichette(s).inAttesa())
      r.push_back(*platform::readBytes(f));
    return r;
  }
  Mirt10& dettaglio() { return dynamic_cast<Mirt10&>(*t_.session().form("mirt10")); }
  // Order 15's labels, up to the preview.
  void anteprima() {
    apriOrdine();
    // Command3 builds the labels; a refusal shows a dialog instead of the preview, which the
    // assertion catches.
    t_.click("mirt10", "Command3");
    ASSERT_TRUE(t_.control("mirt10", "anteprima").visible());
  }
};

// One job per line, one label per package received (one when none were counted): line 1
// (Null), line 2 (3), line 3 (0). Windows-1252 with CR LF, nothing else.
TEST_F(Labels, SpoolFolderGetsOneJobPerLine) {
  exec("UPDATE ordini SET collic = 0 WHERE bnumer = 15 AND bns = 3");
  anteprima();
  EXPECT_EQ(t_.get<ui::Label>("mirt10", "Label5").caption(), "Etichetta 1 di 3  -  1 copia");
  t_.click("mirt10", "Command9");
  EXPECT_EQ(t_.get<ui::Label>("mirt10", "Label5").caption(), "Etichetta 2 di 3  -  3 copie");
  EXPECT_NE(t_.get<ui::Picture>("mirt10", "Image1").picture().find("data:image/svg+xml"),
            std::string::npos);
  t_.click("mirt10", "Command6");
  ASSERT_TRUE(t_.pendingDialog());
  EXPECT_EQ(t_.pendingDialog()->text, Mirt10::kStampate);
  EXPECT_EQ(t_.pendingDialog()->icon, ui::Icon::Information);
  t_.ok();
  const auto jobs = inCartella();
  ASSERT_EQ(jobs.size(), 3u);  // the grid's order: open lines by description
  const auto biscotti =
      crlf(etichetta("8009101000001       00150020000000", "BISCOTTI FROLLINI 500G", 9101));
  EXPECT_EQ(jobs[1], biscotti + biscotti + biscotti);
  EXPECT_EQ(jobs[0], crlf(etichetta("8009102000008       00150010000000", "ACQUA MINERALE", 9102)));
  EXPECT_EQ(jobs[2], crlf(etichetta("0000080012345       00150030000000", "CARAMELLE", 9104)));
  // After printing, the preview closes and Command3 is enabled again, so labels can be made anew.
  EXPECT_FALSE(t_.control("mirt10", "anteprima").visible());
  EXPECT_TRUE(t_.control("mirt10", "Command3").enabled());
}

TEST_F(Labels, DescriptionsGoOutInWindows1252) {
  exec("UPDATE articoli SET desart = 'CAFFÈ \"MOKA\" ☕' WHERE codart = 9101");
  exec("DELETE FROM ordini WHERE bns <> 2");
  anteprima();
  t_.click("mirt10", "Command6");
  t_.ok();
  const auto jobs = inCartella();
  ASSERT_EQ(jobs.size(), 1u);
  // È goes out as the single byte 0xC8, the quotes become apostrophes, and ☕ becomes "?".
  EXPECT_NE(jobs[0].find("A100,350,0,2,1,1,N,\"CAFF\xC8 'MOKA' ?\"\r\n"), std::string::npos);
}

// Packages received mistyped by thousands would print for hours: refused, nothing written.
TEST_F(Labels, ALineWithTooManyPackagesIsRefused) {
  exec("UPDATE ordini SET collic = 10000 WHERE bnumer = 15 AND bns = 2");
  apriOrdine();
  t_.click("mirt10", "Command3");
  ASSERT_TRUE(t_.pendingDialog());
  // The refusal names the line and its count.
  EXPECT_NE(t_.pendingDialog()->text.find("Riga 2: 10000 colli"), std::string::npos);
  t_.ok();
  EXPECT_FALSE(t_.control("mirt10", "anteprima").visible());
  EXPECT_EQ(inCartella().size(), 0u);
  // 9999 are still a delivery (the labels follow the grid: the order is shown again).
  exec("UPDATE ordini SET collic = 9999 WHERE bnumer = 15 AND bns = 2");
  // Closing both forms and reopening makes the grid re-read the changed count.
  t_.click("mirt10", "Command1");
  t_.click("mirt08", "Command1");
  apriOrdine();
  t_.click("mirt10", "Command3");
  EXPECT_EQ(t_.pendingTexts(), std::vector<std::string>{});
  EXPECT_TRUE(t_.control("mirt10", "anteprima").visible());
}

TEST_F(Labels, NothingToPrintOrCancelled) {
  // Cancelled: nothing written.
  anteprima();
  // Command7 cancels the preview: nothing is written and no message is shown.
  t_.click("mirt10", "Command7");
  EXPECT_FALSE(t_.control("mirt10", "anteprima").visible());
  EXPECT_EQ(inCartella().size(), 0u);
  EXPECT_EQ(t_.pendingTexts(), std::vector<std::string>{});
  t_.click("mirt10", "Command1");
  t_.click("mirt08", "Command1");
  // Articles missing from the master give no label; none at all is said so.
  exec("DELETE FROM articoli WHERE codart IN (9101, 9102)");
  apriOrdine();
  t_.click("mirt10", "Command3");
  t_.click("mirt10", "Command6");
  t_.ok();
  EXPECT_EQ(inCartella().size(), 1u);
  exec("DELETE FROM articoli WHERE codart = 9104");
  // With no article left, Command3 shows a dialog and no preview.
  t_.click("mirt10", "Command3");
  ASSERT_TRUE(t_.pendingDialog());
  EXPECT_FALSE(t_.control("mirt10", "anteprima").visible());
  t_.ok();
  // An empty order: nothing, not even a message.
  exec("DELETE FROM ordini WHERE bnumer = 15");
  t_.click("mirt10", "Command1");
  t_.click("mirt08", "Command1");
  apriOrdine();
  t_.click("mirt10", "Command3");
  EXPECT_EQ(t_.pendingTexts(), std::vector<std::string>{});
  // The one job written earlier is still the only file in the folder.
  EXPECT_EQ(inCartella().size(), 1u);
}

TEST_F(Labels, RawTcpPrinterGetsTheJobsAndTheFolderEmpties) {
  StampanteFinta stampante;
  imposta("tcp 127.0.0.1:" + std::to_string(stampante.porta()));
  anteprima();
  t_.click("mirt10", "Command6");
  ASSERT_TRUE(t_.pendingDialog());
  EXPECT_EQ(t_.pendingDialog()->text, Mirt10::kStampate);
  t_.ok();
  // Waits for three connections, one per grid line; BISCOTTI is the second.
  const auto lavori = stampante.lavori(3);
  ASSERT_EQ(lavori.size(), 3u);
  const auto una =
      crlf(etichetta("8009101000001       00150020000000", "BISCOTTI FROLLINI 500G", 9101));
  EXPECT_EQ(lavori[1], una + una + una);
  // Sent jobs leave the spool folder.
  EXPECT_EQ(inCartella().size(), 0u);
}

// A printer that does not answer is named; its jobs wait in the folder and go first, once,
// when it answers again.
TEST_F(Labels, UnreachablePrinterKeepsTheJobs) {
  const int chiusa = portaChiusa();
  imposta("tcp 127.0.0.1:" + std::to_string(chiusa));
  anteprima();
  t_.click("mirt10", "Command6");
  ASSERT_TRUE(t_.pendingDialog());
  EXPECT_NE(t_.pendingDialog()->text.find("127.0.0.1:" + std::to_string(chiusa)),
            std::string::npos);
  // The dialog gives host:port rather than the system's error wording.
  EXPECT_EQ(t_.pendingDialog()->text.find("refused"), std::string::npos);
  // Declining the retry keeps all three jobs in the folder and leaves an entry in the log.
  t_.answer(false);
  EXPECT_EQ(inCartella().size(), 3u);
  EXPECT_FALSE(t_.log().empty());

  StampanteFinta stampante;
  imposta("tcp 127.0.0.1:" + std::to_string(stampante.porta()));
  exec("DELETE FROM ordini WHERE bns <> 2");
  t_.click("mirt10", "Command1");
  t_.click("mirt08", "Command1");
  apriOrdine();
  t_.click("mirt10", "Command3");
  t_.click("mirt10", "Command6");
  EXPECT_EQ(t_.pendingDialog()->text, Mirt10::kStampate);
  EXPECT_EQ(stampante.lavori(4).size(), 4u);
  EXPECT_EQ(inCartella().size(), 0u);
}

TEST_F(Labels, RetryingSendsTheWaitingJobs) {
  const int chiusa = portaChiusa();
  imposta("tcp 127.0.0.1:" + std::to_string(chiusa));
  anteprima();
  t_.click("mirt10", "Command6");
  StampanteFinta stampante;
  // The setting changes before the answer; retrying sends to the new printer, so each retry reads
  // the setting again.
  imposta("tcp 127.0.0.1:" + std::to_string(stampante.porta()));
  t_.answer(true);
  EXPECT_EQ(t_.pendingDialog()->text, Mirt10::kStampate);
  EXPECT_EQ(stampante.lavori(3).size(), 3u);
  EXPECT_EQ(inCartella().size(), 0u);
}

TEST_F(Labels, CupsQueueThatDoesNotExistIsNamed) {
  imposta("cups Coda_Etichette_Inesistente");
  anteprima();
  t_.click("mirt10", "Command6");
  ASSERT_TRUE(t_.pendingDialog());
  // A missing cups queue is handled like an unreachable printer: the queue is named and the jobs
  // stay waiting.
  EXPECT_NE(t_.pendingDialog()->text.find("Coda_Etichette_Inesistente"), std::string::npos);
  t_.answer(false);
  EXPECT_EQ(inCartella().size(), 3u);
}

TEST_F(Labels, WrongSettingIsReportedAndNothingIsSent) {
  imposta("lpt1");
  anteprima();
  t_.click("mirt10", "Command6");
  ASSERT_TRUE(t_.pendingDialog());
  // A malformed setting is critical and, unlike an unreachable printer, writes nothing to the
  // folder; the dialog does not quote the bad value.
  EXPECT_EQ(t_.pendingDialog()->icon, ui::Icon::Critical);
  EXPECT_EQ(t_.pendingDialog()->text.find("lpt1"), std::string::npos);
  EXPECT_EQ(inCartella().size(), 0u);
}

}  // namespace
