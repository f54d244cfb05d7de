/*
 * Holds the spawn table: one SpawnRow per placed entity type, found by a linear search. Most rows
 * only name record words to copy and fixed frame, box, hit and state values; types that need
 * random or computed starts point rest at a helper here, which runs after the rest of the row and
 * may overwrite what it set. Each helper's draws advance the game's random sequence, so the order
 * entities spawn in changes what later draws give.
 */
#include "systems/entity_spawn_tables.h"

#include <algorithm>

#include "core/game_rng.h"
#include "systems/cave_width.h"
#include "systems/entity_frames.h"
#include "systems/entity_update_tables.h"

namespace vardoke::systems {
namespace {

using core::Entity;
using core::game_rng;
using core::game_rng_mod;
using enum core::EntityType;
using E = core::Entity;

// A jumper waits below the screen and leaves at a speed of 16 to 20.
std::int32_t jumper_speed() { return game_rng_mod(5) + 16; }

// Frame 60 plus the record's word 2: word 2 = 3 gives frame 63.
void hidden_food_frame(Entity& e, const SpawnWords& w, std::int32_t) { e.frame = 60 + w(2); }
// One further on than hidden food: word 2 = 3 gives 64.
void secret_food_frame(Entity& e, const SpawnWords& w, std::int32_t) { e.frame = 61 + w(2); }

void fish_below(Entity& e, const SpawnWords&, std::int32_t) {
  // Both y and home_y go to the hidden depth so the first jump starts below the screen.
  e.y = e.home_y = kJumperHiddenY;
  e.param_c = jumper_speed();
}

void bird_path(Entity& e, const SpawnWords& w, std::int32_t) {
  // Words 4 to 7 become the four path heights; a short record leaves 0 heights.
  for (std::size_t i = 0; i < 4; ++i) e.path_y[i] = w(4 + i);
}

// A power-up's icon, or the food sprite of a kind that is no power-up.
void food_cave_frame(Entity& e, const SpawnWords& w, std::int32_t) {
  const std::int32_t kind = w(2);
  // Kinds 0 to 5 take a power-up icon, kind 2 giving 89; any other kind, 7 say, shows food frame
  // 68.
  e.frame = (kind >= 0 && kind < static_cast<std::int32_t>(kPowerUpIcons.size()))
                ? kPowerUpIcons[static_cast<std::size_t>(kind)]
                : kind + 61;
}

// Only the stored exit matters.
void cave_sign_nowhere(Entity& e, const SpawnWords&, std::int32_t) { e.x = e.y = 0; }

// A random starting count, 0 to 14.
void spider_clock(Entity& e, const SpawnWords&, std::int32_t) { e.hits = game_rng_mod(15); }

// The bat drifts between x 40 and its cave's right edge (312 outside a known cave).
void bat_range(Entity& e, const SpawnWords&, std::int32_t cave_index) {
  e.param_a = 40;
  // A cave 200 wide gives a right edge of 192.
  e.param_b = is_cave_number(cave_index) ? cave_width(cave_index) - 8 : 312;
}

void animated_food_frame(Entity& e, const SpawnWords& w, std::int32_t) {
  // The & 3 keeps the index in 0..3 for any word, negative ones too: word 6 gives index 2, frame
  // 83.
  e.frame = kAnimatedFoodFrames[static_cast<std::size_t>(w(2) & 3)];
}

// A random starting count, 0 to 9.
void snake_clock(Entity& e, const SpawnWords&, std::int32_t) { e.hits = game_rng_mod(10); }

void projectile_shot(Entity& e, const SpawnWords& w, std::int32_t) {
  // The shot starts 5 px right of and below the record's position.
  e.shot_x = w(1) + 5;
  e.shot_y = w(2) + 5;
  e.shot_frame = kShotPartHigh;
}

void jumping_fish_below(Entity& e, const SpawnWords&, std::int32_t) {
  e.param_c = jumper_speed();
  // x comes from the generator, not the record; the row copies only dir.
  e.x = game_rng_mod(kJumperReentryWidth);
  e.y = e.home_y = kJumperHiddenY;
}

// Both parts start at random places between the record's bounds, in random animation phases.
void pteriyaki_places(Entity& e, const SpawnWords& w, std::int32_t) {
  // Word 0 is the upper bound and word 1 the lower: 100 and 40 place both parts in 40..99; bounds
  // that are equal or in the wrong order give a range of 1.
  const std::int32_t range = w(1) < w(0) ? w(0) - w(1) : 1;
  e.x = w(1) + game_rng_mod(range);
  e.second_x = e.second_target_x = w(1) + game_rng_mod(range);
  // Two more draws pick each animation's starting step, 0 or 1.
  e.anim_b_step = game_rng() & 1;
  e.anim_a_step = game_rng() & 1;
  e.y = kPteriyakiY;
  e.second_frame = kSecondFirst;
  e.second_y = kSecondY;
}

void chimp_below(Entity& e, const SpawnWords&, std::int32_t) {
  e.y = kJumperHiddenY;
  e.param_c = jumper_speed();
}

// Shared by Stairs and VineL3 through with_type.
constexpr SpawnRow kStairsRow = {.words = {{{&E::param_a, 1}, {&E::param_b, 2}}}, .hidden = true};
// Shared by Chimp and ChimpL5; words 3 to 5 fill param_e, param_f and param_g, which
// step_stone_thrower uses as the stone's flag and position.
constexpr SpawnRow kChimpRow = {
    .words = {{{&E::state, 0}, {&E::x, 1}, {&E::y, 2}, {&E::param_e, 3}, {&E::param_f, 4}, {&E::param_g, 5}}},
    .frame = kChimpIdleFrame, .frame_is_base = true, .box_w = 24, .box_h = 24};

// Returns a copy with the type replaced, so one constexpr row serves two types.
constexpr SpawnRow with_type(SpawnRow row, core::EntityType type) {
  row.type = type;
  return row;
}

// Each type appears once; a row with no box keeps the new entity's empty box, and Egg and Rock
// start on their frame base minus their starting hits.
constexpr SpawnRow kRows[] = {
    with_type(kStairsRow, Stairs),
    {.type = Peak, .frame = 129, .box_w = 16, .box_h = 16},
    {.type = Egg, .frame = kEggFrameBase - 2, .box_w = 16, .box_h = 16, .hits = 2},
    {.type = Rock, .frame = kRockFrameBase - 3, .box_w = 16, .box_h = 16, .hits = 3},
    {.type = AncestorGhost, .words = {{{&E::hits, 2}, {&E::counter, 2}}}, .box_w = 40, .box_h = 30, .hidden = true},
    {.type = HiddenFood, .words = {{{&E::base_frame, 2}}}, .box_w = 16, .box_h = 16, .state = 2, .hidden = true,
     .rest = hidden_food_frame},
    {.type = SecretFood, .words = {{{&E::base_frame, 2}, {&E::state, 3}}}, .box_w = 16, .box_h = 16,
     .rest = secret_food_frame},
    {.type = Fish, .frame = kJumperRiseFrame, .box_w = 24, .box_h = 16, .hidden = true, .rest = fish_below},
    with_type(kChimpRow, Chimp),
    {.type = Bird, .frame = 40, .frame_is_base = true, .box_w = 24, .box_h = 24, .state = 0, .hidden = true,
     .rest = bird_path},
    // Frame -1000: drawn as a platform, not as a sprite.
    {.type = Platform,
     .words = {{{&E::param_a, 3}, {&E::param_b, 4}, {&E::param_d, 1}, {&E::dir, 5}, {&E::speed, 6}}},
     .frame = -1000, .box_w = 32, .box_h = 8},
    {.type = CaveEntrance, .words = {{{&E::hits, 2}}}, .box_w = 32, .box_h = 32, .hidden = true},
    {.type = Fire, .words = {{{&E::state, 1}, {&E::y, 2}}}, .frame = 25, .frame_is_base = true, .box_w = 16,
     .box_h = 24},
    {.type = FoodCave, .words = {{{&E::base_frame, 2}, {&E::state, 3}}}, .box_w = 16, .box_h = 16,
     .rest = food_cave_frame},
    {.type = CaveSign, .words = {{{&E::hits, 0}, {&E::home_x, 1}, {&E::home_y, 2}}}, .hidden = true,
     .rest = cave_sign_nowhere},
    {.type = CaveSpider, .words = {{{&E::y, 2}, {&E::home_y, 2}}}, .frame = 118, .frame_is_base = true, .box_w = 16,
     .box_h = 16, .rest = spider_clock},
    {.type = CaveBat, .words = {{{&E::state, 2}}}, .frame = 121, .frame_is_base = true, .box_w = 16, .box_h = 16,
     .rest = bat_range},
    {.type = AnimatedFoodL3, .words = {{{&E::base_frame, 2}}}, .box_w = 16, .box_h = 16, .rest = animated_food_frame},
    with_type(kStairsRow, VineL3),
    {.type = BreakableRockL3, .frame = kBreakableWhole, .box_w = 16, .box_h = 16, .hits = 2},
    {.type = SnakeL3, .frame = kSnakeRestFrame, .frame_is_base = true, .box_w = 24, .box_h = 16, .rest = snake_clock},
    {.type = ProjectileL3, .words = {{{&E::x, 1}, {&E::home_x, 1}, {&E::y, 2}, {&E::home_y, 2}}},
     .frame = kShotFrameDown, .box_w = 24, .box_h = 20, .rest = projectile_shot},
    {.type = JumpingFishL5, .words = {{{&E::dir, 5}}}, .frame = kJumpingFishRise[1], .box_w = 24, .box_h = 16,
     .rest = jumping_fish_below},
    with_type(kChimpRow, ChimpL5),
    {.type = PteriyakiL7, .words = {{{&E::range_hi, 0}, {&E::range_lo, 1}}}, .frame = kPteriyakiFirst,
     .rest = pteriyaki_places},
    {.type = ChimpL7, .words = {{{&E::range_hi, 4}, {&E::range_lo, 5}}}, .frame = kJumperRiseFrame, .box_w = 24,
     .box_h = 24, .rest = chimp_below},
    {.type = PeakL7, .frame = 146, .box_w = 16, .box_h = 16},
};

}  // namespace

const SpawnRow* find_spawn_row(core::EntityType type) {
  // The first row of the type wins.
  const auto* it = std::find_if(std::begin(kRows), std::end(kRows), [type](const SpawnRow& row) { return row.type == type; });
  return it != std::end(kRows) ? it : nullptr;
}

}  // namespace vardoke::systems
