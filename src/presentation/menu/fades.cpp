/*
 * Plays fades and still pictures frame by frame through a caller's present function, and polls SDL
 * for a skip key. A false from present or the skip check ends the sequence early. poll_skip_key
 * also runs the pump chores and honours the quit latch. level_fade_dump_hook gives play_fade_out a
 * per-frame callback that writes each faded frame to a PNG.
 */
#include "presentation/menu/fades.h"

#include <SDL.h>

#include <cstdio>

#include "core/dump_folder.h"
#include "core/pump_chores.h"
#include "formats/palette_rgba.h"
#include "presentation/display/image_files.h"
#include "presentation/display/quit_latch.h"
#include "presentation/display/window.h"
#include "presentation/input/key_bindings.h"

namespace vardoke::presentation {
namespace {

constexpr int kLastStep = kFadeSteps - 1;

// Step 0 gives 0.0 and the last step 1.0, evenly spaced between them; a fade-in walks the same
// positions in reverse.
double fade_position(int step) { return static_cast<double>(step) / kLastStep; }

}  // namespace

bool play_fade_out(const FrameBuffer& frame, const PresentFrame& present, const FadeHook& hook) {
  // The source frame stays unchanged; every step is rebuilt from it into scratch.
  FrameBuffer scratch(frame.width, frame.height);
  for (int i = 0; i < kFadeSteps; ++i) {
    fade_rgba(scratch.rgba, frame.rgba, fade_position(i));
    if (hook) hook(scratch);
    // A false from present stops the fade at once and is passed up to the caller.
    if (!present(scratch)) return false;
  }
  return true;
}

bool play_picture(const formats::Pc1Image& picture, std::int32_t hold_frames, const PresentFrame& present,
                  const SkipCheck& skip, bool fade_in, bool fade_out) {
  FrameBuffer frame;
  formats::indexed_to_rgba(picture.pixels, picture.palette, frame.rgba);
  if (fade_in) {
    // Both buffers are built with default sizes, so scratch matches the frame that the picture was
    // converted into.
    FrameBuffer scratch;
    for (int n = kLastStep; n >= 0; --n) {
      fade_rgba(scratch.rgba, frame.rgba, fade_position(n));
      if (!present(scratch)) return false;
    }
  }
  for (std::int32_t i = 0; i < hold_frames; ++i) {
    if (!present(frame)) return false;
    // Skip is checked after presenting, so with hold_frames above zero at least one frame shows.
    // Skipping ends only the hold; the fade-out still plays.
    if (skip && skip()) break;
  }
  return fade_out ? play_fade_out(frame, present) : true;
}

SkipKey poll_skip_key() {
  core::run_pump_chores();
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (event.type == SDL_QUIT) return SkipKey::Closed;
    if (event.type != SDL_KEYDOWN) continue;
    const SDL_Keycode key = event.key.keysym.sym;
    if (is_fullscreen_toggle(event)) {
      // The toggle goes back onto the queue for the main event loop. Returning straight away stops
      // this loop from reading the same event again without end.
      SDL_PushEvent(&event);
      return SkipKey::None;
    }
    if (key_is_bound(key, KeyAction::Confirm) || key_is_bound(key, KeyAction::Back)) return SkipKey::Skip;
  }
  // A quit latched elsewhere is reported as Closed even when no SDL_QUIT arrived here.
  return quit_latched() ? SkipKey::Closed : SkipKey::None;
}

FadeHook level_fade_dump_hook(const std::string& folder) {
  // A folder said to be unusable when the level started saves nothing.
  if (folder.empty() || !core::dump_folder_usable(folder)) return {};
  return [folder](const FrameBuffer& frame) {
    // One counter shared by every hook this function returns, so file numbers keep rising across
    // levels within a run.
    static int next = 0;
    char name[32];
    // The fifth frame of a run is written as "/levelfade_0004.png". The leading slash joins the
    // name to the folder.
    std::snprintf(name, sizeof name, "/levelfade_%04d.png", next++);
    // A dump that cannot be written is skipped; the fade goes on.
    (void)save_rgba_image(frame.rgba.data(), frame.width, frame.height, folder + name);
  };
}

}  // namespace vardoke::presentation
