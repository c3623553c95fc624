#include "basic/value.h"

#include "basic/errors.h"
#include "basic/regional.h"

namespace negozio {

// A date whose day is 1899-12-30 and that carries a time is a time of day alone (as a
// time column gives it): it shows as "HH:MM:SS", as the old runtime showed it.
std::string Value::toText() const {
  switch (kind()) {
    case Kind::Null:
      return std::string();
    case Kind::Whole:
      return std::to_string(whole());
    case Kind::Number:
      return regional::plainNumber(number());
    case Kind::Text:
      return text();
    case Kind::Date: {
      const DateTime& d = date();
      if (!d.hasTime) return regional::shortDate(d);
      if (d.dateOnly() == DateTime{}) return regional::timeOfDay(d);
      return regional::shortDate(d) + " " + regional::timeOfDay(d);
    }
  }
  return std::string();
}

double Value::toNumber() const {
  switch (kind()) {
    case Kind::Null:
      throw NullValueError("valore mancante (Null) usato come numero");
    case Kind::Whole:
      return static_cast<double>(whole());
    case Kind::Number:
      return number();
    case Kind::Text:
      return regional::cdbl(text());
    case Kind::Date:
      return regional::cdbl(*this);
  }
  return 0;
}

}  // namespace negozio
