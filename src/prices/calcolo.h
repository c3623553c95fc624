#pragma once
// The arithmetic of a selling-price change: the price from a markup on the cost (to the cent,
// then to 5 cents so that a shelf price ends in 0 or 5), the margin on the selling price, the
// price from a margin and the markup from a price. Pure functions over numbers: the screens
// read and show the texts, with the rounding rules of src/basic.
#include <optional>

namespace negozio::prices {

// A money value: 4 decimals, halves to even.
double valoreMonetario(double x);

// A price in cents to the nearest 5 cents: ...1 and ...2 go down to ...0, ...3 and ...4 up to
// ...5, ...6 and ...7 down to ...5, ...8 and ...9 up to the next ...0. A negative price is
// rounded as its opposite.
double arrotondaCinqueCentesimi(double prezzo);

// cost + cost x markup / 100, the product a money value; to the cent (halves to even), then to
// 5 cents.
double prezzoDaRicarica(double costo, double ricarica);

// (price - cost) / price x 100 to 2 decimals (halves to even); none for a price of 0.
std::optional<double> margine(double prezzo, double costo);

// cost / (1 - margin / 100); none for a margin of 100 % or more, which no price gives.
std::optional<double> prezzoDaMargine(double costo, double margine);

// (price - cost) / cost x 100; none for a cost of 0.
std::optional<double> ricaricaDaPrezzo(double prezzo, double costo);

}  // namespace negozio::prices
