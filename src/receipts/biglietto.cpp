/*
 * Reads the scale tickets' barcodes and item lines by fixed character positions, counted from 1 as
 * the header states.
 */
#include "receipts/biglietto.h"

#include "basic/regional.h"
#include "basic/text.h"

namespace negozio::receipts {

// An empty or short barcode never matches.
bool eBiglietto(std::string_view ean) {
  return text::left(ean, 2) == "99";
}

std::string fileBiglietto(std::string_view ean) {
  return "c:\\program files\\zoror\\bilance\\sco1" + text::mid(ean, 4, 4) + ".dat";
}

std::string codiceBigliettoMancante(std::string_view ean) {
  return "2222330" + text::mid(ean, 8, 6);
}

Pesata leggiPesata(std::string_view riga) {
  Pesata p;
  p.codice = text::mid(riga, 19, 6);
  // For example "00001250" in positions 25-32 gives 12.50 euros.
  const double importo = regional::val(text::mid(riga, 25, 8)) / 100;
  const double alternativo = regional::val(text::mid(riga, 56, 8)) / 100;
  const double quantita = regional::val(text::mid(riga, 33, 5));
  p.importo = quantita == 0 ? alternativo : importo;
  // A voided item always takes the alternative amount, whatever its quantity.
  if (text::mid(riga, 54, 1) == "-") p.importo = -alternativo;
  return p;
}

}  // namespace negozio::receipts
