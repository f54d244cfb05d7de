/*
 * Fills the walk, death and club tables that advance_walk, step_dying and the club swing read row
 * by row.
 */
#include "systems/player_tables.h"

namespace vardoke::systems {

const std::array<WalkStep, kWalkCycle> kWalkSteps = {{
    {4, 0, 0}, {6, 1, -6}, {6, 96, -5}, {4, 0, 0}, {6, 2, -6}, {6, 97, -5},
}};

const std::array<std::int32_t, 8> kDeathSprites = {7, 7, 100, 101, 102, 103, 103, 103};

const std::array<ClubPose, 4> kClubPoses = {{{4, -1}, {4, -7}, {3, 0}, {3, 0}}};

}  // namespace vardoke::systems
