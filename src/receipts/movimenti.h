#pragma once
// What a pre-receipt becomes in a register: one `movimentiT` record per row, in the order
// of the rows, with the row counter `bns`; a scale ticket row expanded into the ticket's
// items (each with its ticket row's counter), and the receipt's total on its own header.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "basic/date.h"
#include "basic/value.h"

namespace negozio::data {
class Connection;
}
namespace negozio::platform {
class DataRoot;
}

namespace negozio::receipts {

struct Richiesta {
  int oper = 0;            // pre-receipt number
  int numcassa = 0;        // register 1, 2 or 3
  std::string gestionale;  // back-office database (Windows path)
  std::string cassa;       // register database (Windows path)
  std::string terminale;   // who transfers, recorded with the booking
  DateTime adesso;
};

// A ticket file read for the receipt: deleted once the register has it, if it still holds
// what was read.
struct Biglietto {
  std::string file;      // Windows name
  std::string impronta;  // fingerprint of the bytes read
};

struct Piano {
  std::vector<std::vector<Value>> record;  // fields in the order of kInserisci
  std::vector<int64_t> righe;              // rowids of the pre-receipt's rows
  std::vector<Biglietto> biglietti;
  bool giaTrasferito = false;  // a row is marked "T" already
  double totale = 0;           // on the header record
};

// The statement that writes one record, every field of `movimentiT` in order.
extern const char* const kInserisci;

// Reads the pre-receipt and its ticket files (FileError when a ticket cannot be read).
Piano preparaMovimenti(data::Connection& gestionale, const platform::DataRoot& root,
                       const Richiesta& r);

// Fingerprint of a file's bytes.
std::string impronta(std::string_view bytes);

}  // namespace negozio::receipts
