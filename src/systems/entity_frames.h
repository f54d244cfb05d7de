#pragma once
// Sprite numbers that both the spawner and the entity update use.
#include <array>
#include <cstdint>

namespace vardoke::systems {

// The icon of each power-up (SPRING, BOMB, TIMER, EXTRA LIFE, SHIELD, AXE).
inline constexpr std::array<std::int32_t, 6> kPowerUpIcons = {90, 81, 89, 130, 131, 139};
// The four animation phases of level 3's animated food.
inline constexpr std::array<std::int32_t, 4> kAnimatedFoodFrames = {94, 84, 83, 84};

}  // namespace vardoke::systems
