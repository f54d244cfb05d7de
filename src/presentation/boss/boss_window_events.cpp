#include "presentation/boss/boss_window_events.h"

#include "presentation/input/key_bindings.h"
#include "presentation/input/pad_controller.h"

namespace vardoke::presentation {
namespace {

bool alt_return(const SDL_KeyboardEvent& key) {
  const SDL_Keycode code = key.keysym.sym;
  return (code == SDLK_RETURN || code == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT) != 0;
}

void toggle_fullscreen(SDL_Window* window) {
  const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace

void poll_boss_events(SDL_Window* window, bool replaying, BossRunResult& result, bool& running) {
  static_cast<void>(replaying);  // the pause menu, once there, opens only when not replaying
  // Controller buttons read as play while the queue drains (the start button pauses).
  const bool saved_focus = pad_gameplay_focus();
  set_pad_gameplay_focus(true);
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (event.type == SDL_QUIT) {
      result.to_title = true;
      result.quit_program = true;
      running = false;
      continue;
    }
    if (event.type != SDL_KEYDOWN) continue;
    if (window != nullptr && alt_return(event.key)) {
      toggle_fullscreen(window);
      continue;
    }
    if (key_scancode_bound(event.key.keysym.scancode, KeyAction::Pause)) {
      result.to_title = true;
      running = false;
    }
  }
  set_pad_gameplay_focus(saved_focus);
}

}  // namespace vardoke::presentation
