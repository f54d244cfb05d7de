/*
 * Runs one boss arena from start to end through BossLevelRun. run() opens the trace files, loads
 * the arena from the session's archives or its own, and builds the fight, the view and the draw
 * ops. It then shows the loading screen and starts the music, and loops over SDL events, the
 * bug-report form, the pause menu and one step_boss_tick per pass until the tick state stops
 * running. Each tick calls back into present_tick, which moves the arrival marker and draws and
 * presents the arena, either directly or through the sub-frame runner when smooth motion is on.
 * end_run reports the stats, plays the victory when the fight was won, and writes lives and score
 * into the carried state.
 */
#include "presentation/boss/boss_level.h"
#include "presentation/boss/boss_level_run.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "core/number_text.h"
#include "core/tick_ms.h"
#include "formats/archive_set.h"
#include "prepare/game_locations.h"
#include "presentation/audio/level_music.h"
#include "presentation/audio/sdl_audio.h"
#include "presentation/arena/boss_ops.h"
#include "presentation/boss/boss_subframe_run.h"
#include "presentation/arena/boss_tick.h"
#include "presentation/boss/boss_victory.h"
#include "presentation/boss/boss_view.h"
#include "presentation/boss/boss_window_events.h"
#include "presentation/display/clock.h"
#include "presentation/display/display_switches.h"
#include "presentation/display/exe_dir.h"
#include "presentation/display/frame_stats.h"
#include "presentation/display/tick_pacer.h"
#include "presentation/display/window.h"
#include "presentation/input/held_actions.h"
#include "presentation/menu/display_settings.h"
#include "presentation/render/render_switches.h"
#include "presentation/render/sprite_text.h"

