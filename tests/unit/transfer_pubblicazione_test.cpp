// Files published with a confirmation's commit: for every state in which a stop can leave a
// recorded publication, the next start completes it exactly once, keeps an earlier file of
// the same name aside, and leaves no temporary file; a publication that never committed
// leaves nothing behind.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "data/connection.h"
#include "data/database.h"
#include "platform/paths.h"
#include "transfer/pubblicazione.h"

using namespace negozio;
using namespace negozio::transfer;

namespace fs = std::filesystem;

namespace {

constexpr const char* kCartella = "C:\\vovezavazud\\ordinivovezavazud";
constexpr const char* kFile = "C:\\vovezavazud\\ordinivovezavazud\\TERM2_ORD_NUOVO_15_NEGOZIO.txt";
// As the lines below read on disk: Windows-1252, CR LF.
const std::string kBytes = "AQ1;3,00\r\nCAFF\xC8;-2,00\r\n";
const std::vector<std::string> kLines = {"AQ1;3,00", "CAFFÈ;-2,00"};

class PubblicazioneTest : public ::testing::Test {
 protected:
  PubblicazioneTest() : dir_(tempDir()), root_(dir_) {
    data::Connection::create(dir_ / "c/vovezavazud/dati.sqlite", data::DatabaseKind::Store);
    db_ = engine_.open(dir_ / "c/vovezavazud/dati.sqlite");
    fs::create_directories(folder());
  }
  ~PubblicazioneTest() override {
    db_.reset();
    engine_.closeAll();
    fs::remove_all(dir_);
  }
  static fs::path tempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path dir = fs::temp_directory_path() /
                   ("negozio-pubblicazione-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(dir);
    return dir;
  }

  fs::path folder() const { return dir_ / "c/vovezavazud/ordinivovezavazud"; }
  fs::path file() const { return folder() / "TERM2_ORD_NUOVO_15_NEGOZIO.txt"; }
  // A confirmation's transaction with its publication; committed or not.
  PubblicazionePreparata prepare(bool commit) {
    data::Transaction tx(db_->connection());
    PubblicazionePreparata p = preparaPubblicazione(*db_, root_, kFile, kLines);
    if (commit) tx.commit();
    return p;
  }
  long recorded() { return db_->openRecordset("SELECT * FROM pubblicazioni")->recordCount(); }
  std::string listing() const {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(folder())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string r;
    for (auto& n : names) r += n + " ";
    return r;
  }
  static std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void write(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
  }

