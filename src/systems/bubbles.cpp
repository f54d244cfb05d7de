/*
 * Animates scenery bubbles from the field's own seed: spawn_bubble_set scatters kBubbleCount of
 * them over the screen, and update_bubbles raises and sways each one per tick, replacing it below
 * the floor once it passes y -8.
 */
#include "systems/bubbles.h"

#include <cmath>

#include "core/game_rng.h"

namespace vardoke::systems {
namespace {

// A fraction 0 .. 0.999 from one draw.
float draw_fraction(std::uint32_t& seed) {
  // A draw of 12345 gives 345, so 0.345.
  return static_cast<float>(core::lcg_draw(seed) % 1000) / 1000.0f;
}

}  // namespace

Bubble spawn_bubble(std::uint32_t& seed, bool at_spawn) {
  Bubble bubble;
  bubble.base_x = draw_fraction(seed) * 320.0f;
  const float u2 = draw_fraction(seed);
  bubble.y = at_spawn ? u2 * 200.0f : u2 * 45.0f + 175.0f;
  bubble.rise_speed = draw_fraction(seed) * 2.0f + 1.0f;
  bubble.phase = draw_fraction(seed) * 6.2831855f;
  bubble.phase_step = draw_fraction(seed) * 0.1f + 0.05f;
  bubble.sway = draw_fraction(seed) * 1.5f + 0.5f;
  core::lcg_draw(seed);
  // The seventh draw only advances the seed; bit 16 of the new seed picks sprite 17 or 18.
  bubble.sprite = 17 + static_cast<std::int32_t>((seed >> 16) & 1u);
  bubble.x = std::sin(bubble.phase) * bubble.sway + bubble.base_x;
  bubble.prev_x = bubble.x;
  bubble.prev_y = bubble.y;
  return bubble;
}

void spawn_bubble_set(BubbleField& field) {
  field.bubbles.clear();
  field.bubbles.reserve(kBubbleCount);
  for (int i = 0; i < kBubbleCount; ++i) field.bubbles.push_back(spawn_bubble(field.seed, true));
  field.spawned = 1;
}

void update_bubbles(BubbleField& field) {
  for (Bubble& bubble : field.bubbles) {
    bubble.prev_x = bubble.x;
    bubble.prev_y = bubble.y;
    bubble.phase += bubble.phase_step;
    bubble.y -= bubble.rise_speed;
    bubble.x = std::sin(bubble.phase) * bubble.sway + bubble.base_x;
    // The replacement also resets prev_x and prev_y to its new spot.
    if (bubble.y < -8.0f) bubble = spawn_bubble(field.seed, false);
  }
}

}  // namespace vardoke::systems
