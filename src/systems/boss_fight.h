#pragma once
// One boss fight: the arena player and the three boss records, of which only the level's changes, and
// the health-bar columns already darkened. The plain functions here are what the runner's callbacks
// call: one tick of the level's rules, the hit event, the boss's health and a one-line readout.
#include <cstdint>
#include <string>
#include <vector>

#include "systems/arena_player.h"
#include "systems/l2_boss.h"
#include "systems/l4_boss.h"
#include "systems/l6_boss.h"

namespace vardoke::systems {

// The held controls of one tick.
struct BossInputs {
  bool left = false;
  bool right = false;
  bool jump = false;
  bool attack = false;

  friend bool operator==(const BossInputs&, const BossInputs&) = default;
};

struct BossFight {
  std::int32_t level = 6;  // internal level 2, 4 or 6 (anything else plays as 6)
  ArenaPlayer player;
  L2BossState l2;
  L4BossState l4;
  L6BossState l6;
  std::vector<std::int32_t> dark_columns;  // in the order they were darkened

  // Records a health-bar column gone dark; whoever draws the arena paints it (or draws the bar itself).
  void darken_health_column(std::int32_t column);
};

// A fresh fight of a level with the lives and score carried in.
BossFight make_boss_fight(std::int32_t level, std::int32_t lives, std::int32_t score);

// What a tick's rules take besides the inputs.
struct BossRuleOptions {
  bool smooth = false;          // level 6: sub-frames are on (the punch frames last two ticks)
  L2SpawnObserver on_l2_spawn;  // level 2: told of each projectile start
};

// One tick of the level's rules.
void step_boss_fight(BossFight& fight, const BossInputs& in, const BossRuleOptions& options = {});

// The runner's bookkeeping after the tick was drawn: the level-2 jaw and arm, the level-6 hit reaction,
// the health-bar columns the tick cost (recorded through `darken_health_column`). `end_before` is the
// level-4 or level-6 bar end before the step. True when the fight is won by its own rules.
bool settle_boss_tick(BossFight& fight, std::int32_t end_before);

// The level's boss's hit-sound flag, cleared.
bool take_hit_event(BossFight& fight);

// The bar end of the level's boss, read from the fight's level at each call.
std::int32_t boss_health(const BossFight& fight);

// "jaw 0, arm 0, stomp timer 40", "at (180, 136), stun 0, spring 0, victory 0" or
// "frame 15, punch 0, hit reaction 0, victory 0".
std::string describe(const BossFight& fight);

// The readout of each boss, for callers that chose the level already.
std::string describe_l2(const L2BossState& boss);
std::string describe_l4(const L4BossState& boss);
std::string describe_l6(const L6BossState& boss);

// A boss's hit-sound flag, cleared.
bool take_flag(bool& flag);

}  // namespace vardoke::systems
