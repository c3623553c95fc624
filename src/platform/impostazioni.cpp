/*
 * Reads the settings file into a map of lower-cased keys and trimmed values, then turns the keys
 * that concern labels into a StampanteEtichette, starting from its defaults. A missing file opens
 * as an empty stream, so every key is absent and the defaults stand. Any malformed line or value
 * throws ConversionError.
 */
#include "platform/impostazioni.h"

#include <fstream>
#include <map>

#include "basic/errors.h"
#include "basic/text.h"

namespace negozio::platform {

namespace fs = std::filesystem;

namespace {

std::map<std::string, std::string> leggiChiavi(const fs::path& file) {
  std::map<std::string, std::string> chiavi;
  std::ifstream in(file);
  std::string riga;
  while (std::getline(in, riga)) {
    if (!riga.empty() && riga.back() == '\r') riga.pop_back();
    const std::string t = text::trim(riga);
    if (t.empty() || t[0] == '#') continue;
    const size_t uguale = t.find('=');
    if (uguale == std::string::npos) throw ConversionError("impostazioni: riga senza '=': " + t);
    // A key given twice keeps its last value; keys compare without case, values keep theirs.
    chiavi[text::lower(text::trim(t.substr(0, uguale)))] = text::trim(t.substr(uguale + 1));
  }
  return chiavi;
}

int intero(const std::string& chiave, const std::string& valore, int min, int max) {
  size_t usati = 0;
  int n = 0;
  try {
    n = std::stoi(valore, &usati);
  } catch (const std::exception&) {
    usati = 0;
  }
  // Leftover text is rejected, so "5s" fails although stoi reads 5.
  if (usati == 0 || usati != valore.size() || n < min || n > max)
    throw ConversionError("impostazioni: valore non valido per " + chiave + ": " + valore);
  return n;
}

}  // namespace

std::string StampanteEtichette::nome() const {
  switch (tipo) {
    case Tipo::Tcp:
      return host + ":" + std::to_string(porta);
    case Tipo::Cups:
      return coda;
    case Tipo::Cartella:
      break;
  }
  return cartella.string();
}

StampanteEtichette leggiStampanteEtichette(const fs::path& dataRoot) {
  const auto chiavi = leggiChiavi(dataRoot / kFileImpostazioni);
  auto valore = [&](const char* chiave) {
    auto it = chiavi.find(chiave);
    return it == chiavi.end() ? std::string() : it->second;
  };
  StampanteEtichette s;
  const std::string cartella = valore("etichette.cartella");
  // An absolute setting replaces dataRoot entirely, by std::filesystem's operator/.
  s.cartella = cartella.empty() ? dataRoot / "etichette" : dataRoot / fs::path(cartella);
  if (const std::string a = valore("etichette.attesa"); !a.empty())
    s.attesaSecondi = intero("etichette.attesa", a, 1, 600);

  // "cartella", "tcp HOST:PORTA" (9100 when no port is given) or "cups CODA".
  const std::string stampante = valore("etichette.stampante");
  const size_t spazio = stampante.find(' ');
  // An empty setting gives an empty tipo, keeping the spool folder; "cartella" with more text
  // falls through to the error.
  const std::string tipo = text::lower(stampante.substr(0, spazio));
  const std::string resto =
      spazio == std::string::npos ? std::string() : text::trim(stampante.substr(spazio + 1));
  if (tipo.empty() || (tipo == "cartella" && resto.empty())) return s;
  if (tipo == "tcp" && !resto.empty()) {
    s.tipo = StampanteEtichette::Tipo::Tcp;
    const size_t duepunti = resto.rfind(':');
    s.host = resto.substr(0, duepunti);
    if (duepunti != std::string::npos)
      s.porta = intero("etichette.stampante", resto.substr(duepunti + 1), 1, 65535);
    if (!s.host.empty()) return s;
  } else if (tipo == "cups" && !resto.empty()) {
    s.tipo = StampanteEtichette::Tipo::Cups;
    s.coda = resto;
    return s;
  }
  throw ConversionError("impostazioni: stampante etichette non valida: " + stampante);
}

}  // namespace negozio::platform
