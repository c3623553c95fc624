#include "entry/inve1.h"

#include "basic/regional.h"
#include "basic/text.h"

namespace negozio::entry {

std::string rigaInve1(const Value& eanrig, const Value& quantita) {
  std::string ean = eanrig.isNull() ? std::string() : eanrig.toText();
  // A control character stored in a code would break the fixed layout (a CR LF splits the
  // line): it is written as a blank.
  for (char& c : ean)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  const std::string qta = quantita.isNull() ? "0000" : regional::format(quantita, "0000");
  return text::padRight(ean, kLarghezzaEanInve1) + text::padRight(qta, kLarghezzaQuantitaInve1);
}

}  // namespace negozio::entry
