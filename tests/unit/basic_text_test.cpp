/*
 * Unit tests for the UTF-8 text helpers and FixedText. Lengths, slices, searches and padding all
 * count characters, not bytes. A lone byte that is not valid UTF-8 counts as one character and is
 * passed through unchanged. FixedText<N> starts as N NUL bytes and unassigned; once assigned, it
 * pads with blanks or cuts to N characters.
 */
#include <gtest/gtest.h>

#include "basic/fixed_text.h"
#include "basic/text.h"

namespace negozio {
namespace {

// "Quantità" takes more bytes than characters because à is multibyte, yet its length is 8.
TEST(TextWidth, CountsCharactersNotBytes) {
  EXPECT_EQ(text::length("Quantità"), 8u);
  EXPECT_EQ(text::length(""), 0u);
  EXPECT_EQ(text::length("€ 5"), 3u);
  // A stray byte of broken input is one character, never a reason to skip the next ones.
  EXPECT_EQ(text::length("a\xE0z"), 3u);
}

// Only spaces are trimmed: tabs and NUL bytes stay.
TEST(TextTrim, RemovesBlanksOnly) {
  EXPECT_EQ(text::trim("  a b  "), "a b");
  EXPECT_EQ(text::ltrim("  a "), "a ");
  EXPECT_EQ(text::rtrim("  a "), "  a");
  EXPECT_EQ(text::trim("\ta\t"), "\ta\t");
  EXPECT_EQ(text::trim("    "), "");
  EXPECT_EQ(text::rtrim(std::string("ab\0", 3)), std::string("ab\0", 3));
}

// Positions are 1-based characters. A start past the end gives "", and a length that runs past the
// end is cut short.
TEST(TextSlices, AreCharacterBasedAndNeverFail) {
  struct Case {
    std::string got, want;
  } cases[] = {
      {text::mid("Quantità 12", 6, 3), "ità"},
      {text::mid("abc", 2), "bc"},
      {text::mid("abc", 5, 2), ""},
      {text::mid("abc", 3, 10), "c"},
      {text::mid("abc", 0, 2), "ab"},  // start 0 read as 1
      {text::mid("àèì", 2, 1), "è"},
      {text::left("Quantità", 8), "Quantità"},
      {text::left("Quantità", 7), "Quantit"},
      {text::left("ab", 5), "ab"},
      {text::left("ab", 0), ""},
      {text::right("perché", 2), "hé"},
      {text::right("ab", 5), "ab"},
      {text::right("ab", 0), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

// instr returns the 1-based character position, or 0 when absent. In "però,5" the comma is
// character 5 even though it sits at a later byte.
TEST(TextSearch, PositionsCountCharacters) {
  EXPECT_EQ(text::instr("però,5", ","), 5u);
  EXPECT_EQ(text::instr("abc", "x"), 0u);
  // An empty needle is found at 1 in non-empty text but gives 0 in empty text. instrRev gives the
  // length for an empty needle.
  EXPECT_EQ(text::instr("abc", ""), 1u);
  EXPECT_EQ(text::instr("", ""), 0u);
  EXPECT_EQ(text::instrRev("1.234.567,5", "."), 6u);
  // The dot is character 6 because à counts once.
  EXPECT_EQ(text::instrRev("città.b", "."), 6u);
  EXPECT_EQ(text::instrRev("abc", "x"), 0u);
  EXPECT_EQ(text::instrRev("abc", ""), 3u);
}

// Accented Latin letters map both ways, including ÿ/Ÿ and œ/Œ.
TEST(TextCase, HandlesAccentedLetters) {
  EXPECT_EQ(text::upper("àèéìòù perché"), "ÀÈÉÌÒÙ PERCHÉ");
  EXPECT_EQ(text::lower("ÀÈÉÌÒÙ PERCHÉ"), "àèéìòù perché");
  EXPECT_EQ(text::upper("term1"), "TERM1");
  EXPECT_EQ(text::upper("çñöÿšœž"), "ÇÑÖŸŠŒŽ");
  EXPECT_EQ(text::lower("ÇÑÖŸŠŒŽ"), "çñöÿšœž");
  // Signs that merely sit next to the letters are not letters.
  EXPECT_EQ(text::upper("÷ß€"), "÷ß€");
  EXPECT_EQ(text::lower("×"), "×");
  // The invalid byte is kept as it is while the letters around it change case.
  EXPECT_EQ(text::upper("a\xE0z"), "A\xE0Z");
}

// Replacement text is not scanned again, so "aaa" with "a" replaced by "aa" gives six a's. An
// empty search string leaves the text unchanged.
TEST(TextReplace, ReplacesEveryOccurrence) {
  EXPECT_EQ(text::replace("1,234.5", ",", "JKL"), "1JKL234.5");
  EXPECT_EQ(text::replace("aaa", "a", "aa"), "aaaaaa");
  EXPECT_EQ(text::replace("abc", "", "x"), "abc");
  EXPECT_EQ(text::replace("l'olio", "'", "''"), "l''olio");
}

// padRight pads or cuts to exactly the width in characters. padLeft only pads and leaves longer
// text whole. The fill character defaults to a blank.
TEST(TextPad, PadsAndCutsByCharacters) {
  EXPECT_EQ(text::padRight("città", 7), "città  ");
  EXPECT_EQ(text::padRight("Quantità", 7), "Quantit");
  EXPECT_EQ(text::padRight("àà", 1), "à");
  EXPECT_EQ(text::padRight("", 3, '\0'), std::string(3, '\0'));
  EXPECT_EQ(text::padLeft("7", 4, '0'), "0007");
  EXPECT_EQ(text::padLeft("però", 6), "  però");
  EXPECT_EQ(text::padLeft("12345", 3, '0'), "12345");
}

// Before any assignment, the text is N NUL bytes, so it trims to "" and does not equal four
// blanks. Assigning even "" marks it assigned and fills it with blanks.
TEST(FixedTextTest, HoldsNullsUntilAssigned) {
  FixedText<4> t;
  EXPECT_EQ(t.str(), std::string(4, '\0'));
  EXPECT_FALSE(t.assigned());
  EXPECT_EQ(t.trimmed(), "");
  EXPECT_FALSE(t == "    ");
  t = "";
  EXPECT_TRUE(t.assigned());
  EXPECT_EQ(t.str(), "    ");
}

// The width counts characters, so "città" fits 5 even though it is longer in bytes, and "àèìòù€"
// is cut after ù. trimmed drops only trailing blanks (" a " gives " a").
TEST(FixedTextTest, PadsOrCutsToItsWidthInCharacters) {
  FixedText<5> t;
  struct Case {
    const char* in;
    const char* str;
    const char* trimmed;
  } cases[] = {
      {"ab", "ab   ", "ab"},          {"abcdefg", "abcde", "abcde"}, {"città", "città", "città"},
      {"Quantità", "Quant", "Quant"}, {" a ", " a   ", " a"},        {"àèìòù€", "àèìòù", "àèìòù"},
  };
  for (const auto& c : cases) {
    t = c.in;
    EXPECT_EQ(t.str(), c.str) << c.in;
    EXPECT_EQ(t.trimmed(), c.trimmed) << c.in;
    // Whatever the input, the stored text is always exactly 5 characters.
    EXPECT_EQ(text::length(t.str()), 5u) << c.in;
  }
  t = std::string("xy");
  EXPECT_TRUE(t == "xy   ");
  FixedText<5> copy = t;
  EXPECT_TRUE(copy == t);
  // Constructing from text cuts just as assignment does.
  FixedText<3> direct("abcd");
  EXPECT_EQ(direct.str(), "abc");
}

}  // namespace
}  // namespace negozio
