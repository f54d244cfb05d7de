/*
 * Turns a hit's result into state changes. Food and score are added with saturation, each
 * 10000-point mark passed gives a life up to kMaxLives, and each popup takes the first free slot.
 * Power-ups each set one state field.
 */
#include "systems/rewards.h"

#include <algorithm>
#include <limits>

#include "systems/interaction_tables.h"

namespace vardoke::systems {

std::int32_t popup_sprite(std::int32_t value) {
  // A linear search where the first row with a matching value gives the sprite.
  for (const PopupClass& row : kPopupClasses) {
    if (row.value == value) return row.sprite;
  }
  return -1;
}

void apply_rewards(SystemsState& state, const HitResult& result) {
  if (result.food > 0) {
    const std::int64_t food = std::int64_t{state.food_count} + result.food;
    // Food saturates at the int32 maximum instead of wrapping.
    state.food_count = static_cast<std::int32_t>(std::min<std::int64_t>(food, std::numeric_limits<std::int32_t>::max()));
    state.sfx_generic = 1;
  }
  if (result.score != 0) {
    const std::int64_t score = std::int64_t{state.score} + result.score;
    state.score = static_cast<std::int32_t>(std::clamp<std::int64_t>(score, std::numeric_limits<std::int32_t>::min(), kMaxScore));
    // The score is capped far below where the next-life mark could overflow, so this loop ends.
    while (state.score >= state.next_life_score) {
      // A score jumping from 9990 to 20010 with next_life_score 10000 loops twice and gives two
      // lives.
      state.next_life_score += 10000;
      if (state.lives < kMaxLives) ++state.lives;
    }
    state.sfx_generic = 1;
  }
  for (const HitPopup& popup : result.popups) {
    const std::int32_t sprite = popup_sprite(popup.value);
    // A value with no sprite is dropped, and so is a popup when every slot's timer is running.
    if (sprite < 0) continue;
    for (ScorePopup& slot : state.popups) {
      if (slot.timer != 0) continue;
      slot.x = popup.x;
      slot.y = popup.y;
      slot.sprite = sprite;
      slot.timer = 10;
      slot.active = 0;
      break;
    }
  }
}

void apply_power_up(SystemsState& state, std::int32_t power_up) {
  switch (power_up) {
    case static_cast<std::int32_t>(PowerUp::Spring): state.player_y_vel = 34; break;
    case static_cast<std::int32_t>(PowerUp::Bomb): state.bomb_active = 1; break;
    case static_cast<std::int32_t>(PowerUp::Timer):
      state.timer_bonus_flash = 60;
      // The timer gains 30 but is capped at 99, so 80 becomes 99.
      state.timer = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{state.timer} + 30, 99));
      break;
    case static_cast<std::int32_t>(PowerUp::ExtraLife):
      if (state.lives < kMaxLives) ++state.lives;
      break;
    case static_cast<std::int32_t>(PowerUp::Shield): state.hurt_timer = 99; break;
    case static_cast<std::int32_t>(PowerUp::Axe): state.has_axe = 1; break;
    default: break;
  }
}

}  // namespace vardoke::systems
