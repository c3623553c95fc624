#pragma once
// The line layout of INVE1.dat, the inventory file read by programs outside the terminal:
// the EAN in 13 characters, the quantity in 4, no separator (CR LF follow in the file).
#include <string>

#include "basic/value.h"

namespace negozio::entry {

inline constexpr size_t kLarghezzaEanInve1 = 13;
inline constexpr size_t kLarghezzaQuantitaInve1 = 4;

// `eanrig` cut or blank-padded to 13 characters, then `quantita` with the pattern "0000"
// keeping its first 4 characters (10000 gives "1000"). A line without EAN gets 13 blanks and
// one without quantity "0000", so that every line keeps its 17 characters; a control
// character in the code is written as a blank.
std::string rigaInve1(const Value& eanrig, const Value& quantita);

}  // namespace negozio::entry
