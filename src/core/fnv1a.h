#pragma once
// FNV-1a-64, the program's one content hash. Stored executable fingerprints and the content keys of
// the picture caches depend on exactly this basis and prime, so neither may change.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace vardoke::core {

inline constexpr std::uint64_t kFnvOffsetBasis = 1469598103934665603ull;
inline constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// Hash of a byte sequence, continuing from `seed` (the basis for a fresh hash).
std::uint64_t fnv1a64(std::span<const std::uint8_t> bytes, std::uint64_t seed = kFnvOffsetBasis);
std::uint64_t fnv1a64(std::string_view text, std::uint64_t seed = kFnvOffsetBasis);

}  // namespace vardoke::core
