/*
 * Interpolates the game state between two ticks so it can be drawn at sub-tick positions. A
 * SmoothSnapshot taken after a tick holds the true values: the raw bytes of the player block, each
 * entity's points and the moving points. apply_smooth_state overwrites the state with positions a
 * fraction t of the way from the prev values the state keeps to those true values, and restore
 * copies the true values back afterwards. Bubbles follow the same pattern, with their own saved
 * list. A teleport, or a move larger than kSmoothMaxStep, snaps to the destination.
 */
#include "presentation/render/smooth_motion.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace vardoke::presentation {
namespace {

// The player block is the raw byte span of SystemsState from player_x through player_sprite, so
// this relies on those fields lying contiguously in that order; block_size is the distance from
// player_x to just past player_sprite.
const std::uint8_t* block_begin(const systems::SystemsState& s) { return reinterpret_cast<const std::uint8_t*>(&s.player_x); }
std::size_t block_size(const systems::SystemsState& s) {
  return static_cast<std::size_t>(reinterpret_cast<const std::uint8_t*>(&s.player_sprite + 1) - block_begin(s));
}

// The snapshot's value of a player-block field of `s` (the block mirrors the state's layout).
std::int32_t block_value(const SmoothSnapshot& p, const systems::SystemsState& s, const std::int32_t& field) {
  // The field's byte offset inside the live state's block indexes the snapshot's copy. When the
  // snapshot holds fewer than offset + 4 bytes (for example it was never taken), the live value is
  // returned instead.
  const std::size_t offset = static_cast<std::size_t>(reinterpret_cast<const std::uint8_t*>(&field) - block_begin(s));
  std::int32_t value = field;
  if (offset + sizeof value <= p.player_block.size()) std::memcpy(&value, p.player_block.data() + offset, sizeof value);
  return value;
}

// One axis: the whole pixel and the exact value.
void smooth_axis(std::int32_t from, std::int32_t to, double t, bool snap, std::int32_t& whole, float& exact) {
  if (snap) {
    whole = to;
    exact = static_cast<float>(to);
    return;
  }
  // Example: from 10 to 20 at t = 0.25 gives a step of 2.5, so whole = 10 + lround(2.5) = 13 and
  // exact = 12.5. Whole rounds only the step, not the sum.
  const double step = static_cast<double>(to - from) * t;
  whole = from + static_cast<std::int32_t>(std::lround(step));
  exact = static_cast<float>(step + from);
}

// The difference is taken in 64 bits so extreme int32 values cannot overflow. A move of exactly 16
// still interpolates, and 17 snaps.
bool jumps(std::int32_t from, std::int32_t to) { return std::abs(static_cast<std::int64_t>(to) - from) > kSmoothMaxStep; }

// The jump test looks at this one axis alone.
void smooth_single(std::int32_t from, std::int32_t to, double t, bool teleport, std::int32_t& whole, float& exact) {
  smooth_axis(from, to, t, teleport || jumps(from, to), whole, exact);
}

// Both axes snap together when either one jumps, through smooth_pos.
void smooth_pair(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, double t, bool teleport,
                 std::int32_t& x, std::int32_t& y, float& fx, float& fy) {
  const SmoothPos p = smooth_pos(a, b, c, d, t, teleport);
  x = p.x;
  y = p.y;
  fx = p.fx;
  fy = p.fy;
}

}  // namespace

SmoothPos smooth_pos(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, double t, bool teleport) {
  SmoothPos p;
  // A jump on one axis snaps both, so a wrap along x does not leave y half-moved.
  const bool snap = teleport || jumps(a, c) || jumps(b, d);
  smooth_axis(a, c, t, snap, p.x, p.fx);
  smooth_axis(b, d, t, snap, p.y, p.fy);
  return p;
}

// assign and clear keep the vectors' storage. Entities are recorded in list order, and restore and
// apply_smooth_state match them by index.
void SmoothSnapshot::take(const systems::SystemsState& s) {
  player_block.assign(block_begin(s), block_begin(s) + block_size(s));
  entities.clear();
  for (const core::Entity& e : s.entities) entities.push_back(core::points_of(e));
  points = systems::moving_points(s);
}

void SmoothSnapshot::restore(systems::SystemsState& s) const {
  // The block is written back only when its size matches the state's block. An untaken snapshot
  // leaves the player fields as they are.
  if (player_block.size() == block_size(s)) {
    std::memcpy(reinterpret_cast<std::uint8_t*>(&s.player_x), player_block.data(), player_block.size());
  }
  // Only the first min(snapshot, state) entities are touched. Entities beyond the snapshot keep
  // their values, and extra snapshot entries are ignored.
  const std::size_t n = std::min(entities.size(), s.entities.size());
  for (std::size_t i = 0; i < n; ++i) core::set_points(s.entities[i], entities[i]);
  systems::set_moving_points(s, points);
}

