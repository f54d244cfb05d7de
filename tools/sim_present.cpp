/*
 * Shows a headless run in an SDL window and can photograph one presented frame. PresentRecorder
 * keeps all its state in a PresentState behind a unique_ptr, so the hooks it installs can hold a
 * fixed reference to it. attach opens the window, builds the level surface and installs the
 * compose, HUD and present hooks, then lets SimTransitions wrap them. The level-specific wiring
 * waits until the first frame supplies a loaded level. After that, each frame runs compose, then
 * the HUD, then present. finish reports statistics and turns a missing shot or transition strip
 * into exit code 1.
 */
#include "sim_present.h"

#include "sim_common.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/dump_folder.h"
#include "core/output_stream.h"
#include "core/tick_ms.h"
#include "presentation/render/bubble_hook.h"
#include "presentation/display/display_switches.h"
#include "presentation/display/exe_dir.h"
#include "presentation/display/frame_presenter.h"
#include "presentation/display/level_frame_driver.h"
#include "presentation/display/level_surface.h"
#include "presentation/display/present.h"
#include "presentation/render/widescreen/panorama_cache.h"
#include "presentation/render/render_switches.h"
#include "presentation/display/widescreen/widescreen_presenter.h"
#include "presentation/display/window.h"
#include "presentation/level/level_trace_files.h"
#include "sim_transition.h"

namespace vardoke::tools {
namespace {

namespace pr = presentation;

// The font file name handed to the level surface for its HUD text.
constexpr const char* kHudFont = "FreckleFace-Regular.ttf";

// Splits 'WxH' at the first 'x': '640x480' gives w 640 and h 480, while '640' (no 'x') or '0x480'
// returns false. When only h fails, w has already been written.
bool parse_size(const char* text, std::int32_t& w, std::int32_t& h) {
  const std::string_view s(text);
  const auto x = s.find('x');
  if (x == std::string_view::npos) return false;
  const std::string a(s.substr(0, x));
  const std::string b(s.substr(x + 1));
  return parse_number(a.c_str(), w) && parse_number(b.c_str(), h) && w >= 1 && h >= 1;
}

}  // namespace

// The hooks installed by attach capture this state by reference, and its address stays fixed
// inside the recorder's unique_ptr. level stays null until wire runs on the first frame.
struct PresentState {
  PresentOptions options;
  pr::RenderSwitches render;
  pr::LevelTestSwitches level_switches;
  bool enhanced = false;
  std::int32_t scale = 1;
  std::string profile;
  std::string aspect;
  pr::DisplayHandles handles;
  core::OutputStream draw_log;
  pr::FrameStats stats;
  std::unique_ptr<pr::LevelSurface> surface;
  std::unique_ptr<pr::WidescreenPresenter> widescreen;
  pr::FrameBuffer frame;
  pr::FramePresenter presenter;
  pr::LevelFrameDriver driver;
  pr::Loaded* level = nullptr;
  // The screen of the previous presented frame and whether a cave or secret flag was set;
  // render_tick receives it, and present then refreshes it.
  pr::TickOrigin origin;
  pr::BackgroundHook hook;
  // Holds the shot path only during the shot frame; the presenter reaches it through the pointer
  // that wire stores.
  std::string pending_shot;
  std::int32_t frame_number = 0;
  bool shot_written = false;
  std::unique_ptr<SimTransitions> transitions;

