#pragma once
// Steps of the confirmation loops that several screens share: the article of a working
// line in the back office's price list, the 13-digit form of its barcode, and the stock
// counters recomputed after a line moved goods.
#include <cstdint>
#include <string>
#include <string_view>

#include "basic/value.h"

namespace negozio::data {
class TableRecordset;
}

namespace negozio::transfer {

inline constexpr const char* kArticoloNonTrovato = "Articolo non Trovato !!!!!!!";

// What a document line takes from the article master `listi01`.
struct ArticoloListino {
  bool trovato = false;
  int32_t codice = 0;             // the working line's codcasa, found or not
  std::string descrizione;        // 35 characters
  double imballo = 0;             // pack size
  double costo = 0;               // unit cost (przart or cofart, per screen)
  Value iva = Value(int64_t{0});  // VAT code as stored
  std::string unita = "00";       // unit of measure, 2 characters
  std::string gruppo;             // group description, 20 characters
};

// Seeks `listi01` (index "primary" set by the caller) with `codcasa`; `campoCosto` names
// the cost field ("przart" or "cofart"). Missing numbers of a found article count as 0.
ArticoloListino cercaArticolo(data::TableRecordset& listi01, int32_t codcasa,
                              std::string_view campoCosto);

// A barcode shorter than 13 characters (trailing blanks aside) gets leading zeros up to
// 13; longer ones stay.
std::string eanNormalizzato(std::string_view eanrig);

// What one transferred line records on its article and barcode: a quantity moving into a
// stock counter ("qacq"/"eacq" goods received, "qres"/"eres" goods returned), and the
// article's last packages and day ("qultcar"/"dultcar", "colliuo"/"datauo"). A name left
// null records nothing of that kind.
struct Movimento {
  const char* campoListino = nullptr;
  const char* campoEan = nullptr;
  double quantita = 0;
  const char* campoColli = nullptr;
  const char* campoData = nullptr;
  double colli = 0;
};

// Records `m` with one edit of the article (index "primary", key codcasa) and one of the
// barcode (index "keyean", key the normalised EAN); a counter that moved has its stock
// recomputed in the same edit. A record not found is skipped.
void registraMovimento(data::TableRecordset& listi01, data::TableRecordset& codean, int32_t codcasa,
                       const std::string& ean, const Movimento& m, const Value& oggi);

// Stock after a movement: in `listi01` (index "primary", key codcasa) qgia and valgia, in
// `codean` (index "keyean", key the normalised EAN) egia. A record not found is skipped.
void ricalcolaGiacenze(data::TableRecordset& listi01, data::TableRecordset& codean, int32_t codcasa,
                       const std::string& ean);

}  // namespace negozio::transfer
