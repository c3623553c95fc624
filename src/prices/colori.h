#pragma once
// Colours of the label and price screens beside the usual ones: the system's active-border
// grey of the confirm button and the markup field, and the light red of the margin field.
#include "ui/colours.h"

namespace negozio::prices {

inline constexpr ui::Colour kBordoAttivo = 0x00B4B4B4;
inline constexpr ui::Colour kRossoChiaro = 0x00C0C0FF;  // RGB 255, 192, 192

}  // namespace negozio::prices
