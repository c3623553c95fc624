#pragma once
// Document numbers of the back office. `tipodoc` maps a document type to its numbering type;
// `numeri` keeps, per user code, numbering type and year, the last number given; the header
// tables hold the documents themselves. None of these operations opens a transaction of its
// own: a confirmation takes and records its number on the connection it writes the document
// with, inside its own transaction, so the number and the document commit together.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "basic/value.h"

namespace negozio::data {

class Database;

// The numbering type of a document type: `tipoDoc` is blank-padded to 12 characters, as the
// headers carry it, and finds the type whether `tipodoc` stores the code padded or not.
// `numeratore` comes back cut or blank-padded to 2 characters; nullopt when the type is
// missing.
std::optional<std::string> cercaTipoDoc(Database& db, std::string_view tipoDoc);

struct NumeriTestate {
  int32_t prossimo = 1;  // next free number of the year
  int32_t ultimo = 0;    // last existing one: prossimo - 1
};

// A narrower choice of headers, written by the program (never by the operator) with one `?`
// for each value, in order: {"cliente = ? AND regis <> 'R'", {Value(codfor)}}.
struct Condizione {
  std::string testo;
  std::vector<Value> valori;
};

// Next free number of `anno` in a header table of the catalogue (`testa`, `testaof`,
// `reste`, ...): its highest `numero` of the year + 1, or 1 for a year without documents.
// A table outside the catalogue is a DatabaseError.
NumeriTestate prossimoDaTestate(Database& db, std::string_view tabella, int32_t anno,
                                const Condizione& condizione = {});

// Next number from the counter of (`codUtente`, `tipo` as 2 characters, `anno`): its
// `ultnum` + 1 (a counter without a number yet gives 1); nullopt when there is no counter.
std::optional<int32_t> prossimoDaNumeri(Database& db, int16_t codUtente, std::string_view tipo,
                                        int32_t anno);

// Records `numDoc` as the counter's last number: `ultnum` takes it as it is, lower or not.
// User code 0 stands for 1. Without a counter nothing is recorded; returns whether one was.
bool registraNumero(Database& db, int16_t codUtente, std::string_view tipo, int32_t anno,
                    int32_t numDoc);

}  // namespace negozio::data
