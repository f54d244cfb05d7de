#pragma once
// Rectangles and draw-log entries of the dirty-region redraw.
#include <cstdint>

namespace vardoke::presentation {

// Target pixels, half-open; empty when x0 >= x1 or y0 >= y1.
struct PixelRect {
  std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// One HD image placement: the sprite identity, where its top-left corner went and what it covered.
struct DrawLogEntry {
  std::uint64_t tag = 0;
  std::int32_t dest_x = 0, dest_y = 0;
  std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  friend bool operator==(const DrawLogEntry&, const DrawLogEntry&) = default;
};

}  // namespace vardoke::presentation
