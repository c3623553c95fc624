/*
 * Builds a demo store that comes out the same on every run: a list of twenty suppliers and a list
 * of articles, each ready with prices, stock, an offer and barcodes. `articles` first turns the
 * fixed showcase drafts into articles, then random drafts drawn from the category tables, and
 * passes each draft through one `Generator`. The generator keeps a single seeded random sequence
 * and counters for scale codes and EANs across all of its calls. Every draw moves that sequence
 * on, so changing the order or the number of draws changes every article made after that point.
 */
#include "app/demo_articles.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <stdexcept>

namespace negozio::app::demo {
namespace {

// The standard fixes mt19937's output, and the mapping to ranges is ours, so the store is
// the same with every compiler and library.
class Random {
 public:
  explicit Random(uint32_t seed) : g_(seed) {}
  uint32_t next() { return static_cast<uint32_t>(g_()); }
  // Inclusive range taken by modulo, so `hi` must not be below `lo`. For example, `between(0, 99)`
  // is `next() % 100`.
  int between(int lo, int hi) {
    return lo + static_cast<int>(next() % static_cast<uint32_t>(hi - lo + 1));
  }
  // True for 0..percent-1 out of 100 equal values, so `chance(30)` holds on 30 of them.
  bool chance(int percent) { return between(0, 99) < percent; }
  template <class T>
  const T& pick(const std::vector<T>& v) {
    // `v` must not be empty. A one-element vector still uses up a draw, which keeps later draws in
    // step.
    return v[static_cast<size_t>(between(0, static_cast<int>(v.size()) - 1))];
  }

