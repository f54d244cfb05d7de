/*
 * Folds seven fields of each entity, in list order, into one FNV-1a hash, so a change in order,
 * count or any of those fields almost surely changes the result.
 */
#include "presentation/level/entity_checksum.h"

namespace vardoke::presentation {

std::uint32_t entity_checksum(const std::vector<core::Entity>& entities) {
  constexpr std::uint32_t kBasis = 2166136261u;
  constexpr std::uint32_t kPrime = 16777619u;
  std::uint32_t h = kBasis;
  for (const core::Entity& e : entities) {
    const std::int32_t values[] = {e.type, e.x, e.y, e.state, e.hits, e.state_count, e.active ? 1 : 0};
    // Negative values are reinterpreted as uint32, and the multiply wraps modulo 2^32.
    for (const std::int32_t v : values) h = (h ^ static_cast<std::uint32_t>(v)) * kPrime;
  }
  return h;
}

}  // namespace vardoke::presentation
