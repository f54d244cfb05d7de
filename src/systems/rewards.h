#pragma once
// Food, score, extra lives, score popups and the effects of the six power-ups.
#include <cstdint>

#include "systems/systems_state.h"
#include "systems/hit_result.h"

namespace vardoke::systems {

inline constexpr std::int32_t kMaxScore = 999999;
inline constexpr std::int32_t kMaxLives = 99;

// The popup sprite of a score value (33..37 for 10, 50, 100, 200, 500), or -1 for no popup.
std::int32_t popup_sprite(std::int32_t value);

// Adds the result's food and score (an extra life every 10000 points) and starts its popups.
void apply_rewards(SystemsState& state, const HitResult& result);

// SPRING, BOMB, TIMER, EXTRA LIFE, SHIELD or AXE; any other number does nothing.
void apply_power_up(SystemsState& state, std::int32_t power_up);

}  // namespace vardoke::systems
