#pragma once
// Deterministic byte samples for round trips and benchmarks.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vardoke::testkit {

// `n` bytes drawn uniformly from the first `alphabet` values.
std::vector<std::uint8_t> random_bytes(std::size_t n, unsigned alphabet, unsigned seed);
// Something like an executable: runs, repeated phrases and noise.
std::vector<std::uint8_t> mixed_bytes(std::size_t n, unsigned seed);

}  // namespace vardoke::testkit
