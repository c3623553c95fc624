#pragma once
// Where the fields of the stock-count, goods-received, returns and supplier-order screens
// stand: one drawing for all four, each screen naming its own labels and database.
#include <string>

#include "lookup/immissione.h"

namespace negozio::entry {

lookup::Scheda schedaRighe(std::string nome, std::string titolo, std::string totale);

}  // namespace negozio::entry