void apply_smooth_state(systems::SystemsState& s, const SmoothSnapshot& p, double t, bool teleport, float& player_x,
                        float& player_y) {
  // True values come from the snapshot, not from the state, so the result does not depend on what
  // an earlier sub-frame left in the state.
  const auto truth = [&](const std::int32_t& field) { return block_value(p, s, field); };
  const SmoothPos player = smooth_pos(s.prev_x, s.prev_y, truth(s.player_x), truth(s.player_y), t, teleport);
  s.player_x = player.x;
  s.player_y = player.y;
  player_x = player.fx;
  player_y = player.fy;
  // sprite_dx and sprite_dy are smoothed only while ghost_frames is non-zero.
  if (s.ghost_frames != 0) {
    const SmoothPos d = smooth_pos(s.prev_sprite_dx, s.prev_sprite_dy, truth(s.sprite_dx), truth(s.sprite_dy), t, teleport);
    s.sprite_dx = d.x;
    s.sprite_dy = d.y;
  }
  const std::size_t n = std::min(p.entities.size(), s.entities.size());
  for (std::size_t i = 0; i < n; ++i) {
    core::Entity& e = s.entities[i];
    const core::EntityPoints& v = p.entities[i];
    // Position, param_d, the param_f/param_g pair and aux each move from e.prev to the snapshot's
    // points. The exact values go to the entity's smooth fields.
    smooth_pair(e.prev.x, e.prev.y, v.x, v.y, t, teleport, e.x, e.y, e.smooth_x, e.smooth_y);
    smooth_single(e.prev.param_d, v.param_d, t, teleport, e.param_d, e.smooth_platform_y);
    smooth_pair(e.prev.param_f, e.prev.param_g, v.param_f, v.param_g, t, teleport, e.param_f, e.param_g, e.smooth_item_x,
                e.smooth_item_y);
    smooth_single(e.prev.aux, v.aux, t, teleport, e.aux, e.smooth_aux);
  }
  const systems::MovingPoints& from = s.prev_points;
  const systems::MovingPoints& to = p.points;
  // Projectile, float and hazard are smoothed only while their direction or floating flag is
  // non-zero; the carrier is smoothed on every call.
  if (s.projectile_dir != 0) {
    smooth_pair(from.projectile_x, from.projectile_y, to.projectile_x, to.projectile_y, t, teleport, s.projectile_x,
                s.projectile_y, s.smooth_projectile_x, s.smooth_projectile_y);
  }
  smooth_pair(from.carrier_x, from.carrier_y, to.carrier_x, to.carrier_y, t, teleport, s.carrier_x, s.carrier_y,
              s.smooth_carrier_x, s.smooth_carrier_y);
  if (s.carrier_floating != 0) {
    smooth_pair(from.float_x, from.float_y, to.float_x, to.float_y, t, teleport, s.carrier_float_x, s.carrier_float_y,
                s.smooth_float_x, s.smooth_float_y);
  }
  if (s.hazard_dir != 0) {
    smooth_pair(from.hazard_x, from.hazard_y, to.hazard_x, to.hazard_y, t, teleport, s.hazard_x, s.hazard_y,
                s.smooth_hazard_x, s.smooth_hazard_y);
  }
  for (std::size_t i = 0; i < s.popups.size(); ++i) {
    systems::ScorePopup& popup = s.popups[i];
    // Popups whose timer has run out are skipped. from.popups and to.popups are indexed by the
    // state's popup index.
    if (popup.timer <= 0) continue;
    smooth_pair(from.popups[i].first, from.popups[i].second, to.popups[i].first, to.popups[i].second, t, teleport,
                popup.x, popup.y, popup.smooth_x, popup.smooth_y);
  }
}

// Each bubble's true position is saved before it moves, so saved holds one entry per bubble in
// order. A bubble whose step on either axis exceeds kSmoothMaxStep stays where it is. Example:
// prev_x 4, x 12, t 0.5 draws at 8.
void interpolate_bubbles(systems::BubbleField& field, double t, std::vector<std::pair<float, float>>& saved) {
  saved.clear();
  for (systems::Bubble& b : field.bubbles) {
    saved.emplace_back(b.x, b.y);
    if (std::fabs(b.x - b.prev_x) <= kSmoothMaxStep && std::fabs(b.y - b.prev_y) <= kSmoothMaxStep) {
      b.x = static_cast<float>(b.prev_x + (b.x - b.prev_x) * t);
      b.y = static_cast<float>(b.prev_y + (b.y - b.prev_y) * t);
    }
  }
}

void restore_bubbles(systems::BubbleField& field, const std::vector<std::pair<float, float>>& saved) {
  // Positions are written back by index up to the shorter list, so restore before the bubble list
  // changes.
  const std::size_t n = std::min(saved.size(), field.bubbles.size());
  for (std::size_t i = 0; i < n; ++i) {
    field.bubbles[i].x = saved[i].first;
    field.bubbles[i].y = saved[i].second;
  }
}

}  // namespace vardoke::presentation
