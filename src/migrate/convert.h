#pragma once
// An old value converted to what a catalogue field stores, by the field's kind: the same
// rules the program applies when a value is assigned to a field (text read with the Italian
// rules), and codes kept as the program keeps them (barcodes padded to 20 characters).
#include <string>

#include "data/catalog.h"
#include "migrate/jet_reader.h"

namespace negozio::migrate {

struct Conversion {
  bool ok = true;
  JetValue value;       // Null, whole, number, text or date: what the field stores
  std::string problem;  // why it does not convert (Italian, for the report)
};

Conversion convertFor(const data::FieldDef& field, const JetValue& old);

// Barcode fields are written padded to this width; comparisons ignore the blanks.
constexpr size_t kEanWidth = 20;

}  // namespace negozio::migrate
