/*
 * Applies the state side of level 3's descent from screen 17 into screen 18. enter_descent_screen
 * runs the steps in a fixed order: fresh bubble digits from the game generator, the old screen's
 * transient state cleared, then screen 18 entered and flagged as handled. merge_trunk_tiles works
 * on its own: it remaps the first 16 placements of screen 17, stamps them into the collision mask
 * and inserts them into the tile list right after the level's extra draws.
 */
#include "presentation/level/trunk_descent.h"

#include <algorithm>

#include "core/game_rng.h"
#include "systems/collision_mask.h"
#include "presentation/level/screen_entry.h"

namespace vardoke::presentation {

bool is_trunk_descent(const systems::SystemsState& state, std::int32_t from_screen) {
  return state.level == 3 && from_screen == kDescentFromScreen && state.screen == kDescentToScreen;
}

std::int32_t remap_trunk_tile(std::int32_t tile) {
  switch (tile) {
    case 4: return 28;
    case 19: return 31;
    case 28: return 29;
    case 29: return 30;
    default: return tile;
  }
}

void draw_descent_bubble_digits(systems::SystemsState& state) {
  // x is drawn before y for each point, so the generator's values land in a fixed order.
  for (systems::DescentPoint& pair : state.descent_points) {
    pair.x = core::game_rng() % 10;
    pair.y = core::game_rng() % 10;
  }
}

void clear_transient_screen_state(systems::SystemsState& state) {
  state.cave_warp_freeze = 0;
  state.on_platform = 0;
  state.transition_request = 0;
  state.bomb_active = 0;
  state.projectile_dir = 0;
  for (systems::ScorePopup& popup : state.popups) {
    popup.timer = 0;
    popup.active = 0;
  }
}

void enter_descent_screen(Loaded& level) {
  systems::SystemsState& s = level.state;
  draw_descent_bubble_digits(s);
  clear_transient_screen_state(s);
  enter_screen(level, s.screen);
  // Set after enter_screen, so these are the values the flags keep.
  s.screen_changed = 0;
  s.skip_player_step = 1;
}

void merge_trunk_tiles(Loaded& level) {
  // Without a screen 17 in the table there is nothing to merge.
  if (level.tile_table.screens.size() <= static_cast<std::size_t>(kDescentFromScreen)) return;
  const auto& placements = level.tile_table.screens[kDescentFromScreen].tiles;
  const std::size_t count = std::min(placements.size(), static_cast<std::size_t>(kTrunkTileCount));
  std::vector<TileDraw> trunk;
  trunk.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const prepare::TilePlacement& p = placements[i];
    // Negative tiles stay unmapped and stamp nothing, but they are still inserted.
    const std::int32_t tile = p.tile < 0 ? p.tile : remap_trunk_tile(p.tile);
    if (tile >= 0 && static_cast<std::size_t>(tile) < level.collision.size()) {
      systems::stamp_collision_runs(level.state.collision_mask, level.collision[static_cast<std::size_t>(tile)].triples,
                                    p.x, p.y);
    }
    trunk.push_back({tile, p.x, p.y});
  }
  auto& draws = level.assets.tile_draws;
  // The insertion point is clamped to the list's size, and a negative count counts as 0, so the
  // trunk goes between the extras and the placements.
  const std::size_t at = std::min(draws.size(), static_cast<std::size_t>(std::max(level.assets.extra_draw_count, 0)));
  draws.insert(draws.begin() + static_cast<std::ptrdiff_t>(at), trunk.begin(), trunk.end());
}

}  // namespace vardoke::presentation
