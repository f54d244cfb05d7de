#pragma once
// The level-6 fight: a Giant running through a fixed 32-frame cycle whose frames 16..20 are a punch
// sweeping the arena; a launch pad throws the player up to where he can hit it, high at the right.
#include <cstdint>

#include "systems/arena_player.h"

namespace vardoke::systems {

struct L6BossState {
  std::int32_t health_bar_end = 317;
  std::int32_t frame = 15;         // 7..31 in a cycle; 16..20 punch
  std::int32_t punch = 0;          // launch pad: 0 idle, 1..3 while it throws the player
  std::int32_t victory = 0;        // 0 fight; 1 beaten; 100 when the victory sequence is over
  std::int32_t victory_hold = 0;   // the victory sequence's counters
  std::int32_t victory_phase = 0;
  std::int32_t victory_step = 0;
  std::int32_t hit_reaction = 0;   // 3 after a hit, counted down by the runner; the frame holds
  std::int32_t slow_toggle = 0;    // halves the punch speed with smooth motion
  bool hit_event = false;

  friend bool operator==(const L6BossState&, const L6BossState&) = default;
};

// One tick of the level-6 rules. `smooth`: sub-frames are on, so each punch frame lasts two ticks.
void step_l6_boss(L6BossState& boss, ArenaPlayer& p, bool left, bool right, bool jump, bool attack, bool smooth);

}  // namespace vardoke::systems
