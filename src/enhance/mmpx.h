#pragma once
// MMPX style-preserving pixel-art magnification by 2: each source pixel becomes a 2 × 2 block of
// source colours chosen by pattern rules over a neighbourhood of up to three pixels in each direction,
// with a luminance order deciding which of two colours may grow into the other. Never blends.
#include <cstdint>
#include <vector>

namespace vardoke::enhance {

std::vector<std::uint8_t> mmpx_2x(const std::vector<std::uint8_t>& rgba, int w, int h);  // 2w × 2h
// The same into `out` (not `rgba`), resized to fit; its storage is reused when large enough.
void mmpx_2x_into(const std::vector<std::uint8_t>& rgba, int w, int h, std::vector<std::uint8_t>& out);

}  // namespace vardoke::enhance
