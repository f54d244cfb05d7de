/*
 * Runs one platform level from loading to its outcome. read_level_runner_env gathers the switches
 * once. start_platform_level loads a level and puts in its start values. run_platform_level builds
 * a PlatformLevelRun, which opens the trace files, makes the surface, starts the level, builds the
 * pause services and the view, then loops over frames. Each frame polls events and lets the report
 * form or the pause menu take the frame; otherwise it steps the shared frame through hooks that
 * draw and present, then paces. The pause service, view and display all point at one Loaded, so a
 * display rebuild reloads it in place.
 */
#include "presentation/platform/platform_level.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/dump_folder.h"
#include "core/env_text.h"
#include "core/file_read.h"
#include "core/tick_ms.h"
#include "enhance/hd_profiles.h"
#include "presentation/level/level_frame.h"
#include "presentation/level/level_trace_files.h"
#include "presentation/menu/cheat_picker.h"
#include "presentation/menu/level_display.h"
#include "presentation/menu/menu_model.h"
#include "presentation/display/display_switches.h"
#include "presentation/display/frame_stats.h"
#include "presentation/display/level_surface.h"
#include "presentation/render/render_switches.h"
#include "presentation/render/sprite_text.h"
#include "presentation/display/present.h"
#include "presentation/display/tick_pacer.h"
#include "presentation/display/quit_latch.h"
#include "presentation/display/transition/wide_level_fade.h"
#include "presentation/display/window.h"
#include "presentation/platform/debug_fps.h"
#include "presentation/platform/descent_sequence.h"
#include "presentation/menu/fades.h"
#include "presentation/platform/level_effects.h"
#include "presentation/platform/level_events.h"
#include "presentation/platform/level_view.h"
#include "presentation/menu/menu_view.h"
#include "presentation/menu/pause_service.h"
#include "presentation/menu/report/report_form.h"
#include "presentation/menu/menu_script.h"
#include "presentation/platform/rebuild_test.h"
#include "presentation/platform/session_audio.h"
#include "presentation/platform/level_text_screens.h"
#include "presentation/platform/tick_input.h"
#include "systems/level_rules.h"

