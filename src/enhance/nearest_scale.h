#pragma once
// Nearest-neighbour enlargement: every source pixel becomes a factor × factor block of itself.
#include <cstdint>
#include <vector>

namespace vardoke::enhance {

// (w × factor) × (h × factor) RGBA pixels; output pixel (x, y) is input pixel (x / factor, y / factor).
// A factor of 1 or less gives an unchanged copy.
std::vector<std::uint8_t> nearest_scale(const std::vector<std::uint8_t>& rgba, int w, int h, int factor);
// The same into `out` (not `rgba`), resized to fit; its storage is reused when large enough.
void nearest_scale_into(const std::vector<std::uint8_t>& rgba, int w, int h, int factor, std::vector<std::uint8_t>& out);

}  // namespace vardoke::enhance
