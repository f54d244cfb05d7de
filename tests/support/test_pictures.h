#pragma once
// Synthetic RGBA pictures for the scaler tests and benchmarks: deterministic, made from code.
#include <cstdint>
#include <vector>

namespace vardoke::testkit {

struct RgbaPicture {
  std::vector<std::uint8_t> rgba;  // width × height × 4 bytes, rows from the top, R G B A
  int width = 0;
  int height = 0;
};

// Packs R, G, B, A into the little-endian word the scalers compare.
constexpr std::uint32_t rgba_word(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
  return std::uint32_t{r} | (std::uint32_t{g} << 8) | (std::uint32_t{b} << 16) | (std::uint32_t{a} << 24);
}

// A picture of `width` × `height` pixels filled from `palette` words by a seeded generator. With
// `blobby`, most pixels repeat their left or upper neighbour, which gives areas and edges like pixel
// art rather than noise.
RgbaPicture random_picture(int width, int height, const std::vector<std::uint32_t>& palette, std::uint32_t seed,
                           bool blobby);

// A game-like frame: a vertical sky gradient, a dithered ground band with a horizontal gradient,
// outlined sprites of a few flat colours with diagonal and curved edges, and a fully transparent
// rectangle with a half-transparent sprite over it.
RgbaPicture synthetic_scene(int width, int height);

// The picture grown by `border` pixels on every side, each copying the nearest edge pixel.
RgbaPicture with_repeated_border(const RgbaPicture& picture, int border);

// The width × height part of `rgba` (of `full_width` pixels per row) whose top-left pixel is (x, y).
std::vector<std::uint8_t> crop(const std::vector<std::uint8_t>& rgba, int full_width, int x, int y, int width,
                               int height);

std::uint32_t pixel_at(const RgbaPicture& picture, int x, int y);

}  // namespace vardoke::testkit
