#pragma once
// What the level-3 trunk descent (screen 17 down into screen 18) does to the game, apart from the
// pictures it shows: 40 random digits for its bubbles, the transient state of the old screen
// cleared, screen 18 entered, and, when the sequence ran to its end, the sixteen trunk tiles of
// screen 17 moved into screen 18's collision mask and tile list.
#include <cstdint>

#include "presentation/level/loaded.h"

namespace vardoke::presentation {

inline constexpr std::int32_t kTrunkTileCount = 16;
inline constexpr std::int32_t kDescentFromScreen = 17;
inline constexpr std::int32_t kDescentToScreen = 18;

// Whether a screen change from `from_screen` is the descent.
bool is_trunk_descent(const systems::SystemsState& state, std::int32_t from_screen);

// The tile a trunk placement draws: 4 -> 28, 19 -> 31, 28 -> 29, 29 -> 30, others unchanged.
std::int32_t remap_trunk_tile(std::int32_t tile);

// The 40 draws of `game_rng` (each modulo 10) into the bubble digits, in draw order.
void draw_descent_bubble_digits(systems::SystemsState& state);

// Clears the state the old screen leaves behind: the warp countdown, the transition request, the
// platform, the bomb, the projectile and the score popups.
void clear_transient_screen_state(systems::SystemsState& state);

// The descent's state effects once stage 1 has been shown: the digits, the cleared state, screen 18
// entered, `screen_changed` 0 and `skip_player_step` 1.
void enter_descent_screen(Loaded& level);

// Stamps the trunk tiles into the collision mask and inserts them into the tile list.
void merge_trunk_tiles(Loaded& level);

}  // namespace vardoke::presentation
