/*
 * Rebuilds a secret area's tile list on every call. Each of the 209 passes draws three generator
 * values whether or not the bubble tiles are wanted, so the generator moves the same in both
 * modes. Without HD bubbles each pass places bubble tile 17 or 18 at a random spot, and the first
 * seven passes lay the floor.
 */
#include "presentation/level/secret_decoration.h"

#include "core/game_rng.h"
#include "systems/bubbles.h"

namespace vardoke::presentation {

void decorate_secret_area(Loaded& level, bool hd_bubbles) {
  auto& draws = level.assets.tile_draws;
  draws.clear();
  for (std::int32_t i = 0; i < 10000; i += 48) {
    core::game_rng();
    const std::uint32_t s1 = core::game_rng_state();
    core::game_rng();
    const std::uint32_t s2 = core::game_rng_state();
    core::game_rng();
    const std::uint32_t s3 = core::game_rng_state();
    if (!hd_bubbles) {
      const auto tile = static_cast<std::int32_t>(17 + ((s1 >> 16) & 1));
      const auto x = static_cast<std::int32_t>(((s3 >> 16) & 0x7FFF) % 320);
      // y falls in 10..143 and x in 0..319.
      const auto y = static_cast<std::int32_t>(((s2 >> 16) & 0x7FFF) % 134 + 10);
      draws.push_back({tile, x, y});
    }
    // i = 0, 48, ..., 288: seven floor tiles.
    if (i < 320) draws.push_back({1, i, 168});
  }
  if (hd_bubbles) systems::update_bubbles(level.bubbles);
}

}  // namespace vardoke::presentation
