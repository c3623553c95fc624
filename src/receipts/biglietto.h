#pragma once
// The tickets the store's scales leave on disk: a "99" barcode printed on the ticket names
// the file "c:\program files\zoror\bilance\sco1NNNN.dat" (NNNN: characters 4 to 7 of the
// barcode), a text file of one fixed-column line per weighed item.
#include <string>
#include <string_view>

namespace negozio::receipts {

// A barcode that stands for a whole scale ticket.
bool eBiglietto(std::string_view ean);
// The Windows name of the ticket file of a "99" barcode.
std::string fileBiglietto(std::string_view ean);
// The code a ticket goes under when its file is missing: "2222330" followed by the ticket
// total and its check digit (characters 8 to 13 of the barcode).
std::string codiceBigliettoMancante(std::string_view ean);

// One weighed item of a ticket line.
struct Pesata {
  std::string codice;  // scale article code, positions 19-24 (matched to codean.codbil)
  double importo = 0;  // euros; negative for an item voided on the scale
};

// Reads an item line. The amount is positions 25-32 in cents; an item weighed with
// quantity 0 (positions 33-37) and a voided one ("-" at position 54) carry it at positions
// 56-63 instead. A voided item is given back negative so that the register takes it off.
Pesata leggiPesata(std::string_view riga);

}  // namespace negozio::receipts
