#pragma once
// The rising bubbles of the secret areas. Pure scenery: they never touch the rules, and they draw from
// their own generator so that they never disturb the game's random sequence.
#include <cstdint>
#include <vector>

namespace vardoke::systems {

inline constexpr std::uint32_t kBubbleSeedStart = 11579877;
inline constexpr int kBubbleCount = 60;

struct Bubble {
  float x = 0;
  float y = 0;
  float rise_speed = 0;  // 1..3 px per tick
  float phase = 0;       // radians
  float phase_step = 0;  // 0.05..0.15
  float sway = 0;        // 0.5..2 px
  float base_x = 0;      // 0..320
  std::int32_t sprite = 17;  // 17 or 18
  float prev_x = 0;
  float prev_y = 0;
};

struct BubbleField {
  std::uint32_t seed = kBubbleSeedStart;  // never reseeded, also not by a level reload
  std::vector<Bubble> bubbles;
  std::uint8_t spawned = 0;
};

// A new bubble from seven draws of `seed`: anywhere on the screen when `at_spawn`, else just below the
// floor (y 175..220).
Bubble spawn_bubble(std::uint32_t& seed, bool at_spawn);

// Empties the field and spawns the first set of bubbles; marks it spawned.
void spawn_bubble_set(BubbleField& field);

// One tick: every bubble rises and sways; one that has left the top is replaced below the floor.
void update_bubbles(BubbleField& field);

}  // namespace vardoke::systems
