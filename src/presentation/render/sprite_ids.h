#pragma once
// Sprites of the level sheet that the drawing picks by number, not through an entity's frame.
#include <cstddef>

namespace vardoke::presentation {

inline constexpr std::size_t kClubSprite = 6;               // the club swing, low row
inline constexpr std::size_t kClubHighSprite = 13;          // the club swing, high row
inline constexpr std::size_t kStunStarsSprite = 104;
inline constexpr std::size_t kCarriedItemSprite = 95;       // what a chimp carries
inline constexpr std::size_t kSecretExitSprite = 146;
inline constexpr std::size_t kFoodSignLeftSprite = 82;      // "not enough food" at the last screen
inline constexpr std::size_t kFoodSignRightSprite = 91;
inline constexpr std::size_t kHazardSprite = 108;           // also the projectile
inline constexpr std::size_t kCarrierSprite = 117;
inline constexpr std::size_t kCarrierWingSprite = 124;      // 21 pixels right of the carrier
inline constexpr std::size_t kCarriedPlayerSprite = 116;
inline constexpr std::size_t kHurtMarkerSprite = 127;       // + hurt_blink
inline constexpr std::size_t kCarriedHurtSprite = 140;
inline constexpr std::size_t kLevelStartSprite = 132;       // the two level-start sprites
inline constexpr std::size_t kLevelStartSprite2 = 133;
inline constexpr std::size_t kExitPoseSprite = 134;
inline constexpr std::size_t kClubAxeSprite = 136;
inline constexpr std::size_t kClubAxeHighSprite = 138;
inline constexpr std::size_t kCaveSignSprite = 142;

}  // namespace vardoke::presentation
