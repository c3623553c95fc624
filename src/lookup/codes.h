#pragma once
// What the order screen makes of a code typed or scanned into its EAN field before looking
// it up: GS1 strings with an item number and net weights, 12-digit codes, the in-store
// weight barcodes (prefix "2") and the 13-digit form the back-office price list is read by.
// Pure functions: no screen and no database.
#include <optional>
#include <string>
#include <string_view>

namespace negozio::lookup {

// A GS1 string (more than 25 characters) as Enter in the EAN field reads it.
struct LongCode {
  bool ignored = false;  // neither "01" nor "02" in front: Enter does nothing at all
  std::string ean;       // characters 4 to 16: the item number without its indicator digit
  // Text of the weight field of the last "3103" group followed by six numeric characters
  // (kilograms with three decimals); none when no group was usable.
  std::optional<std::string> weight;
};

// True for the texts that take the GS1 reading (more than 25 characters).
bool isLongCode(std::string_view field);
// Reads a long code. Every "3103" group from position 17 on is tried; a group followed by
// non-numeric characters is skipped and the scan goes on.
LongCode readLongCode(std::string_view field);

// A 12-digit code becomes the 13-digit EAN with a leading zero; any other text is unchanged.
std::string extendTo13(std::string_view code);

// The code of an EAN field as each kind of entry screen reads it on Enter; in every
// variant a code of up to 12 characters becomes 13 characters with leading zeros.
// Stock count: blanks trimmed; 1 to 12 characters written with the pattern of thirteen
// zeros (text that is not a number stays as it is); longer text unchanged.
std::string codiceConta(std::string_view field);
// Goods received: the length counts up to the first blank of the first 13 characters; up
// to 12, the zeros that are missing go in front of the whole text.
std::string codiceCarico(std::string_view field);
// Returns and supplier orders: the characters that are not blanks among the first 26; the
// zeros are added when the field (blanks included) has up to 12 characters.
std::string codiceOrdine(std::string_view field);

// Eight digits or more, blanks around them aside: what a scanner sends, never a quantity.
bool isBarcodeLike(std::string_view field);

// In-store weight barcode: 13 characters, numeric, beginning with "2".
bool isStoreWeightCode(std::string_view trimmedEan);
// Key of a weight article in `codean`: "Q" followed by characters 2 to 7 of the barcode.
std::string storeWeightKey(std::string_view trimmedEan);
// Characters 8 to 12 are grams: the quantity in kilograms, "##0.000".
std::string storeWeightQuantity(std::string_view trimmedEan);

// The barcode as the price list is read by: the field read as a number and written with
// thirteen digits; text that is not numeric (or empty) gives thirteen zeros.
std::string priceListEan(std::string_view field);

}  // namespace negozio::lookup