namespace vardoke::presentation {

// Unset text switches read as empty strings, which leaves their dump folder or pause shot off.
// Unset numeric switches keep the struct's defaults.
LevelRunnerEnv read_level_runner_env(const core::EnvLookup& lookup, const RenderSwitches& render) {
  LevelRunnerEnv env;
  const auto text = [&lookup](const char* name) { return core::env_value(lookup, name).value_or(""); };
  env.test = read_level_test_switches(lookup);
  env.smooth_frames = core::env_int(lookup, "VARDOKE_SMOOTH_FRAMES", env.smooth_frames);
  // Defaults to -1 when unset. The present hook compares this against the current frame number to
  // decide when to go fullscreen.
  env.auto_fullscreen = core::env_int(lookup, "VARDOKE_AUTO_FULLSCREEN", -1);
  env.pace_trace = render.pace_trace;
  // Only the variable's presence counts; its value is ignored.
  env.perf_log = lookup("VARDOKE_PERF_LOG") != nullptr;
  env.dump_level_fade = text("VARDOKE_DUMP_LEVEL_FADE");
  env.dump_tally = text("VARDOKE_DUMP_TALLY");
  env.dump_loading = text("VARDOKE_DUMP_LOADING");
  env.dump_descent = text("VARDOKE_DUMP_DESCENT");
  env.pause_shot = text("VARDOKE_PAUSE_SHOT");
  if (const char* screen = lookup("VARDOKE_PAUSE_SCREEN")) env.pause_screen = screen;
  // banner_fx_set records presence, so even an empty VARDOKE_BANNER_FX overrides
  // options_.banner_fx in build_view.
  if (const char* style = lookup("VARDOKE_BANNER_FX")) {
    env.banner_fx = style;
    env.banner_fx_set = true;
  }
  env.smooth_subframes = render.smooth_subframes;
  return env;
}

// The HD top band is set before loading. The load_level overload taking the session's exe is used
// when there is one; otherwise the plain overload is called.
bool start_platform_level(Loaded& level, const LevelStartArgs& args) {
  const GameOptions& options = *args.options;
  set_hd_top_band(level, args.hd_text);
  const LevelLoadReport report =
      args.exe != nullptr
          ? load_level(options.game_dir, *args.archives, *args.exe, level, args.internal_level, options.start_screen,
                       args.env->test.start_xy)
          : load_level(options.game_dir, *args.archives, level, args.internal_level, options.start_screen,
                       args.env->test.start_xy);
  // The report tests false on any load failure. The reason is printed, and the caller gets false
  // with the level's start values never applied.
  if (!report) {
    std::fputs(describe_level_load_failure(report, options.game_dir).c_str(), stderr);
    // The signal that stopped the loading ends the run as a close would.
    if (report.failure == LevelLoadFailure::Stopped) latch_quit();
    return false;
  }
  // A reload for a display rebuild passes say_absent false, so missing members are named only once
  // per level.
  if (args.say_absent) std::fputs(describe_absent_members(report, options.game_dir, args.display_level).c_str(), stderr);
  // Lives and score come from the carried state. resume may be null for a fresh start or point at
  // a snapshot being put back.
  LevelStartValues start;
  start.lives = args.carried.lives;
  start.score = args.carried.score;
  start.god = args.god;
  start.enhanced = options.enhanced;
  start.force_food = args.env->test.force_food;
  start.resume = args.resume;
  start.hd_text = args.hd_text;
  apply_level_start(level, start);
  return true;
}

namespace {

// Everything one level run holds, built in the order the level starts and torn down in reverse.
class PlatformLevelRun {
 public:
  // env_ is copied from the pipeline, or default-constructed when the pipeline has none. Every
  // switch then keeps its declared default.
  PlatformLevelRun(GameOptions& options, std::int32_t display_level, std::int32_t internal_level, CarriedState& carried,
                   Pipeline& pipeline, std::optional<SaveState>& out_save, std::int32_t& out_warp)
      : options_(options),
        display_level_(display_level),
        internal_level_(internal_level),
        carried_(carried),
        pipeline_(pipeline),
        out_save_(out_save),
        out_warp_(out_warp),
        env_(pipeline.level_env != nullptr ? *pipeline.level_env : LevelRunnerEnv{}) {
    // Made ready when a level starts, so a folder that cannot be written is named before its first
    // picture is lost.
    core::prepare_dump_folder("VARDOKE_DUMP_LEVEL_FADE", env_.dump_level_fade);
    core::prepare_dump_folder("VARDOKE_DUMP_TRANSITION", env_.test.dump_transition);
  }
  // The view was given draw_log_.get(), so the capture is closed only after the view is gone.
  ~PlatformLevelRun() {
    // The view before the surface it draws on.
    view_.reset();
    display_.release_surface();
    close_capture(draw_log_, env_.test.draw_log, "VARDOKE_DRAW_LOG");
  }

  LevelOutcome run(const std::optional<SaveState>& resume);

 private:
  void build_services();
  void build_view();
  bool loading_screen();
  systems::TickInput sample_input();
  FrameHooks frame_hooks();
  // After the frame step: the screenshot frame, the frame limits, the statistics and the pacing.
  void finish_frame();
  bool paused_frame(LevelOutcome& outcome);
  // Applies the pending display settings to the session's window and builds the level's surface and
  // view again over it, the game put back as it stood; false when the rebuild failed.
  bool rebuild_display();
  // The level read again from the game files for the current mode, the snapshot put back on top.
  bool reload_level(const SaveState& snapshot, bool hd_text);
  LevelOutcome level_end();
  void teardown();
  // The text screens' lines in the level's sprite font and palette.
  DrawSpriteText sprite_text() {
    return [this](FrameBuffer& frame, std::int32_t x, std::int32_t y, const std::string& text, std::int32_t colour) {
      draw_sprite_text(frame, level_->font, level_->assets.palette, x, y, text, colour);
    };
  }

