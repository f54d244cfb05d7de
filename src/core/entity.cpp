#include "core/entity.h"

#include <array>

namespace vardoke::core {
namespace {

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

}  // namespace

std::string_view entity_type_name(int type) {
  if (type < 1 || type >= static_cast<int>(kTypeNames.size())) return "UNKNOWN";
  return kTypeNames[static_cast<std::size_t>(type)];
}

bool is_monster_type(int type) {
  switch (type) {
    case 10: case 11: case 12: case 13: case 26: case 27: case 33: case 34: case 38: case 39:
      return true;
    default:
      return false;
  }
}

}  // namespace vardoke::core