namespace vardoke::presentation {
namespace {

// The arrival marker is frame 117 of the player sheet. It starts 34 pixels above the player, rises
// 8 per tick and is dropped once above -80. For example, a player at y 100 puts it at 66, and it
// is gone 19 ticks later (66 - 19*8 = -86).
constexpr std::int32_t kMarkerSprite = 117;
constexpr std::int32_t kMarkerRise = 8;
constexpr std::int32_t kMarkerGone = -80;
constexpr std::int32_t kMarkerAbove = 34;

}  // namespace

namespace boss_run_detail {

// Teardown order matters. The form was made from the pause model and the pause view shows the
// pause's menu, so both go before the pause. The view holds textures of the surface's renderer, so
// it goes before the surface is released.
BossLevelRun::~BossLevelRun() {
  form_.reset();
  pause_view_.reset();
  pause_.reset();
  view_.reset();
  display_.release_surface();
}

void BossLevelRun::make_view() {
  BossViewDeps deps;
  deps.assets = &assets_;
  deps.fight = &fight_;
  deps.stats = &stats_;
  // The slot of the ops in force: a rebuild replaces them.
  deps.draw = [this](RenderTarget& target) {
    if (ops_.draw_actors) ops_.draw_actors(target);
  };
  deps.smooth.smooth_motion = smooth_active_;
  deps.smooth.vsync_off = options_.smooth_vsync_off;
  deps.smooth.forced = render_switches.smooth_subframes;
  deps.smooth.live_subframes = options_.smooth_subframes;
  deps.smooth.period_ms = core::kTickMs;
  deps.smooth.tick = &pacer_;
  deps.smooth.unthrottled = options_.unthrottled;
  // A recreated or rebuilt surface is a new object, so the stats pointer is set again on each
  // call.
  display_.surface->stats = &stats_;
  view_ = std::make_unique<BossView>(*display_.surface, deps);
  view_->apply_logical_size(options_.aspect);
  // Made here rather than on the first tick, which would stall for the whole upscale.
  view_->presenter.prepare_wide_background();
  // The presenter takes the script's pending screenshot on its next present.
  view_->presenter.pending_shot = &script_.pending_shot;
  // Without the HD HUD the dark columns are painted into the arena frame.
  tick_.classic = !view_->hd_hud();
}

// The marker is chained after the full, actor and tick draws. The ops read smooth_active_ by
// value, so they must be made again whenever a rebuild changes it.
void BossLevelRun::make_ops() {
  ops_ = draw_after(make_boss_ops(fight_, assets_, victory_frame_, smooth_active_),
                    [this](RenderTarget& target) { draw_marker(target); });
}

// A one-shot run (play_frames above 0, or a play_shot) turns smooth motion off unless the
// environment forces it. For example, smooth_motion with play_frames 100 and no force gives false.
bool BossLevelRun::smooth_wanted() const {
  const bool one_shot = options_.play_frames > 0 || !options_.play_shot.empty();
  return options_.smooth_motion && (env_.force_smooth || !one_shot);
}

// With no loading screen the run goes on. A false from the screen makes run() end the program.
bool BossLevelRun::loading_screen() {
  const LevelScreens* screens = pipeline_.screens;
  if (screens == nullptr || !screens->loading) return true;
  BossView& view = *view_;
  const LevelScreens::ShowFrame show = [&view](const FrameBuffer& frame, bool present) { view.show_frame(frame, present); };
  const LevelScreens::DrawText text = [this](FrameBuffer& frame, std::int32_t x, std::int32_t y,
                                             const std::string& line, std::int32_t colour) {
    draw_sprite_text(frame, assets_.font, assets_.arena_palette, x, y, line, colour);
  };
  return screens->loading(*display_.surface, show, level_, text);
}

// Held keys or the controller's held state, as in a platform level.
systems::BossInputs BossLevelRun::live_input() const {
  const HeldActions held = held_actions(pipeline_.pad);
  systems::BossInputs in;
  in.left = held.left;
  in.right = held.right;
  in.jump = held.jump;
  in.attack = held.attack;
  return in;
}

// An existing marker moves first, then a new one is placed. This way a fresh marker keeps its
// start position on the tick the drop ends: the drop was running last tick, drop_ticks is now 0
// and the player is not dying.
void BossLevelRun::step_marker() {
  const systems::ArenaPlayer& p = fight_.player;
  if (marker_.active) {
    marker_.prev_y = marker_.y;
    marker_.y -= kMarkerRise;
    if (marker_.y < kMarkerGone) marker_.active = false;
  }
  if (options_.enhanced && was_dropping_ && p.drop_ticks == 0 && p.death_step == 0) {
    marker_ = {true, p.x, p.y - kMarkerAbove, p.y - kMarkerAbove};
  }
  was_dropping_ = p.drop_ticks > 0;
}

void BossLevelRun::draw_marker(RenderTarget& target) const {
  // Without FOND1.PC1 there are no colours for it: left out, as the pause leaves out its cursor.
  if (!marker_.active || assets_.player_sheet.size() <= static_cast<std::size_t>(kMarkerSprite) ||
      assets_.player_palette.empty()) {
    return;
  }
  // Interpolates between the last two positions by the sub-frame alpha. For example, prev_y 66, y
  // 58 and alpha 0.5 give 62. Without smoothing, alpha stays at 1 and the marker is drawn at y.
  const float y = static_cast<float>(marker_.prev_y) + static_cast<float>(marker_.y - marker_.prev_y) * subframe_alpha_;
  target.draw_sprite(assets_.player_sheet[kMarkerSprite], assets_.player_palette, static_cast<float>(marker_.x), y, false);
}

void BossLevelRun::present_tick() {
  SDL_Window* window = pipeline_.display->window;
  if (window != nullptr && tick_.frame == env_.auto_fullscreen) SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  step_marker();
  BossView& view = *view_;
  view.wide.refresh();
  // The widescreen HD path draws the sprites over its own background; the canvas is drawn for the
  // others (and for a --play-shot, which is taken from it).
  const bool canvas_drawn = !options_.play_shot.empty() || !view.wide_path_taken();
  // Without smoothing there is one render and one present per tick.
  if (!smooth_active_) {
    if (canvas_drawn) view.render(ops_.draw_tick);
    view.presenter.present_frame(true);
    return;
  }
  // The sub-frame runner gets the alpha that the marker interpolates with. It also gets the smooth
  // position and the render and present steps. paced_ tells end_tick whether this present already
  // paced the tick.
  BossSubframeSteps steps;
  steps.alpha = &subframe_alpha_;
  steps.fight = &fight_;
  steps.smooth_pos = &view.smooth_pos;
  if (canvas_drawn) steps.render = [&view, this] { view.render(ops_.draw_tick); };
  steps.present = [&view] { view.presenter.present_frame(true); };
  steps.pace = &view.pace_trace;
  paced_ = run_boss_subframes(view.pacer, steps, process_clock(), options_.unthrottled);
}

void BossLevelRun::end_run() {
  stats_.report(level_, nullptr);
  script_.say_untaken_shot();
  const bool one_shot = options_.play_frames > 0 || !options_.play_shot.empty();
  // Music keeps playing only into a full victory, meaning won, not leaving to the title, and not a
  // one-shot run.
  if (!(tick_.won && !result_.to_title && !one_shot)) {
    if (SdlAudio* sound = audio()) sound->stop_music();
  }
  if (tick_.won && !result_.to_title) {
    BossEnding ending;
    ending.view = view_.get();
    ending.assets = &assets_;
    ending.fight = &fight_;
    ending.screens = pipeline_.screens;
    ending.result = &result_;
    ending.frame_ms = core::kTickMs;
    ending.stats = &stats_;
    ending.play_shot = options_.play_shot;
    ending.real_shot = env_.real_shot;
    ending.tick = &pacer_;
    ending.unthrottled = options_.unthrottled;
    // The victory sequences play only on full runs, or on a play_shot taken with real_shot. Stats
    // are reset first so the sequence is reported on its own under "victory".
    if (options_.play_frames <= 0 && (options_.play_shot.empty() || env_.real_shot)) {
      stats_.reset();
      if (level_ == 2) play_l2_victory(ending, victory_frame_);
      if (level_ == 6) play_l6_victory(ending, smooth_active_);
      stats_.report(level_, "victory");
    }
    // The sequence can set to_title through ending.result, which skips the final part.
    if (!result_.to_title) finish_boss_victory(ending, level_, ops_.draw_overlay);
  }
  carried_ = {fight_.player.lives, fight_.player.score};
}

BossRunResult BossLevelRun::run() {
  if (pipeline_.boss_env != nullptr) env_ = *pipeline_.boss_env;
  tick_.switches = env_.tick;
  // A replay, trace or recording that cannot be opened fails the run before anything is loaded.
  if (!files_.open(options_.replay, options_.trace, options_.record_inputs)) return BossRunResult{.failed = true};

  // The session reads the archives once; a runner started on its own reads them here.
  std::optional<formats::ArchiveSet> own_archives;
  // own_archives stays alive to the end of run(), because archives refers to it.
  if (pipeline_.archives == nullptr) own_archives = formats::open_archive_set(prepare::resolve_game_dir(options_.game_dir));
  const formats::ArchiveSet& archives = pipeline_.archives != nullptr ? *pipeline_.archives : *own_archives;
  const LevelLoadReport loaded = load_boss_assets(archives, level_, assets_);
  if (!loaded) {
    std::fputs(describe_arena_load_failure(loaded).c_str(), stderr);
    return BossRunResult{.failed = true};
  }
  // The arenas are numbered alike by the player and the game files.
  std::fputs(describe_absent_members(loaded, archives.folder, level_).c_str(), stderr);
  std::fprintf(stderr, "game: level %d (internal %d)\n", level_, level_);
  stats_.enable(pipeline_.switches != nullptr && pipeline_.switches->frame_stats);
  stats_.unthrottled = options_.unthrottled;
  pacer_.unthrottled = options_.unthrottled;
  fight_ = systems::make_boss_fight(level_, carried_.lives, carried_.score);
  smooth_active_ = smooth_wanted();
  display_.recreate_surface();
  make_view();
  make_ops();

  // A false from the loading screen means the player quit: the run ends to the title and quits the
  // program, and no music starts.
  bool running = loading_screen();
  if (!running) {
    result_.to_title = true;
    result_.quit_program = true;
  } else {
    play_level_music(audio(), archives, level_);
  }

  const bool replaying = !files_.replay.empty();
  // A replay or a recording must replay tick for tick: the level-6 rules stay at their own speed.
  tick_.smooth = smooth_active_ && !replaying && !files_.record;
  tick_.subframes = smooth_active_;
  tick_.replay = replaying ? &files_.replay : nullptr;
  tick_.trace = files_.trace.get();
  tick_.play_frames = options_.play_frames;

  BossTickHooks hooks;
  hooks.live_input = [this] { return live_input(); };
  // The record hook is only set while recording, so the tick records nothing otherwise.
  if (files_.record) {
    hooks.record = [this](std::int32_t frame, const systems::BossInputs& in) {
      files_.recorder.record(static_cast<std::uint32_t>(frame), boss_input_to_record(in));
    };
  }
  hooks.present = [this] { present_tick(); };
  hooks.play_sfx = [this](const char* name) {
    if (SdlAudio* sound = audio()) sound->play_sfx(name);
  };
  if (!options_.play_shot.empty()) {
    // Returns true on the shot frame whether or not the file was written, and false on every other
    // frame.
    hooks.play_shot = [this](std::int32_t frame) {
      if (frame != options_.play_shot_frame) return false;
      if (!view_->presenter.save_screenshot(options_.play_shot, env_.real_shot)) {
        std::fprintf(stderr, "vardoke: cannot write %s\n", options_.play_shot.c_str());
      }
      return true;
    };
  }

  tick_.running = running;
  build_pause();
  while (tick_.running) {
    // Order of a pass: stats, cursor, the pause routing, the script, events, then routing after
    // events. A script step that returns true ends the run to the title.
    stats_.begin_frame();
    autohide_cursor();
    pause_->routing.begin_frame();
    if (!script_.commands.empty() && script_.step(form_.get())) {
      result_.to_title = true;
      break;
    }
    poll_boss_events(pipeline_.display->window, pipeline_.pad, *form_, *pause_, replaying, result_, tick_.running);
    if (!env_.pause_shot.empty() && tick_.frame == 60 && !pause_->paused) open_pause_shot();
    pause_->routing.after_events();
    if (!tick_.running) break;
    // An open bug-report form takes the whole frame, and the fight stays frozen.
    if (form_->is_open && form_->run_frame(freeze_deps())) continue;
    if (pause_->paused) {
      if (!paused_frame()) break;
      continue;
    }
    // Cleared before the tick so that end_tick sees only this tick's pacing.
    paced_ = false;
    step_boss_tick(tick_, fight_, assets_, hooks);
    stats_.end_frame();
    const LevelSurface& surface = *display_.surface;
    pacer_.end_tick(surface.renderer, surface.main_texture, paced_, options_.vga_scan, surface.hd);
  }
  // The result merges the tick's own to_title with any set by events, the script or the pause.
  if (tick_.to_title) result_.to_title = true;
  result_.won = tick_.won;
  end_run();
  return result_;
}

}  // namespace boss_run_detail

// The runner lives on the stack and is torn down after its result is copied out.
BossRunResult run_boss_level(GameOptions& options, int internal_level, CarriedState& carried, Pipeline& pipeline) {
  boss_run_detail::BossLevelRun run(options, internal_level, carried, pipeline);
  return run.run();
}

}  // namespace vardoke::presentation
