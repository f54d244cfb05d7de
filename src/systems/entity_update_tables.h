#pragma once
// The numbers of the per-type entity rules and of the monster state machine.
#include <array>
#include <cstdint>

namespace vardoke::systems {

// Monsters walk 4 px and are knocked back 8 px on even ticks, always inside x 20..275.
inline constexpr std::int32_t kMonsterWalkStep = 4;
inline constexpr std::int32_t kMonsterKnockStep = 8;
inline constexpr std::int32_t kMonsterMinX = 20, kMonsterMaxX = 275;
inline constexpr std::int32_t kMonsterSearchSteps = 320;  // 1 px steps looking for a floor
inline constexpr std::int32_t kMonsterStunTicks = 40;
inline constexpr std::int32_t kBombStun = 8000;
// The walking turn: v = (y + 7 x frame counter + 13 x x +/- 52) mod 20 turns at these values.
inline constexpr std::array<std::int32_t, 3> kMonsterTurnValues = {2, 12, 16};
// A type-38 monster wakes only with the player this near its home; idle it shows this frame.
inline constexpr std::int32_t kHomeRange = 70;
inline constexpr std::int32_t kHomeIdleFrame = 50;

// Eggs and rocks: frame = base - hits; level 3's breakable rock shows one of two frames.
inline constexpr std::int32_t kEggFrameBase = 127;
inline constexpr std::int32_t kRockFrameBase = 146;
inline constexpr std::int32_t kBreakableWhole = 116, kBreakableCracked = 125;

// The ancestor ghost's clock: appearing, circling (hides its power-up at the start), fading.
inline constexpr std::int32_t kGhostAppear = 16, kGhostCircle = 21, kGhostFade = 65, kGhostGone = 70;
inline constexpr std::int32_t kGhostAppearFrame = 85, kGhostCircleFrame = 88, kGhostFadeFrame = 87;
inline constexpr std::int32_t kRevealLastRise = 16;

// Jumpers (fish, level-7 chimp, level-5 jumping fish): up until the speed reached 1, down until 19.
inline constexpr std::int32_t kJumperRiseFrame = 83, kJumperFallFrame = 84;
inline constexpr std::int32_t kJumperTopSpeed = 19;
inline constexpr std::int32_t kJumperHiddenY = 220;
inline constexpr std::int32_t kJumperReentryWidth = 210;
inline constexpr std::int32_t kJumpingFishSideStep = 3;
// Level-5 jumping fish frames {right, left}.
inline constexpr std::array<std::int32_t, 2> kJumpingFishRise = {57, 55};
inline constexpr std::array<std::int32_t, 2> kJumpingFishFall = {58, 56};

// Stone throwers and their stone.
inline constexpr std::int32_t kChimpIdleFrame = 92, kChimpThrowFrame = 93, kChimpRunFrame = 94;
inline constexpr std::int32_t kStoneDx = -12, kStoneDy = 18;
inline constexpr std::int32_t kStoneSpeed = 12, kStoneGoneX = -70;
inline constexpr std::int32_t kChimpRunStep = 10;

// Birds fly 8 px a tick; knocked back 30 px.
inline constexpr std::int32_t kBirdStep = 8, kBirdKnock = 30, kBirdHitFrame = 43, kBirdEntryMaxPlayerX = 219;
extern const std::array<std::int32_t, 8> kBirdFrameSteps;

// The cave spider by its clock 0..16: frame and reach.
struct SpiderPose {
  std::int32_t frame;
  std::int32_t reach_w, reach_h;
};
inline constexpr std::int32_t kSpiderCycle = 17;
extern const std::array<SpiderPose, kSpiderCycle> kSpiderPoses;

// The cave bat drifts within its cave; never lower than this.
inline constexpr std::int32_t kBatLowestY = 140, kBatResetY = 130, kBatRightMargin = 30;

// Level 3's snake: a bite at clock 11..20 of 40, drawn with a second part.
inline constexpr std::int32_t kSnakeCycle = 40, kSnakeSecondFrame = 149;
inline constexpr std::int32_t kSnakeRestFrame = 150, kSnakeOpenFrame = 151, kSnakeBiteFrame = 152;

// Level 3's dropping projectile.
inline constexpr std::int32_t kShotFall = 7, kShotSide = 6, kShotAim = 30;
inline constexpr std::int32_t kShotFrameLeft = 147, kShotFrameRight = 148, kShotFrameDown = 153;
inline constexpr std::int32_t kShotPartHigh = 146, kShotPartLow = 145;

// Level 7's pteriyaki and its second part.
inline constexpr std::int32_t kPteriyakiFirst = 56, kPteriyakiLast = 61, kPteriyakiFrame = 55, kPteriyakiY = 159;
inline constexpr std::int32_t kSecondFirst = 77, kSecondLast = 81, kSecondFrame = 76, kSecondY = 165;

}  // namespace vardoke::systems
