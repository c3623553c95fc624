#include "state/modulo1.h"

#include <cmath>
#include <utility>

#include "basic/regional.h"
#include "basic/text.h"

namespace negozio {

Modulo1::Modulo1(std::string terminalName) : terminalName_(std::move(terminalName)) {}

std::string Modulo1::formatImporto(Value& value, bool centesimi) {
  if (value.isNull() || (value.isText() && value.text().empty())) value = Value(0);
  std::string s = value.toText();
  if (s.empty()) s.assign(1, '0');
  // Bare digits typed on the keypad are cents.
  if (text::instrRev(s, ".") + text::instrRev(s, ",") == 0 && centesimi)
    s = regional::plainNumber(regional::cdbl(s) / 100);
  // A decimal dot (it comes after the last comma): swap the two separators throughout.
  if (text::instrRev(s, ".") > text::instrRev(s, ",")) {
    s = text::replace(s, ",", "JKL");
    s = text::replace(s, ".", ",");
    s = text::replace(s, "JKL", ".");
  }
  return regional::format(Value(s), "#,###,##0.00");
}

void Modulo1::formattaImporto() {
  Value v(importo);
  importo = formatImporto(v, true);
}

// The old call filled a 32-character buffer, so a name of up to 31 characters came back
// whole with its null; a longer name made the call fail. Here the name is always known,
// so a longer one is returned whole, followed by the null, like a short one.
std::string Modulo1::getNomeUser() const {
  return terminalName_ + '\0';
}

std::string Modulo1::orderTable(const std::string& nomeUtente) {
  for (char n = '2'; n <= '6'; ++n)
    if (nomeUtente == std::string("TERM") + n) return std::string("ordine") + n;
  return "ordine";
}

std::string Modulo1::orderTableQuery(const std::string& nomeUtente) {
  return "SELECT * FROM " + orderTable(nomeUtente) + "  ";
}

std::string Modulo1::tabellaOrdine() const {
  return orderTable(text::trim(nomeUtente));
}

double Modulo1::verticalScale() const {
  return altezzaSchermo == 0 ? 1.0 : altezzaSchermo / 11520.0;
}

// Rounded to the nearest twip.
int Modulo1::stretch(int designTop) const {
  return static_cast<int>(std::lround(designTop * verticalScale()));
}

void Modulo1::toggleVerso() {
  verso = verso == "DESC" ? "ASC " : "DESC";
}

}  // namespace negozio
