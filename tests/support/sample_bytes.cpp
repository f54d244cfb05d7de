/*
 * Makes reproducible byte vectors from a seeded std::mt19937, so the same size and seed always
 * give the same bytes.
 */
#include "support/sample_bytes.h"

#include <random>

namespace vardoke::testkit {

std::vector<std::uint8_t> random_bytes(std::size_t n, unsigned alphabet, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<unsigned> pick(0, alphabet - 1);
  std::vector<std::uint8_t> out(n);
  for (auto& b : out) b = static_cast<std::uint8_t>(pick(rng));
  return out;
}

std::vector<std::uint8_t> mixed_bytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<std::uint8_t> out;
  out.reserve(n);
  while (out.size() < n) {
    // Each round appends a run of up to 39 copies of one byte, a copy of earlier output (only once
    // 64 bytes exist), or up to 15 random bytes; loop bounds are redrawn on every pass, and the
    // final resize cuts any overshoot back to n.
    switch (rng() % 3) {
      case 0: out.insert(out.end(), rng() % 40, static_cast<std::uint8_t>(rng())); break;
      case 1: {
        if (out.size() < 64) break;
        const std::size_t from = rng() % (out.size() - 32);
        for (std::size_t i = 0; i < 4 + rng() % 28; ++i) out.push_back(out[from + i]);
        break;
      }
      default:
        for (unsigned i = 0; i < rng() % 16; ++i) out.push_back(static_cast<std::uint8_t>(rng()));
    }
  }
  out.resize(n);
  return out;
}

}  // namespace vardoke::testkit
