/*
 * Plays the ending. play_ending reads the assets, printing a line when the read fails, starts
 * FIN.MDI, and when a canvas can be made, scrolls the sprite upward two lines a tick. At the last
 * position it waits for a key, then fades out in the enhanced mode or shows one black frame
 * otherwise, and at the end stops or fades the music. Each tick is drawn once, in three delayed
 * subframes, or paced by vsync at interpolated positions, depending on the smooth-motion options.
 */
#include "presentation/front/ending_screen.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>

#include "core/number_text.h"
#include "core/pump_chores.h"
#include "core/tick_ms.h"
#include "presentation/audio/level_music.h"
#include "presentation/audio/sdl_audio.h"
#include "presentation/display/image_files.h"
#include "presentation/display/present.h"
#include "presentation/display/quit_latch.h"
#include "presentation/display/sdl_clock.h"
#include "presentation/display/smooth_pacer.h"
#include "presentation/display/smooth_vsync.h"
#include "presentation/play/game_options.h"
#include "presentation/front/ending_canvas.h"
#include "presentation/front/front_archives.h"
#include "presentation/input/key_bindings.h"
#include "presentation/front/screen_input.h"

namespace vardoke::presentation {
namespace {

// Positions 198, 196, ... down to 74: 63 positions are shown before the key wait.
constexpr std::int32_t kStartY = 198;
constexpr std::int32_t kLastY = 74;  // the last position shown
constexpr std::int32_t kStepY = 2;
constexpr std::int32_t kSubframes = 3;
constexpr std::int32_t kSubframeDelayMs = 18;
// Longest wait for an event before the loop runs the pump chores again.
constexpr int kChoreWaitMs = 250;

// After the scroll: a Back key ends at once, any other key once it is released again.
EndingStatus wait_for_key(SDL_Window* window) {
  bool armed = false;
  SDL_Event event;
  for (;;) {
    // Woken now and then without an event, so the pump's chores (a lost audio device) still run.
    core::run_pump_chores();
    if (quit_latched()) return EndingStatus::Stop;
    if (SDL_WaitEventTimeout(&event, kChoreWaitMs) == 0) continue;
    if (event.type == SDL_QUIT) return EndingStatus::Stop;
    if (event.type == SDL_KEYDOWN) {
      // The fullscreen toggle is not counted as a key press.
      if (toggle_fullscreen_key(window, event)) continue;
      if (key_is_bound(event.key.keysym.sym, KeyAction::Back)) return EndingStatus::Finished;
      // Any other key arms the wait, and its release ends it; a release with no press seen here,
      // such as a key already held when the scroll ended, is ignored.
      armed = true;
    } else if (event.type == SDL_KEYUP && armed) {
      return EndingStatus::Finished;
    }
  }
}

EndingStatus scroll(EndingCanvas& canvas, EndingShow& ctx, bool smooth, bool vsync_off, bool unthrottled) {
  SDL_Renderer* renderer = ctx.display->renderer;
  const bool vsync = enable_smooth_vsync(renderer, smooth, vsync_off, unthrottled);
  SmoothPacer pacer{vsync, kSubframes, core::kTickMs, 0};
  SdlClock clock;
  std::int32_t y = kStartY;
  std::int32_t prev = kStartY;
  EndingStatus status = EndingStatus::GoOn;
  while (status == EndingStatus::GoOn) {
    if (!smooth) {
      status = canvas.show(ctx, y, core::kTickMs);
    } else if (vsync) {
      pacer.run([&](double f, std::int32_t) {
        if (status != EndingStatus::GoOn) return;
        // Interpolates between the previous and the current position by the pacer's fraction f:
        // prev 198, y 196 and f 0.5 give 198 + lround(-1.0) = 197.
        const std::int32_t shown = prev + static_cast<std::int32_t>(std::lround(f * (y - prev)));
        status = canvas.show(ctx, shown, 0);
      }, clock, unthrottled);
    } else {
      for (std::int32_t i = 1; i <= kSubframes && status == EndingStatus::GoOn; ++i) {
        // The subframes step in integer thirds of the way: from 198 to 196 they show 198 + (-2) /
        // 3 = 198, then 197, then 196.
        status = canvas.show(ctx, prev + (y - prev) * i / kSubframes, kSubframeDelayMs);
      }
    }
    prev = y;
    y -= kStepY;
    ctx.step += 1;
    // The loop goes on until the position just shown is kLastY or above it; a status other than
    // GoOn ends it sooner.
    if (prev > kLastY) continue;
    // An unthrottled run is a scripted one: nobody is there to press the key.
    if (status == EndingStatus::GoOn) status = unthrottled ? EndingStatus::Finished : wait_for_key(ctx.display->window);
  }
  return status;
}

// The plain end of the ending: one black frame presented, or, when a screenshot is asked for,
// saved to that file instead, which also sets quit.
void clear_to_black(DisplayHandles& display, const FrontSwitches& switches, bool& quit) {
  SDL_SetRenderDrawColor(display.renderer, 0, 0, 0, 255);
  SDL_RenderClear(display.renderer);
  if (switches.ending_shot) {
    const char* shot = switches.ending_shot->c_str();
    if (!save_renderer_image(display.renderer, shot)) std::fprintf(stderr, "ending: screenshot %s not written\n", shot);
    quit = true;
  } else {
    present_renderer(display.renderer);
  }
}

}  // namespace

void play_ending(FrontArchiveSource& front, const FrontSwitches& switches, SdlAudio* audio, DisplayHandles& display, int scale,
                 const GameOptions& options, bool& quit) {
  const bool unthrottled = options.unthrottled;
  // archives points at an empty set until the read succeeds, so the music lookup below runs either
  // way.
  const FrontArchives none;
  const FrontArchives* archives = &none;
  EndingAssets assets;
  try {
    archives = &front.get();
    assets = make_ending_assets(archives->vga);
  } catch (const std::exception& e) {
    // A damaged archive or picture costs the player this screen, not the rest of the session.
    std::fprintf(stderr, "ending: assets not read (%s)\n", e.what());
  }
  OwnedTexture texture = make_native_texture(display.renderer, scale);
  play_music(audio, front_member(archives->cur, "FIN.MDI"), "FIN.MDI");
  // Without assets or a texture nothing is drawn, but the music has started and is still handled
  // at the end.
  if (assets.ok && texture != nullptr) {
    std::optional<EndingCanvas> canvas;
    try {
      canvas.emplace(assets, texture.get(), scale, options.hd_profile, unthrottled);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "ending: picture not upscaled (%s)\n", e.what());
    }
    if (canvas) {
      EndingShow ctx;
      ctx.display = &display;
      ctx.skip_step = switches.ending_skip;
      // A skip step turns off the scroll's screenshot; the fade and clear_to_black still take
      // switches.ending_shot.
      ctx.shot = ctx.skip_step < 0 && switches.ending_shot ? switches.ending_shot->c_str() : nullptr;
      ctx.shot_step = switches.ending_shot_step;
      ctx.quit = &quit;
      // Only a finished scroll goes on to the fade or the black frame; a Stop skips both.
      if (scroll(*canvas, ctx, options.smooth_motion, options.smooth_vsync_off, unthrottled) == EndingStatus::Finished) {
        if (options.enhanced) {
          canvas->fade_out(audio, display, quit, switches.ending_shot ? switches.ending_shot->c_str() : nullptr,
                           switches.ending_shot_step);
        } else {
          clear_to_black(display, switches, quit);
        }
      }
    }
  }
  // The music's fade takes its seconds; a close does not wait for it.
  if (audio != nullptr && quit_latched()) {
    audio->stop_music();
  } else if (audio != nullptr) {
    audio->fade_out_music();
  }
}

}  // namespace vardoke::presentation
