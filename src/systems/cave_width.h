#pragma once
// The width of a cave, from the executable's table installed at level load.
#include <cstdint>

namespace vardoke::systems {

inline constexpr std::int32_t kCaveCount = 53;

inline bool is_cave_number(std::int32_t cave_index) { return cave_index >= 0 && cave_index < kCaveCount; }

// The installed width of cave 0..52; 0 for any other index.
std::int32_t cave_width(std::int32_t cave_index);

}  // namespace vardoke::systems
