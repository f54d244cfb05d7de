/*
 * Defines the sprite tables the arena drawing reads. Each entry is a sprite index with a position.
 * The position is absolute for the T-Rex's arm, its victory poses and the pads. For the
 * Triceratops' run parts it is an offset from the boss position.
 */
#include "presentation/arena/arena_draw_tables.h"

namespace vardoke::presentation {

// Rows 1 and 2 are identical, so the arm holds one pose for two counter steps.
const std::array<std::array<ArenaSpriteAt, 2>, 5> kL2ArmRows = {{
    {{{35, 133, 50}, {30, 151, 21}}},
    {{{36, 133, 48}, {31, 151, 20}}},
    {{{36, 133, 48}, {31, 151, 20}}},
    {{{35, 133, 50}, {30, 151, 21}}},
    {{{34, 134, 50}, {29, 151, 21}}},
}};

// The base frame comes back on every other step. Moving left, for example, the frames run 44, 45,
// 44, 46.
const std::array<std::int32_t, 4> kL2ProjectileSteps = {0, 1, 0, 2};

const std::array<ArenaSpriteAt, 5> kL2VictoryOdd = {{
    {50, 160, 17}, {51, 224, 17}, {52, 164, 79}, {53, 228, 79}, {39, 136, 168},
}};
const std::array<ArenaSpriteAt, 5> kL2VictoryEven = {{
    {54, 160, 17}, {55, 224, 17}, {56, 165, 79}, {57, 229, 79}, {38, 136, 170},
}};

// The right-hand run mirrors this one: part A sits at -50 instead of 50, and the body is shifted
// two pixels right.
const std::array<L4RunRow, 5> kL4RunLeft = {{
    {0, 2, {{{34, 50, 0}, {35, 36, 13}, {29, 107, 10}}}},
    {0, 1, {{{36, 50, -1}, {37, 23, 10}, {29, 107, 9}}}},
    {0, 2, {{{38, 50, 0}, {39, 20, 14}, {29, 107, 10}}}},
    {0, 1, {{{40, 50, -1}, {41, 36, 10}, {29, 107, 9}}}},
    {0, 2, {{{42, 50, 0}, {43, 34, 13}, {29, 107, 10}}}},
}};
const std::array<L4RunRow, 5> kL4RunRight = {{
    {2, 2, {{{34, -50, 0}, {35, 13, 13}, {29, -74, 10}}}},
    {2, 1, {{{36, -50, -1}, {37, 9, 10}, {29, -74, 9}}}},
    {2, 2, {{{38, -50, 0}, {39, 13, 14}, {29, -74, 10}}}},
    {2, 1, {{{40, -50, -1}, {41, 13, 10}, {29, -74, 9}}}},
    {2, 2, {{{42, -50, 0}, {43, 14, 13}, {29, -74, 10}}}},
}};

// Rows 1 and 3 match, so the pad rises one pixel per step, from y 170 to 168, and sinks back.
const std::array<ArenaSpriteAt, 4> kArenaPadRows = {{
    {59, 0, 170}, {60, 0, 169}, {61, 0, 168}, {60, 0, 169},
}};

// The head rises through frames 0, 1 and 2 and returns to 0 over the five punch frames.
const std::array<std::int32_t, 5> kL6PunchHeads = {0, 1, 2, 1, 0};

}  // namespace vardoke::presentation
