#pragma once
// The numbers of the boss arenas: the arena player's gait, death and swing poses, and the places where
// the three bosses hit, are hit and turn. Arena pixels are 320 x 200, y grows downwards.
#include <array>
#include <cstdint>

namespace vardoke::systems {

inline constexpr std::int32_t kArenaFloorY = 166;
inline constexpr std::int32_t kArenaStartX = 60;
inline constexpr std::int32_t kArenaStartXLevel4 = 210;
inline constexpr std::int32_t kArenaStartY = -40;
inline constexpr std::int32_t kArenaRespawnX = 150;
inline constexpr std::int32_t kArenaDropTicks = 42;
inline constexpr std::int32_t kArenaBlinkTicks = 39;
inline constexpr std::int32_t kArenaBlinkLimit = 99;      // blink counters above this stay
inline constexpr std::int32_t kArenaDropStep = 4;
inline constexpr std::int32_t kArenaGravityStep = 10;
inline constexpr std::int32_t kArenaRiseStep = 4;
inline constexpr std::int32_t kArenaAirStep = 5;          // sideways in the air and while swinging
inline constexpr std::int32_t kArenaJumpExtraStep = 2;    // more sideways while jumping
inline constexpr std::int32_t kArenaJumpLength = 17;
inline constexpr std::int32_t kArenaLaunchSoundLength = 20;  // a longer jump is a launch
inline constexpr std::int32_t kArenaJumpSubSteps = 4;
inline constexpr std::int32_t kArenaTimerStep = 10;
inline constexpr std::int32_t kArenaTimerLimit = 30;
inline constexpr std::int32_t kArenaDeathDx = -5;
inline constexpr std::int32_t kArenaDeathSteps = 8;       // falling-over frames before the rise

// Player sheet poses.
inline constexpr std::int32_t kPoseFalling = 3;
inline constexpr std::int32_t kPoseRise = 16;             // + the rise counter's low bit
inline constexpr std::int32_t kPoseTurn = 28;
inline constexpr std::int32_t kPoseDrop = 48;

inline constexpr std::size_t kArenaWalkCycle = 6;
extern const std::array<std::int32_t, kArenaWalkCycle> kArenaWalkStep;
extern const std::array<std::int32_t, kArenaWalkCycle> kArenaWalkFrame;
extern const std::array<std::int32_t, kArenaWalkCycle> kArenaWalkOffset;  // facing right; negated facing left
// The falling-over frames of death_step 1..8, indexed by death_step - 1.
extern const std::array<std::int32_t, kArenaDeathSteps> kArenaDeathFrame;

struct ArenaSwingPose {
  std::int32_t frame;
  std::int32_t frame_dy;
};
extern const std::array<ArenaSwingPose, 4> kArenaSwingPose;

struct ArenaClubRow {
  std::int32_t club_dx;
  std::int32_t club_dy;
  std::int32_t club_frame;
};
// Row 0 for attack_ticks 2, row 1 for attack_ticks 1.
extern const std::array<ArenaClubRow, 2> kArenaClubRow;

// The boss's health bar: its end column starts at the right and the boss is beaten at the left.
inline constexpr std::int32_t kHealthBarFull = 317;
inline constexpr std::int32_t kHealthBarEmpty = 272;
inline constexpr std::int32_t kHealthBarTop = 0;
inline constexpr std::int32_t kHealthBarRows = 6;

// Level 2, the T-Rex.
inline constexpr std::int32_t kL2StompStart = 40;
inline constexpr std::int32_t kL2StompLimit = 54;
inline constexpr std::int32_t kL2StompRestart = 20;       // + game_rng mod 30
inline constexpr std::int32_t kL2StompSpread = 30;
inline constexpr std::int32_t kL2HitMinX = 97;
inline constexpr std::int32_t kL2HitMaxX = 128;
inline constexpr std::int32_t kL2BodyX = 120;             // beyond it the body pushes back and kills
inline constexpr std::int32_t kL2PushBack = 20;
inline constexpr std::int32_t kL2LeftWall = 6;
inline constexpr std::int32_t kL2JawCycle = 3;
inline constexpr std::int32_t kL2ArmLast = 5;
inline constexpr std::int32_t kL2SpawnSides = 100;        // a draw above 50 of 100 comes from the right
inline constexpr std::int32_t kL2SpawnRightAbove = 50;
inline constexpr std::int32_t kL2SpawnRightX = 360;
inline constexpr std::int32_t kL2SpawnLeftX = -40;
inline constexpr std::int32_t kL2CooldownBase = 30;       // + game_rng mod 10
inline constexpr std::int32_t kL2CooldownSpread = 10;
inline constexpr std::int32_t kL2FlySpeed = 4;
inline constexpr std::int32_t kL2KnockSpeed = 16;
inline constexpr std::int32_t kL2GoneLeft = -100;
inline constexpr std::int32_t kL2GoneRight = 400;
inline constexpr std::int32_t kL2ClubMinY = 134;          // exclusive bounds of a club's reach
inline constexpr std::int32_t kL2ClubMaxY = 174;
inline constexpr std::int32_t kL2KillMinY = 154;
inline constexpr std::int32_t kL2KillMaxY = 174;
inline constexpr std::int32_t kL2KillReach = 30;

// Level 4, the Triceratops.
inline constexpr std::int32_t kL4StartX = 180;
inline constexpr std::int32_t kL4StartY = 136;
inline constexpr std::int32_t kL4RunStep = 6;
inline constexpr std::int32_t kL4RightWall = 270;
inline constexpr std::int32_t kL4RightTurnX = 240;
inline constexpr std::int32_t kL4LeftWall = -10;
inline constexpr std::int32_t kL4LeftTurnX = 10;
inline constexpr std::int32_t kL4RunFrames = 5;
inline constexpr std::int32_t kL4HitFlash = 6;
inline constexpr std::int32_t kL4SpringMinX = 140;
inline constexpr std::int32_t kL4SpringMaxX = 164;
inline constexpr std::int32_t kL4SpringLift = 15;
inline constexpr std::int32_t kL4SpringJumpLength = 40;
inline constexpr std::int32_t kL4MinX = 10;
inline constexpr std::int32_t kL4MaxX = 280;
inline constexpr std::int32_t kL4ReachY = 130;            // hits and contact only below this height
inline constexpr std::int32_t kL4HitDamage = 2;
inline constexpr std::int32_t kL4WinMinX = 20;
inline constexpr std::int32_t kL4WinMaxX = 220;
inline constexpr std::int32_t kL4ClimbStep = 8;
inline constexpr std::int32_t kL4RideY = 120;             // the climb ends above it at y 119
inline constexpr std::int32_t kL4RideOffX = 360;
inline constexpr std::int32_t kL4Done = 100;

// Level 6, the Giant.
inline constexpr std::int32_t kL6StartFrame = 15;
inline constexpr std::int32_t kL6CycleFirst = 7;
inline constexpr std::int32_t kL6PunchFirst = 16;
inline constexpr std::int32_t kL6PunchLast = 20;
inline constexpr std::int32_t kL6HitFrame = 19;
inline constexpr std::int32_t kL6HitReaction = 3;
inline constexpr std::int32_t kL6PadMinX = 100;
inline constexpr std::int32_t kL6PadMaxX = 124;
inline constexpr std::int32_t kL6PadJumpLength = 70;
inline constexpr std::int32_t kL6PadLift = 15;
inline constexpr std::int32_t kL6Ceiling = -40;
inline constexpr std::int32_t kL6HitMaxY = 50;            // exclusive
inline constexpr std::int32_t kL6HitMinX = 182;           // exclusive
inline constexpr std::int32_t kL6HitDamage = 2;
inline constexpr std::int32_t kL6MinX = 10;
inline constexpr std::int32_t kL6MaxX = 280;

// The Giant's punch: a death zone per punch frame, inclusive bounds.
struct PunchZone {
  std::int32_t frame;
  std::int32_t min_x, max_x;
  std::int32_t min_y, max_y;
};
extern const std::array<PunchZone, 3> kL6PunchZones;

}  // namespace vardoke::systems
