#pragma once
// The level-4 fight: a Triceratops charging back and forth, hit only from behind, with a springboard in
// the middle of the arena; once beaten it waits, lets the player climb on and rides off to the right.
#include <cstdint>

#include "systems/arena_player.h"

namespace vardoke::systems {

// The fight's phases by `victory`.
inline constexpr std::int32_t kL4Fighting = 0;
inline constexpr std::int32_t kL4Waiting = 1;
inline constexpr std::int32_t kL4Climbing = 2;
inline constexpr std::int32_t kL4Riding = 3;

struct L4BossState {
  std::int32_t health_bar_end = 317;
  std::int32_t x = 180;
  std::int32_t y = 136;
  std::int32_t prev_x = 180;
  std::int32_t prev_y = 136;
  float draw_x = 180.0f;
  float draw_y = 136.0f;
  std::int32_t run_frame = 0;     // 0..4
  std::int32_t running_left = 0;  // 0 runs right (x grows), 1 runs left
  std::int32_t stun = 0;          // 1..3 after a wall turn, standing still
  std::int32_t hit_flash = 0;
  std::int32_t spring = 0;        // 1..3 while the springboard throws the player
  std::int32_t victory = 0;       // 0 fight, 1 waiting, 2 climbing on, 3 riding off, 100 done
  bool hit_event = false;

  friend bool operator==(const L4BossState&, const L4BossState&) = default;
};

// One tick of the run: across the arena, turning at the walls with a stun.
void step_boss_run(L4BossState& boss);

// One tick of the level-4 rules, by victory phase. From the waiting phase on the player is not stepped.
void step_l4_boss(L4BossState& boss, ArenaPlayer& p, bool left, bool right, bool jump, bool attack);

}  // namespace vardoke::systems
