/*
 * Builds the printer command lines for one barcode label and reads such lines back into
 * EtichettaLetta values for the preview. leggiLavoro parses the B and A lines through campi and
 * numero, resets the current label on each N line and emits it on each P line, so the labels come
 * out in the order they would print.
 */
#include "supplier/etichette.h"

#include <charconv>

#include "basic/regional.h"
#include "platform/files.h"

namespace negozio::supplier {

std::string datiBarcode(std::string_view ean, int32_t numeroOrdine, int32_t riga) {
  std::string dati(ean.substr(0, std::min<size_t>(ean.size(), 20)));
  dati.resize(20, ' ');
  return dati + regional::format(numeroOrdine, "0000") + regional::format(riga, "000") + "0000000";
}

std::string testoComando(std::string_view testo) {
  std::string r;
  r.reserve(testo.size());
  for (char c : testo) {
    if (c == '"')
      r += '\'';
    else if (c == '\\')
      r += '/';
    else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
      r += ' ';
    else
      r += c;
  }
  return r;
}

std::vector<std::string> etichetta(std::string_view dati, std::string_view descrizione,
                                   int32_t codiceArticolo) {
  auto q = [](std::string_view s) { return "\"" + testoComando(s) + "\""; };
  return {"GK\"PCX1\"",
          " ",
          "GK\"PCX2\"",
          " ",
          "GK\"PCX3\"",
          " ",
          "GK\"PCX4\"",
          " ",
          "GK\"PCX5\"",
          " ",
          "I8,1,001",
          " ",
          "OD",
          "Q799,1",
          "q839",
          "S4",
          "D5",
          "ZT",
          "JF",
          " ",
          "N",
          "B100,10,0,1,3,3,300,B," + q(dati),
          "A100,350,0,2,1,1,N," + q(descrizione),
          "A100,380,0,2,1,1,N," + q(kRagioneSociale),
          "A100,410,0,2,1,1,N," + q("Codice art. "),
          "A350,410,0,2,1,1,N," + q(std::to_string(codiceArticolo)),
          "P1"};
}

namespace {

// "B100,10,0,1,3,3,300,B,"data"": the numbers before the quoted text, and the text.
bool campi(std::string_view riga, std::vector<std::string>& numeri, std::string& testo) {
  // The text runs from the first double quote to the last character, which must itself be a quote.
  // Example: B100,10,0,1,3,3,300,B,"X" yields the fields 100, 10, 0, 1, 3, 3, 300, B and the text
  // X. The comma before the quote adds no empty field, because the loop stops once nothing is
  // left.
  const size_t virgolette = riga.find('"');
  if (virgolette == std::string_view::npos || riga.size() < virgolette + 2 || riga.back() != '"')
    return false;
  testo = std::string(riga.substr(virgolette + 1, riga.size() - virgolette - 2));
  numeri.clear();
  std::string_view p = riga.substr(1, virgolette - 1);
  while (!p.empty()) {
    const size_t virgola = p.find(',');
    numeri.emplace_back(p.substr(0, virgola));
    if (virgola == std::string_view::npos) break;
    p.remove_prefix(virgola + 1);
  }
  return true;
}

int numero(const std::vector<std::string>& n, size_t i) {
  int v = 0;
  if (i < n.size()) std::from_chars(n[i].data(), n[i].data() + n[i].size(), v);
  return v;
}

}  // namespace

std::vector<EtichettaLetta> leggiLavoro(const std::vector<std::string>& righe) {
  std::vector<EtichettaLetta> lette;
  EtichettaLetta corrente;
  std::vector<std::string> n;
  std::string testo;
  for (const std::string& inviata : righe) {
    // As the printer gets it: a character Windows-1252 lacks arrives as "?".
    const std::string riga = platform::fromCp1252(platform::toCp1252(inviata));
    if (riga == "N") {
      corrente = {};
    } else if (riga.starts_with('B') && campi(riga, n, testo)) {
      // Fields 0, 1, 4 and 6 are x, y, narrow bar and height: 100, 10, 3 and 300 for the line
      // etichetta writes, with B in field 7 turning the readable line on.
      corrente.x = numero(n, 0);
      corrente.y = numero(n, 1);
      corrente.modulo = numero(n, 4);
      corrente.altezza = numero(n, 6);
      corrente.leggibile = n.size() > 7 && n[7] == "B";
      corrente.dati = testo;
    } else if (riga.starts_with('A') && campi(riga, n, testo)) {
      corrente.scritte.push_back({numero(n, 0), numero(n, 1), testo});
    } else if (riga.starts_with('P')) {
      // Only the label just before is compared, with copie made equal so the count cannot spoil
      // the match. Three identical labels in a row give one entry with copie 3, while X, Y, X
      // gives three entries.
      if (!lette.empty()) {
        EtichettaLetta confronto = corrente;
        confronto.copie = lette.back().copie;
        if (confronto == lette.back()) {
          ++lette.back().copie;
          continue;
        }
      }
      lette.push_back(corrente);
    }
  }
  return lette;
}

}  // namespace negozio::supplier
