/*
 * Holds the array tables the entity rules index: the bird's eight frame steps and the cave
 * spider's seventeen poses.
 */
#include "systems/entity_update_tables.h"

namespace vardoke::systems {

const std::array<std::int32_t, 8> kBirdFrameSteps = {1, 0, 1, 2, 1, 0, 1, 2};

// Clock 1..6 reaches out and back; clock 0 and 7..16 rest with no reach.
const std::array<SpiderPose, kSpiderCycle> kSpiderPoses = {{
    {118, 0, 0},                                  // 0
    {119, 10, 45},                                // 1
    {120, 16, 64}, {120, 16, 64}, {120, 16, 64},  // 2-4
    {119, 10, 45}, {119, 10, 45},                 // 5-6
    {118, 0, 0}, {118, 0, 0}, {118, 0, 0}, {118, 0, 0}, {118, 0, 0},
    {118, 0, 0}, {118, 0, 0}, {118, 0, 0}, {118, 0, 0}, {118, 0, 0},  // 7-16
}};

}  // namespace vardoke::systems
