/*
 * Names object-type numbers, sorts them into the monster and placed-object groups, and copies an
 * entity's moving values out and back. Every test takes a plain int, so a number read from a game
 * file needs no check first: one outside the range gives "UNKNOWN" or false.
 */
#include "core/entity.h"

#include <array>

namespace vardoke::core {
namespace {

// Indexed by the type number itself: slots 0 and 17 hold "UNKNOWN", so slot n names enumerator n
// for 1 to 39.
constexpr std::array<std::string_view, 40> kTypeNames = {
    "UNKNOWN",        "Stairs",         "Peak",       "Egg",         "Rock",
    "AncestorGhost",  "HiddenFood",     "SecretFood", "Balloons",    "Fish",
    "RedDino",        "YellowFuzz",     "BrownBear",  "GreenDino",   "Chimp",
    "Bird",           "Platform",       "UNKNOWN",    "CaveEntrance", "Fire",
    "FoodCave",       "CaveSign",       "CaveSpider", "CaveBat",     "AnimatedFoodL3",
    "VineL3",         "MonsterL3A",     "MonsterL3B", "BreakableRockL3", "SnakeL3",
    "ProjectileL3",   "JumpingFishL5",  "ChimpL5",    "MonsterL5A",  "MonsterL5B",
    "PteriyakiL7",    "ChimpL7",        "PeakL7",     "MonsterL7A",  "MonsterL7B",
};

// The named type of a number; numbers beyond the enumeration's byte have none.
EntityType named_type(int type) {
  // 0 and anything above 255 become EntityType{}, which is zero and no enumerator, so each switch
  // falls to its default; no number too large for the uint8_t enumeration is ever cast.
  return (type >= 1 && type <= 255) ? static_cast<EntityType>(type) : EntityType{};
}

}  // namespace

std::string_view entity_type_name(int type) {
  if (type < 1 || type >= static_cast<int>(kTypeNames.size())) return "UNKNOWN";
  return kTypeNames[static_cast<std::size_t>(type)];
}

bool is_monster_type(int type) {
  // 38 is a monster that does not roam; every other monster type comes from is_roaming_monster.
  return is_roaming_monster(type) || type == static_cast<int>(EntityType::MonsterL7A);
}

bool is_roaming_monster(int type) {
  using enum EntityType;
  switch (named_type(type)) {
    case RedDino: case YellowFuzz: case BrownBear: case GreenDino: case MonsterL3A: case MonsterL3B:
    case MonsterL5A: case MonsterL5B: case MonsterL7B:
      return true;
    default:
      return false;
  }
}

bool is_placed_object(int type) {
  using enum EntityType;
  switch (named_type(type)) {
    case Stairs: case Peak: case Egg: case Rock: case SecretFood: case CaveEntrance: case FoodCave: case CaveSign:
    case AnimatedFoodL3: case VineL3: case BreakableRockL3: case PeakL7:
      return true;
    default:
      return false;
  }
}

// The braces follow EntityPoints' field order: x, y, param_d, param_f, param_g, aux.
EntityPoints points_of(const Entity& e) { return {e.x, e.y, e.param_d, e.param_f, e.param_g, e.aux}; }

void set_points(Entity& e, const EntityPoints& points) {
  e.x = points.x;
  e.y = points.y;
  e.param_d = points.param_d;
  e.param_f = points.param_f;
  e.param_g = points.param_g;
  e.aux = points.aux;
}

}  // namespace vardoke::core
