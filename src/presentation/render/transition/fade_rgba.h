#pragma once
// Scaling a picture towards black, as the DOS game darkened its palette: the fades between screens
// and levels and the screen transitions use it.
#include <cstdint>
#include <vector>

namespace vardoke::presentation {

// dst = src with red, green and blue scaled by k = trunc((1 - t) * 256) >> 8, alpha 255; the pixels
// are split over the upscale worker pool.
void fade_rgba(std::vector<std::uint8_t>& dst, const std::vector<std::uint8_t>& src, double t);

}  // namespace vardoke::presentation
