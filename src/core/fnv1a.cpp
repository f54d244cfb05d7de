/*
 * Computes FNV-1a-64 over bytes, or over a string's raw bytes, continuing from the given seed.
 */
#include "core/fnv1a.h"

namespace vardoke::core {

std::uint64_t fnv1a64(std::span<const std::uint8_t> bytes, std::uint64_t seed) {
  std::uint64_t h = seed;
  for (std::uint8_t b : bytes) {
    // Xor before multiply is the 1a order; unsigned overflow wraps modulo 2^64.
    h ^= b;
    h *= kFnvPrime;
  }
  return h;
}

std::uint64_t fnv1a64(std::string_view text, std::uint64_t seed) {
  return fnv1a64(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), seed);
}

}  // namespace vardoke::core
