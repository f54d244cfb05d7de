#pragma once
// The level-2 fight: a T-Rex standing at the right that the player clubs from close range while
// projectiles fly through the arena at floor height from either side.
#include <array>
#include <cstdint>
#include <functional>

#include "systems/arena_player.h"

namespace vardoke::systems {

enum class ProjectileState : std::int32_t { Free = 0, Flying = 1, Knocked = 2 };

struct L2Projectile {
  ProjectileState state = ProjectileState::Free;
  std::int32_t moving_left = 0;  // 0/1
  std::int32_t x = 0;            // left edge
  std::int32_t anim = 0;         // 0..3
  std::int32_t prev_x = 0;       // sub-frames
  float draw_x = 0.0f;           // sub-frame drawing position

  friend bool operator==(const L2Projectile&, const L2Projectile&) = default;
};

struct L2BossState {
  std::int32_t health_bar_end = 317;
  std::int32_t jaw = 0;           // 1 after a hit, counted on by the runner; at 3 the bar loses a column
  std::int32_t stomp_timer = 40;  // animation only
  std::int32_t arm = 0;           // 1 after a hit, counted 1..5 by the runner; animation only
  bool won = false;
  std::array<L2Projectile, 4> projectiles{};
  std::int32_t spawn_cooldown = 0;
  bool hit_event = false;         // read and cleared by the hit-event slot
  bool bar_dirty = false;         // the runner darkens the new end column and clears it

  friend bool operator==(const L2BossState&, const L2BossState&) = default;
};

// Told of every projectile start, with its side; the runner's spawn log listens here.
using L2SpawnObserver = std::function<void(bool from_right)>;

// One tick of the level-2 rules (the runner's jaw, arm and bar bookkeeping is `settle_l2_tick`).
void step_l2_boss(L2BossState& boss, ArenaPlayer& p, bool left, bool right, bool jump, bool attack,
                  const L2SpawnObserver& on_spawn = {});

// The runner's bookkeeping after the tick was drawn: the jaw cycle drains one column, the arm counts
// 1..5 and rests. True when the bar lost a column (it is then dirty).
bool settle_l2_tick(L2BossState& boss);

}  // namespace vardoke::systems
