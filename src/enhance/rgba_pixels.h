#pragma once
// Small helpers the scalers share: size checks of RGBA images and their pixels as 32-bit words.
// An RGBA image is width × height × 4 bytes, rows from the top, each pixel R, G, B, A; the
// rule-based scalers compare pixels as the little-endian word of those four bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace vardoke::enhance {

// Byte count of a width × height RGBA image, computed without overflow. Throws std::invalid_argument
// naming `who` when a side is negative or `rgba` is shorter than that count.
std::size_t checked_rgba_bytes(const std::vector<std::uint8_t>& rgba, int width, int height, const char* who);

// Byte count of the (width × factor) × (height × factor) output; throws std::length_error naming `who`
// when it cannot be held or a side would not fit an int.
std::size_t scaled_rgba_bytes(int width, int height, int factor, const char* who);

inline std::uint32_t load_pixel(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);  // the build targets little-endian machines only
  return v;
}

inline void store_pixel(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, 4); }

// The width × height part of an image `full_width` pixels wide whose top-left pixel is (x, y); the
// caller keeps the part inside the image.
std::vector<std::uint8_t> crop_rgba(const std::vector<std::uint8_t>& rgba, int full_width, int x, int y, int width,
                                    int height);
// The same into `out`, resized to fit (its storage is reused when large enough).
void crop_rgba_into(const std::vector<std::uint8_t>& rgba, int full_width, int x, int y, int width, int height,
                    std::vector<std::uint8_t>& out);

inline int clamp_index(int v, int limit) { return v < 0 ? 0 : (v >= limit ? limit - 1 : v); }

}  // namespace vardoke::enhance
