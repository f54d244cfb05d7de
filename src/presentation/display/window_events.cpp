#include "presentation/display/clock.h"

#include "core/pump_chores.h"
#include "presentation/display/quit_latch.h"
#include "presentation/display/window.h"

namespace vardoke::presentation {
namespace {

// How long the mouse must rest before the cursor is hidden.
constexpr Uint32 kCursorIdleMs = 1500;

struct CursorState {
  int x = -1;
  int y = -1;
  Uint32 last_motion_ms = 0;
  bool hidden = false;
};
CursorState cursor;

}  // namespace

bool is_fullscreen_toggle(const SDL_Event& event) {
  if (event.type != SDL_KEYDOWN || (event.key.keysym.mod & KMOD_ALT) == 0) return false;
  return event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER;
}

void toggle_fullscreen(SDL_Window* window) {
  // Only desktop fullscreen counts: a window in the exclusive mode goes to the desktop one.
  const Uint32 desktop = SDL_WINDOW_FULLSCREEN_DESKTOP;
  const bool fullscreen = (SDL_GetWindowFlags(window) & desktop) == desktop;
  SDL_SetWindowFullscreen(window, fullscreen ? 0 : desktop);
}

bool pump_window_events(SDL_Window* window) {
  core::run_pump_chores();
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (event.type == SDL_QUIT) return false;
    if (window != nullptr && is_fullscreen_toggle(event)) toggle_fullscreen(window);
  }
  // A close another loop drained still ends this screen.
  return !quit_latched();
}

void autohide_cursor() {
  int x = 0;
  int y = 0;
  SDL_GetMouseState(&x, &y);
  autohide_cursor_at(x, y);
}

void autohide_cursor_at(int x, int y) {
  const Uint32 now = process_clock().milliseconds();
  if (x != cursor.x || y != cursor.y) {
    cursor.x = x;
    cursor.y = y;
    cursor.last_motion_ms = now;
    if (cursor.hidden) {
      SDL_ShowCursor(SDL_ENABLE);
      cursor.hidden = false;
    }
  } else if (!cursor.hidden && static_cast<Uint32>(now - cursor.last_motion_ms) > kCursorIdleMs) {
    SDL_ShowCursor(SDL_DISABLE);
    cursor.hidden = true;
  }
}

}  // namespace vardoke::presentation
