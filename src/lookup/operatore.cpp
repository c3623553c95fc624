/*
 * Turns an operator number typed on a menu into a rounded 16-bit value from 1 to 32767, or none.
 */
#include "lookup/operatore.h"

#include "basic/regional.h"
#include "basic/text.h"

namespace negozio::lookup {

std::optional<int16_t> numeroOperatore(const std::string& typed) {
  const double n = regional::roundHalfEven(regional::val(typed));
  if (text::trim(typed).empty() || n < 1 || n > 32767) return std::nullopt;
  return regional::cint(n);
}

}  // namespace negozio::lookup
