/*
 * Steps one frame of a platform level in a fixed order: the level timer, input, the systems tick,
 * the level rules, a screen change, sounds and the drawing hooks, then the trace line and the
 * frame number. step_level_frame is driven by run_headless and the windowed runner. FrameHooks
 * supplies the drawing, sound and screen-change callbacks, and any of them may be empty. The tick
 * and the timer are held while the cave exit delay or the exit fade runs, or during an enhanced
 * pose while alive; those counters run down near the frame's end. apply_level_start sets lives,
 * score, cheats and resume state once after loading.
 */
#include "presentation/level/level_frame.h"

#include <algorithm>

#include "core/entity.h"
#include "systems/game_tick.h"
#include "systems/interactions.h"
#include "systems/level_rules.h"
#include "systems/player_damage.h"
#include "systems/player_movement.h"
#include "presentation/level/screen_entry.h"
#include "presentation/level/screen_tile_draws.h"
#include "presentation/level/secret_decoration.h"
#include "presentation/level/trace_line.h"
#include "presentation/level/trunk_descent.h"

namespace vardoke::presentation {
namespace {

using systems::SystemsState;

constexpr std::int32_t kBirdMinX = -50;
constexpr std::int32_t kBirdStartX = 355;
constexpr int kBird = static_cast<int>(core::EntityType::Bird);
// The top 9 rows of a 320-wide background picture: the status band's place.
constexpr std::int32_t kTopBandWidth = 320;
constexpr std::size_t kTopBandPixels = 2880;

// Once frame_counter passes kTimerStepTicks and nothing holds the level, the timer loses one unit
// and frame_counter restarts at 0.
void step_level_timer(const LevelFrame& f, SystemsState& s) {
  if (f.picker_open || s.frame_counter <= kTimerStepTicks) return;
  if (s.cave_exit_delay > 0 || s.exit_fade > 0) return;
  if (s.player_pose_frames > 0 && s.enhanced && s.death_flag == 0) return;
  if (s.cave_exit_pending && s.cave_exit_delay == 0) return;
  s.frame_counter = 0;
  if (s.timer > 0) {
    s.timer -= 1;
  } else if (s.death_flag == 0) {
    if (s.god_mode) {
      s.timer = 99;
    } else {
      s.hurt_timer = 0;
      s.ghost_frames = 1;
      s.death_flag = 1;
      s.energy = 0;
      systems::release_carrier(s);
    }
  }
}

// Where everything was before the tick, for smooth motion between ticks.
void copy_previous_positions(SystemsState& s) {
  s.prev_x = s.player_x;
  s.prev_y = s.player_y;
  s.prev_sprite_dx = s.sprite_dx;
  s.prev_sprite_dy = s.sprite_dy;
  for (core::Entity& e : s.entities) e.prev = core::points_of(e);
  s.prev_points = systems::moving_points(s);
}

// The 15-frame exit fade starts from the player's position after the move.
void perform_deferred_cave_exit(SystemsState& s) {
  s.cave_exit_pending = 0;
  systems::exit_cave_to(s, s.pending_exit_screen, s.pending_exit_x, s.pending_exit_y);
  s.exit_fade = 15;
  s.exit_from_x = s.player_x;
  s.exit_from_y = s.player_y;
}

// runner_hold tells later steps whether this frame's tick was held. An open picker never sets the
// hold, but it skips the tick as well.
void tick_unless_held(const LevelFrame& f, SystemsState& s, const systems::TickInput& input) {
  if (f.picker_open) {
    s.runner_hold = 0;
  } else if (s.cave_exit_delay > 0 || s.exit_fade > 0 ||
             (s.player_pose_frames > 0 && s.enhanced && s.death_flag == 0)) {
    s.runner_hold = 1;
  } else {
    s.runner_hold = 0;
    systems::tick_systems(s, input);
  }
}

void change_screen(LevelFrame& f, Loaded& level, std::int32_t from_screen, const FrameHooks& hooks) {
  SystemsState& s = level.state;
  ScreenChange change;
  change.from_screen = from_screen;
  // A warp countdown or a transition request makes the change without a slide, and the request is
  // consumed either way.
  change.no_slide = s.cave_warp_freeze == systems::kWarpCountdown || s.transition_request != 0;
  change.descent = is_trunk_descent(s, from_screen);
  s.transition_request = 0;
  // A descent hook takes over the whole change, and its false answer stops the run.
  if (change.descent && hooks.descent) {
    if (!hooks.descent(level, change)) f.running = false;
    return;
  }
  if (hooks.leave_screen && !hooks.leave_screen(level, change)) f.running = false;
  if (change.descent) {
    enter_descent_screen(level);
    // A refused leave still enters the descent screen, but it skips the entry hook and the tile
    // merge.
    if (!f.running) return;
    if (!hooks.screen_entered || hooks.screen_entered(level, change)) {
      merge_trunk_tiles(level);
    } else {
      f.running = false;
    }
    return;
  }
  clear_transient_screen_state(s);
  enter_screen(level, s.screen);
  s.screen_changed = 0;
  s.skip_player_step = 1;
  // Unlike the descent path, this entry hook runs even after a refused leave.
  if (hooks.screen_entered && !hooks.screen_entered(level, change)) f.running = false;
}

void play_frame_sounds(SystemsState& s, const FrameHooks& hooks) {
  // Each flag is cleared whether or not a sound hook exists, so no sound carries over to a later
  // frame.
  const auto play = [&hooks](std::uint8_t& flag, const char* name) {
    if (!flag) return;
    if (hooks.play_sfx) hooks.play_sfx(name);
    flag = 0;
  };
  play(s.sfx_hit, "SFX_HIT");
  play(s.sfx_generic, "SFX_GENERIC");
  // The bounce shares the jump-apex sound name.
  play(s.sfx_bounce, "SFX_JUMP_APEX");
  play(s.sfx_jump_apex, "SFX_JUMP_APEX");
}

}  // namespace

// Returns early while the club is carried alive on level 1 with more than 116 sprites or on level
// 5, while an exit is mid-run outside a delay above 9 or a fade of 1 to 3, or when the player
// sprite index is out of range.
void count_down_drawn_club(Loaded& level) {
  SystemsState& s = level.state;
  const std::size_t sprites = level.assets.sprites.size();
  if (s.carried && s.death_flag == 0) {
    if (s.level == 1 && sprites > 116) return;
    if (s.level == 5) return;
  }
  const bool exit_running = (s.cave_exit_delay > 0 || s.exit_fade > 0 || s.cave_exit_pending) && s.death_flag == 0;
  // Example: a delay of 12 counts the club down and a delay of 5 does not; a fade of 2 counts it
  // down and a fade of 8 does not.
  if (exit_running && !(s.cave_exit_delay > 9 || (s.exit_fade >= 1 && s.exit_fade <= 3))) return;
  if (s.player_sprite < 0 || static_cast<std::size_t>(s.player_sprite) >= sprites) return;
  systems::count_down_club(s);
}

FrameEnd step_level_frame(LevelFrame& f, Loaded& level, const std::function<systems::TickInput()>& sample_input,
                          const FrameHooks& hooks) {
  SystemsState& s = level.state;
  const std::int32_t from_screen = s.screen;

  step_level_timer(f, s);
  // Input is sampled after the timer step and before positions are copied. Without a sampler, the
  // tick gets empty input.
  const systems::TickInput input = sample_input ? sample_input() : systems::TickInput{};
  copy_previous_positions(s);
  // Each frame widens the birds' range by bird_margin on both sides: a margin of 20 gives -70 to
  // 375.
  for (core::Entity& e : s.entities) {
    if (e.type != kBird) continue;
    e.min_x = kBirdMinX - f.bird_margin;
    e.start_x = kBirdStartX + f.bird_margin;
  }
  systems::apply_tick_input(s, input);
  // Dying ends an enhanced pose, so the tick is no longer held for it.
  if (s.player_pose_frames > 0 && s.enhanced && s.death_flag != 0) s.player_pose_frames = 0;
  // The deferred exit waits while the picker is open and runs on the first frame the delay is
  // zero.
  if (!f.picker_open && s.cave_exit_pending && s.cave_exit_delay == 0) perform_deferred_cave_exit(s);
  s.door_started = systems::step_cave_door(s) ? 1 : 0;
  tick_unless_held(f, s, input);
  // God mode is reasserted after the tick, so the tick's losses of energy, lives and food do not
  // stay.
  if (s.god_mode) {
    s.energy = 999;
    s.lives = 99;
    if (s.food_count < systems::kFullFood) s.food_count = systems::kFullFood;
    s.level_ended = 0;
  }
  systems::apply_level_rules(s, f.rule_switches);

  // The default -1 matches no frame numbered up from 0.
  if (f.frame == f.force_level_complete) s.level_complete = 1;
  // A completed level returns before the screen change, sounds, drawing, trace and frame
  // increment, so f.frame stays at this frame.
  if (s.level_complete) {
    s.screen_changed = 0;
    return FrameEnd::LevelComplete;
  }
  // Game over still finishes the frame below, so the last frame is drawn and traced.
  if (s.level_ended) {
    f.game_over = true;
    f.running = false;
  }
  // from_screen was read before the tick, so the change starts from the screen the frame began on.
  if (s.screen_changed) change_screen(f, level, from_screen, hooks);
  play_frame_sounds(s, hooks);
  if (s.secret_flag) decorate_secret_area(level, s.enhanced && level.bubbles.spawned);

  if (hooks.compose) hooks.compose(level);
  count_down_drawn_club(level);
  // The delay runs out first, then the fade, one unit per frame.
  if (s.cave_exit_delay > 0) {
    s.cave_exit_delay -= 1;
  } else if (s.exit_fade > 0) {
    s.exit_fade -= 1;
  }
  // Food above the gauge's size is capped only when a font is loaded.
  if (!level.font.empty() && s.food_count > systems::kFoodGaugeUnits) s.food_count = systems::kFoodGaugeUnits;
  if (hooks.hud) hooks.hud(level);
  // The countdown drops on even frame_counter values while not held, from 17 down to 1, and then
  // stops.
  if (!s.runner_hold && s.intro_countdown >= 2 && s.intro_countdown <= 17 && (s.frame_counter & 1) == 0) {
    s.intro_countdown -= 1;
  }
  if (hooks.present) hooks.present(level);

  write_trace_line(f.trace, f.frame, s);
  // The pose counts down after the trace, so the trace shows this frame's value.
  if (s.player_pose_frames > 0) s.player_pose_frames -= 1;
  f.frame += 1;
  return FrameEnd::Continue;
}

void set_hd_top_band(Loaded& level, bool hd_text) {
  level.assets.hd_hud = hd_text;
  level.assets.mirror_top_band = hd_text;
}

namespace {

// Enhanced level 5: the surface screens 9 to 18 sit their tiles on the row of screen 9's tile-7 run,
// so that the joins between them line up.
void align_level5_surface(Loaded& level, bool enhanced) {
  constexpr std::int32_t kFirstAligned = 9;
  constexpr std::int32_t kLastAligned = 18;
  constexpr std::int32_t kRowTile = 7;
  // When screen 9 has no tile 7, the row stays -1 and surface_row is set to -1.
  if (!enhanced || level.row.level != 5 || level.screen_count() <= kFirstAligned) return;
  std::int32_t row = -1;
  for (const prepare::TilePlacement& p : level.tile_table.screens[kFirstAligned].tiles) {
    if (p.tile == kRowTile) row = std::max(row, p.y);
  }
  level.surface_row = row;
  const std::int32_t screen = level.state.screen;
  // Only the current screen's draw list is shifted, and only for screens 9 to 18.
  if (row >= 0 && screen >= kFirstAligned && screen <= kLastAligned) align_surface_tile_draws(level.assets.tile_draws, row);
}

}  // namespace

// The resume state is applied after lives, score and the god values, and a resumed run gets no
// entry fade.
void apply_level_start(Loaded& level, const LevelStartValues& values) {
  SystemsState& s = level.state;
  align_level5_surface(level, values.enhanced);
  s.lives = values.lives;
  s.score = values.score;
  s.god_mode = values.god ? 1 : 0;
  s.enhanced = values.enhanced ? 1 : 0;
  if (values.god) {
    s.energy = 999;
    s.lives = 99;
    s.food_count = systems::kFullFood;
  }
  // A force_food of 0 or more overrides even god mode's full food; -1 leaves food alone.
  if (values.force_food >= 0) s.food_count = values.force_food;
  if (values.resume != nullptr) {
    apply_save_state(*values.resume, level);
  } else if (values.enhanced) {
    s.exit_from_x = s.player_x;
    s.exit_from_y = s.player_y;
    s.exit_fade = 15;
  }
  set_hd_top_band(level, values.hd_text);
  formats::Pc1Image& picture = level.assets.background;
  // With HD text, the status band's 2880 pixels (9 rows of 320) are filled with the first pixel
  // and the low-resolution status band is cleared.
  if (values.hd_text && picture.width == kTopBandWidth && picture.pixels.size() >= kTopBandPixels) {
    std::fill_n(picture.pixels.begin(), kTopBandPixels, picture.pixels.front());
    level.assets.status_band.clear();
  }
}

}  // namespace vardoke::presentation
