#pragma once
// The sprite tables of the arena drawing: the T-Rex's arm, the Triceratops' run in both directions,
// the springboard and launch pad, the level-2 projectile frames and the T-Rex's victory poses.
#include <array>
#include <cstdint>

namespace vardoke::presentation {

struct ArenaSpriteAt {
  std::int32_t sprite = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// Rows 0..4 of the arm (arm counter 1..5): two sprites each.
extern const std::array<std::array<ArenaSpriteAt, 2>, 5> kL2ArmRows;
// Projectile frame by animation step (0..3), added to 44 moving left or 40 moving right.
extern const std::array<std::int32_t, 4> kL2ProjectileSteps;
// The T-Rex's victory pose on odd and even frames: four body parts and the jaw.
extern const std::array<ArenaSpriteAt, 5> kL2VictoryOdd;
extern const std::array<ArenaSpriteAt, 5> kL2VictoryEven;

// One row of the Triceratops' run: the body offset and parts A, B and C (offset and sprite).
struct L4RunRow {
  std::int32_t body_dx = 0;
  std::int32_t body_dy = 0;
  std::array<ArenaSpriteAt, 3> parts{};  // x, y are offsets from the boss position
};
extern const std::array<L4RunRow, 5> kL4RunLeft;
extern const std::array<L4RunRow, 5> kL4RunRight;

// The springboard (level 4) and the launch pad (level 6) by counter & 3: sprite and y, at x 150 / 110.
extern const std::array<ArenaSpriteAt, 4> kArenaPadRows;

// The Giant's head frame for the punch frames 16..20.
extern const std::array<std::int32_t, 5> kL6PunchHeads;

}  // namespace vardoke::presentation
