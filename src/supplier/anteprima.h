#pragma once
// The preview of a label: a picture of the label at its printer dots (839 x 799), with the
// Code 128 bars computed by the barcode library and the texts where the printer puts them.
#include <string>

#include "supplier/etichette.h"

namespace negozio::supplier {

// The label as an SVG document, one user unit per printer dot.
std::string svgEtichetta(const EtichettaLetta& e);
// The same as a picture the page shows as it is ("data:image/svg+xml;base64,...").
std::string immagineEtichetta(const EtichettaLetta& e);

}  // namespace negozio::supplier
