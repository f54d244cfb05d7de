#pragma once
// The five corner shapes xBRZ paints into one block, per factor 2 to 6, drawn for the bottom-right
// corner; the other corners use the same cells turned.
#include <cstdint>
#include <span>

namespace vardoke::enhance {

struct XbrzCell {
  std::uint8_t row, col;
  std::uint8_t m, n;  // blend toward the colour by m/n; n == 0: the cell takes the colour
};

struct XbrzShapes {
  std::span<const XbrzCell> shallow, steep, steep_and_shallow, diagonal, corner;
};

// Shapes of factor 2 to 6 (other factors: undefined; callers check first).
const XbrzShapes& xbrz_shapes(int factor);

}  // namespace vardoke::enhance
