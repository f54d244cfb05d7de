/*
 * Drives a whole game run. The constructor copies the options, wraps their settings callback and
 * wires the pipeline's pointers to members the session owns. open() must succeed before run(); it
 * starts video, the controller, the executable's tables, the archives, the audio and the window.
 * run() repeats passes: an optional autoload, the title when the display level is 0, play_levels
 * for the level sequence, then the game-over or ending screen, until a quit or a one-pass run ends
 * it. apply_settings reaches the menus through the pipeline and may reopen audio or rebuild the
 * window, and the destructor tears everything down in order.
 */
#include "presentation/session/game_session.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "core/dump_folder.h"
#include "core/failure_line.h"
#include "core/number_text.h"
#include "prepare/exe_install.h"
#include "prepare/game_archives.h"
#include "prepare/game_exe.h"
#include "presentation/level/level_table.h"
#include "presentation/level/replay_inputs.h"
#include "presentation/boss/boss_level.h"
#include "enhance/hd_profiles.h"
#include "presentation/menu/display_settings.h"
#include "presentation/render/background_cache.h"
#include "presentation/render/widescreen/panorama_cache.h"
#include "presentation/display/present.h"
#include "presentation/render/render_switches.h"
#include "presentation/display/window_icon_image.h"
#include "presentation/input/key_bindings.h"
#include "presentation/input/gamepad.h"
#include "presentation/menu/menu_script.h"
#include "presentation/session/live_settings.h"
#include "presentation/platform/level_text_screens.h"
#include "presentation/platform/platform_level.h"
#include "presentation/platform/session_audio.h"
#include "presentation/front/ending_screen.h"
#include "presentation/front/game_over_screen.h"
#include "presentation/front/title_screens.h"

