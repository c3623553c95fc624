#pragma once
// The size of a browser's drawing area in twips. The layouts were drawn for a screen 11520
// twips high whose main column is 9135 twips wide; the page draws at the largest scale at
// which both fit, so the screen measures 11520 twips high on a landscape tablet and more on
// a portrait one (where the screens that stretch their layouts fill the extra height).
#include <optional>

namespace negozio::web {

inline constexpr int kDesignWidth = 9135;
inline constexpr int kDesignHeight = 11520;

struct ScreenSize {
  int width = kDesignWidth;
  int height = kDesignHeight;
  bool operator==(const ScreenSize&) const = default;
};

// Screen in twips for a drawing area of `width` x `height` CSS pixels; nothing for a size
// no screen has (not a number, not positive, absurdly large).
std::optional<ScreenSize> screenForViewport(double width, double height);

}  // namespace negozio::web
