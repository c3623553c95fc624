// What the four line-entry screens do with hostile text in their code fields: apostrophes,
// a NUL character, 50,000 characters. Whatever happens, the operator never sees SQL, the
// engine's name or a file path, the working tables stay as they were, and the screen goes
// on working.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "entry_store.h"

using namespace negozio;
using namespace negozio::testing;

namespace {

struct Schermo {
  std::string form;
  std::string table;
  bool ordine;  // order layout: works on the file of the supplier login
};

void PrintTo(const Schermo& s, std::ostream* os) {
  *os << s.form;
}

class HostileTextTest : public EntryStore, public ::testing::WithParamInterface<Schermo> {
 protected:
  HostileTextTest() {
    if (GetParam().ordine) loginFornitore();
  }
  const std::string& form() const { return GetParam().form; }

  // Acknowledges every box, failing on one that speaks of SQL, the engine or a path.
  void checkDialogs(const std::string& what) {
    for (int guard = 0; guard < 10 && t_.pendingDialog(); ++guard) {
      const PendingDialog d = *t_.pendingDialog();
      // Handled, not failed: no failure of the handler reaches the operator.
      EXPECT_NE(d.text.rfind("Errore", 0), 0u) << what << ": \"" << d.text << "\"";
      for (const char* bad : {"SELECT", "select", "sqlite", "SQLITE", "/", "\\", "WHERE"}) {
        EXPECT_EQ(d.text.find(bad), std::string::npos) << what << ": \"" << d.text << "\"";
        EXPECT_EQ(d.title.find(bad), std::string::npos) << what << ": \"" << d.title << "\"";
      }
      if (d.buttons == ui::Buttons::YesNo)
        t_.answer(false);
      else
        t_.ok();
    }
  }
  // Back to the entry screen when the text led elsewhere (the prompt, a grid).
  void backToEntry() {
    for (const char* other : {"quova05er", "quova06", "quova06b"})
      if (t_.session().form(other)) t_.session().unload(other);
    if (!t_.session().form(form()) || !t_.session().form(form())->visible()) {
      if (t_.session().form(form())) t_.session().unload(form());
      t_.session().show(form());
    }
    checkDialogs("reopening");
  }
};

TEST_P(HostileTextTest, CodeFieldsNeverLeakSqlOrPaths) {
  exec("INSERT INTO " + GetParam().table + " (" + (GetParam().ordine ? "" : "oper, ") +
       "eanrig, codcasa, colli, quantita) VALUES (" + (GetParam().ordine ? "" : "7, ") + "'" +
       kBiscotti1 + "', 9101, 2, 2)");
  const std::string before = lines(GetParam().table);
  t_.start(form());
  checkDialogs("opening");
  const std::string texts[] = {
      "8009101000001'",
      "' OR '1'='1",
      "'; DROP TABLE " + GetParam().table + "; --",
      std::string("80091\0"
                  "01000001",
                  14),
      std::string(50000, '7'),
      std::string(25000, '\'') + std::string(25000, 'x'),
      "c:\\zoror\\dati.mdb",
      "99999999999",  // a number, but no article code can be that large
      "-5",
  };
  for (const std::string& s : texts) {
    SCOPED_TRACE(s.substr(0, 30));
    for (const char* field : {"eanw", "codcasaw"}) {
      SCOPED_TRACE(field);
      t_.type(form(), field, s);
      t_.enter(form(), field);
      checkDialogs(std::string("Enter in ") + field);
      backToEntry();
      t_.type(form(), "quanw", "2");
      t_.enter(form(), "quanw");
      checkDialogs("Enter in quanw");
      backToEntry();
    }
    t_.type(form(), "eanw", s);
    t_.down(form(), "eanw");
    checkDialogs("Down arrow");
    backToEntry();
    t_.type(form(), "eanw", s);
    if (t_.control(form(), "Command12").visible()) {
      t_.click(form(), "Command12");
      checkDialogs("Elimina");
      backToEntry();
    }
    EXPECT_EQ(lines(GetParam().table), before);
  }
  // Still at work.
  t_.click(form(), "Command13");
  t_.type(form(), "quanw", GetParam().ordine ? "1" : "");
  t_.type(form(), "eanw", kDetersivo);
  t_.enter(form(), "eanw");
  if (!GetParam().ordine) {
    t_.type(form(), "quanw", "1");
    t_.enter(form(), "quanw");
  }
  checkDialogs("a plain scan");
  EXPECT_NE(lines(GetParam().table), before);
}

INSTANTIATE_TEST_SUITE_P(Entry, HostileTextTest,
                         ::testing::Values(Schermo{"quova05", "inventario", false},
                                           Schermo{"quova05b", "carico", false},
                                           Schermo{"quova02f", "ordine", true},
                                           Schermo{"quova02r", "resi", true}),
                         [](const auto& info) { return info.param.form; });

// An apostrophe in a code finds the line it names, when browsing and when deleting.
TEST_F(EntryStore, ApostropheInACodeFindsItsLine) {
  exec(
      "INSERT INTO carico (oper, eanrig, codcasa, colli, quantita) VALUES "
      "(7, '80''01', 0, 1, 1), (7, '80''02', 0, 2, 2), (7, '80''03', 0, 3, 3)");
  t_.start("quova05b");
  t_.type("quova05b", "eanw", "80'00");
  t_.down("quova05b", "eanw");
  EXPECT_EQ(t_.text("quova05b", "eanw"), "80'02");
  EXPECT_EQ(t_.text("quova05b", "qinvw"), "2");
  t_.click("quova05b", "Command12");
  t_.answer(true);
  EXPECT_EQ(lines("carico"), "80'01:0:1:1 80'03:0:3:3");
}

}  // namespace