namespace vardoke::presentation {
namespace {

// The fields are packed in the order game_over, quit, exit_code.
SessionLoopResult end_pass(bool game_over, bool quit, std::int32_t exit_code) { return {game_over, quit, exit_code}; }

}  // namespace

GameSession::GameSession(const GameOptions& options, const SessionSwitches& switches)
    : source_(&options),
      options_(options),
      run_switches_(switches),
      rebuild_test_(switches.rebuild),
      device_probes_(switches.audio),
      front_(options.game_dir) {
  // A run that plays a fixed number of frames or takes a shot is one-shot: it never shows the
  // title, the game-over screen or the ending, and it stops after its first level.
  one_shot_ = options_.play_frames >= 1 || !options_.play_shot.empty();
  sharp_output = options_.output_filter == "sharp";
  if (options_.unthrottled) std::fprintf(stderr, "timedemo: unthrottled replay\n");
  // A change the menus make to the live smooth-motion settings reaches the options every runner reads,
  // then the settings file.
  options_.persist_setting = [this, persist = std::move(options_.persist_setting)](const std::string& key,
                                                                                   const std::string& value) {
    take_live_setting(options_, key, value);
    if (persist) persist(key, value);
  };
  // The presenting switches, read where the program started, for the whole session.
  render_switches = switches.render;
  core::prepare_dump_folder("VARDOKE_DUMP_STEADY", render_switches.dump_steady);
  core::prepare_dump_folder("VARDOKE_WIDE_TRANSITION_DUMP", render_switches.wide_canvas_dump);
  switches_ = switches.display;
  configure_present(switches_.present);
  // The verify callbacks are installed only when the switch is on; each check prints one line to
  // stderr.
  if (render_switches.bg_cache_verify) {
    set_bg_cache_verify([](std::int32_t screen, bool ok) { std::fputs(bg_cache_verify_line(screen, ok).c_str(), stderr); });
    set_panorama_verify([](std::int32_t screen, bool ok) { std::fputs(panorama_verify_line(screen, ok).c_str(), stderr); });
  }
  // The pipeline holds pointers into this session's members, which is why the session cannot be
  // copied and must outlive every runner that uses it.
  pipeline_.switches = &switches_;
  pipeline_.level_env = &run_switches_.level;
  pipeline_.boss_env = &run_switches_.boss;
  pipeline_.rebuild_test = &rebuild_test_;
  pipeline_.bug_reports = &run_switches_.bug_reports;
  pipeline_.device_probes = &device_probes_;
  pipeline_.pad = &pad_;
  pipeline_.display = &display_;
  pipeline_.output = &output_;
  pipeline_.audio = &audio_view_;
  pipeline_.archives = &archives_;
  pipeline_.exe = &exe_;
  // The screens are made after the pipeline's other fields are set, because they receive the
  // pipeline; the pipeline gets its screens pointer only afterwards.
  screens_ = make_level_screens(options_, pipeline_, run_switches_.level.dump_loading, run_switches_.level.dump_tally);
  pipeline_.screens = &screens_;
  script_ = switches.menu_script;
  pipeline_.script = &script_;
  // apply_settings is private, and this lambda is the way the menus call it through the pipeline.
  pipeline_.apply_settings = [this](const DisplaySettings& settings, const std::optional<std::string>& aspect) {
    return apply_settings(settings, aspect);
  };
}

GameSession::~GameSession() {
  close_display();
  audio_.reset();
  audio_view_ = nullptr;
  quit_latch_.reset();
  // Gamepad and SDL shutdown happen only if video started, so a session whose open() failed early
  // skips them.
  if (video_) {
    shutdown_gamepad(pad_);
    SDL_Quit();
  }
}

void GameSession::close_display() {
  if (display_.renderer != nullptr) {
    // The prescale texture is released while its renderer still exists.
    release_prescale_texture(display_.renderer);
    SDL_DestroyRenderer(display_.renderer);
  }
  if (display_.window != nullptr) SDL_DestroyWindow(display_.window);
  // The handles are emptied, so a later call finds nothing to destroy.
  display_ = {};
}

void GameSession::open_audio() {
  // The old audio system is released before the new one opens, so the two are never open together.
  audio_.reset();
  audio_ = open_session_audio(options_, archives_, run_switches_.audio);
  // The pipeline reads this raw view, so it is refreshed on every reopen.
  audio_view_ = audio_.get();
}

DisplayHandles GameSession::window_spec(int scale) {
  WindowSpec spec;
  // For example, scale 2 asks for a 640x400 window.
  spec.width = kNativeWidth * scale;
  spec.height = kNativeHeight * scale;
  spec.software = options_.display_mode == "cpu";
  spec.vsync = options_.vsync;
  spec.aspect = options_.aspect;
  spec.forced_width = options_.window_width;
  spec.forced_height = options_.window_height;
  spec.report_renderer = switches_.frame_stats;
  return make_window(spec);
}

bool GameSession::open() {
  // The icon decodes on a helper thread while video, the tables and the audio start.
  prepare_window_icon();
  // A failure here returns before video_ is set, so the destructor will not shut down the gamepad
  // or SDL.
  if (!init_video(0)) return false;
  video_ = true;
  // From here on a close or a signal ends the run, whichever screen is up when it comes.
  quit_latch_.emplace();
  init_gamepad(pad_, options_);
  apply_key_bindings(options_);
  // Nothing of the game runs without the executable's tables: one that is unreadable or whose
  // tables fail their checks ends the session with the line naming it.
  exe_ = prepare::read_game_exe_probed(options_.game_dir);
  // Empty bytes mark an unreadable file, and problem says why.
  if (exe_.file.bytes.empty()) {
    std::fputs(core::failure_line(exe_.file.problem).c_str(), stderr);
    return false;
  }
  try {
    prepare::install_exe_tables(exe_.image());
  } catch (const std::exception& e) {
    std::fputs(core::failure_line(exe_.file.file.string(), "", e.what()).c_str(), stderr);
    return false;
  }
  // The archives are opened before the audio, since open_session_audio is given them.
  archives_ = prepare::open_game_archives(options_.game_dir);
  open_audio();
  announce_session_audio(audio_view_);
  output_ = enhance::hd_output_for(options_.enhanced, options_.hd_profile, options_.render_scale);
  display_ = window_spec(output_.scale);
  // Only the renderer is checked; close_display also destroys any window that was made.
  if (display_.renderer == nullptr) {
    std::fprintf(stderr, "game: window creation failed: %s\n", SDL_GetError());
    close_display();
    return false;
  }
  if (options_.fullscreen) SDL_SetWindowFullscreen(display_.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  return true;
}

bool GameSession::apply_settings(const DisplaySettings& settings, const std::optional<std::string>& aspect) {
  // The old value is compared before it is overwritten.
  const bool enhanced_changed = settings.enhanced != options_.enhanced;
  options_.enhanced = settings.enhanced;
  options_.smooth_motion = smooth_motion_for(settings.enhanced, options_.transitions);
  const enhance::HdOutput output = enhance::hd_output_for(settings.enhanced, settings.hd_profile, settings.render_scale);
  options_.render_scale = settings.render_scale;
  options_.hd_profile = settings.hd_profile;
  bool aspect_changed = false;
  if (aspect) {
    aspect_changed = *aspect != options_.aspect;
    options_.aspect = *aspect;
  }
  // A change of either sound device reopens the audio; otherwise only a change of the enhanced
  // flag changes the mix.
  if (settings.music_device != options_.music_device || settings.sfx_backend != options_.sfx_backend) {
    options_.music_device = settings.music_device;
    options_.sfx_backend = settings.sfx_backend;
    open_audio();
  } else if (enhanced_changed) {
    set_session_mix(audio_view_, options_.enhanced);
  }
  // HD output is on exactly when the scale is above 1, so an unchanged scale keeps the window.
  const bool scale_changed = output.scale != output_.scale;
  output_ = output;
  if (!scale_changed && !aspect_changed) return true;
  // Fullscreen is read before the window is closed, so it can be set again on the rebuilt one.
  const bool fullscreen = display_.window != nullptr && (SDL_GetWindowFlags(display_.window) & SDL_WINDOW_FULLSCREEN) != 0;
  // In fullscreen only the logical size changes and the window stays.
  if (fullscreen && display_.renderer != nullptr) {
    apply_logical_size(display_.renderer, output_.scale, options_.aspect);
    return true;
  }
  close_display();
  display_ = window_spec(output_.scale);
  if (display_.renderer == nullptr) {
    std::fprintf(stderr, "settings: window rebuild failed: %s\n", SDL_GetError());
    std::fprintf(stderr, "settings: aborting after failed window rebuild\n");
    // False goes back to the menu that asked for the change.
    return false;
  }
  if (fullscreen) SDL_SetWindowFullscreen(display_.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  return true;
}

SessionLoopResult GameSession::play_levels() {
  // The loop runs for levels 1 to kLastDisplayLevel; stepping past the last level ends the pass
  // with code 0, and run() then plays the ending.
  while (display_level_ >= 1 && display_level_ <= kLastDisplayLevel) {
    const std::int32_t internal = internal_level_for(display_level_);
    if (is_boss_level(internal)) {
      // In god mode, lives are refilled before each boss level, except during a replay.
      if (options_.god && options_.replay.empty()) carried_.lives = kGodLives;
      const BossRunResult boss = run_boss_level(options_, internal, carried_, pipeline_);
      // The checks run in order: a quit, then a failure (code 1), then a restart of the same
      // level; both a return to the title and a lost fight end the pass with game_over set unless
      // the run is one-shot.
      if (boss.quit_program || quit_latched()) return end_pass(false, true, 0);
      if (boss.failed) return end_pass(false, false, 1);
      if (boss.restart) continue;
      if (boss.to_title) return end_pass(!one_shot_, false, 0);
      if (!boss.won) return end_pass(!one_shot_, false, 0);
    } else {
      std::optional<SaveState> out_save;
      std::int32_t out_warp = 0;
      const LevelOutcome outcome =
          run_platform_level(options_, display_level_, internal, carried_, pipeline_, pending_save_, out_save, out_warp);
      // A pending save is handed to one level run only.
      pending_save_.reset();
      // A close ends the run from whatever screen it came in on, and a close is no failure.
      if (quit_latched()) return end_pass(false, true, 0);
      switch (outcome) {
        case LevelOutcome::Next: break;
        case LevelOutcome::GameOver: return end_pass(true, false, 1);
        case LevelOutcome::Stopped: return end_pass(false, false, 0);
        case LevelOutcome::Failed: return end_pass(false, false, 1);
        case LevelOutcome::Quit: return end_pass(false, true, 0);
        case LevelOutcome::Restart: continue;
        case LevelOutcome::LoadSave: {
          // LoadSave without a save is a failure; otherwise the lives and score come from the
          // save, and the loop restarts at the save's level with the save pending.
          if (!out_save) return end_pass(false, false, 1);
          const CarriedValues values = save_carried_values(*out_save);
          carried_ = {values.lives, values.score};
          display_level_ = save_display_level(*out_save);
          pending_save_ = std::move(out_save);
          continue;
        }
        case LevelOutcome::Warp:
          // A warp outside 1 to kLastDisplayLevel ends the pass with code 1.
          if (out_warp < 1 || out_warp > kLastDisplayLevel) return end_pass(false, false, 1);
          display_level_ = out_warp;
          continue;
      }
    }
    // A finished level ends the pass in one-shot, stop-after-level and recording runs; otherwise
    // the next level follows.
    if (one_shot_ || run_switches_.stop_after_level || !options_.record_inputs.empty()) return end_pass(false, false, 0);
    display_level_ += 1;
  }
  return end_pass(false, false, 0);
}

int GameSession::run() {
  const int start = source_->start_level;
  // Starts from 0 to kLastDisplayLevel + 1 are kept, and any other value becomes 1; 0 means the
  // title, and the last-plus-one skips the level loop and leads straight to the ending.
  display_level_ = start >= 0 && start <= kLastDisplayLevel + 1 ? start : 1;
  // Runs with no player at the keys (one-shot, replay or recording) never stop on the title.
  if (display_level_ == 0 && (one_shot_ || !options_.replay.empty() || !options_.record_inputs.empty())) display_level_ = 1;
  bool first_pass = true;
  bool title_waits = true;
  bool title_failed = false;
  int exit_code = 0;
  for (;;) {
    std::optional<SaveState> loaded;
    // Autoload happens only on the first pass; later passes start from the title.
    if (first_pass && run_switches_.autoload && !options_.save_path.empty()) {
      std::string problem;
      loaded = read_save_file(options_.save_path, problem);
      if (loaded) display_level_ = save_display_level(*loaded);
      else std::fprintf(stderr, "save: not loaded: %s\n", problem.c_str());
    }
    first_pass = false;
    if (display_level_ == 0) {
      // A loaded save, a one-shot run or a replay skips the title and starts at level 1.
      if (one_shot_ || !options_.replay.empty() || loaded) {
        display_level_ = 1;
      } else {
        // The title may change the display level, quit_ and loaded through these pointers.
        TitleMenuCtx title{&pipeline_, &options_, source_, &output_, &display_level_, &quit_, &loaded, false};
        title.front = &front_;
        title.switches = &run_switches_.front;
        run_title(title);
        quit_ = quit_ || quit_latched();
        title_waits = title.waited_for_player;
        title_failed = title.failed;
        if (display_level_ == 0) display_level_ = 1;
      }
    }
    // A save from autoload or the title becomes the pending save of the first level played.
    pending_save_ = std::move(loaded);
    SessionLoopResult pass;
    if (!quit_) {
      pass = play_levels();
      quit_ = quit_ || pass.quit || quit_latched();
    }
    // Before the front screens, the renderer's logical size is set, and integer scaling is turned
    // on only at scale 1.
    if (display_.renderer != nullptr) {
      apply_logical_size(display_.renderer, output_.scale, options_.aspect);
      SDL_RenderSetIntegerScale(display_.renderer, output_.scale == 1 ? SDL_TRUE : SDL_FALSE);
    }
    if (!quit_) {
      if (pass.game_over && !one_shot_) {
        play_game_over(front_, run_switches_.front, audio_view_, display_, output_.scale, options_.hd_profile,
                       options_.unthrottled);
        quit_ = quit_ || quit_latched();
      }
      // The ending plays only when the sequence ran past the last level with code 0.
      if (!quit_ && display_level_ > kLastDisplayLevel && pass.exit_code == 0 && !one_shot_) {
        play_ending(front_, run_switches_.front, audio_view_, display_, output_.scale, options_, quit_);
        quit_ = quit_ || quit_latched();
      }
    }
    // A close on the game-over picture ends a lost game as any close does: without a failure's code.
    exit_code = quit_latched() ? 0 : (title_failed ? 1 : pass.exit_code);
    if (one_shot_ || run_switches_.stop_after_level || !options_.replay.empty() || !options_.record_inputs.empty() || quit_) break;
    // A title that cannot wait for a key would start the next pass at once, so the session ends
    // instead.
    if (!title_waits) {
      std::fprintf(stderr, "game: the title cannot wait for a key (its pictures are missing); the session ends\n");
      break;
    }
    // A new pass is a fresh game from the title, with the carried lives and score cleared.
    carried_ = {};
    display_level_ = 0;
  }
  return exit_code;
}

int run_game_session(const GameOptions& options, const SessionSwitches& switches) {
  // A replay that cannot be read, or holds no input, is said once here: the run would otherwise
  // play live where a replay was asked for.
  if (!options.replay.empty()) {
    ReplayInputs replay;
    std::string problem;
    if (!load_replay_inputs(replay, options.replay, problem)) {
      std::fputs(describe_replay_failure(options.replay, problem).c_str(), stderr);
      return 1;
    }
  }
  GameSession session(options, switches);
  // A failed open gives 1; the destructor closes whatever was started.
  if (!session.open()) return 1;
  return session.run();
}

}  // namespace vardoke::presentation
