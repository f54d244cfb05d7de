#pragma once
// The numbers of the hit tests: club reaches, the hazard and pickup zones, the monsters' touch zones
// and kill scores, and the score-popup classes.
#include <array>
#include <cstdint>
#include <limits>
#include <span>

namespace vardoke::systems {

// An unbounded side of a zone.
inline constexpr std::int32_t kNoLow = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int32_t kNoHigh = std::numeric_limits<std::int32_t>::max();

enum class TouchEffect : std::uint8_t { DamageMax, DamageSet, Take, Platform, Bounce };

// The zone in which the player's top-left corner touches an entity, as offsets from a reference
// point of the entity (open intervals; `y_exact` asks for y_lo exactly).
struct TouchZone {
  std::int32_t x_lo, x_hi;
  std::int32_t y_lo, y_hi;
  TouchEffect effect;
  std::int32_t amount;  // damage, or bounce power
  bool y_exact = false;
};

enum class TouchCase : std::uint8_t {
  Peak, Rock, Food, Fish, Bird, Platform, Fire, Spider, Bat, AnimatedFood, SnakeBiting, Snake, Shot,
  JumpingFish, BouncePeak,
};
inline constexpr std::size_t kTouchCaseCount = 15;

struct TouchRow {
  TouchCase which;
  TouchZone zone;
};
extern const std::array<TouchRow, kTouchCaseCount> kTouchRows;
const TouchZone& touch_zone(TouchCase which);

// The PeakL7 spring: the push it gives besides its power.
inline constexpr std::int32_t kBounceDx = 5;
inline constexpr std::int32_t kBounceDy = -10;

// One monster kind in the hit tests. Walking it hurts inside x - 20 .. x + walk_reach and the walk y
// range; stunned it is killed inside x - 10 .. x + 20 and the stun y range; killing it scores.
struct MonsterHitRow {
  std::int32_t type;
  std::int32_t walk_reach;
  std::int32_t walk_y_lo, walk_y_hi;
  std::int32_t stun_y_lo, stun_y_hi;
  std::int32_t kill_score;  // 0: no score and no popup
};
extern const std::array<MonsterHitRow, 10> kMonsterHitRows;
// The row of a monster type; nullptr for other types.
const MonsterHitRow* monster_hit_row(std::int32_t type);

inline constexpr std::int32_t kMonsterWalkDamage = 2;
inline constexpr std::int32_t kMonsterWalkXLo = -20;
inline constexpr std::int32_t kMonsterStunXLo = -10, kMonsterStunXHi = 20;

// Club reach in front of an egg or a breakable rock: facing left x < player x < x + left_reach, facing
// right x - right_reach < player x < x; the entity's y must be player y + y_offset.
struct BlowRow {
  std::int32_t type;
  std::int32_t left_reach, right_reach;
  std::int32_t y_offset;  // the egg's depends on the level: see egg_y_offset
};
extern const std::array<BlowRow, 3> kBlowRows;
const BlowRow* blow_row(std::int32_t type);
// An egg is struck when its y - 13 (levels 5 and 7) or y - 9 (other levels) is the player's y.
std::int32_t egg_y_offset(std::int32_t level);

// Where the club strikes an ancestor ghost, a chimp or a bird: the player's top-left corner strictly
// inside these offsets from the creature's x and y.
struct ClubBox {
  std::int32_t x_lo, x_hi;
  std::int32_t y_lo, y_hi;
};
extern const ClubBox kGhostClubBox;
extern const ClubBox kChimpClubBox;
extern const ClubBox kBirdClubBox;

// Score popups: the values that show one, and their sprites.
struct PopupClass {
  std::int32_t value;
  std::int32_t sprite;
};
extern const std::array<PopupClass, 5> kPopupClasses;

}  // namespace vardoke::systems
