/*
 * Gives the front screens their texture and key handling. `make_native_texture` makes each
 * screen's own streaming texture. `poll_screen_input` drains SDL's queue once a frame and sends
 * fullscreen toggles through `toggle_fullscreen_key`.
 */
#include "presentation/front/screen_input.h"

#include "core/pump_chores.h"
#include "presentation/display/quit_latch.h"
#include "presentation/display/window.h"
#include "presentation/render/frame_buffer.h"
#include "presentation/input/key_bindings.h"

namespace vardoke::presentation {

OwnedTexture make_native_texture(SDL_Renderer* renderer, int scale) {
  if (renderer == nullptr) return OwnedTexture{};
  return OwnedTexture{SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING,
                                        kNativeWidth * scale, kNativeHeight * scale)};
}

bool toggle_fullscreen_key(SDL_Window* window, const SDL_Event& event) {
  if (!is_fullscreen_toggle(event)) return false;
  if (window != nullptr) toggle_fullscreen(window);
  return true;
}

ScreenInput poll_screen_input(SDL_Window* window) {
  core::run_pump_chores();
  SDL_Event event;
  ScreenInput result = ScreenInput::None;
  while (SDL_PollEvent(&event) != 0) {
    // The return leaves any later events in the queue for the next reader.
    if (event.type == SDL_QUIT) return ScreenInput::Closed;
    // A consumed toggle is never also taken as a Back key.
    if (event.type != SDL_KEYDOWN || toggle_fullscreen_key(window, event)) continue;
    if (key_is_bound(event.key.keysym.sym, KeyAction::Back)) result = ScreenInput::Finished;
  }
  // A latched close outranks Finished, so a close drained by another screen still reads as Closed
  // here.
  return quit_latched() ? ScreenInput::Closed : result;
}

}  // namespace vardoke::presentation
