/*
 * Sets solid bits in the screen's collision mask; every write goes through set_mask_pixel, which
 * drops off-screen pixels.
 */
#include "systems/collision_mask.h"

#include <algorithm>

#include "systems/cave_width.h"

namespace vardoke::systems {

inline constexpr std::int32_t kCaveFloorRow = 168;

void set_mask_pixel(CollisionMask& mask, std::int64_t x, std::int64_t y) {
  if (x < 0 || x > 319 || y < 0 || y > 199) return;
  // Byte y * 40 + x / 8, bit 0x80 >> (x % 8): pixel (10, 1) sets 0x20 of byte 41.
  mask[static_cast<std::size_t>(y * kMaskBytesPerRow + x / 8)] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
}

void stamp_collision_runs(CollisionMask& mask, std::span<const formats::DurTriple> runs, std::int32_t x, std::int32_t y) {
  for (const formats::DurTriple& run : runs) {
    // 64-bit sums keep large offsets from overflowing.
    const std::int64_t row = static_cast<std::int64_t>(y) + run.b;
    if (row < 0 || row > 199) continue;
    const std::int64_t first = static_cast<std::int64_t>(x) + run.a;
    // Only the part of the run on the screen can set anything.
    const std::int64_t from = std::max<std::int64_t>(first, 0);
    // A run starting at -5 with length 10 sets columns 0 to 4.
    const std::int64_t to = std::min<std::int64_t>(first + run.c, 320);
    for (std::int64_t col = from; col < to; ++col) set_mask_pixel(mask, col, row);
  }
}

void fill_mask_row(CollisionMask& mask, std::int32_t y, std::int32_t end) {
  const std::int32_t last = std::min(end, 320);
  for (std::int32_t col = 0; col < last; ++col) set_mask_pixel(mask, col, y);
}

void build_cave_floor(SystemsState& state) {
  state.collision_mask.fill(0);
  if (!is_cave_number(state.cave_index)) return;
  // A cave 100 wide gets floor columns 0 to 123.
  fill_mask_row(state.collision_mask, kCaveFloorRow, std::min(cave_width(state.cave_index) + 24, 320));
}

}  // namespace vardoke::systems
