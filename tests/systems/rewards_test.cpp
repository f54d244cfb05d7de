/*
 * Feeds HitResult values, built by hand or with add_popup, into apply_rewards and checks score,
 * extra lives, food, the sound flag and the popup slots of SystemsState. apply_power_up is checked
 * for each index and for out-of-range ones. scoring builds a result that carries only a score.
 */
#include "systems/rewards.h"

#include <gtest/gtest.h>

namespace vardoke::systems {
namespace {

HitResult scoring(std::int32_t score) {
  HitResult r;
  r.score = score;
  return r;
}

TEST(Rewards, ExtraLifeEveryTenThousand) {
  SystemsState s;
  s.score = 9990;
  apply_rewards(s, scoring(50));
  EXPECT_EQ(s.score, 10040);
  EXPECT_EQ(s.lives, 4);
  EXPECT_EQ(s.next_life_score, 20000);
  EXPECT_EQ(s.sfx_generic, 1);

  SystemsState t;
  // 25000 in one result passes both 10000 and 20000, so lives goes from 3 to 5 and next_life_score
  // ends at 30000.
  apply_rewards(t, scoring(25000));
  EXPECT_EQ(t.lives, 5);
  EXPECT_EQ(t.next_life_score, 30000);
}

TEST(Rewards, ScoreAndLivesAreCapped) {
  SystemsState s;
  s.score = 999990;
  s.next_life_score = 2000000;
  s.lives = 99;
  apply_rewards(s, scoring(500));
  EXPECT_EQ(s.score, 999999);

  SystemsState t;
  t.lives = 99;
  t.score = 9999;
  apply_rewards(t, scoring(1));
  EXPECT_EQ(t.lives, 99);
  // Lives stay capped at 99, but next_life_score still advances past the 10000 crossed.
  EXPECT_EQ(t.next_life_score, 20000);
}

TEST(Rewards, FoodCounts) {
  SystemsState s;
  HitResult r;
  r.food = 2;
  apply_rewards(s, r);
  EXPECT_EQ(s.food_count, 2);
  EXPECT_EQ(s.sfx_generic, 1);
  SystemsState quiet;
  apply_rewards(quiet, HitResult{});
  // An empty result raises no sound.
  EXPECT_EQ(quiet.sfx_generic, 0);
}

TEST(Rewards, PopupClasses) {
  struct Row {
    std::int32_t value, sprite;
  };
  // Only 10, 50, 100, 200 and 500 have a popup sprite. For 20 and 0, popup_sprite returns -1 and
  // slot 0 stays unused with timer 0.
  for (const Row row : {Row{10, 33}, Row{50, 34}, Row{100, 35}, Row{200, 36}, Row{500, 37}, Row{20, -1}, Row{0, -1}}) {
    EXPECT_EQ(popup_sprite(row.value), row.sprite) << row.value;
    SystemsState s;
    HitResult r;
    add_popup(r, 12, 34, row.value);
    apply_rewards(s, r);
    EXPECT_EQ(s.popups[0].timer, row.sprite < 0 ? 0 : 10) << row.value;
    if (row.sprite >= 0) {
      EXPECT_EQ(s.popups[0].sprite, row.sprite);
      EXPECT_EQ(s.popups[0].x, 12);
      EXPECT_EQ(s.popups[0].y, 34);
      EXPECT_EQ(s.popups[0].active, 0);
    }
  }
}

TEST(Rewards, EleventhPopupIsDropped) {
  SystemsState s;
  HitResult r;
  for (int i = 0; i < 11; ++i) add_popup(r, i, 0, 100);
  apply_rewards(s, r);
  // The first ten popups land in slots 0 to 9 in order, and the eleventh finds no free slot.
  for (int i = 0; i < kScorePopupSlots; ++i) EXPECT_EQ(s.popups[static_cast<std::size_t>(i)].x, i);

  SystemsState busy;
  busy.popups[0].timer = 3;
  HitResult one;
  add_popup(one, 7, 8, 10);
  apply_rewards(busy, one);
  // Slot 0 still has timer 3, so it counts as busy and the popup goes to slot 1.
  EXPECT_EQ(busy.popups[1].x, 7);  // the first free slot
}

TEST(PowerUps, Effects) {
  SystemsState s;
  s.timer = 80;
  apply_power_up(s, 0);
  EXPECT_EQ(s.player_y_vel, 34);
  apply_power_up(s, 1);
  EXPECT_EQ(s.bomb_active, 1);
  apply_power_up(s, 2);
  // Index 2 adds up to 30 with a cap of 99: 80 gives 99 and 20 gives 50, and timer_bonus_flash is
  // set to 60.
  EXPECT_EQ(s.timer, 99);
  EXPECT_EQ(s.timer_bonus_flash, 60);
  s.timer = 20;
  apply_power_up(s, 2);
  EXPECT_EQ(s.timer, 50);
  apply_power_up(s, 3);
  EXPECT_EQ(s.lives, 4);
  s.lives = 99;
  apply_power_up(s, 3);
  // Extra lives stop at 99 here as in apply_rewards.
  EXPECT_EQ(s.lives, 99);
  apply_power_up(s, 4);
  EXPECT_EQ(s.hurt_timer, 99);
  apply_power_up(s, 5);
  EXPECT_EQ(s.has_axe, 1);

  SystemsState before;
  SystemsState other = before;
  apply_power_up(other, 6);
  apply_power_up(other, -1);
  // Indices 6 and -1 leave jump power, lives and hurt_timer unchanged.
  EXPECT_EQ(other.player_y_vel, before.player_y_vel);
  EXPECT_EQ(other.lives, before.lives);
  EXPECT_EQ(other.hurt_timer, before.hurt_timer);
}

}  // namespace
}  // namespace vardoke::systems
