#pragma once
// The key handling the title and end screens share, and the streaming texture each of them owns for
// its lifetime.
#include <SDL.h>

#include <cstdint>
#include <memory>

namespace vardoke::presentation {

struct TextureDeleter {
  void operator()(SDL_Texture* texture) const {
    if (texture != nullptr) SDL_DestroyTexture(texture);
  }
};
using OwnedTexture = std::unique_ptr<SDL_Texture, TextureDeleter>;

// An ABGR8888 streaming texture of 320*scale x 200*scale; null when the renderer refuses it.
OwnedTexture make_native_texture(SDL_Renderer* renderer, int scale);

enum class ScreenInput : std::int32_t { None = 0, Finished = 1, Closed = 2 };

// Drains the queue: a window close answers Closed at once; Alt+Return or Alt+Keypad Enter toggles
// desktop fullscreen (with a window) and is otherwise ignored; a Back key answers Finished.
ScreenInput poll_screen_input(SDL_Window* window);

// Alt+Return or Alt+Keypad Enter with a window: desktop fullscreen on or off. True when the event was
// that toggle.
bool toggle_fullscreen_key(SDL_Window* window, const SDL_Event& event);

}  // namespace vardoke::presentation
