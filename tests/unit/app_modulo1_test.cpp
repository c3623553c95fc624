/*
 * Exercises the Modulo1 record that each session owns, going only by the values it holds and
 * returns. Fixed-width text fields start filled with NUL characters and, on assignment, cut longer
 * text to their width or pad shorter text with spaces. Counters advanced through
 * regional::increment16 and increment32 throw OverflowError at the signed limit and keep their
 * value. formatImporto turns keypad input into an amount with a decimal comma and thousand dots,
 * writing 0 back into a Null or empty argument, and formattaImporto applies it to importo in
 * place. Every test builds its own records, so no state passes between tests.
 */
#include <gtest/gtest.h>

#include "basic/errors.h"
#include "basic/regional.h"
#include "state/modulo1.h"

namespace negozio {
namespace {

TEST(Modulo1Record, StartsEmptyZeroAndNullFilled) {
  Modulo1 m;
  EXPECT_EQ(m.unitaDati, "");
  EXPECT_EQ(m.importo, "");
  EXPECT_EQ(m.codartCorr, 0);
  EXPECT_EQ(m.progressivo, 0);
  EXPECT_EQ(m.altezzaSchermo, 0);
  // Each fixed-width field starts as its whole width of NUL characters, so these lengths are the
  // widths: 35, 20, 45, 1, 12, 2, 2 and 4.
  EXPECT_EQ(m.descCliente.str(), std::string(35, '\0'));
  EXPECT_EQ(m.eanCorr.str(), std::string(20, '\0'));
  EXPECT_EQ(m.desforSel.str(), std::string(45, '\0'));
  EXPECT_EQ(m.tipoOrdine.str(), std::string(1, '\0'));
  EXPECT_EQ(m.tipoDoc.str(), std::string(12, '\0'));
  EXPECT_EQ(m.tipoNumeratore.str(), std::string(2, '\0'));
  EXPECT_EQ(m.codListino.str(), std::string(2, '\0'));
  EXPECT_EQ(m.verso.str(), std::string(4, '\0'));
  // Each session owns its record: one terminal's writes are not seen by another.
  Modulo1 other;
  m.catena = "VUNE";
  EXPECT_EQ(other.catena, "");
}

TEST(Modulo1Record, FixedWidthFields) {
  Modulo1 m;
  m.eanCorr = "8001234567890123456789012";  // 25-character scan
  // Cut to the first 20 characters, with no error.
  EXPECT_EQ(m.eanCorr.str(), "80012345678901234567");
  m.eanCorr = "8001234567895";
  // 13 digits padded with 7 spaces to the width of 20.
  EXPECT_EQ(m.eanCorr.str(), "8001234567895       ");
  m.descCliente = "SUPERMERCATO DELLA CITTÀ DI SANT'ANGELO LODIGIANO";
  EXPECT_EQ(m.descCliente.str(), "SUPERMERCATO DELLA CITTÀ DI SANT'AN");
  EXPECT_EQ(m.descCliente.trimmed().size(),
            std::string("SUPERMERCATO DELLA CITTÀ DI SANT'AN").size());
  // 9 characters padded to 12; the menu tests expect "INVENTARIO  " (10 plus 2) in the same field.
  m.tipoDoc = "DDTRESFOR";
  EXPECT_EQ(m.tipoDoc.str(), "DDTRESFOR   ");
}

TEST(Modulo1Record, SixteenBitCountersFailPastTheirRange) {
  Modulo1 m;
  m.progressivo = 32766;
  // 32766 + 1 reaches 32767, the largest 16-bit signed value; the next call throws before the
  // assignment, so the field keeps 32767.
  m.progressivo = regional::increment16(m.progressivo);
  EXPECT_EQ(m.progressivo, 32767);
  EXPECT_THROW(m.progressivo = regional::increment16(m.progressivo), OverflowError);
  EXPECT_EQ(m.progressivo, 32767);
  m.numDoc = 2147483647;
  EXPECT_THROW(m.numDoc = regional::increment32(m.numDoc), OverflowError);
}

// With centesimi set, a bare integer is a count of cents ("5" gives 0,05), while a separator makes
// the text a decimal amount; without centesimi the integer is whole units.
TEST(Modulo1FormatImporto, KeypadAmounts) {
  struct Case {
    Value in;
    bool centesimi;
    const char* want;
  } cases[] = {
      {Value("125"), true, "1,25"},
      {Value("5"), true, "0,05"},
      {Value(125), true, "1,25"},
      {Value("12,5"), true, "12,50"},
      {Value("12.5"), true, "12,50"},
      {Value("1.234,5"), true, "1.234,50"},
      {Value("1,234.5"), true, "1.234,50"},  // dot after comma: separators swapped
      {Value("123456789"), true, "1.234.567,89"},
      {Value("-125"), true, "-1,25"},
      {Value("0"), true, "0,00"},
      {Value("125"), false, "125,00"},
      {Value(2.5), false, "2,50"},
      {Value("12.5"), false, "12,50"},
      {Value("abc."), true, "abc,"},  // not a number after the swap: shown as it is
  };
  Modulo1 m;
  for (auto& c : cases) {
    // Taken before the call, which may rewrite its argument, so a failure message shows the input.
    std::string shown = c.in.toText();
    EXPECT_EQ(m.formatImporto(c.in, c.centesimi), c.want) << shown << " " << c.centesimi;
  }
}

TEST(Modulo1FormatImporto, NullOrEmptyBecomesZero) {
  Modulo1 m;
  for (bool centesimi : {true, false}) {
    Value null;
    // A Null or empty amount formats as 0,00 under both settings, and the argument itself becomes
    // 0.
    EXPECT_EQ(m.formatImporto(null, centesimi), "0,00");
    EXPECT_EQ(null, Value(0));
    Value empty("");
    EXPECT_EQ(m.formatImporto(empty, centesimi), "0,00");
    EXPECT_EQ(empty, Value(0));
  }
  Value kept("125");
  m.formatImporto(kept, true);
  EXPECT_EQ(kept, Value("125"));  // only a Null or empty value is rewritten
  Value bad("12a");
  // Unlike "abc." above, which comes back with its separator swapped, "12a" throws
  // ConversionError.
  EXPECT_THROW(m.formatImporto(bad, true), ConversionError);
}

TEST(Modulo1FormatImporto, FormattaImportoRewritesImporto) {
  Modulo1 m;
  m.importo = "250";
  // Reformats importo in cents: 250 becomes 2,50; the second call reads the comma as a decimal
  // separator, so the text is unchanged.
  m.formattaImporto();
  EXPECT_EQ(m.importo, "2,50");
  m.formattaImporto();  // already formatted: stays as it is
  EXPECT_EQ(m.importo, "2,50");
  m.importo = "";
  m.formattaImporto();
  EXPECT_EQ(m.importo, "0,00");
}

TEST(Modulo1User, NameCarriesItsTerminatingNull) {
  // The name comes back with one terminating NUL: "TERM3" gives 6 bytes, and the default record
  // gives just the NUL.
  EXPECT_EQ(Modulo1("TERM3").getNomeUser(), std::string("TERM3\0", 6));
  EXPECT_EQ(Modulo1().getNomeUser(), std::string(1, '\0'));
  std::string n31(31, 'u'), n40(40, 'v');
  EXPECT_EQ(Modulo1(n31).getNomeUser(), n31 + '\0');
  EXPECT_EQ(Modulo1(n40).getNomeUser(), n40 + '\0');  // longer names come back whole
}

TEST(Modulo1User, OrderTableOfEachTerminal) {
  struct Case {
    const char* user;
    const char* want;
  } cases[] = {
      {"TERM1", "SELECT * FROM ordine  "},  {"TERM2", "SELECT * FROM ordine2  "},
      {"TERM3", "SELECT * FROM ordine3  "}, {"TERM4", "SELECT * FROM ordine4  "},
      {"TERM5", "SELECT * FROM ordine5  "}, {"TERM6", "SELECT * FROM ordine6  "},
      {"TERM7", "SELECT * FROM ordine  "},  {"MARIO", "SELECT * FROM ordine  "},
      {"", "SELECT * FROM ordine  "},       {"TERM2 ", "SELECT * FROM ordine  "},
      {"term2", "SELECT * FROM ordine  "},  // names arrive upper-cased; exact compare
  };
  // Only the exact names TERM2 to TERM6 pick a numbered table. TERM1, any other name, a trailing
  // space or lower case fall back to ordine, and each query ends in two spaces.
  for (const auto& c : cases) EXPECT_EQ(Modulo1::orderTableQuery(c.user), c.want) << c.user;
}

TEST(Modulo1Screen, StretchesTopsByScreenHeight) {
  Modulo1 m;
  EXPECT_EQ(m.verticalScale(), 1.0);  // height not read yet
  EXPECT_EQ(m.stretch(4000), 4000);
  // 11520 is the design height of the forms, so the scale is 1 and every top is unchanged.
  m.altezzaSchermo = 11520;
  for (int top : {0, 1, 120, 4000, 11519, 10950}) EXPECT_EQ(m.stretch(top), top);
  m.altezzaSchermo = 17280;
  // 17280 / 11520 = 1.5, so 4000 becomes 6000.
  EXPECT_DOUBLE_EQ(m.verticalScale(), 1.5);
  EXPECT_EQ(m.stretch(4000), 6000);
  EXPECT_EQ(m.stretch(1), 2);  // 1.5 rounds to the nearest twip
  m.altezzaSchermo = 9000;
  // 9000 / 11520 shrinks the design height of 11520 to exactly 9000.
  EXPECT_EQ(m.stretch(11520), 9000);
}

TEST(Modulo1Grid, VersoToggles) {
  Modulo1 m;
  // A NUL-filled or empty verso becomes DESC; DESC becomes "ASC " padded to the width of 4, and
  // then back again.
  m.toggleVerso();  // null-filled before the first re-sort
  EXPECT_EQ(m.verso.str(), "DESC");
  m.toggleVerso();
  EXPECT_EQ(m.verso.str(), "ASC ");
  m.toggleVerso();
  EXPECT_EQ(m.verso.str(), "DESC");
  m.verso = "";
  m.toggleVerso();
  EXPECT_EQ(m.verso.str(), "DESC");
}

}  // namespace
}  // namespace negozio
