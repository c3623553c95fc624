#include "supplier/anteprima.h"

#include <zint.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "basic/text.h"
#include "platform/files.h"

namespace negozio::supplier {

namespace {

std::string xml(std::string_view s) {
  std::string r;
  for (char c : s) {
    switch (c) {
      case '&':
        r += "&amp;";
        break;
      case '<':
        r += "&lt;";
        break;
      case '>':
        r += "&gt;";
        break;
      case '"':
        r += "&quot;";
        break;
      default:
        r += c;
    }
  }
  return r;
}

std::string numero(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.2f", v);
  std::string s = b;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

// The bars of `e` as rectangles at the label's dots, and in `fine` the dot where they end;
// empty text when the data cannot be encoded (the preview then says so where the bars
// would be).
std::string barre(const EtichettaLetta& e, double& fine) {
  std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> s(ZBarcode_Create(), &ZBarcode_Delete);
  if (!s) return {};
  s->symbology = BARCODE_CODE128;
  s->show_hrt = 0;
  s->input_mode = DATA_MODE;
  // The printer receives Windows-1252 bytes: the bars encode those.
  const std::string bytes = platform::toCp1252(e.dati);
  if (ZBarcode_Encode_and_Buffer_Vector(s.get(),
                                        reinterpret_cast<const unsigned char*>(bytes.data()),
                                        static_cast<int>(bytes.size()), 0) >= ZINT_ERROR ||
      !s->vector || s->width <= 0)
    return {};
  float da = 1e9f, a = 0;
  for (auto* r = s->vector->rectangles; r; r = r->next) {
    da = std::min(da, r->x);
    a = std::max(a, r->x + r->width);
  }
  // One module of the library's drawing is one narrow bar of the printer.
  const double scala = e.modulo * s->width / double(a - da);
  fine = e.x + (a - da) * scala;
  std::string svg;
  for (auto* r = s->vector->rectangles; r; r = r->next)
    svg += "<rect x=\"" + numero(e.x + (r->x - da) * scala) + "\" y=\"" + std::to_string(e.y) +
           "\" width=\"" + numero(r->width * scala) + "\" height=\"" + std::to_string(e.altezza) +
           "\"/>";
  return svg;
}

// Font 2 of the printer: characters 10 dots wide and 16 high.
std::string scritta(int x, int y, std::string_view testo, const char* extra = "") {
  return "<text x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y + 14) +
         "\" font-size=\"16\"" + extra + " xml:space=\"preserve\">" + xml(testo) + "</text>";
}

}  // namespace

std::string svgEtichetta(const EtichettaLetta& e) {
  const std::string w = std::to_string(kLarghezzaPunti), h = std::to_string(kAltezzaPunti);
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
                    "\" viewBox=\"0 0 " + w + " " + h +
                    "\" font-family=\"DejaVu Sans Mono,monospace\">"
                    "<rect width=\"" +
                    w + "\" height=\"" + h + "\" fill=\"#fff\"/><g fill=\"#000\">";
  double fine = 0;
  const std::string b = barre(e, fine);
  if (!b.empty()) {
    svg += b;
    // The printer cuts what lies past the label's edge: the operator is shown it here.
    if (fine > kLarghezzaPunti)
      svg += scritta(e.x, kAltezzaPunti - 60,
                     "Il codice a barre supera il bordo dell'etichetta di " +
                         std::to_string(static_cast<int>(fine) - kLarghezzaPunti) + " punti",
                     " fill=\"#c00000\"");
  } else if (!e.dati.empty()) {
    svg += scritta(e.x, e.y + e.altezza / 2, "Codice a barre non rappresentabile");
  }
  if (e.leggibile) svg += scritta(e.x, e.y + e.altezza + 6, e.dati);
  for (const Scritta& s : e.scritte) svg += scritta(s.x, s.y, s.testo);
  return svg + "</g></svg>";
}

std::string immagineEtichetta(const EtichettaLetta& e) {
  return "data:image/svg+xml;base64," + text::base64(svgEtichetta(e));
}

}  // namespace negozio::supplier