 private:
  std::mt19937 g_;
};

struct Product {
  const char* name;
  // An empty variant adds no word, because `describe` skips empty words.
  std::vector<const char*> variants;  // "" for none
  std::vector<const char*> sizes;     // "AL KG": sold by weight
  const char* unit;
};

enum class Brands { None, Food, Household };

struct Category {
  const char* group;
  std::vector<Product> products;
  std::vector<int> packs;
  std::vector<const char*> vats;
  int costLo, costHi;  // list cost in cents (per kilogram for weight articles)
  // Supplier codes as numbered by `suppliers()`; a code with no match falls back to the first
  // supplier.
  std::vector<int> suppliers;
  Brands brands;
  bool faceValue = false;  // top-ups and gift cards: the price is the value in the size
};

const std::vector<const char*> kFoodBrands = {
    "MONTEVERDE",   "CASCINA BELLA", "VALLE D'ORO", "SOLE DEL SUD", "ANTICA MACINA",
    "BORGO ANTICO", "DOLCE COLLE",   "SAN MARCO",   "LA GENUINA",   "CAMPO FIORITO"};
const std::vector<const char*> kHouseholdBrands = {"BIANCONEVE", "CASA PULITA", "PRIMAVERA",
                                                   "LINDA", "FRESCHEZZA"};

// Built once on first use. There are 17 entries, in the same order as `kCategoryWeights`. The two
// face-value entries share the "EDICOLA E SERVIZI" group but differ in VAT code.
const std::vector<Category>& categories() {
  static const std::vector<Category> list = {
      {"PASTA E RISO",
       {{"PASTA",
         {"SPAGHETTI", "PENNE RIGATE", "FUSILLI", "RIGATONI", "LINGUINE", "FARFALLE", "ORECCHIETTE",
          "PACCHERI"},
         {"500G", "1KG"},
         "PZ"},
        {"RISO", {"CARNAROLI", "ARBORIO", "PARBOILED", "BASMATI"}, {"1KG", "500G"}, "PZ"}},
       {12, 24},
       {"4"},
       45,
       250,
       {1, 18},
       Brands::Food},
      {"LATTICINI",
       {{"LATTE",
         {"INTERO FRESCO", "PARZ. SCREMATO", "UHT INTERO", "SENZA LATTOSIO"},
         {"1L", "500ML"},
         "LT"},
        {"YOGURT", {"BIANCO", "ALLA FRAGOLA", "GRECO", "AI MIRTILLI"}, {"125GX2", "500G"}, "CF"},
        {"MOZZARELLA", {"FIOR DI LATTE", "DI BUFALA"}, {"125G", "250G"}, "PZ"},
        {"BURRO", {"", "CENTRIFUGA"}, {"250G", "125G"}, "PZ"}},
       {6, 12},
       {"4"},
       40,
       320,
       {2, 9},
       Brands::Food},
      {"OLIO E CONDIMENTI",
       {{"OLIO", {"EXTRA VERGINE", "DI SEMI GIRASOLE", "DI OLIVA"}, {"1L", "750ML", "500ML"}, "LT"},
        {"ACETO", {"DI VINO BIANCO", "BALSAMICO DI MODENA"}, {"500ML", "250ML"}, "PZ"},
        {"SALE MARINO", {"FINO", "GROSSO"}, {"1KG"}, "PZ"}},
       {6, 12},
       {"4", "22"},
       30,
       900,
       {3, 18},
       Brands::Food},
      {"BEVANDE",
       {{"ACQUA MINERALE", {"NATURALE", "FRIZZANTE"}, {"1,5L", "500ML"}, "LT"},
        {"ARANCIATA", {"", "AMARA"}, {"1,5L", "330ML"}, "PZ"},
        {"BIRRA", {"CHIARA", "ROSSA", "ARTIGIANALE"}, {"330ML", "660ML"}, "PZ"},
        {"SUCCO DI FRUTTA", {"PESCA", "ALBICOCCA", "ACE", "PERA"}, {"1L", "3X200ML"}, "CF"}},
       {6, 12, 24},
       {"22", "10"},
       15,
       180,
       {4, 17},
       Brands::Food},
      {"CAFFE' E TE'",
       {{"CAFFÈ",
         {"MACINATO MOKA", "IN GRANI", "DECAFFEINATO", "ESPRESSO BAR"},
         {"250G", "500G", "1KG"},
         "PZ"},
        {"TÈ", {"NERO", "VERDE", "AL LIMONE"}, {"20 FILTRI"}, "CF"},
        {"CAMOMILLA", {"", "SETACCIATA"}, {"20 FILTRI"}, "CF"},
        {"ORZO SOLUBILE", {""}, {"120G"}, "PZ"}},
       {6, 12},
       {"22", "10"},
       90,
       900,
       {5, 18},
       Brands::Food},
      {"PANE E FORNO",
       {{"PANE", {"D'ALTAMURA", "CASERECCIO", "INTEGRALE", "PUGLIESE"}, {"500G", "1KG"}, "PZ"},
        {"GRISSINI", {"TORINESI", "AL SESAMO"}, {"250G"}, "PZ"},
        {"FETTE BISCOTTATE", {"CLASSICHE", "INTEGRALI"}, {"315G"}, "CF"},
        {"TARALLI", {"ALL'OLIO", "AL FINOCCHIO"}, {"400G"}, "CF"}},
       {1, 6, 12},
       {"4"},
       60,
       300,
       {6, 17},
       Brands::None},
      {"SALUMI",
       {{"PROSCIUTTO CRUDO", {"DI PARMA", "SAN DANIELE"}, {"AL KG", "100G"}, "KG"},
        {"PROSCIUTTO COTTO", {"ALTA QUALITÀ", "ARROSTO"}, {"AL KG", "120G"}, "KG"},
        {"MORTADELLA", {"BOLOGNA IGP", "CON PISTACCHIO"}, {"AL KG"}, "KG"},
        {"SALAME", {"MILANO", "NAPOLI", "FELINO"}, {"AL KG", "100G"}, "KG"},
        {"BRESAOLA", {"DELLA VALTELLINA"}, {"AL KG", "80G"}, "KG"}},
       {1},
       {"10"},
       600,
       2800,
       {7, 19},
       Brands::None},
      {"FORMAGGI",
       {{"PECORINO ROMANO", {"DOP"}, {"AL KG"}, "KG"},
        {"GORGONZOLA", {"DOLCE", "PICCANTE"}, {"AL KG"}, "KG"},
        {"PROVOLONE", {"DOLCE", "PICCANTE"}, {"AL KG"}, "KG"},
        {"PARMIGIANO REGGIANO", {"24 MESI", "30 MESI"}, {"AL KG", "300G"}, "KG"}},
       {1},
       {"4"},
       700,
       2200,
       {9, 2},
       Brands::None},
      {"ORTOFRUTTA",
       {{"MELE", {"GOLDEN", "FUJI", "RENETTA"}, {"AL KG"}, "KG"},
        {"BANANE", {""}, {"AL KG"}, "KG"},
        {"POMODORI", {"CILIEGINI", "PERINI", "CUORE DI BUE"}, {"AL KG", "500G"}, "KG"},
        {"ARANCE", {"TAROCCO", "NAVEL"}, {"AL KG"}, "KG"},
        {"INSALATA", {"ICEBERG", "MISTICANZA"}, {"250G"}, "PZ"}},
       {1},
       {"4"},
       80,
       450,
       {8},
       Brands::None},
      {"CONSERVE",
       {{"PASSATA DI POMODORO", {"", "RUSTICA"}, {"700G"}, "PZ"},
        {"POMODORI PELATI", {""}, {"400G"}, "PZ"},
        {"TONNO ALL'OLIO DI OLIVA", {""}, {"3X80G"}, "CF"},
        {"LEGUMI", {"CECI", "FAGIOLI BORLOTTI", "LENTICCHIE"}, {"400G"}, "PZ"},
        {"PESTO ALLA GENOVESE", {""}, {"190G"}, "PZ"}},
       {12, 24},
       {"4", "10"},
       35,
       380,
       {10, 18},
       Brands::Food},
      {"DOLCI",
       {{"BISCOTTI", {"FROLLINI", "AL CIOCCOLATO", "INTEGRALI"}, {"350G", "700G"}, "CF"},
        {"MERENDINE", {"AL CACAO", "ALL'ALBICOCCA"}, {"X10"}, "CF"},
        {"CIOCCOLATO", {"FONDENTE", "AL LATTE"}, {"100G"}, "PZ"},
        {"CREMA SPALMABILE", {"NOCCIOLE"}, {"400G"}, "PZ"}},
       {12, 24},
       {"10", "22"},
       60,
       400,
       {11, 17},
       Brands::Food},
      {"SURGELATI",
       {{"PISELLI", {"FINISSIMI"}, {"450G", "1KG"}, "PZ"},
        {"SPINACI", {"IN FOGLIA", "A CUBETTI"}, {"750G"}, "PZ"},
        {"BASTONCINI DI PESCE", {""}, {"X10", "X18"}, "CF"},
        {"PIZZA MARGHERITA", {""}, {"2X350G"}, "CF"},
        {"GELATO", {"VANIGLIA", "STRACCIATELLA", "NOCCIOLA"}, {"500G"}, "PZ"}},
       {6, 12},
       {"4", "10", "22"},
       90,
       450,
       {12},
       Brands::Food},
      {"DETERSIVI CASA",
       {{"DETERSIVO PIATTI", {"LIMONE", "ACETO", "ACTIVE"}, {"750ML", "1L"}, "PZ"},
        {"DETERSIVO LAVATRICE", {"LIQUIDO", "MARSIGLIA"}, {"2L", "25 MISURINI"}, "PZ"},
        {"AMMORBIDENTE", {"TALCO", "LAVANDA"}, {"2L"}, "PZ"},
        {"CANDEGGINA", {"DELICATA", "CLASSICA"}, {"2L"}, "PZ"},
        {"SGRASSATORE", {"UNIVERSALE"}, {"750ML"}, "PZ"},
        {"CARTA IGIENICA", {""}, {"4 ROTOLI", "8 ROTOLI"}, "CF"}},
       {6, 12},
       {"22"},
       70,
       600,
       {13, 17},
       Brands::Household},
      {"IGIENE PERSONALE",
       {{"BAGNOSCHIUMA", {"MUSCHIO BIANCO", "ALOE"}, {"500ML"}, "PZ"},
        {"SHAMPOO", {"CAPELLI GRASSI", "ANTIFORFORA"}, {"250ML"}, "PZ"},
        {"DENTIFRICIO", {"SBIANCANTE", "GENGIVE"}, {"75ML"}, "PZ"},
        {"SAPONE LIQUIDO", {"ALL'ARGAN", "NEUTRO"}, {"300ML"}, "PZ"}},
       {6, 12},
       {"22"},
       70,
       350,
       {14},
       Brands::Household},
      {"VINI E LIQUORI",
       {{"VINO ROSSO",
         {"CHIANTI DOCG", "MONTEPULCIANO D'ABRUZZO", "NERO D'AVOLA"},
         {"750ML"},
         "PZ"},
        {"VINO BIANCO", {"FALANGHINA", "PINOT GRIGIO", "VERMENTINO"}, {"750ML"}, "PZ"},
        {"PROSECCO", {"DOC EXTRA DRY"}, {"750ML"}, "PZ"},
        {"LIMONCELLO", {""}, {"500ML"}, "PZ"}},
       {6},
       {"22"},
       250,
       1200,
       {16},
       Brands::None},
      {"EDICOLA E SERVIZI",
       {{"RICARICA TELEFONICA", {""}, {"5 EURO", "10 EURO", "20 EURO"}, "PZ"}},
       {1},
       {"74"},
       0,
       0,
       {15},
       Brands::None,
       true},
      {"EDICOLA E SERVIZI",
       {{"CARTA REGALO", {""}, {"25 EURO", "50 EURO"}, "PZ"}},
       {1},
       {"58"},
       0,
       0,
       {15},
       Brands::None,
       true},
  };
  return list;
}

// How often each category is drawn (same order as categories()).
const std::vector<int> kCategoryWeights = {12, 10, 6, 10, 6, 6, 6, 4, 5, 8, 8, 6, 8, 6, 5, 1, 1};

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so "CAFFÈ" counts 5 even
// though it takes 6 bytes.
int countCharacters(std::string_view utf8) {
  int n = 0;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Joins the words and keeps the description within the 35 characters the documents hold.
std::string describe(std::vector<std::string_view> words) {
  std::string out;
  for (auto w : words) {
    if (w.empty()) continue;
    std::string next = out.empty() ? std::string(w) : out + " " + std::string(w);
    // Stops at the first word that would not fit, so later words are dropped even when they are
    // shorter. The size may be lost this way on long names.
    if (countCharacters(next) > 35) break;
    out = std::move(next);
  }
  return out;
}

int64_t percentOf(int64_t cents, int64_t percent) {
  // Rounds half up for non-negative amounts: 62 cents at 22% is (1364 + 50) / 100 = 14.
  return (cents * percent + 50) / 100;
}

// Prices end on 0 or 5 cents, as the markup screen rounds them.
int64_t roundToFiveCents(int64_t cents) {
  // Endings 1 and 2 go down to 0, 3 and 4 go up to 5, 6 and 7 go down to 5, and 8 and 9 go up to
  // the next 10. So 123 becomes 125, 127 becomes 125 and 128 becomes 130.
  switch (cents % 10) {
    case 1:
    case 2:
      return cents - cents % 10;
    case 3:
    case 4:
      return cents + 5 - cents % 10;
    case 6:
    case 7:
      return cents - (cents % 10 - 5);
    case 8:
    case 9:
      return cents + 10 - cents % 10;
    default:
      return cents;
  }
}

double round2(double v) {
  // Half-up rounding to two decimals for positive values; truncation does the rounding after
  // adding 0.5.
  return static_cast<double>(static_cast<int64_t>(v * 100 + 0.5)) / 100;
}

int vatRate(const std::string& vat) {
  // The rate is the number of the VAT code. Codes of 50 and above count as a zero rate, so "74"
  // and "58" add no VAT.
  int rate = std::atoi(vat.c_str());
  return rate < 50 ? rate : 0;
}

DateTime addDays(const DateTime& d, int days) {
  // Works on day numbers, so the time of day is dropped and months and years carry over.
  return DateTime::fromDayNumber(d.dateOnly().dayNumber() + days);
}

// An article as drawn from the word lists, before prices, stock and barcodes are worked out.
struct Draft {
  std::string description, group, unit, vat;
  int pack = 1;
  int costCents = 0;
  int supplier = 0;
  bool weight = false;
  bool faceValue = false;
  int offerKind = -1;  // -1 none, 0 running today, 1 expired, 2 not yet started
  // Empty means the barcodes are generated; otherwise this one code is the article's only barcode.
  std::string fixedBarcode;
};

// A plain draft with no offer, weight or face-value flag. The helpers below each take a copy and
// set one thing, so they can be nested.
Draft fixed(const char* description, const char* group, const char* unit, const char* vat, int pack,
            int costCents, int supplier) {
  Draft s;
  s.description = description;
  s.group = group;
  s.unit = unit;
  s.vat = vat;
  s.pack = pack;
  s.costCents = costCents;
  s.supplier = supplier;
  return s;
}

Draft withOffer(Draft s, int kind) {
  s.offerKind = kind;
  return s;
}

Draft byWeight(Draft s) {
  s.weight = true;
  return s;
}

Draft atFaceValue(Draft s) {
  s.faceValue = true;
  return s;
}

Draft withBarcode(Draft s, const char* code) {
  s.fixedBarcode = code;
  return s;
}

// The first articles of every store show the cases the screens care about: an offer
// running, ended and to come, an apostrophe, an accented letter, weight articles, an
// exempt VAT code and the article that stands for every scale ticket.
const std::vector<Draft>& showcase() {
  // Eleven drafts that become articles 1 to 11 when at least that many articles are asked for.
  static const std::vector<Draft> list = {
      withOffer(fixed("PASTA MONTEVERDE SPAGHETTI 500G", "PASTA E RISO", "PZ", "4", 24, 62, 1), 0),
      withOffer(fixed("LATTE INTERO FRESCO 1L", "LATTICINI", "LT", "4", 6, 98, 2), 1),
      withOffer(fixed("OLIO EXTRA VERGINE 1L", "OLIO E CONDIMENTI", "LT", "4", 6, 520, 3), 2),
      fixed("DETERSIVO PIATTI LIMONE 750ML", "DETERSIVI CASA", "PZ", "22", 12, 95, 13),
      fixed("PANE D'ALTAMURA 500G", "PANE E FORNO", "PZ", "4", 1, 150, 6),
      fixed("CAFFÈ MACINATO MOKA 250G", "CAFFE' E TE'", "PZ", "22", 12, 260, 5),
      byWeight(fixed("PROSCIUTTO COTTO ALTA QUALITÀ", "SALUMI", "KG", "10", 1, 1150, 7)),
      byWeight(fixed("MORTADELLA BOLOGNA IGP", "SALUMI", "KG", "10", 1, 820, 7)),
      byWeight(fixed("PECORINO ROMANO DOP", "FORMAGGI", "KG", "4", 1, 1390, 9)),
      atFaceValue(
          fixed("RICARICA TELEFONICA 10 EURO", "EDICOLA E SERVIZI", "PZ", "74", 1, 1000, 15)),
      withBarcode(fixed("PRODOTTI A PESO BILANCIA", "SALUMI", "KG", "10", 1, 0, 7),
                  "9900000000004"),
  };
  return list;
}

class Generator {
 public:
  // The fixed seed makes the store repeatable. Only the date of `today` is kept, so offers and
  // receipts fall on whole days.
  Generator(const std::vector<Supplier>& suppliers, DateTime today)
      : suppliers_(suppliers), today_(today.dateOnly()), rng_(20240611u) {}

  // Order matters. `stock` runs only after `price` has set a price, `offer` reads the price and
  // final cost, and each step uses up draws in sequence.
  Article make(int code, const Draft& s) {
    Article a;
    a.code = code;
    a.description = s.description;
    a.group = s.group;
    a.unit = s.unit;
    a.vat = s.vat;
    a.pack = s.pack;
    a.supplier = &supplierByCode(s.supplier);
    char codafo[32];
    // Two-digit supplier code followed by the six-digit article code: supplier 7, article 42 gives
    // "07000042".
    std::snprintf(codafo, sizeof codafo, "%02d%06d", a.supplier->code, code);
    a.supplierCode = codafo;
    price(a, s);
    if (a.priceCents > 0) stock(a, s.weight);  // the scale-ticket article holds no stock
    offer(a, s.offerKind);
    barcodes(a, s);
    return a;
  }

  // Draw order is category, product, brand, size, variant, VAT, pack, cost, supplier, offer.
  // Reordering them changes every store.
  Draft randomDraft() {
    const Category& c = categories()[drawCategory()];
    const Product& p = rng_.pick(c.products);
    std::string_view brand;
    // A brand is drawn only for branded categories, and then for 60 of 100 drafts. Otherwise the
    // brand word stays empty.
    if (c.brands != Brands::None && rng_.chance(60))
      brand = rng_.pick(c.brands == Brands::Food ? kFoodBrands : kHouseholdBrands);
    std::string_view size = rng_.pick(p.sizes);
    Draft s;
    s.weight = size == "AL KG";
    s.description = describe({p.name, brand, rng_.pick(p.variants), size});
    s.group = c.group;
    // Weight articles are in KG. A fixed-size pack of a product normally sold in KG becomes PZ.
    s.unit = s.weight ? "KG" : (std::string_view(p.unit) == "KG" ? "PZ" : p.unit);
    s.vat = rng_.pick(c.vats);
    s.pack = s.weight ? 1 : rng_.pick(c.packs);
    s.faceValue = c.faceValue;
    // Face-value articles take their cost from the leading number of the size, so "20 EURO" gives
    // 2000 cents.
    s.costCents = c.faceValue ? std::atoi(size.data()) * 100 : rng_.between(c.costLo, c.costHi);
    // The cost range is per kilogram, so a fixed pack of a KG product costs a fifth: 1500 becomes
    // 300.
    if (!s.weight && std::string_view(p.unit) == "KG") s.costCents /= 5;  // a small pack
    s.supplier = rng_.pick(c.suppliers);
    // When an offer is drawn, values 0-3 give 0 (running), 4-7 give 1 (ended) and 8-9 give 2 (to
    // come).
    s.offerKind = rng_.chance(12) ? rng_.between(0, 9) / 4 : -1;  // mostly running
    return s;
  }

 private:
  const Supplier& supplierByCode(int code) {
    for (const auto& s : suppliers_)
      if (s.code == code) return s;
    // `articles` refuses an empty supplier list, so `front()` always exists here.
    return suppliers_.front();
  }

  // Weighted pick over a total of 108. For example, r = 25 passes 12 and 10, leaving 3, which is
  // under 6, so the result is index 2 ("OLIO E CONDIMENTI").
  size_t drawCategory() {
    int total = 0;
    for (int w : kCategoryWeights) total += w;
    int r = rng_.between(0, total - 1);
    for (size_t i = 0; i < kCategoryWeights.size(); ++i) {
      if (r < kCategoryWeights[i]) return i;
      r -= kCategoryWeights[i];
    }
    return 0;
  }

  void price(Article& a, const Draft& s) {
    const int rate = vatRate(a.vat);
    if (s.faceValue || s.costCents == 0) {
      // Face-value items sell at their value; the scale-ticket article has no price of its
      // own (the ticket carries it).
      a.priceCents = s.faceValue ? s.costCents : 0;
      // All three costs are 96% of the price: a 1000-cent top-up costs 960. The scale-ticket
      // article gets 0.
      a.listCostCents = a.finalCostCents = a.averageCostCents = percentOf(a.priceCents, 96);
    } else {
      a.listCostCents = s.costCents;
      // The list discount is one of 0, 2, 3, 5 or 8 percent.
      a.finalCostCents =
          percentOf(a.listCostCents, 100 - rng_.pick(std::vector<int>{0, 2, 3, 5, 8}));
      // The average cost lies within 3% either side of the final cost.
      a.averageCostCents = percentOf(a.finalCostCents, rng_.between(97, 103));
      a.markup = rng_.between(15, 45);
      // Worked example: final cost 100 at 22% gives 122. A markup of 30 adds 37, making 159, which
      // rounds to a price of 160.
      const int64_t costWithVat = a.finalCostCents + percentOf(a.finalCostCents, rate);
      a.priceCents =
          roundToFiveCents(costWithVat + percentOf(costWithVat, static_cast<int64_t>(a.markup)));
    }
    // Recomputed for both branches. For face-value codes the rate is 0, so this equals the final
    // cost.
    const int64_t costWithVat = a.finalCostCents + percentOf(a.finalCostCents, rate);
    if (a.priceCents > 0) {
      // Margin as a percent of price: price 160 and cost with VAT 122 give 23.75.
      a.margin = round2(100.0 * static_cast<double>(a.priceCents - costWithVat) /
                        static_cast<double>(a.priceCents));
      // Face-value articles draw no markup, so it is derived here: (1000 - 960) / 960 gives 4.17.
      if (s.faceValue)
        a.markup = round2(100.0 * static_cast<double>(a.priceCents - costWithVat) /
                          static_cast<double>(costWithVat));
    }
  }

  void stock(Article& a, bool weight) {
    // Piece articles move in whole packs; weight articles move in single kilograms.
    const int unit = weight ? 1 : a.pack;
    a.received = unit * rng_.between(0, weight ? 40 : 20);
    a.counted = rng_.chance(30) ? unit * rng_.between(1, 3) : 0;
    // A return happens only when at least one unit was received. This keeps the upper bound for
    // `sold` from going below zero.
    a.returned = (rng_.chance(10) && a.received >= unit) ? unit : 0;
    a.sold = rng_.between(0, a.received + a.counted - a.returned);
    if (a.received > 0) {
      a.lastReceivedPacks = rng_.between(1, 5);
      a.lastReceived = addDays(today_, -rng_.between(1, 60));
    }
    // Set even when nothing was received.
    a.lastOrderQuantity = unit * rng_.between(1, 5);
  }

  void offer(Article& a, int kind) {
    if (kind < 0 || a.priceCents == 0) return;
    Offer o;
    // The offer price is 80% rounded to five cents: 160 gives 128, which becomes 130.
    o.priceCents = roundToFiveCents(percentOf(a.priceCents, 80));
    o.costCents = percentOf(a.finalCostCents, 90);
    // Running: the window starts up to 10 days back and ends up to 14 days ahead, so it always
    // contains today.
    if (kind == 0) {
      o.first = addDays(today_, -rng_.between(0, 10));
      o.last = addDays(today_, rng_.between(0, 14));
    } else if (kind == 1) {
      // Ended 1 to 30 days ago, after a 14-day window.
      o.last = addDays(today_, -rng_.between(1, 30));
      o.first = addDays(o.last, -14);
    } else {
      // Starts 1 to 20 days ahead and lasts 14 days.
      o.first = addDays(today_, rng_.between(1, 20));
      o.last = addDays(o.first, 14);
    }
    a.offer = o;
  }

  void barcodes(Article& a, const Draft& s) {
    if (!s.fixedBarcode.empty()) {
      a.barcodes.push_back({s.fixedBarcode});
      return;
    }
    if (s.weight) {
      // Sold by weight: the scale code, the terminal's "Q" code for the in-store weight
      // label, and the in-store label prefix ("2" + scale code) the receipts look up.
      char plu[16];
      // Scale codes count up from "000100", one per weight article in the order made, so the
      // showcase weight articles get 000100 to 000102.
      std::snprintf(plu, sizeof plu, "%06d", 100 + weightArticles_++);
      a.scaleCode = plu;
      a.barcodes.push_back({"Q" + a.scaleCode});
      // "2", the six-digit scale code and five zeros make the twelve digits that the check digit
      // completes.
      std::string inStore = "2" + a.scaleCode + "00000";
      a.barcodes.push_back({inStore + eanCheckDigit(inStore)});
      return;
    }
    // 30 of 100 articles get a second barcode.
    const int count = rng_.chance(30) ? 2 : 1;
    for (int i = 0; i < count; ++i) {
      Barcode b{nextEan()};
      // A second code of a multi-pack article sometimes sells three pieces at 90% of three prices:
      // 160 × 3 = 480, 90% is 432, which rounds to 430.
      if (i == 1 && a.pack > 1 && rng_.chance(15)) {
        b.pieces = 3;
        b.piecesPriceCents = roundToFiveCents(percentOf(a.priceCents * 3, 90));
      }
      a.barcodes.push_back(b);
    }
  }

  // Italian prefix "80" and ten digits that grow with every code: unique without a lookup,
  // and new index entries land at the end of the barcode index, which keeps large stores
  // fast to build.
  std::string nextEan() {
    // Steps of 997 with a jitter of at most 900 keep each value above the one before it. The ten
    // digits hold until the value reaches 10^10.
    const uint64_t value = 1'000'000'000ull + eanCounter_++ * 997ull + rng_.between(0, 900);
    char digits[16];
    std::snprintf(digits, sizeof digits, "80%010llu", static_cast<unsigned long long>(value));
    return std::string(digits) + eanCheckDigit(digits);
  }

  // A reference: the supplier vector passed in must outlive the generator, as it does inside
  // `articles`.
  const std::vector<Supplier>& suppliers_;
  DateTime today_;
  Random rng_;
  // Counts EANs handed out across every article made by this generator.
  uint64_t eanCounter_ = 0;
  int weightArticles_ = 0;
};

}  // namespace

// Codes run from 1 to 20 in list order, and the categories' supplier lists and the showcase refer
// to these numbers.
std::vector<Supplier> suppliers() {
  const char* names[] = {"PASTIFICIO ABRUZZESE SRL",
                         "CENTRALE DEL LATTE DI ROMA SPA",
                         "OLEIFICIO SAN GIORGIO SRL",
                         "BEVANDE ITALIA SPA",
                         "TORREFAZIONE NAPOLETANA SRL",
                         "PANIFICIO D'ANGELO SNC",
                         "SALUMIFICIO BIANCHI SPA",
                         "ORTOFRUTTA DEL LAZIO SOC. COOP.",
                         "CASEIFICIO VALPADANA SRL",
                         "CONSERVE DEL SUD SRL",
                         "DOLCIARIA MARCHETTI SPA",
                         "SURGELATI POLARE SRL",
                         "CHIMICA CASA SRL",
                         "COSMETICI ITALIANI SPA",
                         "DISTRIBUZIONE EDITORIALE CENTRO",
                         "CANTINA SOCIALE COLLI ROMANI",
                         "FRATELLI ROSSI SNC",
                         "CE.DI. ALIMENTARE CENTRO SUD SPA",
                         "MACELLERIA INDUSTRIALE FERRI SRL",
                         "PET FOOD ITALIA SRL"};
  std::vector<Supplier> list;
  int code = 0;
  for (const char* n : names) list.push_back({++code, n});
  return list;
}

// Article codes start at 1. With fewer than eleven articles only a prefix of the showcase is used,
// and no random draft is drawn.
std::vector<Article> articles(int count, const std::vector<Supplier>& suppliers, DateTime today) {
  // Required because `supplierByCode` falls back to the first supplier.
  if (suppliers.empty()) throw std::invalid_argument("demo articles need suppliers");
  Generator g(suppliers, today);
  std::vector<Article> list;
  list.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const bool fixed = static_cast<size_t>(i) < showcase().size();
    list.push_back(g.make(i + 1, fixed ? showcase()[static_cast<size_t>(i)] : g.randomDraft()));
  }
  return list;
}

// EAN-13 check: the first twelve digits are weighted 1, 3, 1, 3 and so on, and the digit brings
// the sum up to a multiple of ten. A sum of 57 gives 3. Characters past the twelfth are ignored.
char eanCheckDigit(std::string_view twelveDigits) {
  int sum = 0;
  for (size_t i = 0; i < twelveDigits.size() && i < 12; ++i)
    sum += (twelveDigits[i] - '0') * (i % 2 == 0 ? 1 : 3);
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

// Comma for decimals and no thousands separator: -12345 gives "-123,45" and 5 gives "0,05".
std::string italianAmount(int64_t cents) {
  const bool negative = cents < 0;
  if (negative) cents = -cents;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%lld,%02lld", negative ? "-" : "",
                static_cast<long long>(cents / 100), static_cast<long long>(cents % 100));
  return buf;
}

}  // namespace negozio::app::demo
