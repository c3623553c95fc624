// The ticket files the scales leave on disk and the "99" barcodes that name them, on any
// bytes. Each line reads as one weighed item whose scale code is at most 6 characters and
// whose amount is a finite number of euros; a barcode gives a ticket file under the scales'
// folder and a whole-ticket code beginning "2222330" of at most 13 characters.
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "basic/text.h"
#include "fuzz_check.h"
#include "platform/files.h"
#include "receipts/biglietto.h"

using namespace negozio;
using negozio::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string utf8 = platform::fromCp1252(bytes);
  std::istringstream in(utf8);
  for (std::string line; std::getline(in, line);) {
    const receipts::Pesata p = receipts::leggiPesata(line);
    check(text::length(p.codice) <= 6, "scale code longer than its 6 columns", line);
    check(std::isfinite(p.importo), "item amount is not a number", line);
  }
  const std::string prefix = "c:\\program files\\zoror\\bilance\\sco1";
  const std::string file = receipts::fileBiglietto(utf8);
  check(file.compare(0, prefix.size(), prefix) == 0 && text::right(file, 4) == ".dat",
        "ticket file outside the scales' folder", utf8);
  check(text::length(file) <= text::length(prefix) + 8, "ticket number longer than 4", utf8);
  const std::string missing = receipts::codiceBigliettoMancante(utf8);
  check(missing.compare(0, 7, "2222330") == 0 && text::length(missing) <= 13,
        "whole-ticket code out of its form", utf8);
  return 0;
}
