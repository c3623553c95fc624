#pragma once
// The barcode labels of a supplier order, in the label printer's own command language: one
// label is 27 command lines; a job holds the labels of one order line, one per package.
// The preview reads the same lines back, so what is shown is what the printer gets.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace negozio::supplier {

inline constexpr const char* kRagioneSociale = "MIRTO SRL";
inline constexpr int kLarghezzaPunti = 839;  // label width in printer dots
inline constexpr int kAltezzaPunti = 799;    // label length in printer dots

// The barcode: EAN left-aligned in 20 characters, order number ("0000"), line number
// ("000"), seven zeros. Larger numbers widen their field.
std::string datiBarcode(std::string_view ean, int32_t numeroOrdine, int32_t riga);

// A text between the double quotes of a command: a double quote or a backslash would end or
// escape the string early and a line break would split the command, so they are replaced
// (double quote by apostrophe, backslash by slash, control characters by a blank).
std::string testoComando(std::string_view testo);

// The 27 lines of one label.
std::vector<std::string> etichetta(std::string_view dati, std::string_view descrizione,
                                   int32_t codiceArticolo);

// One label as the printer would draw it.
struct Scritta {
  int x = 0, y = 0;
  std::string testo;

  bool operator==(const Scritta&) const = default;
};
struct EtichettaLetta {
  int x = 0, y = 0, altezza = 0, modulo = 0;  // barcode position, bar height, narrow bar
  std::string dati;
  bool leggibile = false;  // human-readable line under the bars
  std::vector<Scritta> scritte;
  int copie = 1;

  bool operator==(const EtichettaLetta&) const = default;
};

// The labels of a job, in order; a label repeated with nothing changed is counted in
// `copie` of the first. Lines that are not barcode, text or print commands are skipped.
// Texts read as the printer receives them, in Windows-1252.
std::vector<EtichettaLetta> leggiLavoro(const std::vector<std::string>& righe);

}  // namespace negozio::supplier
