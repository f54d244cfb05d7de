#pragma once
// What a screen change leaves for its transition: the kind and direction chosen from where the player
// was before the tick and where the tick put him, the pictures of the old screen captured while the
// level still holds it, and the values the secret-area exit's hop needs.
#include <cstdint>
#include <vector>

#include "presentation/render/frame_buffer.h"
#include "systems/systems_state.h"

namespace vardoke::presentation {

enum class TransitionKind : std::int32_t {
  None = 0,
  Slide = 1,        // the new screen slides in from the side the player left by
  Fade = 2,         // the old picture fades to black, the new one up from black
  SecretEntry = 3,  // vertical slide down into a secret area
  SecretExit = 4,   // vertical slide up out of it, then the player's hop to his landing point
};

// The side the player left by: the new screen enters from there.
inline constexpr char kLeftEdge = 'L';
inline constexpr char kRightEdge = 'R';
inline constexpr char kTopEdge = 'U';
inline constexpr char kBottomEdge = 'D';

// The state before the tick, noted by the runner at the start of every frame.
struct TransitionOrigin {
  std::int32_t x = 0, y = 0;
  std::int32_t screen = 0;
  bool was_secret = false;
  bool was_cave = false;
  std::int32_t cave_index = -1;
  bool was_cave_or_secret = false;
  std::int32_t player_sprite = 0, sprite_dx = 0, sprite_dy = 0, facing_left = 0, club_flag = 0,
               player_pose_frames = 0;
};
TransitionOrigin note_transition_origin(const systems::SystemsState& state);

struct TransitionChoice {
  TransitionKind kind = TransitionKind::None;
  char direction = kRightEdge;
  bool panorama = false;  // a horizontal slide between two neighbouring ordinary screens
};

// The kind for a screen change: `state` is after the tick; `no_slide` is the runner's request for a
// transition that does not slide. Caves always fade; the secret kinds exist only in enhanced mode.
TransitionChoice choose_screen_transition(const TransitionOrigin& origin, const systems::SystemsState& state,
                                          bool enhanced, bool no_slide);

// Held by the level view from one frame's tick to the same frame's presenting.
struct TransitionState {
  FrameBuffer from;  // the old screen at the view's canvas size
  TransitionKind kind = TransitionKind::None;
  char direction = kRightEdge;
  std::vector<std::uint8_t> wide_from;  // native widescreen canvas of the old screen (kinds 1, 2)
  bool wide_ready = false;              // the old screen's margins could be shown
  bool use_wide = false;                // play on widescreen canvases
  bool panorama = false;
  std::vector<std::uint8_t> secret_wide_from;  // native widescreen canvas of the old screen (kinds 3, 4)
  bool secret_wide_ready = false;
  std::int32_t exit_x = 0;            // kind 4: where the player left the secret area
  std::int32_t land_x = 0, land_y = 0;  // kind 4: where he lands on the new screen

  bool pending() const { return kind != TransitionKind::None; }
};

// Sets the twelve fields a transition picture depends on and puts them back when the scope ends.
class ScopedStateOverride {
 public:
  struct Fields {
    std::int32_t player_x, player_y, screen, cave_flag, cave_index, secret_flag, player_sprite, sprite_dx, sprite_dy,
        facing_left, club_flag, player_pose_frames;
  };
  static Fields read(const systems::SystemsState& state);

  ScopedStateOverride(systems::SystemsState& state, const Fields& values);
  ~ScopedStateOverride();
  ScopedStateOverride(const ScopedStateOverride&) = delete;
  ScopedStateOverride& operator=(const ScopedStateOverride&) = delete;

 private:
  static void write(systems::SystemsState& state, const Fields& values);
  systems::SystemsState& state_;
  Fields saved_;
};

}  // namespace vardoke::presentation
