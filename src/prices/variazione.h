#pragma once
// A selling-price change written into the back office: the article's price, margin and markup,
// every barcode of the article marked for a shelf label (the barcodes that carry a price of
// their own take the new one), and a row of the register of price changes saying who changed
// what, when and how. All of it or nothing.
#include <cstdint>
#include <string>

#include "basic/date.h"

namespace negozio::data {
class Database;
}

namespace negozio::prices {

// How the new price was set: typed, from a markup on the cost, from a margin on the price.
enum class Modo { Prezzo, Ricarica, Margine };

// The register of price changes (a table of the back office).
inline constexpr const char* kRegistroPrezzi = "variazioniprezzi";

struct Variazione {
  int32_t codart = 0;
  double prezzo = 0;
  double margine = 0;
  double ricarica = 0;
  Modo modo = Modo::Prezzo;
  std::string terminale;
  DateTime quando;
};

// The code written in the register for each way: "P", "R", "M".
const char* codiceModo(Modo modo);

// Writes the change in one transaction. False, with nothing written, when the price list has
// no such article. A back-office file made before the register existed gets it here, in the
// same transaction.
bool registraVariazione(data::Database& gestionale, const Variazione& v);

}  // namespace negozio::prices
