#pragma once
// Smooth motion in a boss arena: for one sub-frame the moving things (the player, the level-2
// projectiles, the Triceratops) stand part of the way between where the tick found and left them;
// the fight is put back on the tick grid right after the draw.
#include <array>
#include <cstdint>

#include "systems/boss_fight.h"

namespace vardoke::presentation {

// The player's drawing position of a sub-frame.
struct ArenaSmoothPos {
  bool active = false;
  float x = 0;
  float y = 0;
};

// The true positions of a tick: player x and y, the four projectile x, the Triceratops x and y.
struct BossTruePositions {
  std::array<std::int32_t, 8> values{};
};

// Moves the fight to `alpha` (0 < alpha <= 1) of the way through its tick and makes `smooth` active
// at the player's exact position; a step of more than 16 pixels is shown at once at the new place.
BossTruePositions interpolate_boss_fight(systems::BossFight& fight, float alpha, ArenaSmoothPos& smooth);
// Puts the tick's positions back.
void restore_boss_fight(systems::BossFight& fight, const BossTruePositions& saved);

// The previous positions the interpolation starts from, stored at the start of every smooth tick.
void store_previous_positions(systems::BossFight& fight);

}  // namespace vardoke::presentation
