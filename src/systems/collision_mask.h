#pragma once
// The 1-bit collision mask of the current screen: 320x200 pixels, 40 bytes a row, bit 7 of a byte is
// its leftmost pixel, a set bit is solid.
#include <cstdint>
#include <span>

#include "systems/systems_state.h"
#include "formats/dur.h"

namespace vardoke::systems {

using CollisionMask = std::array<std::uint8_t, kMaskBytes>;

// Sets pixel (x, y) when it lies on the screen.
void set_mask_pixel(CollisionMask& mask, std::int64_t x, std::int64_t y);

// Stamps a collision record at (x, y): each run {dx, dy, length} makes the pixels (x + dx + k, y + dy),
// k = 0 .. length - 1, solid; pixels off the screen are skipped.
void stamp_collision_runs(CollisionMask& mask, std::span<const formats::DurTriple> runs, std::int32_t x, std::int32_t y);

// Makes row `y` solid from column 0 to `end` - 1 (clamped to the screen).
void fill_mask_row(CollisionMask& mask, std::int32_t y, std::int32_t end);

// The floor of a cave: clears the mask and makes row 168 solid from x 0 to min(cave width + 24, 320)
// - 1. A cave index outside 0..52 only clears the mask.
void build_cave_floor(SystemsState& state);

}  // namespace vardoke::systems
