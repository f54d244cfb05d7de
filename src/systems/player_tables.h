#pragma once
// The player's walk cycle, death animation and club poses.
#include <array>
#include <cstdint>

namespace vardoke::systems {

struct WalkStep {
  std::int32_t step;      // pixels moved
  std::int32_t sprite;
  std::int32_t sprite_dx; // drawing offset walking right; negated walking left
};
inline constexpr std::size_t kWalkCycle = 6;
extern const std::array<WalkStep, kWalkCycle> kWalkSteps;

// Sprites of `death_flag` 1..8.
extern const std::array<std::int32_t, 8> kDeathSprites;

struct ClubPose {
  std::int32_t sprite;
  std::int32_t sprite_dy;
};
// Indexed by 2 - club_flag, plus 2 in the air.
extern const std::array<ClubPose, 4> kClubPoses;

inline constexpr std::int32_t kSpriteFalling = 3;
inline constexpr std::int32_t kSpriteClimbing = 15;  // + walk_frame bit 0
inline constexpr std::int32_t kSpriteGhost = 38;     // + ghost frame bit 0
inline constexpr std::int32_t kSpriteSequence = 43;  // + door or warp phase
inline constexpr std::int32_t kSpriteTurning = 134;
inline constexpr std::int32_t kAirStep = 5;          // sideways step in the air and with the club

}  // namespace vardoke::systems
