// The club's blows and the touches of one tick. Positions are compared in 64 bits: entity and player
// values may come from a saved game.
#include <cstdlib>

#include "systems/cave_width.h"
#include "systems/entity_update_tables.h"
#include "systems/interaction_tables.h"
#include "systems/interactions.h"
#include "prepare/exe_install.h"

namespace vardoke::systems {
namespace {

using core::Entity;
using i64 = std::int64_t;

// The test is strict on both sides, so the bounds themselves are outside.
bool between(i64 lo, i64 value, i64 hi) { return lo < value && value < hi; }

// In reach in front: facing left x < px < x + left_reach; facing right x - right_reach < px < x.
bool in_front(const Entity& e, const PlayerProbe& p, i64 left_reach, i64 right_reach) {
  // For example, with e.x 100 and left_reach 30, a player facing left is in reach at 100 < px <
  // 130.
  return p.facing_left ? between(e.x, p.x, i64{e.x} + left_reach) : between(i64{e.x} - right_reach, p.x, e.x);
}

bool in_club_box(const ClubBox& box, const Entity& e, const PlayerProbe& p) {
  return between(i64{e.x} + box.x_lo, p.x, i64{e.x} + box.x_hi) && between(i64{e.y} + box.y_lo, p.y, i64{e.y} + box.y_hi);
}

void blow(Entity& e, const PlayerProbe& p, HitResult& r) {
  // With the axe a blow takes two hits when at least two remain, so a count of 1 still falls to 0.
  e.hits -= (p.axe && e.hits >= 2) ? 2 : 1;
  r.hit_sound = 1;
  // A rock reaching zero gives no reward here. An egg is removed, while a level-3 breakable rock
  // stays active after its reward.
  if (e.hits != 0 || core::entity_type(e) == core::EntityType::Rock) return;
  r.food += 1;
  r.score += 50;
  add_popup(r, e.x, e.y - 4, 50);
  if (core::entity_type(e) == core::EntityType::Egg) {
    e.active = 0;
    e.visible = 0;
  }
}

// Returns whether the club struck the entity.
bool attack(Entity& e, const PlayerProbe& p, HitResult& r) {
  using enum core::EntityType;
  switch (core::entity_type(e)) {
    case Egg: case Rock: case BreakableRockL3: {
      const BlowRow& row = *blow_row(e.type);
      // The player's y must equal the entity's y minus the offset: 9 or 13 by level for eggs, and
      // 2 or 7 from the row for the others.
      const i64 y_offset = core::entity_type(e) == Egg ? egg_y_offset(p.level) : row.y_offset;
      if (e.hits <= 0 || e.y != p.y + y_offset || !in_front(e, p, row.left_reach, row.right_reach)) return false;
      blow(e, p, r);
      return true;
    }
    case AncestorGhost:
      // The ghost is struck only while visible and circling (clock 21..64). The blow jumps its
      // clock to 65, the start of fading.
      if (!e.visible || e.hits < 21 || e.hits > 64 || !in_club_box(kGhostClubBox, e, p)) return false;
      e.flags |= 0x80u;  // the hidden power-up stays in bits 0-6
      e.hits = 65;
      e.reveal_dy = -20;
      e.reveal_y = e.y + 10;
      r.hit_sound = 1;
      return true;
    case HiddenFood:
      // Each blow lowers the state by one, and at 1 the food appears for the touch pass to take.
      // For example, state 3 needs two blows.
      if (e.state < 2 || std::llabs(i64{e.x} - p.x) >= 10 || !between(i64{p.y} - 10, e.y, i64{p.y} + 15)) return false;
      e.state -= 1;
      if (e.state == 1) e.visible = 1;
      r.hit_sound = 1;
      return true;
    case Chimp: case ChimpL5: {
      // The running state is 3 for Chimp and 7 for ChimpL5. A chimp already at or past it cannot
      // be struck again, so the 100 points come once.
      const std::int32_t running = core::entity_type(e) == Chimp ? 3 : 7;
      if (e.state >= running || !in_club_box(kChimpClubBox, e, p)) return false;
      e.state = running;
      r.hit_sound = 1;
      r.score += 100;
      add_popup(r, e.x, e.y - 4, 100);
      return true;
    }
    case Bird:
      // A bird can be struck only while flying (state 1) and only by a player facing right.
      if (e.state != 1 || p.facing_left || !in_club_box(kBirdClubBox, e, p)) return false;
      e.state = 2;
      e.path_step = 0;
      e.frame = kBirdHitFrame;
      r.hit_sound = 1;
      return true;
    case CaveBat:
      // Bit 1 of the flags marks a killed bat. The bat must be lower than 10 px above the player,
      // in reach 50 px to the left or 35 px to the right.
      if ((e.flags & 2u) || e.y <= i64{p.y} - 10 || !in_front(e, p, 50, 35)) return false;
      e.flags |= 2u;
      e.active = 0;
      e.visible = 0;
      r.score += 10;
      add_popup(r, e.x, e.y, 10);
      return true;
    default:
      break;
  }
  // Any other monster is struck only while walking (state 3). Facing right, it must lie more than
  // 3 px right of the player and within reach_right.
  if (!core::is_monster_type(e.type) || e.state != 3) return false;
  const bool reach = p.facing_left ? between(e.x, p.x, i64{e.x} + e.reach_left)
                                   : (e.x < i64{p.x} + e.reach_right && i64{p.x} + 3 < e.x);
  if (!reach || !between(i64{p.y} - 15, e.y, i64{p.y} + 30)) return false;
  // The monster records the blow's direction; the walk/knock step (state 4) then uses it.
  e.dir = p.facing_left ? 0 : 1;  // the blow's direction
  e.state = 4;
  e.anim = 0;
  r.hit_sound = 1;
  return true;
}

bool inside(const TouchZone& z, i64 ref_x, i64 ref_y, const PlayerProbe& p, i64 y_hi_extra = 0) {
  // kNoLow and kNoHigh switch a side off. For example, the peak zone with the entity at (100, 200)
  // hurts when 79 < px < 105 and 173 < py < 184.
  const bool x_ok = (z.x_lo == kNoLow || ref_x + z.x_lo < p.x) && (z.x_hi == kNoHigh || p.x < ref_x + z.x_hi);
  if (!x_ok) return false;
  // With y_exact only y_lo counts, and the y must match exactly.
  if (z.y_exact) return p.y == ref_y + z.y_lo;
  return (z.y_lo == kNoLow || ref_y + z.y_lo < p.y) && (z.y_hi == kNoHigh || p.y < ref_y + z.y_hi + y_hi_extra);
}

void hurt(HitResult& r, const TouchZone& z) {
  // DamageSet overwrites even a larger earlier damage, while other effects keep the larger value.
  // So a later DamageSet zone can lower the tick's damage, for example from 2 to 1.
  if (z.effect == TouchEffect::DamageSet) {
    r.damage = z.amount;
  } else if (z.amount > r.damage) {
    r.damage = z.amount;
  }
}

// A hazard zone that hurts when the player is inside it.
void touch_hazard(HitResult& r, TouchCase which, i64 ref_x, i64 ref_y, const PlayerProbe& p, i64 y_hi_extra = 0) {
  const TouchZone& z = touch_zone(which);
  if (inside(z, ref_x, ref_y, p, y_hi_extra)) hurt(r, z);
}

void take_food(Entity& e, const PlayerProbe& p, HitResult& r) {
  // Food's zone is measured from its top, y - box_h.
  const i64 top = i64{e.y} - e.box_h;
  if (e.state != 1 || !inside(touch_zone(TouchCase::Food), e.x, top, p)) return;
  e.active = 0;
  e.visible = 0;
  e.state = 0;
  // Cave food gives a power-up numbered by its base_frame instead of food and score.
  if (core::entity_type(e) == core::EntityType::FoodCave) {
    r.power_up = e.base_frame;
    return;
  }
  r.food += 1;
  // Only kinds 0..9 have a score slot; any other kind scores 10.
  const std::int32_t kind = e.base_frame;
  const std::int32_t score =
      (kind >= 0 && kind <= 9) ? prepare::cave_widths[prepare::kSecretFoodScoreSlot + static_cast<std::size_t>(kind)] : 10;
  r.score += score;
  if (score > 0) add_popup(r, e.x, static_cast<std::int32_t>(top - 4), score);
}

void touch_monster(Entity& e, const PlayerProbe& p, HitResult& r) {
  const MonsterHitRow* row = monster_hit_row(e.type);
  if (row == nullptr) return;
  // A walking monster (state 3) hurts on touch. A stunned one (state 5) with count left is eaten:
  // it goes to state 6 and gives food and its row's score.
  if (e.state == 3) {
    if (between(i64{e.x} + kMonsterWalkXLo, p.x, i64{e.x} + row->walk_reach) &&
        between(i64{e.y} + row->walk_y_lo, p.y, i64{e.y} + row->walk_y_hi)) {
      // This assigns rather than keeps the maximum, so it replaces any earlier damage of the tick.
      r.damage = kMonsterWalkDamage;
    }
  } else if (e.state == 5 && e.state_count > 0) {
    if (!between(i64{e.x} + kMonsterStunXLo, p.x, i64{e.x} + kMonsterStunXHi) ||
        !between(i64{e.y} + row->stun_y_lo, p.y, i64{e.y} + row->stun_y_hi)) {
      return;
    }
    e.state = 6;
    r.food += 1;
    if (row->kill_score > 0) {
      r.score += row->kill_score;
      add_popup(r, e.x, e.y, row->kill_score);
    }
  }
}

void touch_visible(Entity& e, const PlayerProbe& p, HitResult& r) {
  using enum core::EntityType;
  switch (core::entity_type(e)) {
    case Peak: touch_hazard(r, TouchCase::Peak, e.x, e.y, p); break;
    case Rock: if (e.hits > 0) touch_hazard(r, TouchCase::Rock, e.x, e.y, p); break;
    case SecretFood: case FoodCave: take_food(e, p, r); break;
    case Fish: case ChimpL7: touch_hazard(r, TouchCase::Fish, e.x, e.y, p); break;
    case Bird: if (e.state == 1) touch_hazard(r, TouchCase::Bird, e.x, e.y, p); break;
    case Platform:
      // param_d is reported as the floor y; when several platforms match, the last in the vector
      // wins.
      if (inside(touch_zone(TouchCase::Platform), e.x, e.y, p)) r.platform_y = e.param_d;
      break;
    case Fire: touch_hazard(r, TouchCase::Fire, e.x, e.y, p); break;
    // The spider hurts only with a reach of 1 or more, and its zone's lower edge grows by that
    // reach.
    case CaveSpider: if (e.aux_h >= 1) touch_hazard(r, TouchCase::Spider, e.x, e.y, p, e.aux_h); break;
    case CaveBat: if (!(e.flags & 2u)) touch_hazard(r, TouchCase::Bat, e.x, e.y, p); break;
    case AnimatedFoodL3: if ((e.base_frame & 3) != 0) touch_hazard(r, TouchCase::AnimatedFood, e.x, e.y, p); break;
    case SnakeL3:
      // hits holds the snake's clock, and its bite zone applies at 11..20.
      touch_hazard(r, (e.hits >= 11 && e.hits <= 20) ? TouchCase::SnakeBiting : TouchCase::Snake, e.x, e.y, p);
      break;
    case ProjectileL3: touch_hazard(r, TouchCase::Shot, e.shot_x, e.shot_y, p); break;
    case JumpingFishL5: touch_hazard(r, TouchCase::JumpingFish, e.dir == 0 ? i64{e.x} - 6 : i64{e.x}, e.y, p); break;
    case PeakL7: {
      const TouchZone& z = touch_zone(TouchCase::BouncePeak);
      // A bounce needs a player not in a jump. Because BouncePeak is y_exact, the player's y must
      // be exactly e.y - 12.
      if (p.jump_phase != 0 || !inside(z, e.x, e.y, p)) break;
      r.bounce = 1;
      r.bounce_dx = kBounceDx;
      r.bounce_dy = kBounceDy;
      r.bounce_power = z.amount;
      break;
    }
    // Every other visible type is tried as a monster. Types without a hit row do nothing.
    default: touch_monster(e, p, r); break;
  }
}

void touch(Entity& e, const PlayerProbe& p, HitResult& r) {
  using enum core::EntityType;
  switch (core::entity_type(e)) {
    case Stairs: case VineL3:
      // param_a is the bottom y and param_b the top. The player must be within 7 px across.
      if (std::llabs(i64{e.x} - p.x) > 7) return;
      if (p.up) {
        // Climbing with up held, a player less than 3 px below the top leaves there, placed one
        // pixel above it.
        if (p.climbing && i64{p.y} - e.param_b < 3) {
          r.climb_leave_top = 1;
          r.climb_leave_y = e.param_b - 1;
        }
        if (p.y == e.param_a) {
          r.climb_start = 1;
          r.climb_x = e.x + 4;
          r.climb_bottom = e.param_a;
          r.climb_top = e.param_b;
        }
      }
      if (p.down) {
        if (p.y == e.param_b) {
          r.climb_start = 1;
          r.climb_x = e.x + 4;
          r.climb_bottom = e.param_a;
          r.climb_top = e.param_b;
        }
        // Climbing with down held, a player less than 3 px above the bottom leaves at the bottom.
        if (p.climbing && i64{e.param_a} - p.y < 3) r.climb_leave_bottom = 1;
      }
      return;
    case HiddenFood:
      // A revealed hidden food (state 1) is taken from a box 20..60 px right of it, with the popup
      // at its middle, x + 40.
      if (e.state != 1 || !between(i64{e.x} + 20, p.x, i64{e.x} + 60) || !between(i64{e.y} - 25, p.y, i64{e.y} + 10)) return;
      e.active = 0;
      e.visible = 0;
      e.state = 0;
      r.food += 1;
      r.score += 100;
      add_popup(r, e.x + 40, e.y - 4, 100);
      return;
    case CaveEntrance:
      // The entrance's hits field holds the cave number; the player must press down at the same y
      // within 8 px.
      if (p.down && std::llabs(i64{e.x} - p.x) < 8 && e.y == p.y) r.door_cave = e.hits;
      return;
    case CaveSign:
      // cave_limit is the cave width - 8, so the exit fires once x passes width - 16, leading to
      // the screen in hits at (home_x, home_y).
      if (p.cave_limit >= 0 && p.x > i64{p.cave_limit} - 8) {
        r.exit_screen = e.hits;
        r.exit_x = e.home_x;
        r.exit_y = e.home_y;
      }
      return;
    default:
      // Invisible entities of the remaining types never touch the player.
      if (e.visible) touch_visible(e, p, r);
      return;
  }
}

// A stone in flight hits the player.
void touch_stone(Entity& e, const PlayerProbe& p, HitResult& r) {
  // A stone is in flight while param_e is nonzero, at (param_f, param_g). A hit removes it.
  if ((core::entity_type(e) != core::EntityType::Chimp && core::entity_type(e) != core::EntityType::ChimpL5) || e.param_e == 0) return;
  if (!between(i64{p.x} - 10, e.param_f, i64{p.x} + 20) || !between(i64{e.param_g} - 23, p.y, i64{e.param_g} + 12)) return;
  r.damage = 1;
  e.param_e = 0;
}

}  // namespace

HitResult run_hit_tests(std::vector<core::Entity>& entities, const PlayerProbe& probe) {
  HitResult result;
  // The entities struck this tick neither hurt nor act in the touch pass. The list is only needed on
  // the one tick of a swing on which the club strikes; its buffer is kept so that a swing does not
  // allocate once it has grown to the screen's entity count.
  thread_local std::vector<std::uint8_t> struck;
  struck.clear();
  // Blows land only on the tick when club is 1, once per swing.
  if (probe.club == 1) {
    struck.assign(entities.size(), 0);
    for (std::size_t i = 0; i < entities.size(); ++i) {
      if (entities[i].active && attack(entities[i], probe, result)) struck[i] = 1;
    }
  }
  for (std::size_t i = 0; i < entities.size(); ++i) {
    // On ticks without a swing the list is empty, so no entity is skipped.
    if (!entities[i].active || (!struck.empty() && struck[i])) continue;
    touch(entities[i], probe, result);
  }
  // The stone pass runs last, so a stone's damage of 1 replaces any damage set by the touch pass.
  for (core::Entity& e : entities) {
    if (e.active) touch_stone(e, probe, result);
  }
  return result;
}

}  // namespace vardoke::systems
