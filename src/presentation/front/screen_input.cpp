#include "presentation/front/screen_input.h"

#include "core/pump_chores.h"
#include "presentation/display/quit_latch.h"
#include "presentation/render/frame_buffer.h"
#include "presentation/input/key_bindings.h"

namespace vardoke::presentation {

OwnedTexture make_native_texture(SDL_Renderer* renderer, int scale) {
  if (renderer == nullptr) return OwnedTexture{};
  return OwnedTexture{SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING,
                                        kNativeWidth * scale, kNativeHeight * scale)};
}

bool toggle_fullscreen_key(SDL_Window* window, const SDL_Event& event) {
  if (event.type != SDL_KEYDOWN) return false;
  const SDL_Keycode key = event.key.keysym.sym;
  if ((key != SDLK_RETURN && key != SDLK_KP_ENTER) || (event.key.keysym.mod & KMOD_ALT) == 0) return false;
  if (window != nullptr) {
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  return true;
}

ScreenInput poll_screen_input(SDL_Window* window) {
  core::run_pump_chores();
  SDL_Event event;
  ScreenInput result = ScreenInput::None;
  while (SDL_PollEvent(&event) != 0) {
    if (event.type == SDL_QUIT) return ScreenInput::Closed;
    if (event.type != SDL_KEYDOWN || toggle_fullscreen_key(window, event)) continue;
    if (key_is_bound(event.key.keysym.sym, KeyAction::Back)) result = ScreenInput::Finished;
  }
  return quit_latched() ? ScreenInput::Closed : result;
}

}  // namespace vardoke::presentation
