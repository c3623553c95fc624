// The arithmetic of a price change: the worked examples of the price list (markup on the cost,
// cent and 5-cent rounding, margin), the guards against a margin of 100 % and a cost of 0, and
// properties over many costs and markups: the price from a markup always ends on 0 or 5 cents,
// lies within 2.5 cents of the computed one, and computing the markup back from it gives the
// same price again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "basic/regional.h"
#include "prices/calcolo.h"

using namespace negozio;
using namespace negozio::prices;

namespace {

int64_t centesimi(double prezzo) {
  return std::llround(prezzo * 100);
}

TEST(PrezziCalcolo, ExamplesOfThePriceList) {
  struct Case {
    double costo, ricarica, prezzo, margine;
  } cases[] = {
      {1.22, 30, 1.60, 23.75},        // 1,22 + 0,366 = 1,586 -> 1,59 -> 1,60
      {10.00, 25.2, 12.50, 20},       // 12,52 -> 12,50
      {10.00, 25.3, 12.55, 20.32},    // 12,53 -> 12,55
      {10.00, 25.7, 12.55, 20.32},    // 12,57 -> 12,55
      {10.00, 25.8, 12.60, 20.63},    // 12,58 -> 12,60
      {10.00, 25.5, 12.55, 20.32},    // already on 5 cents
      {10.00, 26, 12.60, 20.63},      // already on 0
      {2.00, 1000.99, 22.00, 90.91},  // 22,0198 -> 22,02 -> 22,00
      {2.00, -10, 1.80, -11.11},      // a negative markup sells below cost
      // The product is a money value (4 decimals, halves to even), then the price is rounded
      // to the cent with halves to even: 1,00 x 12,5 % = 0,125 -> 1,125 -> 1,12 -> 1,10.
      {1.00, 12.5, 1.10, 9.09},
      {1.00, 13.5, 1.15, 13.04},  // 1,135 -> 1,14 -> 1,15
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.costo) + " + " + std::to_string(c.ricarica) + "%");
    const double p = prezzoDaRicarica(c.costo, c.ricarica);
    EXPECT_EQ(centesimi(p), centesimi(c.prezzo));
    ASSERT_TRUE(margine(p, c.costo));
    EXPECT_EQ(regional::format(*margine(p, c.costo), "##0.00"),
              regional::format(c.margine, "##0.00"));
  }
}

TEST(PrezziCalcolo, FiveCentRoundingByLastDigit) {
  struct Case {
    double da, a;
  } cases[] = {{12.50, 12.50}, {12.51, 12.50}, {12.52, 12.50}, {12.53, 12.55},  {12.54, 12.55},
               {12.55, 12.55}, {12.56, 12.55}, {12.57, 12.55}, {12.58, 12.60},  {12.59, 12.60},
               {0.01, 0.00},   {0.03, 0.05},   {9.98, 10.00},  {-12.53, -12.55}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.da);
    EXPECT_EQ(centesimi(arrotondaCinqueCentesimi(c.da)), centesimi(c.a));
  }
}

TEST(PrezziCalcolo, GuardsAgainstDivisionsByZero) {
  EXPECT_FALSE(margine(0, 1.22));
  EXPECT_FALSE(ricaricaDaPrezzo(1.60, 0));
  EXPECT_FALSE(prezzoDaMargine(1.22, 100));
  EXPECT_FALSE(prezzoDaMargine(1.22, 150));
  ASSERT_TRUE(prezzoDaMargine(1.22, 99.99));
  EXPECT_GT(*prezzoDaMargine(1.22, 99.99), 0);
  // The price from a margin is not rounded to 5 cents.
  EXPECT_EQ(regional::format(*prezzoDaMargine(1.22, 25), "##0.00"), "1,63");
  EXPECT_EQ(regional::format(*prezzoDaMargine(1.22, -10), "##0.00"), "1,11");
  // A cost of 0 gives a price of 0 whatever the markup.
  EXPECT_EQ(prezzoDaRicarica(0, 30), 0);
}

// Costs from 1 cent to 499,99 and markups from -99 to 1000 % with two decimals, on a grid
// that strides through the cents and the decimals of the markup.
TEST(PrezziCalcolo, PriceFromMarkupEndsOnFiveCentsNearTheExactPriceAndIsStable) {
  for (int64_t costoCent = 1; costoCent < 50000; costoCent += 37) {
    const double costo = costoCent / 100.0;
    for (int64_t ricaricaCent = -9900; ricaricaCent <= 100000; ricaricaCent += 1013) {
      const double ricarica = ricaricaCent / 100.0;
      const double p = prezzoDaRicarica(costo, ricarica);
      const double esatto = costo + valoreMonetario(costo * ricarica / 100);
      SCOPED_TRACE(std::to_string(costo) + " + " + std::to_string(ricarica) + "%");
      ASSERT_EQ(centesimi(p) % 5, 0) << p;
      ASSERT_LE(std::fabs(p - esatto), 0.025 + 1e-9) << p;
      if (p <= 0) continue;
      // The markup the screen shows for that price (two decimals) gives the price back.
      const auto r = ricaricaDaPrezzo(p, costo);
      ASSERT_TRUE(r);
      const double mostrata = regional::cdbl(regional::format(*r, "###,##0.00"));
      ASSERT_EQ(centesimi(prezzoDaRicarica(costo, mostrata)), centesimi(p)) << mostrata;
    }
  }
}

}  // namespace
