/*
 * Moves a boss fight part of the way through its tick for one drawing and back again.
 * store_previous_positions records where the tick starts, before the rules move anything;
 * interpolate_boss_fight then overwrites the integer positions with blended ones and returns the
 * true values; restore_boss_fight must get that result right after the draw, or the next tick
 * would step from a blended position.
 */
#include "presentation/arena/boss_subframes.h"

#include <cmath>
#include <cstdlib>

namespace vardoke::presentation {
namespace {

// A move longer than this on either axis counts as a jump and is shown at its end position.
constexpr std::int32_t kLargestStep = 16;

// Rounds `delta * alpha` to the nearest integer, halves away from zero; for example from 10 with
// delta 5 and alpha 0.5 it gives 10 + lround(2.5) = 13.
std::int32_t part_of(std::int32_t from, std::int32_t delta, float alpha) {
  return from + static_cast<std::int32_t>(std::lround(static_cast<double>(delta) * alpha));
}

}  // namespace

BossTruePositions interpolate_boss_fight(systems::BossFight& fight, float alpha, ArenaSmoothPos& smooth) {
  BossTruePositions saved;
  systems::ArenaPlayer& p = fight.player;
  saved.values[0] = p.x;
  saved.values[1] = p.y;
  // Projectile x values take slots 2 onward and are saved for every level, though only level 2
  // puts them back.
  for (std::size_t i = 0; i < fight.l2.projectiles.size(); ++i) saved.values[2 + i] = fight.l2.projectiles[i].x;
  saved.values[6] = fight.l4.x;
  saved.values[7] = fight.l4.y;

  const std::int32_t dx = p.x - p.prev_x;
  const std::int32_t dy = p.y - p.prev_y;
  smooth.active = true;
  // For example prev (100, 50), now (108, 50), alpha 0.25: smooth.x is 102.0 and p.x becomes 102.
  if (std::abs(dx) <= kLargestStep && std::abs(dy) <= kLargestStep) {
    smooth.x = static_cast<float>(p.prev_x) + static_cast<float>(dx) * alpha;
    smooth.y = static_cast<float>(p.prev_y) + static_cast<float>(dy) * alpha;
    p.x = part_of(p.prev_x, dx, alpha);
    p.y = part_of(p.prev_y, dy, alpha);
  } else {
    smooth.x = static_cast<float>(p.x);
    smooth.y = static_cast<float>(p.y);
  }
  if (fight.level == 2) {
    for (systems::L2Projectile& shot : fight.l2.projectiles) {
      const std::int32_t d = shot.x - shot.prev_x;
      // Free projectiles and jumps longer than the limit are drawn at their true x.
      if (shot.state != systems::ProjectileState::Free && std::abs(d) <= kLargestStep) {
        shot.draw_x = static_cast<float>(shot.prev_x) + static_cast<float>(d) * alpha;
        shot.x = part_of(shot.prev_x, d, alpha);
      } else {
        shot.draw_x = static_cast<float>(shot.x);
      }
    }
  } else if (fight.level == 4) {
    systems::L4BossState& b = fight.l4;
    const std::int32_t bx = b.x - b.prev_x;
    const std::int32_t by = b.y - b.prev_y;
    if (std::abs(bx) <= kLargestStep && std::abs(by) <= kLargestStep) {
      b.draw_x = static_cast<float>(b.prev_x) + static_cast<float>(bx) * alpha;
      b.draw_y = static_cast<float>(b.prev_y) + static_cast<float>(by) * alpha;
      b.x = part_of(b.prev_x, bx, alpha);
      b.y = part_of(b.prev_y, by, alpha);
    } else {
      b.draw_x = static_cast<float>(b.x);
      b.draw_y = static_cast<float>(b.y);
    }
  }
  return saved;
}

void restore_boss_fight(systems::BossFight& fight, const BossTruePositions& saved) {
  fight.player.x = saved.values[0];
  fight.player.y = saved.values[1];
  if (fight.level == 2) {
    for (std::size_t i = 0; i < fight.l2.projectiles.size(); ++i) fight.l2.projectiles[i].x = saved.values[2 + i];
  } else if (fight.level == 4) {
    fight.l4.x = saved.values[6];
    fight.l4.y = saved.values[7];
  }
}

// Copies the positions of every level's movers whatever the level, so the stored values are
// current whichever fight is played.
void store_previous_positions(systems::BossFight& fight) {
  fight.player.prev_x = fight.player.x;
  fight.player.prev_y = fight.player.y;
  for (systems::L2Projectile& shot : fight.l2.projectiles) shot.prev_x = shot.x;
  fight.l4.prev_x = fight.l4.x;
  fight.l4.prev_y = fight.l4.y;
}

}  // namespace vardoke::presentation
