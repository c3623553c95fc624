#include "migrate/convert.h"

#include <charconv>
#include <cmath>

#include "basic/regional.h"
#include "basic/text.h"
#include "basic/value.h"

namespace negozio::migrate {
namespace {

using data::FieldKind;

Conversion refused(std::string why) {
  return {false, std::monostate{}, std::move(why)};
}

bool blank(const std::string& s) {
  return text::trim(s).empty();
}

// The exact decimal as the nearest double (correctly rounded, never through a float).
double exactToDouble(const ExactDecimal& d) {
  double out = 0;
  std::from_chars(d.digits.data(), d.digits.data() + d.digits.size(), out);
  return out;
}

// The exact decimal as the program shows numbers in text: "," decimal, no trailing zeros.
std::string exactAsText(const ExactDecimal& d) {
  std::string s = d.digits;
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  for (char& c : s)
    if (c == '.') c = ',';
  return s;
}

std::optional<double> asNumber(const JetValue& v) {
  if (auto* n = std::get_if<int64_t>(&v)) return static_cast<double>(*n);
  if (auto* d = std::get_if<double>(&v)) return *d;
  if (auto* e = std::get_if<ExactDecimal>(&v)) return exactToDouble(*e);
  if (auto* s = std::get_if<std::string>(&v)) return regional::parseNumber(*s);
  return std::nullopt;
}

// Largest magnitude a double holds with every whole number below it exact.
constexpr double kExactWhole = 9007199254740992.0;

Conversion toWhole(const JetValue& v) {
  if (auto* n = std::get_if<int64_t>(&v)) return {true, *n, {}};
  const auto d = asNumber(v);
  if (!d) return refused("non è un numero intero");
  if (*d != std::trunc(*d) || std::fabs(*d) > kExactWhole)
    return refused("non è un numero intero (i decimali andrebbero persi)");
  return {true, static_cast<int64_t>(*d), {}};
}

Conversion toNumber(const JetValue& v) {
  const auto d = asNumber(v);
  if (!d) return refused("non è un numero");
  return {true, *d, {}};
}

Conversion toText(const data::FieldDef& f, const JetValue& v) {
  std::string s;
  if (auto* t = std::get_if<std::string>(&v))
    s = *t;
  else if (auto* e = std::get_if<ExactDecimal>(&v))
    s = exactAsText(*e);
  else if (auto* n = std::get_if<int64_t>(&v))
    s = Value(*n).toText();
  else if (auto* d = std::get_if<double>(&v))
    s = Value(*d).toText();
  else if (auto* dt = std::get_if<DateTime>(&v))
    s = Value(*dt).toText();
  else
    return refused("non è un testo");
  // Barcodes as the program writes them: padded with blanks to 20 (a longer code is kept
  // whole rather than cut).
  if (f.collation == data::Collation::Code && f.width == static_cast<int>(kEanWidth) &&
      text::length(s) < kEanWidth)
    s = text::padRight(s, kEanWidth);
  return {true, s, {}};
}

Conversion toDate(const JetValue& v) {
  if (auto* d = std::get_if<DateTime>(&v)) return {true, *d, {}};
  if (auto* s = std::get_if<std::string>(&v)) {
    if (auto d = regional::parseDate(*s)) return {true, *d, {}};
    if (auto d = fromIso(*s)) return {true, *d, {}};
  }
  return refused("non è una data");
}

// Times of day are stored as "HH:MM:SS", whatever day a Jet time carried.
Conversion toTime(const JetValue& v) {
  if (auto* d = std::get_if<DateTime>(&v)) return {true, regional::timeOfDay(*d), {}};
  if (auto* s = std::get_if<std::string>(&v))
    if (auto d = fromIso(*s); d && d->hasTime) return {true, regional::timeOfDay(*d), {}};
  return refused("non è un'ora");
}

}  // namespace

Conversion convertFor(const data::FieldDef& field, const JetValue& old) {
  if (std::holds_alternative<std::monostate>(old)) return {true, old, {}};
  if (auto* u = std::get_if<Unreadable>(&old)) return refused(u->shown);
  if (std::holds_alternative<Bytes>(old)) return refused("dato binario");
  // An empty text is no value at all for a number or a date, as the old program read it.
  if (auto* s = std::get_if<std::string>(&old); s && field.kind != FieldKind::Text && blank(*s))
    return {true, std::monostate{}, {}};
  switch (field.kind) {
    case FieldKind::Whole:
      return toWhole(old);
    case FieldKind::Number:
      return toNumber(old);
    case FieldKind::Text:
      return toText(field, old);
    case FieldKind::Date:
      return toDate(old);
    case FieldKind::Time:
      return toTime(old);
  }
  return refused("tipo di campo sconosciuto");
}

}  // namespace negozio::migrate