  fs::path dir_;
  platform::DataRoot root_;
  data::Engine engine_;
  std::shared_ptr<data::Database> db_;
};

// Every state a stop after the commit can leave, and a few that someone else can make of
// it; the next start ends with the file complete under its name, once.
TEST_F(PubblicazioneTest, TheStartCompletesARecordedPublicationFromAnyState) {
  using Paths = const fs::path&;  // the folder, the file, the temporary file
  struct Case {
    const char* state;
    std::function<void(Paths folder, Paths file, Paths temporary)> make;
    const char* kept;  // content of an earlier file kept as ".1.bak"
  } cases[] = {
      {"stopped right after the commit", [](Paths, Paths, Paths) {}, nullptr},
      {"an earlier file has the name", [](Paths, Paths file, Paths) { write(file, "VECCHIO\r\n"); },
       "VECCHIO\r\n"},
      {"stopped after the earlier file was kept aside",
       [](Paths folder, Paths, Paths) {
         write(folder / "TERM2_ORD_NUOVO_15_NEGOZIO.1.bak", "VECCHIO\r\n");
       },
       "VECCHIO\r\n"},
      {"stopped after the rename", [](Paths, Paths file, Paths tmp) { fs::rename(tmp, file); },
       nullptr},
      {"stopped between a link to the name and the removal of the temporary one",
       [](Paths, Paths file, Paths tmp) { fs::create_hard_link(tmp, file); }, nullptr},
      {"temporary file deleted", [](Paths, Paths, Paths tmp) { fs::remove(tmp); }, nullptr},
      {"temporary file deleted, an earlier file has the name",
       [](Paths, Paths file, Paths tmp) {
         fs::remove(tmp);
         write(file, "VECCHIO\r\n");
       },
       "VECCHIO\r\n"},
      {"temporary file cut short", [](Paths, Paths, Paths tmp) { fs::resize_file(tmp, 5); },
       nullptr},
      {"folder removed", [](Paths folder, Paths, Paths) { fs::remove_all(folder); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    fs::remove_all(folder());
    fs::create_directories(folder());
    const PubblicazionePreparata p = prepare(true);
    EXPECT_EQ(read(p.temporaneo), kBytes);
    EXPECT_FALSE(fs::exists(file()));
    c.make(folder(), file(), p.temporaneo);

    const Ripresa r = riprendiPubblicazioni(*db_, root_, {kCartella});
    ASSERT_EQ(r.completate.size(), 1u);
    EXPECT_EQ(r.completate[0].file, kFile);
    EXPECT_TRUE(r.nonCompletate.empty());
    EXPECT_EQ(read(file()), kBytes);
    EXPECT_EQ(recorded(), 0);
    if (c.kept) {
      EXPECT_EQ(read(folder() / "TERM2_ORD_NUOVO_15_NEGOZIO.1.bak"), c.kept);
      EXPECT_EQ(listing(), "TERM2_ORD_NUOVO_15_NEGOZIO.1.bak TERM2_ORD_NUOVO_15_NEGOZIO.txt ");
    } else {
      EXPECT_EQ(listing(), "TERM2_ORD_NUOVO_15_NEGOZIO.txt ");
    }
    // Once: a terminal that comes second finds nothing left to do.
    EXPECT_EQ(completaPubblicazione(*db_, root_, p.id), std::nullopt);
    EXPECT_TRUE(riprendiPubblicazioni(*db_, root_, {kCartella}).completate.empty());
    EXPECT_EQ(read(file()), kBytes);
  }
}

TEST_F(PubblicazioneTest, RightAfterTheCommitTheFileTakesItsNameAndKeepsAnEarlierOne) {
  write(file(), "TRASMESSO\r\n");
  const PubblicazionePreparata p = prepare(true);
  const auto done = completaPubblicazione(*db_, root_, p.id);
  ASSERT_TRUE(done);
  EXPECT_EQ(done->conservato, "TERM2_ORD_NUOVO_15_NEGOZIO.1.bak");
  EXPECT_EQ(read(file()), kBytes);
  EXPECT_EQ(read(folder() / "TERM2_ORD_NUOVO_15_NEGOZIO.1.bak"), "TRASMESSO\r\n");
  EXPECT_EQ(recorded(), 0);
  EXPECT_EQ(fileConservato(*done),
            " Attenzione !! Il file TERM2_ORD_NUOVO_15_NEGOZIO.txt esisteva già: il file "
            "precedente è stato conservato come TERM2_ORD_NUOVO_15_NEGOZIO.1.bak ");
}

// On the store's drives two spellings name one file: the earlier one, spelled otherwise, is
// found when the new file takes its name, and kept aside as well.
TEST_F(PubblicazioneTest, AnEarlierFileSpelledOtherwiseIsKeptAsideToo) {
  const fs::path earlier = folder() / "term2_ord_nuovo_15_negozio.TXT";
  write(earlier, "TRASMESSO\r\n");
  const PubblicazionePreparata p = prepare(true);
  const auto done = completaPubblicazione(*db_, root_, p.id);
  ASSERT_TRUE(done);
  EXPECT_EQ(done->conservato, "term2_ord_nuovo_15_negozio.1.bak");
  EXPECT_EQ(read(earlier), kBytes);
  EXPECT_EQ(listing(), "term2_ord_nuovo_15_negozio.1.bak term2_ord_nuovo_15_negozio.TXT ");
}

// A confirmation stopped before its commit recorded nothing: its temporary file goes, and
// nothing else in the folder is touched.
TEST_F(PubblicazioneTest, TemporaryFilesWithoutARecordAreDeleted) {
  const fs::path orphan = prepare(false).temporaneo;
  EXPECT_TRUE(fs::exists(orphan));
  EXPECT_EQ(recorded(), 0);
  const std::vector<std::string> others = {"TERM2_ORD_NUOVO_14_NEGOZIO.txt", ".nascosto",
                                           "ORDINE.txt.tmp-0123456789ab",
                                           ".ORDINE.txt.tmp-ZZZZZZZZZZZZ", ".ORDINE.txt.prev"};
  for (const std::string& name : others) write(folder() / name, "x");
  fs::create_directories(dir_ / "c/altro");
  write(dir_ / "c/altro/.ORDINE.txt.tmp-0123456789ab", "x");  // not a folder of orders

  const Ripresa r = riprendiPubblicazioni(*db_, root_, {kCartella});
  EXPECT_EQ(r.temporaneiEliminati, 1);
  EXPECT_TRUE(r.completate.empty());
  EXPECT_FALSE(fs::exists(orphan));
  for (const std::string& name : others) EXPECT_TRUE(fs::exists(folder() / name)) << name;
  EXPECT_TRUE(fs::exists(dir_ / "c/altro/.ORDINE.txt.tmp-0123456789ab"));
  EXPECT_FALSE(fs::exists(file()));
}

// A file that still cannot be published stays recorded with its temporary file, and is
// completed once the obstacle is gone.
TEST_F(PubblicazioneTest, APublicationThatStillFailsStaysRecorded) {
  using Paths = const fs::path&;  // the folder, the temporary file
  struct Case {
    const char* obstacle;
    std::function<void(Paths folder, Paths temporary)> make, remove;
  } cases[] = {
      {"the folder is a file",
       [](Paths folder, Paths) {
         fs::rename(folder, folder.string() + ".parte");
         write(folder, "non una cartella");
       },
       [](Paths folder, Paths) {
         fs::remove(folder);
         fs::rename(folder.string() + ".parte", folder);
       }},
      {"the temporary file cannot be read",
       [](Paths, Paths tmp) {
         fs::remove(tmp);
         fs::create_directory(tmp);
       },
       [](Paths, Paths tmp) { fs::remove(tmp); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.obstacle);
    fs::remove_all(folder());
    fs::create_directories(folder());
    const PubblicazionePreparata p = prepare(true);
    c.make(folder(), p.temporaneo);

    // The folder named as the screens name it, with its final backslash.
    const Ripresa failed = riprendiPubblicazioni(*db_, root_, {std::string(kCartella) + "\\"});
    EXPECT_TRUE(failed.completate.empty());
    ASSERT_EQ(failed.nonCompletate.size(), 1u);
    EXPECT_EQ(failed.nonCompletate[0].file, kFile);
    EXPECT_EQ(failed.temporaneiEliminati, 0);
    EXPECT_EQ(recorded(), 1);

    c.remove(folder(), p.temporaneo);
    EXPECT_EQ(riprendiPubblicazioni(*db_, root_, {kCartella}).completate.size(), 1u);
    EXPECT_EQ(read(file()), kBytes);
    EXPECT_EQ(listing(), "TERM2_ORD_NUOVO_15_NEGOZIO.txt ");
  }
}

// Before each confirmation: with nothing recorded, the other tablets' writes are not waited
// for (another tablet of the server holds the write lock meanwhile); a recorded publication is
// completed, once.
TEST_F(PubblicazioneTest, BeforeAConfirmationOnlyARecordedPublicationTakesTheLock) {
  {
    data::Engine altro;
    auto db = altro.open(dir_ / "c/vovezavazud/dati.sqlite");
    data::Transaction scrive(db->connection());
    auto r = std::async(std::launch::async, [&] { return completaInSospeso(*db_, root_); });
    ASSERT_EQ(r.wait_for(std::chrono::seconds(5)), std::future_status::ready)
        << "waited for another tablet's write with nothing to complete";
    EXPECT_TRUE(r.get().completate.empty());
  }
  const PubblicazionePreparata p = prepare(true);
  const Ripresa r = completaInSospeso(*db_, root_);
  ASSERT_EQ(r.completate.size(), 1u);
  EXPECT_EQ(read(file()), kBytes);
  EXPECT_EQ(listing(), "TERM2_ORD_NUOVO_15_NEGOZIO.txt ");
  EXPECT_EQ(recorded(), 0);
  EXPECT_EQ(completaPubblicazione(*db_, root_, p.id), std::nullopt);
  EXPECT_TRUE(completaInSospeso(*db_, root_).completate.empty());
}

// After the commit the file takes its name while another tablet holds the write lock; only
// dropping the record waits for it.
TEST_F(PubblicazioneTest, TheFileTakesItsNameWithoutWaitingForOtherWriters) {
  const PubblicazionePreparata p = prepare(true);
  data::Engine altro;
  auto db = altro.open(dir_ / "c/vovezavazud/dati.sqlite");
  std::optional<data::Transaction> scrive(std::in_place, db->connection());
  auto done =
      std::async(std::launch::async, [&] { return completaPubblicazione(*db_, root_, p.id); });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!fs::exists(file()) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(read(file()), kBytes);
  scrive.reset();
  ASSERT_TRUE(done.get());
  EXPECT_EQ(recorded(), 0);
  EXPECT_EQ(listing(), "TERM2_ORD_NUOVO_15_NEGOZIO.txt ");
}

// A database made before the bookkeeping table existed gets it with its first publication.
TEST_F(PubblicazioneTest, AnOlderDatabaseGetsTheTableWhenFirstNeeded) {
  db_->connection().exec("DROP TABLE pubblicazioni");
  EXPECT_TRUE(riprendiPubblicazioni(*db_, root_, {kCartella}).completate.empty());
  const PubblicazionePreparata p = prepare(true);
  ASSERT_TRUE(completaPubblicazione(*db_, root_, p.id));
  EXPECT_EQ(read(file()), kBytes);
}

}  // namespace