  GameOptions& options_;
  std::int32_t display_level_;
  std::int32_t internal_level_;
  CarriedState& carried_;
  Pipeline& pipeline_;
  std::optional<SaveState>& out_save_;
  std::int32_t& out_warp_;
  LevelRunnerEnv env_;
  RebuildTest no_rebuild_test_;  // a level without a session has no self-test
  // Falls back to a default-constructed test held by this run when the pipeline carries none.
  RebuildTest& rebuild_test() { return pipeline_.rebuild_test != nullptr ? *pipeline_.rebuild_test : no_rebuild_test_; }

  LevelTraceFiles files_;
  core::OutputStream draw_log_;
  bool god_ = false;
  bool quit_title_ = false;
  PendingRebuild rebuild_;  // asked for by the pause's apply or the rebuild test
  // Allocated once per run. Its address stays fixed through rebuilds because reload_level assigns
  // into it rather than replacing it.
  std::unique_ptr<Loaded> level_ = std::make_unique<Loaded>();
  MenuModel model_;
  std::unique_ptr<PauseService> pause_;
  std::unique_ptr<ReportFormService> form_;  // over the same model; gone before the pause service
  std::unique_ptr<MenuView> pause_view_;
  CheatPicker picker_;
  LevelEffectState effects_;
  FrameStats stats_;
  TickPacer pacer_;
  LevelScript script_;  // its pending screenshot is taken by the next present
  // script_turn_ and display_ are initialised from script_, pipeline_ and options_. This relies on
  // those members being declared above them.
  ScriptTurn script_turn_{script_, pipeline_.script};
  LevelDisplay display_{pipeline_, options_};
  std::unique_ptr<LevelView> view_;
  LevelFrame frame_;
  AutofireState autofire_;
  bool paced_ = false;
  bool closed_in_transition_ = false;  // the window was closed while a transition played
  DebugFps fps_;
  std::uint32_t frame_start_ms_ = 0;
};

// Without a menu model, the pause service is still built, with has_model false. The deps are
// pointers into this run, so the pause actions write god_, quit_title_, out_save_ and rebuild_
// directly for the frame loop to read. The display gets callbacks to drop and rebuild the view
// around a surface rebuild.
void PlatformLevelRun::build_services() {
  std::optional<MenuModel> model = make_menu_model(options_.device_class, pipeline_.pad);
  const bool has_model = model.has_value();
  if (has_model) model_ = std::move(*model);
  if (!has_model) std::fprintf(stderr, "menu: no menu model - ESC falls back to quit-to-title\n");
  PauseServiceDeps deps;
  deps.world = level_.get();
  deps.replay = &files_.replay;
  deps.options = &options_;
  deps.pipeline = &pipeline_;
  deps.god = &god_;
  deps.quit_title = &quit_title_;
  deps.loaded_save = &out_save_;
  deps.rebuild = &rebuild_;
  deps.level = display_level_;
  pause_ = std::make_unique<PauseService>(model_, has_model, deps);
  pause_view_ = std::make_unique<MenuView>(pause_->menu, pause_->confirm, level_->font, true);
  form_ = std::make_unique<ReportFormService>(model_);
  // form_ is built on the line before, so the bug-report action always finds it.
  pause_->action_deps.open_bug_report = [this] { form_->open(); };
  display_.bindings = &pause_->bindings;
  display_.flow = &pause_->flow;
  display_.release_drawing = [this] { view_.reset(); };
  // A rebuilt view composes one tick at once, so it holds a picture before the next present.
  display_.make_drawing = [this] {
    build_view();
    view_->compose_tick();
  };
  draw_log_ = open_capture(env_.test.draw_log, "VARDOKE_DRAW_LOG");
  // Statistics are on only when the pipeline has render switches and their frame_stats flag is
  // set.
  stats_.enable(pipeline_.switches != nullptr && pipeline_.switches->frame_stats);
  stats_.unthrottled = options_.unthrottled;
  pacer_.unthrottled = options_.unthrottled;
}

// Called at start and again through display_.make_drawing after a surface rebuild. It reads
// display_.surface, which must already exist.
void PlatformLevelRun::build_view() {
  LevelViewDeps deps;
  deps.options = &options_;
  deps.level = level_.get();
  deps.effects = &effects_;
  deps.stats = &stats_;
  deps.pending_shot = &script_.pending_shot;
  deps.picker = &picker_;
  // Gameplay counts as frozen while the cheat picker, the pause menu or the report form is open.
  // The null checks let this be asked before those services exist.
  deps.gameplay_frozen = [this] {
    return picker_.open || (pause_ != nullptr && pause_->paused) || (form_ != nullptr && form_->is_open);
  };
  deps.draw_log = draw_log_.get();
  // The env switch wins whenever it was present, even if empty.
  deps.banner_style = env_.banner_fx_set ? env_.banner_fx : options_.banner_fx;
  deps.forced_subframes = env_.smooth_subframes;
  if (pipeline_.bug_reports != nullptr) deps.bug_reports = *pipeline_.bug_reports;
  deps.tick_pacer = &pacer_;
  view_ = std::make_unique<LevelView>(*display_.surface, deps);
}

// Returns false when the loading screen was left by closing. run then ends the level with Quit.
bool PlatformLevelRun::loading_screen() {
  // The loading screen's spare time makes the HD pictures the first screens need.
  return run_loading_screen({&view_->screen, sprite_text(), env_.dump_loading}, display_level_,
                            [this] { (void)view_->warm_ahead(); });
}

// The recorder stores the input under frame_.frame + 1, one past the counter as it stands while
// sampling.
systems::TickInput PlatformLevelRun::sample_input() {
  const systems::TickInput input =
      sample_tick_input(files_.replay, frame_.frame, options_.autofire, autofire_, level_->state, frame_.running,
                        pipeline_.pad);
  files_.recorder.record(static_cast<std::uint32_t>(frame_.frame + 1), input);
  return input;
}

FrameHooks PlatformLevelRun::frame_hooks() {
  FrameHooks hooks;
  // Other screen changes play a transition; the descent plays its own pictures around the entry of
  // screen 18 and enters it itself.
  hooks.leave_screen = [this](Loaded& level, const ScreenChange& change) {
    view_->transitions.leave(level, change, view_->presenter, view_->frame, options_.enhanced);
    return true;
  };
  hooks.screen_entered = [this](Loaded&, const ScreenChange& change) {
    view_->transitions.entered(change, view_->presenter);
    return true;
  };
  // The sequence gets a pointer to frame_.running, so it can end the frame loop itself.
  hooks.descent = [this](Loaded&, const ScreenChange& change) {
    DescentCtx ctx = view_->descent_ctx(&frame_.running);
    ctx.from_screen = change.from_screen;
    ctx.dump_folder = env_.dump_descent;
    return run_l3_trunk_descent_sequence(ctx);
  };
  hooks.play_sfx = [this](const char* name) { play_session_sfx(pipeline_.audio_system(), name); };
  // bubbles counts down by one per composed tick until it reaches zero.
  hooks.compose = [this](Loaded& level) {
    step_balloon(effects_, level.state);
    view_->transitions.preview_wake(level, options_.enhanced);
    view_->compose_tick();
    view_->note_countdown();
    if (effects_.bubbles > 0) effects_.bubbles -= 1;
  };
  hooks.hud = [this](Loaded&) { view_->draw_hud(); };
  // A window close during the transition clears frame_.running. That change is caught here so run
  // can report Quit even if the level also completed.
  hooks.present = [this](Loaded&) {
    TransitionEnv transition;
    transition.running = &frame_.running;
    transition.trace = draw_log_.get();
    transition.frame_ms = core::kTickMs;
    transition.smooth = options_.smooth_motion;
    transition.unthrottled = options_.unthrottled;
    transition.dump_dir = env_.test.dump_transition;
    const bool was_running = frame_.running;
    view_->play_transition(transition);
    if (was_running && !frame_.running) closed_in_transition_ = true;
    SDL_Window* window = pipeline_.display->window;
    // With the default auto_fullscreen of -1, this switch happens only if the frame counter ever
    // equals -1.
    if (window != nullptr && frame_.frame == env_.auto_fullscreen) SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Whether render_tick paced the frame is kept for finish_frame, which hands it to the pacer.
    paced_ = view_->render_tick(frame_.frame);
    view_->transitions.end_wake_preview();
  };
  return hooks;
}

// A play shot stops the run at its frame whether or not the file could be written. Reaching
// play_frames (when above 0) or smooth_frames also stops it; the smooth_frames default of
// 2147483647 acts as no limit.
void PlatformLevelRun::finish_frame() {
  if (!options_.play_shot.empty() && frame_.frame == options_.play_shot_frame) {
    if (!view_->save_screenshot(options_.play_shot)) {
      std::fprintf(stderr, "vardoke: cannot write %s\n", options_.play_shot.c_str());
    }
    frame_.running = false;
  }
  if ((options_.play_frames > 0 && frame_.frame >= options_.play_frames) || frame_.frame >= env_.smooth_frames) {
    frame_.running = false;
  }
  // The unsigned difference stays right across a wrap of the 32-bit tick counter. For example, a
  // start of 1000 and a read of 1012 adds 12 ms of work.
  fps_.add_work(static_cast<double>(SDL_GetTicks() - frame_start_ms_));
  stats_.end_frame();
  const LevelSurface& surface = *display_.surface;
  pacer_.end_tick(surface.renderer, surface.main_texture, paced_, options_.vga_scan, surface.hd);
}

// The paused frame: the flags the pause service raised end the level in a fixed order; otherwise the
// paused picture is shown again. True when the level ends.
bool PlatformLevelRun::paused_frame(LevelOutcome& outcome) {
  PauseService& pause = *pause_;
  if (pause.quit_desktop) {
    outcome = LevelOutcome::Quit;
  } else if (pause.restart_level) {
    outcome = LevelOutcome::Restart;
  } else if (pause.loaded) {
    outcome = LevelOutcome::LoadSave;
  } else if (pause.warp_level != 0) {
    out_warp_ = pause.warp_level;
    outcome = LevelOutcome::Warp;
  } else if (rebuild_.requested) {
    rebuild_.requested = false;
    if (!rebuild_display()) {
      outcome = LevelOutcome::Quit;
    } else if (finish_rebuild_test(rebuild_test(), *level_, options_, pipeline_.display->window)) {
      outcome = LevelOutcome::Stopped;
    } else {
      return false;
    }
  } else if (quit_title_) {
    outcome = LevelOutcome::GameOver;
  } else {
    // A god toggle made in the pause menu is written into the level while paused.
    level_->state.god_mode = god_ ? 1 : 0;
    const bool shot = !env_.pause_shot.empty();
    view_->presenter.present_pause_menu(*pause_view_, shot ? env_.pause_shot.c_str() : nullptr);
    // With a pause shot, the paused picture is presented once with its file path, and the run
    // quits.
    if (shot) {
      outcome = LevelOutcome::Quit;
      return true;
    }
    // The paused path skips finish_frame and its pacer, so this delay keeps the paused loop to one
    // tick per pass when throttled.
    if (!options_.unthrottled) SDL_Delay(core::kTickMs);
    return false;
  }
  return true;
}

// display_.rebuild returns 0 on failure, which ends the level with Quit. A result of 2 also starts
// the level music again. On any success, the pacer trusts vsync.
bool PlatformLevelRun::rebuild_display() {
  // The game as it stands; the level is read again for the new mode and this is put back on top.
  const SaveState snapshot = capture_save_state(*level_, display_level_);
  const int rebuilt =
      display_.rebuild(rebuild_.display, rebuild_.aspect, [this, &snapshot](bool hd_text) { return reload_level(snapshot, hd_text); });
  if (rebuilt == 0) return false;
  pacer_.vsync_trusted = true;
  if (rebuilt == 2) play_session_level_music(pipeline_.audio_system(), *pipeline_.archives, internal_level_);
  return true;
}

bool PlatformLevelRun::reload_level(const SaveState& snapshot, bool hd_text) {
  // In place, so that the pause service and the views keep pointing at the same level.
  *level_ = std::move(*std::make_unique<Loaded>());
  // The snapshot is passed as the resume state, and say_absent is false.
  const LevelStartArgs start{&options_, internal_level_, carried_, &snapshot, god_, hd_text,
                             &env_, pipeline_.archives, pipeline_.exe, display_level_, false};
  return start_platform_level(*level_, start);
}

// A wide view fades the whole widescreen from the origin noted at the start of the last frame;
// otherwise the plain fade-out runs. A fade cut short by closing ends with Quit. When a level-fade
// dump folder is set, the run quits right after the fade, so only the fade is captured.
LevelOutcome PlatformLevelRun::level_end() {
  const FadeHook dump = level_fade_dump_hook(env_.dump_level_fade);
  if (view_->widescreen->active) {
    // The wide view, margins included, with the player where the last frame started.
    bool fade_running = true;
    const TransitionOrigin& last = view_->transitions.origin();
    play_wide_level_fade(*level_, *view_->widescreen, pipeline_.display->window, last.x, last.y, core::kTickMs,
                         options_.unthrottled, fade_running, dump);
    if (!fade_running) return LevelOutcome::Quit;
  } else if (!play_fade_out(view_->frame, view_->screen_fn(), dump)) {
    return LevelOutcome::Quit;
  }
  if (!env_.dump_level_fade.empty()) return LevelOutcome::Quit;
  const bool done = run_level_tally({&view_->screen, sprite_text(), env_.dump_tally}, display_level_,
                                    level_->state.lives, level_->state.score,
                                    tally_audio(pipeline_.audio_system(), options_, *pipeline_.archives));
  // Next only when the tally ran to its end.
  return done ? LevelOutcome::Next : LevelOutcome::Quit;
}

// For example, 150 re-presents over 100 ticks prints 1.50 presents per tick. Lives and score go
// back into carried_ on every path that reaches the end of run.
void PlatformLevelRun::teardown() {
  if (env_.pace_trace && pacer_.ticks > 0) {
    std::fprintf(stderr, "[PACE] vga-scan: %.2f presents/tick over %lu ticks\n",
                 static_cast<double>(pacer_.re_presents) / pacer_.ticks, static_cast<unsigned long>(pacer_.ticks));
  }
  stats_.report(display_level_, nullptr);
  script_.say_untaken_shot();
  stop_session_music(pipeline_.audio_system());
  carried_ = {level_->state.lives, level_->state.score};
}

// Order matters here. The trace files open first, and failure gives Failed. The surface is made
// before the start, because hd_text asks whether it loaded its text face. The services and view
// are built after the level loads, because they take its font and state.
LevelOutcome PlatformLevelRun::run(const std::optional<SaveState>& resume) {
  if (!files_.open(options_.replay, options_.trace, options_.record_inputs)) return LevelOutcome::Failed;
  display_.recreate_surface();
  // God mode never applies to a replay.
  god_ = options_.god && files_.replay.empty();
  LevelStartArgs start{&options_, internal_level_, carried_, resume ? &*resume : nullptr, god_, display_.surface->text_loaded(),
                       &env_, pipeline_.archives, pipeline_.exe, display_level_, true};
  if (!start_platform_level(*level_, start)) return LevelOutcome::Failed;
  std::fprintf(stderr, "game: level %d (internal %d)\n", display_level_, internal_level_);
  build_services();
  build_view();
  if (!env_.pause_shot.empty() && pause_->has_menu_model && !pause_->routing.open_screen(env_.pause_screen.c_str())) {
    std::fprintf(stderr, "vardoke: VARDOKE_PAUSE_SHOT: no menu screen \"%s\"; the shot waits for a pause\n",
                 env_.pause_screen.c_str());
  }

  // Stopped remains the outcome when the loop ends by a frame limit or a play shot without any
  // other outcome set.
  LevelOutcome outcome = LevelOutcome::Stopped;
  frame_.force_level_complete = env_.test.force_level_complete;
  frame_.rule_switches.force_level3_descent = env_.test.force_level3_descent;
  frame_.trace = files_.trace.get();
  if (!loading_screen()) {
    frame_.running = false;
    outcome = LevelOutcome::Quit;
  }
  // Music starts only if the loading screen was not closed.
  if (frame_.running) play_session_level_music(pipeline_.audio_system(), *pipeline_.archives, internal_level_);
  fps_.on = options_.debug_collision || options_.debug_entities || options_.debug_perf || env_.perf_log;
  fps_.perf_log = env_.perf_log;

  const FrameHooks hooks = frame_hooks();
  const std::function<systems::TickInput()> sample = [this] { return sample_input(); };
  // Cheats are refused during a replay, so a replay cannot diverge from its recording.
  const bool cheats_allowed = options_.cheats && files_.replay.empty();
  bool complete = false;
  mark_gap_trace("level frames");
  while (frame_.running) {
    autohide_cursor();
    stats_.begin_frame();
    frame_start_ms_ = SDL_GetTicks();
    fps_.frame_start(frame_start_ms_);
    view_->driver.options.debug.frames_per_second = fps_.fps;
    view_->driver.options.debug.work_ms = fps_.average_work_ms;
    pause_->routing.begin_frame();
    // A script step that returns true ends the level with Quit.
    if (!script_.commands.empty() && script_.step(form_.get())) {
      outcome = LevelOutcome::Quit;
      break;
    }
    const LevelEventTargets events{pipeline_.display->window, pause_.get(), &picker_, &level_->state,
                                   &quit_title_,                cheats_allowed, form_.get(),
                                   pipeline_.pad};
    if (poll_level_events(events)) {
      outcome = LevelOutcome::Quit;
      break;
    }
    pause_->routing.after_events();
    // At its frame, the rebuild test asks for a rebuild and pauses the game. The next pass through
    // paused_frame then performs the rebuild.
    if (start_rebuild_test(rebuild_test(), frame_.frame, pause_->has_menu_model, *level_, options_, rebuild_.display)) {
      rebuild_.requested = true;
      pause_->paused = true;
    }
    // The form holds the game: it draws and presents the frame itself, or writes the report.
    if (form_->is_open && form_->run_frame(view_->report_deps(god_, display_level_, internal_level_))) continue;
    // A paused frame skips both the frame step and finish_frame.
    if (pause_->paused) {
      if (paused_frame(outcome)) break;
      continue;
    }
    frame_.picker_open = picker_.open;
    // The birds turn back beyond the margins, except in runs that must replay: a recording, a replay
    // or a trace would not match a run with other margins.
    const bool replayable = !files_.replay.empty() || files_.trace || files_.record;
    frame_.bird_margin = view_->widescreen->active && !replayable ? view_->widescreen->margin : 0;
    paced_ = false;
    // The origin is noted before the step, so level_end's wide fade starts where the player stood
    // when the last frame began.
    view_->transitions.note_origin(level_->state);
    // A completed level leaves before finish_frame, and the outcome is decided after the loop.
    if (step_level_frame(frame_, *level_, sample, hooks) == FrameEnd::LevelComplete) {
      complete = true;
      break;
    }
    // Game over still runs finish_frame for this frame; the loop then ends.
    if (frame_.game_over || quit_title_) {
      outcome = LevelOutcome::GameOver;
      frame_.running = false;
    }
    finish_frame();
  }
  // A window close during a transition overrides any other outcome.
  if (closed_in_transition_) outcome = LevelOutcome::Quit;
  if (complete) {
    // A level that ended itself, or a quit to title, skips the fade and tally and counts as
    // GameOver.
    outcome = level_->state.level_ended || quit_title_ ? LevelOutcome::GameOver : level_end();
  }
  teardown();
  return outcome;
}

}  // namespace

// The run object lives only for this call. Its destructor drops the view, then the surface, then
// the draw log, after teardown has run.
LevelOutcome run_platform_level(GameOptions& options, std::int32_t display_level, std::int32_t internal_level,
                                CarriedState& carried, Pipeline& pipeline, const std::optional<SaveState>& resume,
                                std::optional<SaveState>& out_save, std::int32_t& out_warp) {
  PlatformLevelRun run(options, display_level, internal_level, carried, pipeline, out_save, out_warp);
  return run.run(resume);
}

}  // namespace vardoke::presentation
