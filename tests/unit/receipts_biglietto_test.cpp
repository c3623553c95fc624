// The scale ticket lines and the names the ticket barcode gives.
#include <gtest/gtest.h>

#include <string>

#include "receipts/biglietto.h"

using namespace negozio::receipts;

namespace {

// Positions 1-18 header, 19-24 code, 25-32 amount, 33-37 quantity, 38-53 other columns,
// 54 void mark, 55 blank, 56-63 alternative amount.
std::string riga(const std::string& code, const std::string& amount, const std::string& qty,
                 char mark, const std::string& alternative) {
  // The header fills positions 1 to 18; with a 6-character code, 8-digit amount and 5-digit
  // quantity, positions 19 to 37 are filled, the 16 blanks cover 38 to 53, and the mark lands at
  // 54 with the alternative amount from 56.
  return "011212261000004201" + code + amount + qty + std::string(16, ' ') + mark + " " +
         alternative;
}

// One case: a label printed when a check fails, the ticket line, and the code and amount that
// leggiPesata must return.
struct Caso {
  const char* what;
  std::string line;
  std::string code;
  double amount;
};

TEST(ScaleTicket, ItemLines) {
  // Amounts are in cents, so "00000350" reads 3.50. With quantity 0, or with the '-' mark, the
  // alternative amount is read, and the mark makes it negative. "12AB0000" keeps only its leading
  // "12", giving 0.12.
  const Caso cases[] = {
      {"amount at 25-32", riga("A00001", "00000350", "00350", ' ', "00000999"), "A00001", 3.50},
      {"quantity 0: the alternative amount", riga("A00002", "00000000", "00000", ' ', "00000120"),
       "A00002", 1.20},
      {"voided: the alternative amount, taken off",
       riga("A00003", "00000150", "00150", '-', "00000150"), "A00003", -1.50},
      {"a code with blanks is read as it stands",
       riga("12    ", "00001000", "01000", ' ', "00001000"), "12    ", 10.00},
      {"a short line: nothing to read is 0", "0112122610000042", "", 0},
      {"amount not numeric reads as its leading digits",
       riga("A00001", "12AB0000", "00001", ' ', "00000000"), "A00001", 0.12},
  };
  for (const Caso& c : cases) {
    const Pesata p = leggiPesata(c.line);
    EXPECT_EQ(p.codice, c.code) << c.what;
    EXPECT_DOUBLE_EQ(p.importo, c.amount) << c.what;
  }
}

TEST(ScaleTicket, NamesFromTheBarcode) {
  // A leading "99" marks a ticket barcode. "29…" and the empty string are refused.
  EXPECT_TRUE(eBiglietto("9900042012345"));
  EXPECT_FALSE(eBiglietto("2900042012345"));
  EXPECT_FALSE(eBiglietto(""));
  // Characters 4 to 7 of the barcode ("0042") give the ticket number, and the file name is "sco1"
  // plus that number.
  EXPECT_EQ(fileBiglietto("9900042012345"), "c:\\program files\\zoror\\bilance\\sco10042.dat");
  // Characters 8 to 13: the ticket total and the check digit.
  EXPECT_EQ(codiceBigliettoMancante("9900042012345"), "2222330012345");
}

}  // namespace
