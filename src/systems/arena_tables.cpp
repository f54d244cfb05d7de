/*
 * Defines the arena tables declared in the header: the six-step gait, the eight death frames, the
 * four swing poses, the two club rows and the Giant's punch zones.
 */
#include "systems/arena_tables.h"

#include <limits>

namespace vardoke::systems {

// The steps in gait order; a full cycle moves 32 pixels.
const std::array<std::int32_t, kArenaWalkCycle> kArenaWalkStep = {4, 6, 6, 4, 6, 6};
const std::array<std::int32_t, kArenaWalkCycle> kArenaWalkFrame = {0, 1, 18, 0, 2, 19};
const std::array<std::int32_t, kArenaWalkCycle> kArenaWalkOffset = {0, -6, -5, 0, -6, -5};
const std::array<std::int32_t, kArenaDeathSteps> kArenaDeathFrame = {7, 7, 22, 23, 24, 25, 25, 25};
// Poses 0 and 1 serve a swing on the ground, 2 and 3 a swing in the air, as step_arena_player
// picks them.
const std::array<ArenaSwingPose, 4> kArenaSwingPose = {{{4, -1}, {4, -7}, {3, 0}, {3, 0}}};
const std::array<ArenaClubRow, 2> kArenaClubRow = {{{14, -15, 13}, {20, 3, 6}}};

namespace {
// Bounds standing for "no limit": a zone using kAnyMin or kAnyY leaves that side of y open.
constexpr std::int32_t kAnyY = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kAnyMin = std::numeric_limits<std::int32_t>::min();
}  // namespace

// Frame 17 sweeps high over the middle and low through the launch pad; frame 18 across the middle.
const std::array<PunchZone, 3> kL6PunchZones = {{
    {17, 121, 179, kAnyMin, 39},
    {17, 101, 129, kAnyMin, kAnyY},
    {18, 93, 149, 121, 129},
}};

}  // namespace vardoke::systems
