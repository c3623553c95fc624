/*
 * Turns the text of an EAN field into a barcode and an article, looked up in the terminal's
 * database. It also formats an article's cost with VAT for display, falling back to the plain
 * cost.
 */
#include "prices/codici.h"

#include "basic/regional.h"
#include "basic/text.h"
#include "lookup/articoli.h"
#include "lookup/codes.h"
#include "lookup/prezzo.h"

namespace negozio::prices {

namespace {
constexpr double kLimiteCodiceArticolo = 999999999;
}

std::optional<CodiceLetto> leggiCodice(data::Database& terminale, std::string_view campo) {
  const std::string codice = text::trim(lookup::extendTo13(campo));
  const std::optional<double> n = regional::parseNumber(codice);
  if (!n) return std::nullopt;
  CodiceLetto r;
  if (*n < kLimiteCodiceArticolo) {
    // For 12345 the tries are 12345, 1234 and 123. For 5, the second try gives 0 and the search
    // stops there; an input of 0 stops at once.
    for (const double diviso : {1.0, 10.0, 100.0}) {
      const double articolo = regional::intPart(*n / diviso);
      if (articolo <= 0) break;  // no article has code 0
      if (auto b = lookup::firstBarcodeOf(terminale, static_cast<int32_t>(articolo))) {
        // `codart` stays 0 on this path; the caller is told by `daCodiceArticolo` instead.
        r.ean = b->eanare;
        r.daCodiceArticolo = true;
        return r;
      }
    }
  }
  // For example, 8001234 becomes "0000008001234"; `codart` stays 0 when the terminal has no such
  // barcode.
  r.ean = regional::format(*n, "0000000000000");
  if (auto b = lookup::findBarcode(terminale, r.ean)) r.codart = b->codare;
  return r;
}

std::string costoConIva(const Value& costo, const Value& ivart) {
  if (auto c = lookup::costWithVat(costo, ivart)) return *c;
  // Used when lookup::costWithVat gives no value, so the cost is shown as stored.
  return regional::format(costo, "##,##0.00");
}

}  // namespace negozio::prices
