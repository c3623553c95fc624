#include "web/screen.h"

#include <algorithm>
#include <cmath>

namespace negozio::web {

std::optional<ScreenSize> screenForViewport(double width, double height) {
  constexpr double kLargest = 100000;  // pixels; beyond any real screen
  if (!std::isfinite(width) || !std::isfinite(height) || width < 1 || height < 1 ||
      width > kLargest || height > kLargest)
    return std::nullopt;
  // Pixels per twip: the design fits both ways.
  const double scale = std::min(width / kDesignWidth, height / kDesignHeight);
  return ScreenSize{static_cast<int>(std::lround(width / scale)),
                    static_cast<int>(std::lround(height / scale))};
}

}  // namespace negozio::web
