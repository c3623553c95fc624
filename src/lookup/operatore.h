#pragma once
// The operator number typed on a menu: the number of a stock count, of a goods receipt, of
// a pre-receipt.
#include <cstdint>
#include <optional>
#include <string>

namespace negozio::lookup {

// Its leading number, rounded, from 1 to 32767 ("3 rossi" is operator 3); none when empty or
// outside that range (0, letters, negative numbers, more than a 16-bit field holds).
std::optional<int16_t> numeroOperatore(const std::string& typed);

}  // namespace negozio::lookup
