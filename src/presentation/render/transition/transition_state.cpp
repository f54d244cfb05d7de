/*
 * Decides how a screen change is animated, and lets transition pictures be drawn from a
 * temporarily altered game state. note_transition_origin copies the player and screen fields
 * before the tick. choose_screen_transition compares that copy with the state after the tick to
 * pick a kind and an edge. ScopedStateOverride writes chosen values for those fields into the live
 * state and puts back the earlier values when it is destroyed, so the old screen can still be
 * rendered after the tick has moved on.
 */
#include "presentation/render/transition/transition_state.h"

#include <algorithm>
#include <cstdlib>

namespace vardoke::presentation {
namespace {

// Level 7's screens 12 and 13 do not line up: the enhanced game fades between them.
constexpr std::int32_t kUnalignedLevel = 7;
constexpr std::int32_t kUnalignedScreen = 12;
// Screens from here on are caves and secret areas.
constexpr std::int32_t kFirstInnerScreen = 100;

}  // namespace

TransitionOrigin note_transition_origin(const systems::SystemsState& s) {
  TransitionOrigin o;
  o.x = s.player_x;
  o.y = s.player_y;
  o.screen = s.screen;
  o.was_secret = s.secret_flag != 0;
  o.was_cave = s.cave_flag != 0;
  o.cave_index = s.cave_index;
  o.was_cave_or_secret = o.was_secret || o.was_cave;
  o.player_sprite = s.player_sprite;
  o.sprite_dx = s.sprite_dx;
  o.sprite_dy = s.sprite_dy;
  o.facing_left = s.facing_left;
  o.club_flag = s.club_flag;
  o.player_pose_frames = s.player_pose_frames;
  return o;
}

TransitionChoice choose_screen_transition(const TransitionOrigin& origin, const systems::SystemsState& s,
                                          bool enhanced, bool no_slide) {
  TransitionChoice c;
  // The destination is a cave or a secret area.
  const bool special = s.cave_flag != 0 || s.secret_flag != 0;
  const bool neighbours = std::abs(origin.screen - s.screen) == 1;
  // In enhanced mode, a move between screens 12 and 13 of level 7 in either direction is forced
  // into the no-slide branch, because the check uses the smaller of the two screen numbers.
  if (enhanced && neighbours && s.level == kUnalignedLevel && std::min(origin.screen, s.screen) == kUnalignedScreen) {
    no_slide = true;
  }
  // Entering or leaving a cave or secret area never slides, and neither does a requested no-slide
  // change. Outside enhanced mode, all of these fade.
  if (special || no_slide || origin.was_cave_or_secret) {
    if (!enhanced) {
      c.kind = TransitionKind::Fade;
    } else if (!origin.was_cave_or_secret && special && s.secret_flag != 0) {
      c.kind = TransitionKind::SecretEntry;
    } else if (origin.was_secret && !special) {
      c.kind = TransitionKind::SecretExit;
    } else {
      c.kind = TransitionKind::Fade;
    }
    return c;
  }
  c.kind = TransitionKind::Slide;
  const std::int32_t dx = s.player_x - origin.x;
  const std::int32_t dy = s.player_y - origin.y;
  // The larger displacement picks the axis, and ties go horizontal. A player who walks off the
  // right side reappears near the left: x 310 then 6 gives dx = -304 and the right edge, which is
  // the side he left by.
  if (std::abs(dx) >= std::abs(dy)) {
    c.direction = dx < 0 ? kRightEdge : kLeftEdge;
  } else {
    c.direction = dy < 0 ? kBottomEdge : kTopEdge;
  }
  // Only horizontal slides between adjacent ordinary screens (both below 100) are panoramas.
  c.panorama = s.screen < kFirstInnerScreen && origin.screen < kFirstInnerScreen && neighbours &&
               (c.direction == kLeftEdge || c.direction == kRightEdge);
  return c;
}

ScopedStateOverride::Fields ScopedStateOverride::read(const systems::SystemsState& s) {
  return {s.player_x,  s.player_y,      s.screen,    s.cave_flag,   s.cave_index, s.secret_flag,
          s.player_sprite, s.sprite_dx, s.sprite_dy, s.facing_left, s.club_flag,  s.player_pose_frames};
}

void ScopedStateOverride::write(systems::SystemsState& s, const Fields& v) {
  s.player_x = v.player_x;
  s.player_y = v.player_y;
  s.screen = v.screen;
  s.cave_flag = v.cave_flag;
  s.cave_index = v.cave_index;
  s.secret_flag = v.secret_flag;
  s.player_sprite = v.player_sprite;
  s.sprite_dx = v.sprite_dx;
  s.sprite_dy = v.sprite_dy;
  s.facing_left = v.facing_left;
  s.club_flag = v.club_flag;
  s.player_pose_frames = v.player_pose_frames;
}

ScopedStateOverride::ScopedStateOverride(systems::SystemsState& state, const Fields& values)
    : state_(state), saved_(read(state)) {
  write(state_, values);
}

ScopedStateOverride::~ScopedStateOverride() { write(state_, saved_); }

}  // namespace vardoke::presentation
