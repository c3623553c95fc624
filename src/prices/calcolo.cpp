/*
 * Price arithmetic for the price screens. Money values are rounded half to even, either to 4
 * decimals or to the cent. A price is then moved to the nearest 5 cents on an integer count of
 * cents. The margin and markup functions return none where their divisor would be zero.
 */
#include "prices/calcolo.h"

#include <cmath>
#include <cstdint>

#include "basic/regional.h"

namespace negozio::prices {

double valoreMonetario(double x) {
  return regional::roundHalfEven(x, 4);
}

double arrotondaCinqueCentesimi(double prezzo) {
  // On whole cents, so that no binary noise decides a digit.
  const int64_t centesimi = std::llround(regional::roundHalfEven(prezzo, 2) * 100);
  // The sign is taken off so that % 10 gives 0..9; -1.27 becomes 127, then 125, then -1.25.
  const int64_t segno = centesimi < 0 ? -1 : 1;
  int64_t c = centesimi * segno;
  switch (c % 10) {
    case 1:
    case 2:
      c -= c % 10;
      break;
    case 3:
    case 4:
      c += 5 - c % 10;
      break;
    case 6:
    case 7:
      c -= c % 10 - 5;
      break;
    case 8:
    case 9:
      c += 10 - c % 10;
      break;
    default:
      break;
  }
  return static_cast<double>(c * segno) / 100;
}

double prezzoDaRicarica(double costo, double ricarica) {
  const double c = valoreMonetario(costo);
  // Cost 2.37 with markup 30: 2.37 + 0.711 = 3.081, 3.08 to the cent, and 3.10 after rounding to 5
  // cents.
  const double p = regional::roundHalfEven(c + valoreMonetario(c * ricarica / 100), 2);
  return arrotondaCinqueCentesimi(p);
}

std::optional<double> margine(double prezzo, double costo) {
  if (prezzo == 0) return std::nullopt;
  return regional::roundHalfEven((prezzo - costo) / prezzo * 100, 2);
}

std::optional<double> prezzoDaMargine(double costo, double margine) {
  // A margin of exactly 100 would divide by zero; a negative margin is allowed and gives a price
  // below cost.
  if (margine >= 100) return std::nullopt;
  return costo / (1 - margine / 100);
}

std::optional<double> ricaricaDaPrezzo(double prezzo, double costo) {
  if (costo == 0) return std::nullopt;
  return (prezzo - costo) / costo * 100;
}

}  // namespace negozio::prices
