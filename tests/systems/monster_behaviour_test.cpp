/*
 * Drives monster entities through update_entities one tick at a time and checks the state changes
 * the expectations pin down: idle to waking to walking, knock-back, stun, respawn after death, the
 * bomb, and the monsters_cleared flag. Each case builds its state with the fixture's
 * standing_state and monster helpers. Their distinct wake, walk, run and stun frames (10, 20 plus
 * the walk list, 30, 40) let a frame value show which branch ran. Frame counter parity matters
 * throughout: walking steps, stun countdowns and the entity clock advance only on even counters.
 */
#include "systems/monster_behaviour.h"

#include <gtest/gtest.h>

#include "systems/entity_update.h"
#include "systems/monster_frame.h"
#include "systems/rules_fixture.h"

namespace vardoke::systems {
namespace {

using testing::context_of;
using testing::kFloorRow;
using testing::monster;
using testing::standing_state;

// One update of a single-entity screen at the given frame counter.
EntityUpdateResult tick(SystemsState& s, std::int32_t frame_counter) {
  // context_of builds the context from s, so copying entity_clock back is what makes consecutive
  // calls behave like consecutive frames; without it every tick would restart from the same clock
  // value.
  const EntityUpdateResult r = update_entities(s.entities, context_of(s, frame_counter));
  s.entity_clock = r.entity_clock;
  return r;
}

TEST(MonsterBehaviour, IdleMonsterWakesWhenLevelWithThePlayer) {
  SystemsState s = standing_state(100);  // player y 101
  struct Row {
    std::int32_t y;
    bool wakes;
  };
  // With the player at y 101, the monster wakes for y 87 to 130 inclusive, from 14 above the
  // player to 29 below; 86 and 131 stay idle.
  for (const Row row : {Row{86, false}, Row{87, true}, Row{130, true}, Row{131, false}}) {
    s.entities = {monster(10, 200, row.y, 0)};
    tick(s, 1);
    EXPECT_EQ(s.entities[0].state == kMonsterWaking, row.wakes) << "y " << row.y;
  }
  // The monster at y 100 passes the level check here, so only the horizontal position keeps it
  // idle.
  s.player_x = 2;  // too far left: never wakes
  s.entities = {monster(10, 200, 100, 0)};
  tick(s, 1);
  EXPECT_EQ(s.entities[0].state, kMonsterIdle);
}

TEST(MonsterBehaviour, WakingFacesThePlayerAndTakesTwoTicks) {
  SystemsState s = standing_state(100);
  s.entities = {monster(10, 200, 100, 0)};
  tick(s, 1);
  const core::Entity& m = s.entities[0];
  EXPECT_EQ(m.visible, 1);
  EXPECT_EQ(m.dir, 1);  // x + 20 >= player x
  EXPECT_EQ(m.frame, 10);
  // The monster stays waking through the tick at counter 2. At counter 3 it becomes walking with
  // anim reset to 0.
  tick(s, 2);
  EXPECT_EQ(m.frame, 10);
  EXPECT_EQ(m.state, kMonsterWaking);
  tick(s, 3);
  EXPECT_EQ(m.frame, 11);
  EXPECT_EQ(m.state, kMonsterWalking);
  EXPECT_EQ(m.anim, 0);

  // 40 + 20 = 60 is below player x 100, so the facing rule picks dir 0 instead of 1.
  s.entities = {monster(10, 40, 100, 0)};
  s.player_x = 100;
  tick(s, 1);
  EXPECT_EQ(s.entities[0].dir, 0);
}

TEST(MonsterBehaviour, WalksFourPixelsOnEvenTicksOnly) {
  SystemsState s = standing_state(10);
  s.player_y = 10;  // not level with the monster: no facing
  core::Entity m = monster(12, 100, 100);
  m.anim = 1;  // no random turn on this step
  s.entities = {m};
  tick(s, 1);
  EXPECT_EQ(s.entities[0].x, 100);
  tick(s, 2);
  EXPECT_EQ(s.entities[0].x, 104);
  EXPECT_EQ(s.entities[0].anim, 2);
  // anim went from 1 to 2 and walk_frames[2] is 2, so the frame is base_frame 20 plus 2.
  EXPECT_EQ(s.entities[0].frame, 20 + 2);
  EXPECT_EQ(s.entities[0].flip, 0);
  // Setting dir to 1 reverses the step: the even tick at counter 4 moves x from 104 back to 100
  // and sets flip.
  s.entities[0].dir = 1;
  tick(s, 4);
  EXPECT_EQ(s.entities[0].x, 100);
  EXPECT_EQ(s.entities[0].flip, 1);
}

TEST(MonsterBehaviour, TurnRuleFromTheRemainder) {
  SystemsState s = standing_state(10);
  s.player_y = 10;
  // v = (y + 7 fc + 13 x + 52) mod 20 with y 100 and frame counter 0.
  struct Row {
    std::int32_t x;
    bool turns;
  };
  for (const Row row : {Row{30, true}, Row{31, false}}) {
    // 13 * 30 = 390: (100 + 390 + 52) = 542 -> 2; 13 * 31 = 403 -> 555 -> 15.
    core::Entity m = monster(12, row.x, 100);
    s.entities = {m};
    // Counter 0 drops the 7 fc term, leaving the sums worked above; only the x 30 row ends with
    // dir 1.
    tick(s, 0);
    EXPECT_EQ(s.entities[0].dir == 1, row.turns) << row.x;
  }
}

TEST(MonsterBehaviour, FacesThePlayerWhenLevel) {
  SystemsState s = standing_state(300);
  s.player_y = 98;  // monster y 100 within (93, 108)
  core::Entity m = monster(12, 101, 100);  // old x + 24 < 300: faces right
  m.dir = 1;
  m.anim = 3;
  s.entities = {m};
  tick(s, 0);
  EXPECT_EQ(s.entities[0].dir, 0);
  // 97 is 101 minus 4, a step in the old direction dir 1, while the facing rule leaves dir at 0.
  EXPECT_EQ(s.entities[0].x, 97);
}

TEST(MonsterBehaviour, TurnsBackAtTheEdgeOfTheFloor) {
  SystemsState s;
  fill_mask_row(s.collision_mask, kFloorRow, 150);  // floor x 0..149
  s.player_y = 10;
  core::Entity m = monster(12, 128, 100);  // probe at x + 20: 152 + 20 is past the floor
  m.anim = 1;
  s.entities = {m};
  tick(s, 0);
  EXPECT_EQ(s.entities[0].dir, 1);
  EXPECT_EQ(s.entities[0].x, 129);  // 132, then back 1 px at a time until x + 20 <= 149
  EXPECT_EQ(s.entities[0].flip, 1);

  core::Entity wall = monster(12, 274, 100);  // 278 is past x 275
  wall.anim = 1;
  // A full-width floor rules out the floor-edge case, so only the right limit acts: 274 + 4 = 278
  // is pulled back to 275 and dir turns to 1.
  fill_mask_row(s.collision_mask, kFloorRow, 320);
  s.entities = {wall};
  tick(s, 0);
  EXPECT_EQ(s.entities[0].x, 275);
  EXPECT_EQ(s.entities[0].dir, 1);
}

TEST(MonsterBehaviour, WithoutAnyFloorTheSearchStopsAfter320Steps) {
  SystemsState s;  // no floor at all
  core::Entity m = monster(12, 100, 100);
  m.anim = 1;
  s.entities = {m};
  tick(s, 0);
  // The step to 104 finds no floor, so the one-pixel back-off runs its full 320 steps and leaves x
  // at -216; the search is bounded.
  EXPECT_EQ(s.entities[0].x, 104 - 320);
}

TEST(MonsterBehaviour, KnockedBackThenWalkingThenStunnedAtTheRunLimit) {
  SystemsState s = standing_state(10);
  s.player_y = 10;
  core::Entity m = monster(12, 100, 100, kMonsterKnocked);
  m.dir = 1;  // blow to the right
  m.turn_xor = 1;
  s.entities = {m};
  tick(s, 0);
  // A knock-back tick moves x by 8, from 100 to 108, and shows run_frame 30.
  EXPECT_EQ(s.entities[0].x, 108);
  EXPECT_EQ(s.entities[0].frame, 30);
  EXPECT_EQ(s.entities[0].state, kMonsterKnocked);
  // The next tick ends the knock-back: the monster walks again, state_count records one finished
  // knock-back, and dir is flipped through turn_xor.
  tick(s, 1);
  EXPECT_EQ(s.entities[0].state, kMonsterWalking);
  EXPECT_EQ(s.entities[0].state_count, 1);
  EXPECT_EQ(s.entities[0].dir, 0);  // 1 ^ turn_xor

  s.entities[0].state = kMonsterKnocked;  // a second knock-back reaches run_limit 2
  tick(s, 2);
  tick(s, 3);
  // With state_count at run_limit 2, the knock-back ends in a stun instead, and state_count is
  // reused as the stun length 40.
  EXPECT_EQ(s.entities[0].state, kMonsterStunned);
  EXPECT_EQ(s.entities[0].state_count, 40);
}

TEST(MonsterBehaviour, AxeStunsAfterTheFirstKnockBack) {
  SystemsState s = standing_state(10);
  s.has_axe = 1;
  s.entities = {monster(12, 100, 100, kMonsterKnocked)};
  // With has_axe set there is no wait for run_limit: the first knock-back, ticked at counters 1
  // and 3, already ends in a stun.
  tick(s, 1);
  tick(s, 3);
  EXPECT_EQ(s.entities[0].state, kMonsterStunned);
}

TEST(MonsterBehaviour, KnockBackWithoutFloorStepsBack) {
  SystemsState s;
  fill_mask_row(s.collision_mask, kFloorRow, 126);  // floor x 0..125
  core::Entity m = monster(12, 100, 100, kMonsterKnocked);
  m.dir = 1;
  s.entities = {m};
  tick(s, 0);
  EXPECT_EQ(s.entities[0].x, 105);  // 108 has no floor under its probe at 128: back to 105
}

TEST(MonsterBehaviour, StunCountsDownOnEvenTicksAndAlternatesTheFrame) {
  SystemsState s = standing_state(10);
  core::Entity m = monster(12, 100, 100, kMonsterStunned);
  m.state_count = 2;
  m.fire_dir = 1;
  s.entities = {m};
  tick(s, 1);
  EXPECT_EQ(s.entities[0].frame, 40);
  // Being stunned shows stun_frame 40 and clears the fire request; the odd tick leaves the count
  // alone.
  EXPECT_EQ(s.entities[0].fire_dir, 0);
  EXPECT_EQ(s.entities[0].state_count, 2);
  tick(s, 2);
  EXPECT_EQ(s.entities[0].state_count, 1);
  // The next even tick takes the count from 1 to 0, and the monster walks again.
  tick(s, 4);
  EXPECT_EQ(s.entities[0].state, kMonsterWalking);

  s.entities[0].state = kMonsterStunned;
  s.entities[0].state_count = 0;  // a count at or below 0 restarts at 40
  // Counter 1 is odd, so the restarted 40 is not decremented in the same call.
  tick(s, 1);
  EXPECT_EQ(s.entities[0].state_count, 40);
}

TEST(MonsterBehaviour, RespawnsItsGivenNumberOfTimesThenClearsTheScreen) {
  SystemsState s = standing_state(10);
  s.player_y = 10;
  core::Entity m = monster(13, 150, 100, kMonsterDead);
  m.respawns = 2;
  // Moving x away from home_x 150 shows that a respawn puts the monster back at home.
  m.x = 60;
  s.entities = {m};
  for (int life = 0; life < 2; ++life) {
    const EntityUpdateResult r = tick(s, 1);
    EXPECT_FALSE(r.monsters_cleared);
    const core::Entity& back = s.entities[0];
    EXPECT_EQ(back.state, kMonsterIdle);
    EXPECT_EQ(back.x, 150);
    EXPECT_EQ(back.visible, 0);
    // respawns counts down from 2 to 1 to 0. Each return resets the state to idle and hides the
    // monster until it wakes.
    EXPECT_EQ(back.respawns, 1 - life);
    // Kill it again by hand so the next loop pass sees a dead monster.
    s.entities[0].state = kMonsterDead;
  }
  // Dead with no return left: the screen is cleared, and the monster goes inactive.
  EXPECT_TRUE(tick(s, 1).monsters_cleared);
  EXPECT_EQ(s.entities[0].active, 0);
}

TEST(MonsterBehaviour, MonstersClearedCountsOnlyActiveMonsters) {
  SystemsState s = standing_state(10);
  core::Entity dead = monster(10, 100, 100, kMonsterDead);
  core::Entity gone = monster(11, 100, 100, kMonsterWalking);
  gone.active = 0;
  // This plain entity, even with hits left, does not keep monsters_cleared false.
  core::Entity egg = testing::entity(3, 50, 50);
  egg.hits = 2;
  s.entities = {dead, gone, egg};
  // Neither the dead monster nor the inactive walking one counts, so the screen reads as cleared.
  EXPECT_TRUE(update_entities(s.entities, context_of(s, 1)).monsters_cleared);
  // One active idle monster is enough to make the flag false.
  s.entities.push_back(monster(39, 100, 100, kMonsterIdle));
  EXPECT_FALSE(update_entities(s.entities, context_of(s, 1)).monsters_cleared);
}

TEST(MonsterBehaviour, BombStunsEveryMonsterForGood) {
  SystemsState s = standing_state(10);
  s.bomb_active = 1;
  core::Entity idle = monster(10, 100, 100, kMonsterIdle);
  idle.respawns = 3;
  core::Entity stunned = monster(11, 100, 100, kMonsterStunned);
  stunned.state_count = 150;
  core::Entity dead = monster(12, 100, 100, kMonsterDead);
  dead.respawns = 2;
  s.entities = {idle, stunned, dead};
  const EntityUpdateResult r = tick(s, 2);
  // The bombed monsters are stunned but still active, so the screen is not cleared.
  EXPECT_FALSE(r.monsters_cleared);
  EXPECT_EQ(s.entities[0].state, kMonsterStunned);
  EXPECT_EQ(s.entities[0].visible, 1);
  // Zeroed respawns means the bombed monster cannot return after it dies.
  EXPECT_EQ(s.entities[0].respawns, 0);
  EXPECT_EQ(s.entities[0].state_count, 7999);  // 8000, then one even tick
  EXPECT_EQ(s.entities[1].state_count, 149);   // 100 or more keeps its count
  EXPECT_EQ(s.entities[2].active, 0);          // the dead stay dead
  // The next pass leaves the stun alone: it does not restart at 8000 every tick.
  tick(s, 4);
  EXPECT_EQ(s.entities[0].state_count, 7998);
}

TEST(MonsterBehaviour, YellowFuzzAimsWhenLevel) {
  SystemsState s = standing_state(40);
  s.player_y = 102;
  core::Entity m = monster(11, 150, 100);
  m.anim = 1;
  s.entities = {m};
  // A kept context lets the second call change projectile_flying without rebuilding the context
  // from s.
  EntityUpdateContext c = context_of(s, 0);
  update_entities(s.entities, c);
  // Level with the player and to its right (150 against 40), the monster takes dir 1 and requests
  // fire_dir 2.
  EXPECT_EQ(s.entities[0].fire_dir, 2);
  EXPECT_EQ(s.entities[0].dir, 1);
  // anim 1 becomes 2 on this even tick, so the frame is 20 + walk_frames[2].
  EXPECT_EQ(s.entities[0].frame, 22);

  s.entities[0].fire_dir = 2;
  c.projectile_flying = true;  // one in the air: the request stays
  s.player_y = 50;
  update_entities(s.entities, c);
  EXPECT_EQ(s.entities[0].fire_dir, 2);
}

TEST(MonsterBehaviour, HomeMonsterWaitsAtHomeUntilThePlayerComesNear) {
  SystemsState s = standing_state(250);
  s.player_y = 100;
  core::Entity m = monster(38, 100, 100, kMonsterIdle);
  m.x = 120;
  s.entities = {m};
  // While idle with the player far away, the monster is shown at home_x 100 with frame 50, though
  // x was 120.
  tick(s, 1);
  EXPECT_EQ(s.entities[0].state, kMonsterIdle);
  EXPECT_EQ(s.entities[0].frame, 50);
  EXPECT_EQ(s.entities[0].visible, 1);
  EXPECT_EQ(s.entities[0].x, 100);
  // At player x 169 the monster waits no longer and wakes; at 250 it did not.
  s.player_x = 169;
  tick(s, 1);
  EXPECT_EQ(s.entities[0].state, kMonsterWaking);
}

TEST(MonsterBehaviour, PickMonsterFrameUsesTheAlternativeFramesEarlyInTheClock) {
  core::Entity m = monster(33, 0, 0);
  m.alt_frame = 60;
  m.alt_frames = {3, 4};
  m.anim = 3;
  pick_monster_frame(m, 16);
  // 64 is alt_frame 60 plus 4, the second alt_frames entry, chosen with anim 3.
  EXPECT_EQ(m.frame, 64);
  pick_monster_frame(m, 17);
  // At clock 17 the normal walk list applies: 20 + walk_frames[3] = 20 + 1. The switch lies
  // between 16 and 17.
  EXPECT_EQ(m.frame, 21);
  m.walk_frames.clear();
  pick_monster_frame(m, 20);
  EXPECT_EQ(m.frame, 21);  // base + (anim & 1)
}

TEST(MonsterBehaviour, ClockAdvancesOnEvenTicksAndWraps) {
  std::vector<core::Entity> none;
  EntityUpdateContext c;
  c.entity_clock = 31;
  c.frame_counter = 4;
  // At the even counter 31 + 1 wraps to 0, so the clock runs 0 to 31; the odd counter 5 leaves it
  // at 31.
  EXPECT_EQ(update_entities(none, c).entity_clock, 0);
  c.frame_counter = 5;
  EXPECT_EQ(update_entities(none, c).entity_clock, 31);
  // An empty entity list has no monster left, which counts as cleared.
  EXPECT_TRUE(update_entities(none, c).monsters_cleared);
}

}  // namespace
}  // namespace vardoke::systems
