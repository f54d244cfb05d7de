/*
 * Runs a boss fight kept in one BossFight record: make_boss_fight builds it, step_boss_fight
 * applies one tick of the level's rules, and settle_boss_tick then does the tick's bookkeeping and
 * reports a win. Each function dispatches on fight.level, handling 2 and 4 on their own and every
 * other value as level 6, so only one boss record is used. Lost health shows up as column numbers
 * appended to dark_columns for the drawer.
 */
#include "systems/boss_fight.h"

#include "systems/arena_tables.h"

namespace vardoke::systems {

void BossFight::darken_health_column(std::int32_t column) { dark_columns.push_back(column); }

BossFight make_boss_fight(std::int32_t level, std::int32_t lives, std::int32_t score) {
  BossFight fight;
  fight.level = level;
  fight.player = make_arena_player(level, lives, score);
  // Every column of the bar can go dark once: no allocation during the fight.
  fight.dark_columns.reserve(kHealthBarFull - kHealthBarEmpty + 1);
  return fight;
}

void step_boss_fight(BossFight& fight, const BossInputs& in, const BossRuleOptions& options) {
  switch (fight.level) {
    case 2:
      step_l2_boss(fight.l2, fight.player, in.left, in.right, in.jump, in.attack, options.on_l2_spawn);
      break;
    case 4:
      step_l4_boss(fight.l4, fight.player, in.left, in.right, in.jump, in.attack);
      break;
    default:
      step_l6_boss(fight.l6, fight.player, in.left, in.right, in.jump, in.attack, options.smooth);
      break;
  }
}

bool settle_boss_tick(BossFight& fight, std::int32_t end_before) {
  switch (fight.level) {
    case 2: {
      L2BossState& boss = fight.l2;
      settle_l2_tick(boss);
      // The new end goes dark: column 316 first, 317 never.
      if (boss.bar_dirty) {
        fight.darken_health_column(boss.health_bar_end);
        boss.bar_dirty = false;
      }
      return boss.won;
    }
    case 4:
      // Darkens each column the step took off the bar: end_before 300 and a new end of 297 give
      // 298, 299 and 300; an unchanged end darkens nothing.
      for (std::int32_t column = fight.l4.health_bar_end + 1; column <= end_before; ++column) {
        fight.darken_health_column(column);
      }
      return fight.l4.victory >= kL4Done;
    default:
      // The hit reaction counts down one per tick and stops at 0.
      if (fight.l6.hit_reaction > 0) fight.l6.hit_reaction -= 1;
      for (std::int32_t column = fight.l6.health_bar_end + 1; column <= end_before; ++column) {
        fight.darken_health_column(column);
      }
      return fight.l6.victory != 0;
  }
}

// Returns the flag and clears it, so each raised flag is reported once.
bool take_flag(bool& flag) {
  const bool was = flag;
  flag = false;
  return was;
}

bool take_hit_event(BossFight& fight) {
  // Picks the flag by the same level dispatch as the other functions.
  return take_flag(fight.level == 2 ? fight.l2.hit_event : fight.level == 4 ? fight.l4.hit_event : fight.l6.hit_event);
}

std::int32_t boss_health(const BossFight& fight) {
  if (fight.level == 2) return fight.l2.health_bar_end;
  if (fight.level == 4) return fight.l4.health_bar_end;
  return fight.l6.health_bar_end;
}

namespace {

std::string n(std::int32_t v) { return std::to_string(v); }

}  // namespace

std::string describe_l2(const L2BossState& b) {
  // The won suffix appears only once b.won is set.
  return "jaw " + n(b.jaw) + ", arm " + n(b.arm) + ", stomp timer " + n(b.stomp_timer) + (b.won ? ", won" : "");
}

std::string describe_l4(const L4BossState& b) {
  return "at (" + n(b.x) + ", " + n(b.y) + "), stun " + n(b.stun) + ", spring " + n(b.spring) + ", victory " +
         n(b.victory);
}

std::string describe_l6(const L6BossState& b) {
  return "frame " + n(b.frame) + ", punch " + n(b.punch) + ", hit reaction " + n(b.hit_reaction) + ", victory " +
         n(b.victory);
}

std::string describe(const BossFight& fight) {
  if (fight.level == 2) return describe_l2(fight.l2);
  if (fight.level == 4) return describe_l4(fight.l4);
  return describe_l6(fight.l6);
}

}  // namespace vardoke::systems
