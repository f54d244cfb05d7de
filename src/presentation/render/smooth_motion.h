#pragma once
// Smooth sub-frame motion: between two ticks every moving thing is drawn between its position before
// the tick and after it. The state holds interpolated values only while a sub-frame is drawn; the
// snapshot puts the true values back, so the rules, the trace and saving always see them.
#include <cstdint>
#include <utility>
#include <vector>

#include "systems/bubbles.h"
#include "systems/systems_state.h"

namespace vardoke::presentation {

// Moves of more than this many pixels on either axis within one tick are jumps: they snap.
inline constexpr std::int32_t kSmoothMaxStep = 16;

struct SmoothPos {
  std::int32_t x = 0, y = 0;  // whole pixels
  float fx = 0, fy = 0;       // exact
};

// The position at fraction t of the way from (a, b) to (c, d), or (c, d) for a jump or a teleport.
SmoothPos smooth_pos(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, double t, bool teleport);

// The true state of one tick. Taking it again reuses its storage.
struct SmoothSnapshot {
  std::vector<std::uint8_t> player_block;  // SystemsState from player_x through player_sprite
  std::vector<core::EntityPoints> entities;
  systems::MovingPoints points;

  SmoothSnapshot() = default;
  explicit SmoothSnapshot(const systems::SystemsState& state) { take(state); }
  void take(const systems::SystemsState& state);
  // Puts every value back (the entity list must be the one the snapshot was taken of).
  void restore(systems::SystemsState& state) const;
};

// Writes the interpolated values into the state; the player's exact position goes to the out values.
void apply_smooth_state(systems::SystemsState& state, const SmoothSnapshot& snapshot, double t, bool teleport,
                        float& player_x, float& player_y);

// Moves every bubble that did not jump to fraction t of its step; `saved` receives the true positions.
void interpolate_bubbles(systems::BubbleField& field, double t, std::vector<std::pair<float, float>>& saved);
void restore_bubbles(systems::BubbleField& field, const std::vector<std::pair<float, float>>& saved);

}  // namespace vardoke::presentation
