/*
 * Builds the loading and tally screens as callbacks that the runners call with their surface,
 * frame sink and text drawer. On each call the callback wraps the surface in a presenter paced at
 * one game tick and copies the surface handles into text-screen deps. It then hands
 * run_text_screen a drawing step. The options and pipeline are captured by reference, so both must
 * outlive the returned screens. The dump folder names are copied once, when the screens are made.
 */
#include "presentation/session/text_level_screens.h"

#include <cstdlib>
#include <string>

#include "core/tick_ms.h"
#include "presentation/display/level_surface.h"
#include "presentation/platform/platform_level.h"
#include "presentation/display/screen_presenter.h"
#include "presentation/platform/session_audio.h"
#include "presentation/platform/text_screen_hd.h"
#include "presentation/platform/text_screens.h"

namespace vardoke::presentation {
namespace {


// Every handle comes from the given surface and some are pointers into it, so the deps are valid
// only while that surface lives; each frame lasts one game tick.
TextScreenDeps screen_deps(LevelSurface& surface, bool unthrottled) {
  TextScreenDeps deps;
  deps.renderer = surface.renderer;
  deps.window = surface.window;
  deps.main_texture = surface.main_texture;
  deps.text = &surface.text;
  deps.overlay = &surface.overlay;
  deps.logical = surface.logical;
  deps.scale = surface.scale;
  deps.profile = surface.hd_profile;
  deps.frame_ms = core::kTickMs;
  deps.unthrottled = unthrottled;
  deps.surface = &surface;
  return deps;
}

}  // namespace

LevelScreens make_level_screens(const GameOptions& options, const Pipeline& pipeline) {
  LevelScreens screens;
  // Without a level environment both dump names are empty; they are copied here, so later changes
  // to the environment do not reach the screens.
  const std::string dump_loading = pipeline.level_env != nullptr ? pipeline.level_env->dump_loading : "";
  const std::string dump_tally = pipeline.level_env != nullptr ? pipeline.level_env->dump_tally : "";
  screens.loading = [&options, dump_loading](LevelSurface& surface, const LevelScreens::ShowFrame& show,
                                            std::int32_t level, const LevelScreens::DrawText& draw_text) {
    ScreenPresenter presenter(&surface, show, core::kTickMs);
    // Read on each call, so a changed unthrottled option takes effect from the next screen shown.
    presenter.unthrottled = options.unthrottled;
    return run_text_screen(presenter, screen_deps(surface, options.unthrottled), surface.text_loaded(), dump_loading,
                           "loading", [&](const TextScreenHd& hd) {
                             const TextScreenCtx ctx{draw_text, presenter.fn(), hd};
                             // The level is cast to unsigned; the drawing step returns whatever
                             // draw_loading_screen returns, false when a present was refused.
                             return draw_loading_screen(static_cast<std::uint32_t>(level), ctx);
                           });
  };
  // Lives and score are bound by reference through the tally, so the counted bonus lands in the
  // caller's own variables.
  screens.tally = [&options, &pipeline, dump_tally](LevelSurface& surface, const LevelScreens::ShowFrame& show, std::int32_t level,
                                        const LevelScreens::DrawText& draw_text, std::int32_t& lives,
                                        std::int32_t& score) {
    ScreenPresenter presenter(&surface, show, core::kTickMs);
    presenter.unthrottled = options.unthrottled;
    return run_text_screen(presenter, screen_deps(surface, options.unthrottled), surface.text_loaded(), dump_tally,
                           "tally", [&](const TextScreenHd& hd) {
                             LevelTally tally;
                             tally.screen = {draw_text, presenter.fn(), hd};
                             tally.lives = &lives;
                             tally.score = &score;
                             tally.level = level;
                             // The tally's audio is built inside the drawing step, from the
                             // pipeline's audio system as it is at that moment.
                             tally.audio = tally_audio(pipeline.audio_system(), options, *pipeline.archives);
                             return play_level_tally(tally);
                           });
  };
  return screens;
}

}  // namespace vardoke::presentation
