#pragma once
// The hand-over of a pre-receipt to a cash register: its rows become transaction records in
// the table `movimentiT` of the register's own database, scale tickets expanded into their
// weighed items, and the pre-receipt is marked transferred ("T").
//
// Two databases, one outcome. The register must never ring a receipt twice nor half of one,
// and a pre-receipt must never look open once the register has it. So:
//   1. the transfer is booked in the back office (`scontriniincassa`, phase "R"), with the
//      rows taken and the ticket files read;
//   2. every record of the receipt, and the key of the transfer (`scontriniricevuti`), go
//      into the register in one transaction;
//   3. the rows are marked "T" and the booking moves to phase "F" in one back-office
//      transaction;
//   4. the ticket files are deleted (only those still holding what was read), then the
//      booking goes.
// A stop anywhere leaves a booking that riprendiTrasferimenti() settles: the register holds
// the key (step 2 happened: steps 3 and 4 are completed) or it does not (nothing happened:
// the booking goes and the pre-receipt stays open, to be sent again). Step 2 and the
// settling both hold the register's write lock while they look at the booking, so a
// settling terminal and a transfer still running never both act.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "receipts/movimenti.h"

namespace negozio::data {
class Database;
class Engine;
}  // namespace negozio::data
namespace negozio::platform {
class DataRoot;
}

namespace negozio::receipts {

enum class Esito {
  Trasferito,
  Vuoto,                 // no row under that number: nothing to send
  GiaTrasferito,         // the pre-receipt is marked already: never sent twice
  InCorso,               // another transfer of it is booked and not settled
  CassaIrraggiungibile,  // the register's database cannot be opened
  BigliettoIlleggibile,  // a ticket file is there but cannot be read
  Interrotto,            // the register did not take it: nothing was written there
};

struct Resoconto {
  Esito esito = Esito::Interrotto;
  int righe = 0;       // pre-receipt rows sent
  int record = 0;      // records written to the register
  double totale = 0;   // the header total
  std::string motivo;  // details for the log
};

// Where a test can stop a transfer as a crash would (the hook throws), or act meanwhile as
// another terminal would (`Letto`: the pre-receipt has been read, nothing booked yet).
enum class Punto { Letto, Prenotato, PrimaDelCommitCassa, InCassa, Marcato, BigliettiEliminati };

class Trasferimento {
 public:
  Trasferimento(data::Engine& engine, const platform::DataRoot& root);
  Resoconto esegui(const Richiesta& r);
  std::function<void(Punto)> guasto;  // tests only

 private:
  data::Engine& engine_;
  const platform::DataRoot& root_;
};

// Settles every booked transfer of the back office (see above). Returns the bookings that
// could not be settled because their register did not answer: their pre-receipts stay
// blocked until a later attempt.
struct Ripresa {
  int completati = 0;
  int annullati = 0;
  std::vector<int> inSospeso;  // pre-receipt numbers
  std::vector<std::string> motivi;
};
Ripresa riprendiTrasferimenti(data::Engine& engine, const platform::DataRoot& root,
                              const std::string& gestionale,
                              const std::function<void(Punto)>& guasto = {});

// The pre-receipt's state as the other screens need it.
enum class Stato { Nuovo, Aperto, Trasferito, InCassa };
Stato statoScontrino(data::Database& gestionale, int oper);

// Deletes every row of a pre-receipt in one statement, unless a transfer of it is booked:
// false then, and nothing is deleted.
bool eliminaScontrino(data::Database& gestionale, int oper);

}  // namespace negozio::receipts
