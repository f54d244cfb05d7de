#include "systems/interaction_tables.h"

namespace vardoke::systems {

// Offsets from the entity's reference point: x, y; the food's y is its top (y - box_h); the shot's
// point is (shot_x, shot_y); the jumping fish's x is x - 6 when it swims left. The spider's y high
// side adds its reach `aux_h`.
const std::array<TouchRow, kTouchCaseCount> kTouchRows = {{
    {TouchCase::Peak, {-21, 5, -27, -16, TouchEffect::DamageMax, 1}},
    {TouchCase::Rock, {-25, 25, -35, 0, TouchEffect::DamageSet, 10}},
    {TouchCase::Food, {-20, 20, -25, 10, TouchEffect::Take, 0}},
    {TouchCase::Fish, {-23, 15, -25, 25, TouchEffect::DamageMax, 2}},
    {TouchCase::Bird, {-30, 10, -20, 18, TouchEffect::DamageMax, 2}},
    {TouchCase::Platform, {-20, 20, -31, -5, TouchEffect::Platform, 0}},
    {TouchCase::Fire, {-22, 7, -20, kNoHigh, TouchEffect::DamageSet, 1}},
    {TouchCase::Spider, {-23, 16, 25, 16, TouchEffect::DamageSet, 1}},
    {TouchCase::Bat, {-30, 0, kNoLow, 4, TouchEffect::DamageSet, 1}},
    {TouchCase::AnimatedFood, {-20, 18, -30, kNoHigh, TouchEffect::DamageSet, 1}},
    {TouchCase::SnakeBiting, {14, 51, 23, 53, TouchEffect::DamageMax, 2}},
    {TouchCase::Snake, {15, 44, -9, 25, TouchEffect::DamageMax, 2}},
    {TouchCase::Shot, {-24, 2, -20, 2, TouchEffect::DamageMax, 1}},
    {TouchCase::JumpingFish, {-27, 13, -10, 20, TouchEffect::DamageMax, 2}},
    {TouchCase::BouncePeak, {-10, 20, -12, -12, TouchEffect::Bounce, 168, true}},
}};

const TouchZone& touch_zone(TouchCase which) { return kTouchRows[static_cast<std::size_t>(which)].zone; }

const std::array<MonsterHitRow, 10> kMonsterHitRows = {{
    {10, 30, -10, 15, -30, 23, 100},
    {11, 20, -10, 15, -30, 23, 500},
    {12, 20, -10, 15, -30, 23, 200},
    {13, 60, -10, 15, -30, 23, 500},
    {26, 30, -10, 15, -30, 23, 500},
    {27, 25, -30, 30, -30, 30, 100},
    {33, 25, -10, 15, -30, 23, 100},
    {34, 49, -10, 15, -30, 23, 500},
    {38, 30, -10, 15, -30, 23, 500},
    {39, 30, -10, 15, -30, 23, 0},
}};

const MonsterHitRow* monster_hit_row(std::int32_t type) {
  for (const MonsterHitRow& row : kMonsterHitRows) {
    if (row.type == type) return &row;
  }
  return nullptr;
}

const std::array<BlowRow, 3> kBlowRows = {{
    {3, 30, 35, 0},   // egg: y offset by level
    {4, 35, 40, 2},   // rock
    {28, 50, 40, 7},  // breakable rock of level 3
}};

const BlowRow* blow_row(std::int32_t type) {
  for (const BlowRow& row : kBlowRows) {
    if (row.type == type) return &row;
  }
  return nullptr;
}

std::int32_t egg_y_offset(std::int32_t level) { return (level == 5 || level == 7) ? 13 : 9; }

const ClubBox kGhostClubBox = {-40, 35, -29, 20};
const ClubBox kChimpClubBox = {-36, 30, -30, 30};
const ClubBox kBirdClubBox = {-52, 47, -29, 29};

const std::array<PopupClass, 5> kPopupClasses = {{{10, 33}, {50, 34}, {100, 35}, {200, 36}, {500, 37}}};

}  // namespace vardoke::systems
