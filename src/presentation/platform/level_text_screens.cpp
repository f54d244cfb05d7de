/*
 * Runs the loading screen and the level tally for any runner that owns a ScreenPresenter. Each run
 * builds TextScreenDeps from the presenter's surface, frame time and pacing, prepares the shot
 * folder, and hands `run_text_screen` a callback. The callback builds the screen's drawing context
 * from the HD side it is given. `make_level_screens` wraps both runs into LevelScreens callables.
 * Each call builds a fresh presenter on the caller's surface, paced one tick per frame.
 */
#include "presentation/platform/level_text_screens.h"

#include "core/dump_folder.h"
#include "core/tick_ms.h"
#include "presentation/display/level_surface.h"
#include "presentation/platform/session_audio.h"
#include "presentation/platform/text_screen_hd.h"

namespace vardoke::presentation {
namespace {

// The text screen draws on the presenter's surface at its frame time and pacing.
TextScreenDeps text_screen_deps(const ScreenPresenter& presenter) {
  // The presenter must carry a surface; it is dereferenced without a check.
  LevelSurface& surface = *presenter.surface;
  TextScreenDeps deps;
  deps.renderer = surface.renderer;
  deps.window = surface.window;
  deps.main_texture = surface.main_texture;
  deps.text = &surface.text;
  deps.overlay = &surface.overlay;
  deps.logical = surface.logical;
  deps.scale = surface.scale;
  deps.profile = surface.hd_profile;
  // Frame time and pacing come from the presenter, not the surface.
  deps.frame_ms = presenter.frame_ms;
  deps.unthrottled = presenter.unthrottled;
  deps.surface = &surface;
  return deps;
}

// An arena's screen presenter: its frames shown a tick apart, as a platform level's view shows them.
ScreenPresenter arena_presenter(LevelSurface& surface, const LevelScreens::ShowFrame& show, bool unthrottled) {
  // Arena screens always run at one frame per kTickMs.
  ScreenPresenter presenter(&surface, show, core::kTickMs);
  presenter.unthrottled = unthrottled;
  return presenter;
}

}  // namespace

bool run_loading_screen(const LevelTextScreen& screen, std::int32_t display_level,
                        const std::function<void()>& between_frames) {
  // The folder is made ready before the first frame, so the first numbered shot can be written.
  core::prepare_dump_folder("VARDOKE_DUMP_LOADING", screen.dump_folder);
  ScreenPresenter& presenter = *screen.presenter;
  TextScreenDeps deps = text_screen_deps(presenter);
  deps.between_frames = between_frames;
  // Whether the surface's text face is loaded goes in as a flag; the callback is re-run with the
  // HD side `run_text_screen` supplies.
  return run_text_screen(presenter, deps, presenter.surface->text_loaded(), screen.dump_folder, "loading",
                         [&](const TextScreenHd& hd) {
                           const TextScreenCtx ctx{screen.draw_text, presenter.fn(), hd};
                           // The display level is passed as unsigned, so a negative value would
                           // wrap.
                           return draw_loading_screen(static_cast<std::uint32_t>(display_level), ctx);
                         });
}

bool run_level_tally(const LevelTextScreen& screen, std::int32_t display_level, std::int32_t& lives,
                     std::int32_t& score, const TallyAudio& audio) {
  core::prepare_dump_folder("VARDOKE_DUMP_TALLY", screen.dump_folder);
  ScreenPresenter& presenter = *screen.presenter;
  return run_text_screen(presenter, text_screen_deps(presenter), presenter.surface->text_loaded(), screen.dump_folder,
                         "tally", [&](const TextScreenHd& hd) {
                           LevelTally tally;
                           tally.screen = {screen.draw_text, presenter.fn(), hd};
                           // The tally gets pointers to the caller's counters and updates them in
                           // place during this synchronous call.
                           tally.lives = &lives;
                           tally.score = &score;
                           tally.level = display_level;
                           tally.audio = audio;
                           return play_level_tally(tally);
                         });
}

LevelScreens make_level_screens(const GameOptions& options, const Pipeline& pipeline, const std::string& dump_loading,
                                const std::string& dump_tally) {
  LevelScreens screens;
  // Options are captured by reference and read on each call, while the folder strings are copied.
  // The options (and, for the tally, the pipeline) must outlive the returned callables.
  screens.loading = [&options, dump_loading](LevelSurface& surface, const LevelScreens::ShowFrame& show,
                                             std::int32_t level, const LevelScreens::DrawText& draw_text) {
    ScreenPresenter presenter = arena_presenter(surface, show, options.unthrottled);
    return run_loading_screen({&presenter, draw_text, dump_loading}, level);
  };
  screens.tally = [&options, &pipeline, dump_tally](LevelSurface& surface, const LevelScreens::ShowFrame& show,
                                                    std::int32_t level, const LevelScreens::DrawText& draw_text,
                                                    std::int32_t& lives, std::int32_t& score) {
    ScreenPresenter presenter = arena_presenter(surface, show, options.unthrottled);
    // The tally's audio is rebuilt from the pipeline's audio system on each call.
    return run_level_tally({&presenter, draw_text, dump_tally}, level, lives, score,
                           tally_audio(pipeline.audio_system(), options, *pipeline.archives));
  };
  return screens;
}

}  // namespace vardoke::presentation