  void wire(pr::Loaded& loaded);
  void compose(pr::Loaded& loaded);
  void present(pr::Loaded& loaded);
};

// An option not listed here is tried as --transition-strip. False is returned only when that also
// declines, so the caller can report the option as unknown.
bool take_present_option(int argc, char** argv, int& i, PresentOptions& present, bool& ok) {
  const std::string_view arg = argv[i];
  // next() moves i only when a value exists; a missing value leaves i on the option and gives
  // null.
  const auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
  if (arg == "--present") {
    present.wanted = true;
  } else if (arg == "--window") {
    const char* value = next();
    ok = value != nullptr && parse_size(value, present.window_w, present.window_h);
  } else if (arg == "--smooth") {
    const char* value = next();
    ok = value != nullptr && parse_number(value, present.smooth) && present.smooth >= 0;
  } else if (arg == "--aspect") {
    const char* value = next();
    ok = value != nullptr && (std::string_view(value) == "keep" || std::string_view(value) == "4:3" ||
                              std::string_view(value) == "stretch" || std::string_view(value) == "widescreen");
    if (ok) present.aspect = value;
  } else if (arg == "--present-shot") {
    const char* frame = next();
    const char* path = next();
    // Both values are taken before any check, so '--present-shot 12 out.png' sets shot_frame 12. A
    // negative frame or an empty path makes ok false.
    ok = frame != nullptr && path != nullptr && parse_number(frame, present.shot_frame) && present.shot_frame >= 0 &&
         *path != '\0';
    if (ok) present.shot_path = path;
  } else if (!take_transition_option(argc, argv, i, present.transition_strip, ok)) {
    return false;
  }
  return true;
}

PresentRecorder::PresentRecorder(const PresentOptions& present, bool enhanced, std::int32_t scale, const std::string& profile,
                                 const pr::RenderSwitches& render, const pr::LevelTestSwitches& level)
    : state_(std::make_unique<PresentState>()) {
  state_->options = present;
  state_->render = render;
  state_->level_switches = level;
  state_->enhanced = enhanced;
  state_->scale = scale;
  state_->profile = profile;
  state_->aspect = present.aspect;
}

// The widescreen presenter and the surface, both built on the window's renderer, are released
// first. The prescale texture and the renderer go next, then the window. SDL_Quit runs only if
// attach got as far as making a window or renderer.
PresentRecorder::~PresentRecorder() {
  if (state_ == nullptr) return;
  state_->widescreen.reset();
  state_->surface.reset();
  if (state_->handles.renderer != nullptr) {
    pr::release_prescale_texture(state_->handles.renderer);
    SDL_DestroyRenderer(state_->handles.renderer);
  }
  if (state_->handles.window != nullptr) SDL_DestroyWindow(state_->handles.window);
  if (state_->handles.window != nullptr || state_->handles.renderer != nullptr) SDL_Quit();
}

bool PresentRecorder::attach(pr::HeadlessRun& run) {
  PresentState& st = *state_;
  // Without --present nothing is opened and the run stays headless; finish then returns 0.
  if (!st.options.wanted) return true;
  // The presenting switches the tool read where it started, set for the window's run as the game sets
  // them; the display switches are read here, with their dump folder, only when a window is wanted.
  const vardoke::core::EnvLookup env = [](const char* name) -> const char* { return std::getenv(name); };
  // Copies the tool's switches into the global ones that the rest of the presentation code reads.
  pr::render_switches = st.render;
  // As the game prepares them: a folder that cannot be used is said once and not tried again.
  vardoke::core::prepare_dump_folder("VARDOKE_DUMP_STEADY", pr::render_switches.dump_steady);
  vardoke::core::prepare_dump_folder("VARDOKE_WIDE_TRANSITION_DUMP", pr::render_switches.wide_canvas_dump);
  if (pr::render_switches.bg_cache_verify) {
    pr::set_panorama_verify([](std::int32_t screen, bool ok) { std::fputs(pr::panorama_verify_line(screen, ok).c_str(), stderr); });
  }
  const pr::DisplaySwitches display = pr::read_display_switches(env, pr::render_switches);
  pr::configure_present(display.present);
  st.stats.enable(display.frame_stats);
  // The sim never waits: its frame line ends with the engine's own rate.
  st.stats.unthrottled = true;
  if (!pr::init_video(0)) return false;
  pr::WindowSpec spec;
  // The requested size is the native picture times the scale; forced_width and forced_height carry
  // --window, and they stay 0 when it was not given.
  spec.width = pr::kNativeWidth * st.scale;
  spec.height = pr::kNativeHeight * st.scale;
  spec.forced_width = st.options.window_w;
  spec.forced_height = st.options.window_h;
  spec.aspect = st.aspect;
  spec.report_renderer = display.frame_stats;
  st.handles = pr::make_window(spec);
  if (st.handles.window == nullptr || st.handles.renderer == nullptr) {
    std::fprintf(stderr, "vardoke-sim: no window: %s\n", SDL_GetError());
    return false;
  }
  // The surface comes before the level, as in the game: whether HD text works decides how the
  // level's top band is drawn.
  const bool hd = st.enhanced;
  const auto [lw, lh] = pr::logical_size_for(st.scale, st.aspect);
  st.surface = std::make_unique<pr::LevelSurface>(st.handles.window, st.handles.renderer, hd, st.scale, st.profile, kHudFont,
                                                 lw, lh, pr::exe_dir(), display.font);
  st.surface->stats = &st.stats;
  st.surface->overlay.stats = &st.stats;
  // The run learns whether HD text actually loaded, not merely whether it was asked for.
  run.hd_text = st.surface->text_loaded();
  // A scaled frame buffer exists only for enhanced runs at scale 2 or more; otherwise the default
  // buffer is used.
  st.frame = hd && st.scale > 1 ? pr::FrameBuffer(pr::kNativeWidth * st.scale, pr::kNativeHeight * st.scale) : pr::FrameBuffer();
  st.draw_log = pr::open_capture(st.level_switches.draw_log, "VARDOKE_DRAW_LOG");

  // These hooks must be set before transitions->attach, which moves compose and present into its
  // own wrappers; if they were set afterwards, they would replace those wrappers.
  run.hooks.compose = [&st](pr::Loaded& level) { st.compose(level); };
  run.hooks.hud = [&st](pr::Loaded&) { st.presenter.draw_hud(st.frame); };
  run.hooks.present = [&st](pr::Loaded& level) { st.present(level); };
  st.transitions = std::make_unique<SimTransitions>(st.enhanced, st.options.smooth > 0, st.options.transition_strip,
                                                      st.level_switches.dump_transition);
  // This callback runs at every frame start through before_frame, but it wires only once, while no
  // level is held.
  st.transitions->attach(run, st.presenter, st.frame, st.draw_log.get(), [&st](pr::Loaded& level) {
    if (st.level == nullptr) st.wire(level);
  });
  // Frame numbers start at the run's first frame, so the shot frame counts the same way as the
  // run.
  st.frame_number = run.first_frame;
  return true;
}

// Binds everything to the loaded level once. The widescreen presenter is built from the surface
// and the level, and its background and margins are prepared. The frame presenter and the tick
// driver then get raw pointers into the level, the surface, the frame buffer and this state, so
// all of these must outlive the run.
void PresentState::wire(pr::Loaded& loaded) {
  level = &loaded;
  pr::WidescreenShellCtx shell = pr::level_shell_ctx(*surface, aspect, loaded);
  // No banners are drawn over the HUD texts here, so that part of the overlay never changes.
  shell.overlay_key = [] { return std::uint64_t{1}; };
  widescreen = std::make_unique<pr::WidescreenPresenter>(std::move(shell));
  widescreen->stats = &stats;
  widescreen->prepare_background();
  widescreen->rebuild_margins();
  surface->toast = &loaded.save_toast;

  presenter.surface = surface.get();
  presenter.widescreen = widescreen.get();
  presenter.assets = &loaded.assets;
  presenter.font = &loaded.font;
  presenter.hd_cache = &loaded.hd_cache;
  presenter.state = &loaded.state;
  presenter.pending_shot = &pending_shot;
  presenter.stats = &stats;

  driver.level = &loaded;
  driver.surface = surface.get();
  driver.frame = &frame;
  driver.widescreen = widescreen.get();
  driver.presenter = &presenter;
  // HD drawing uses the surface's scale; otherwise the driver works at scale 1.
  driver.scale = surface->hd ? surface->scale : 1;
  driver.options.smooth_motion = options.smooth > 0;
  driver.options.draw_log = draw_log.get();
  driver.options.unthrottled = true;
  // Unthrottled: a fixed number of sub-frames, nothing waits.
  driver.pacer = {false, options.smooth, core::kTickMs, 0, true};
  driver.bubble_trace_on = pr::render_switches.bubble_trace;
  driver.pace_trace.on = pr::render_switches.pace_trace;
  // Seeds origin with the level's current screen so the first render_tick has a previous screen.
  origin = {loaded.state.screen, loaded.state.cave_flag != 0 || loaded.state.secret_flag != 0};
}

void PresentState::compose(pr::Loaded& loaded) {
  // Wires here as well, in case compose runs before the before_frame callback has wired.
  if (level == nullptr) wire(loaded);
  stats.begin_frame();
  driver.tick_start = driver.clock->counter();
  const systems::SystemsState& s = loaded.state;
  const bool hd_bubbles = s.enhanced && loaded.bubbles.spawned;
  const bool wide = widescreen->active;
  // The hook is stored so that present hands the same one to the transition player and to
  // render_tick. It is the empty hook unless a secret flag is set and HD bubbles have spawned.
  hook = s.secret_flag != 0 && hd_bubbles ? pr::make_bubble_hook(loaded, wide) : pr::BackgroundHook{};
  // The margin monsters walk in place once per ticked frame.
  if (wide && s.runner_hold == 0) {
    pr::advance_margin_entity_frames(*widescreen, widescreen->left_entities, false);
    pr::advance_margin_entity_frames(*widescreen, widescreen->right_entities, true);
  }
  driver.compose_tick(hook);
}

void PresentState::present(pr::Loaded& loaded) {
  const systems::SystemsState& s = loaded.state;
  // A pending screen transition is played before the regular frame is rendered.
  transitions->play(loaded, hook);
  widescreen->update_layout();
  // Arms the shot only for the matching frame; with shot_frame -1 no frame matches.
  if (frame_number == options.shot_frame) pending_shot = options.shot_path;
  const bool hd_bubbles = s.enhanced && loaded.bubbles.spawned;
  driver.render_tick(origin, hook, hd_bubbles, frame_number);
  // The shot counts as written when pending_shot was emptied during render_tick, through the
  // pointer the presenter holds. The path is cleared either way so that it cannot carry into the
  // next frame.
  if (frame_number == options.shot_frame) shot_written = pending_shot.empty();
  pending_shot.clear();
  // After rendering, origin becomes this frame's screen, for the next frame's render_tick.
  origin = {s.screen, s.cave_flag != 0 || s.secret_flag != 0};
  stats.end_frame();
  ++frame_number;
}

// Statistics are reported and the draw log is closed before any failure check. The result is 1
// when the transition strip or the asked-for shot failed, and 0 otherwise.
int PresentRecorder::finish(std::int32_t display_level) {
  PresentState& st = *state_;
  if (!st.options.wanted) return 0;
  st.stats.report(display_level, nullptr);
  pr::close_capture(st.draw_log, st.level_switches.draw_log, "VARDOKE_DRAW_LOG");
  if (st.transitions != nullptr && st.transitions->finish() != 0) return 1;
  if (st.options.shot_frame >= 0 && !st.shot_written) {
    std::fprintf(stderr, "vardoke-sim: frame %d was not presented; no picture written\n", st.options.shot_frame);
    return 1;
  }
  return 0;
}

}  // namespace vardoke::tools
