#pragma once
// A 32-bit fingerprint of an entity list, to prove that a display rebuild left the world untouched.
#include <cstdint>
#include <vector>

#include "core/entity.h"

namespace vardoke::presentation {

// FNV-1a-32 over whole 32-bit words (not bytes): type, x, y, state, hits, state_count and active of
// each entity in order.
std::uint32_t entity_checksum(const std::vector<core::Entity>& entities);

}  // namespace vardoke::presentation
