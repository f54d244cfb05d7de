#pragma once
// One game object of a platform level. Entities are stored by value; the two frame lists copy with
// them. Fields marked "per type" are given their meaning by the spawner and the entity update.
#include <cstdint>
#include <string_view>
#include <vector>

namespace vardoke::core {

// The object-type numbers of the game's object lists. 17 has no name of its own.
enum class EntityType : std::uint8_t {
  Stairs = 1,
  Peak = 2,
  Egg = 3,
  Rock = 4,
  AncestorGhost = 5,
  HiddenFood = 6,
  SecretFood = 7,
  Balloons = 8,
  Fish = 9,
  RedDino = 10,
  YellowFuzz = 11,
  BrownBear = 12,
  GreenDino = 13,
  Chimp = 14,
  Bird = 15,
  Platform = 16,
  CaveEntrance = 18,
  Fire = 19,
  FoodCave = 20,
  CaveSign = 21,
  CaveSpider = 22,
  CaveBat = 23,
  AnimatedFoodL3 = 24,
  VineL3 = 25,
  MonsterL3A = 26,
  MonsterL3B = 27,
  BreakableRockL3 = 28,
  SnakeL3 = 29,
  ProjectileL3 = 30,
  JumpingFishL5 = 31,
  ChimpL5 = 32,
  MonsterL5A = 33,
  MonsterL5B = 34,
  PteriyakiL7 = 35,
  ChimpL7 = 36,
  PeakL7 = 37,
  MonsterL7A = 38,
  MonsterL7B = 39,
};

// The name reports print for a type number: "UNKNOWN" for 17 and anything outside 1..39.
std::string_view entity_type_name(int type);

// The types that share the monster state machine: 10-13, 26, 27, 33, 34, 38 and 39.
bool is_monster_type(int type);
// The monsters that roam the screen: every monster but the level-7 one (38) that keeps to its home.
bool is_roaming_monster(int type);
// The objects that keep their place on their own: stairs, peaks, eggs, rocks, secret food, cave
// entrances, food caves, cave signs, level-3 animated food, vines and breakable rocks, level-7 peaks.
// A screen shown without being entered holds only these.
bool is_placed_object(int type);

// The values of an entity that smooth motion moves between two ticks.
struct EntityPoints {
  std::int32_t x = 0, y = 0, param_d = 0, param_f = 0, param_g = 0, aux = 0;
};

struct Entity {
  std::uint8_t type = 0;
  std::int32_t x = 0, y = 0;
  EntityPoints prev;  // the values before the tick
  // Sub-frame values of x, y, param_d, param_f, param_g and aux for smooth motion; never read by rules.
  float smooth_x = 0, smooth_y = 0, smooth_platform_y = 0, smooth_item_x = 0, smooth_item_y = 0, smooth_aux = 0;
  std::int32_t state = 0;  // monsters: 0 idle, 1 waking, 3 walking, 4 knocked back, 5 stunned, 6+ dead
  std::int32_t frame = 0;  // sprite index in the level sheet
  std::uint8_t flip = 0;
  std::uint8_t active = 1;
  std::uint8_t visible = 1;
  std::int32_t counter = 0;
  std::int32_t home_x = 0, home_y = 0;
  std::int32_t initial_state = 0;
  std::int32_t respawns = 0;
  std::int32_t dir = 0;
  std::int32_t anim = 0;
  std::int32_t state_count = 0;
  std::int32_t param_a = 0, param_b = 0, param_c = 0, param_d = 0, param_e = 0, param_f = 0, param_g = 0;
  std::int32_t fire_dir = 0;  // 1 right, 2 left, 0 none
  std::int32_t hits = 0;
  std::int32_t base_frame = 0;
  // Bit 0 bat wing phase, bit 1 collected, bit 7 power-up reveal running (bits 0-6 its power-up).
  std::uint32_t flags = 0;
  std::vector<std::int32_t> walk_frames;
  std::int32_t wake_frame = 0, run_frame = 0, stun_frame = 0;
  std::int32_t run_limit = 1;
  std::int32_t size_a = 16;
  std::int32_t probe_dx = 20, probe_dy = 30;
  std::int32_t reach_right = 30, reach_left = 28;
  std::int32_t turn_xor = 0;
  std::int32_t alt_frame = -1, alt_run_frame = -1;
  std::vector<std::int32_t> alt_frames;
  std::int32_t path_y[4] = {0, 0, 0, 0};
  std::int32_t path_index = 0, path_step = 0;
  std::int32_t min_x = -50, start_x = 355;
  std::int32_t aux = 0, aux_h = 0;
  std::int32_t shot_frame = -1, shot_x = 0, shot_y = 0;
  std::int32_t box_w = 0, box_h = 0;
  std::int32_t speed = 1;
  std::int32_t second_frame = -1, second_x = 0, second_y = 0, second_x2 = 0, second_y2 = 0;
  std::int32_t second_target_x = 0;
  std::int32_t anim_a = 77, anim_a_step = 0, anim_b = 56, anim_b_step = 0;
  std::int32_t range_hi = 0, range_lo = 0;
  std::int32_t reveal_dy = 0, reveal_y = 0;
  std::uint8_t reveal_done = 0;
};

// The entity's type by name, for switches (a number without a name gives a value outside the enumerators).
inline EntityType entity_type(const Entity& e) { return static_cast<EntityType>(e.type); }

// The entity's moving values, and putting them back.
EntityPoints points_of(const Entity& e);
void set_points(Entity& e, const EntityPoints& points);

}  // namespace vardoke::core
