#pragma once
// Scale2x and Scale3x: each source pixel becomes a 2 × 2 or 3 × 3 block of colours copied from itself
// and its four direct neighbours, so edges that run diagonally are smoothed without new colours.
// Pixels are equal only when all four bytes (alpha included) are equal; neighbours beyond an edge
// repeat the edge pixel.
#include <cstdint>
#include <vector>

namespace vardoke::enhance {

std::vector<std::uint8_t> scale2x(const std::vector<std::uint8_t>& rgba, int w, int h);  // 2w × 2h
std::vector<std::uint8_t> scale3x(const std::vector<std::uint8_t>& rgba, int w, int h);  // 3w × 3h
// The same into `out` (not `rgba`), resized to fit; its storage is reused when large enough.
void scale2x_into(const std::vector<std::uint8_t>& rgba, int w, int h, std::vector<std::uint8_t>& out);
void scale3x_into(const std::vector<std::uint8_t>& rgba, int w, int h, std::vector<std::uint8_t>& out);

}  // namespace vardoke::enhance
