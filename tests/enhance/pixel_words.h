/*
 * Packs and unpacks RGBA byte images as 32-bit words with the first byte lowest, so expectations
 * can compare whole pixels. bytes_of and words_of undo each other on whole pixels.
 */
#pragma once
// Conversions between RGBA byte images and their little-endian pixel words, for readable expectations.
#include <cstdint>
#include <vector>

namespace vardoke::enhance::test {

using Words = std::vector<std::uint32_t>;

inline std::vector<std::uint8_t> bytes_of(const Words& words) {
  std::vector<std::uint8_t> out(words.size() * 4);
  for (std::size_t i = 0; i < words.size(); ++i) {
    for (std::size_t b = 0; b < 4; ++b) out[i * 4 + b] = static_cast<std::uint8_t>(words[i] >> (8 * b));
  }
  return out;
}

inline Words words_of(const std::vector<std::uint8_t>& bytes) {
  // Trailing bytes short of a full pixel are dropped.
  Words out(bytes.size() / 4);
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = std::uint32_t{bytes[4 * i]} | (std::uint32_t{bytes[4 * i + 1]} << 8) |
             (std::uint32_t{bytes[4 * i + 2]} << 16) | (std::uint32_t{bytes[4 * i + 3]} << 24);
  }
  return out;
}

}  // namespace vardoke::enhance::test
