#pragma once
// Colours as the screens write them: 0x00BBGGRR, so yellow is 0x0000FFFF as on the old forms.
#include <cstdint>

namespace negozio::ui {

using Colour = std::uint32_t;

inline constexpr Colour kWindowColour = 0x00FFFFFF;  // background of an entry field
inline constexpr Colour kWindowText = 0x00000000;
inline constexpr Colour kButtonFace = 0x00F0F0F0;
inline constexpr Colour kYellow = 0x0000FFFF;       // the control that has the focus
inline constexpr Colour kLightYellow = 0x00C0FFFF;  // title bars of the menus
inline constexpr Colour kWhite = 0x00FFFFFF;
inline constexpr Colour kBlack = 0x00000000;
inline constexpr Colour kRed = 0x000000FF;
inline constexpr Colour kGreen = 0x0000FF00;
inline constexpr Colour kBlue = 0x00FF0000;
inline constexpr Colour kLightGrey = 0x00E0E0E0;

}  // namespace negozio::ui
