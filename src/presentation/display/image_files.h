#pragma once
// The image writers of screenshots, bug reports, frame dumps and scripted runs: PNG when the path
// ends in ".png" (any case), BMP otherwise. They return false and print nothing; callers decide
// (take_pending_shot is the runners' one decision, shared).
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vardoke::presentation {

// Whether a path names a PNG file: its last four characters are ".png" in any case.
bool is_png_path(const std::string& path);

[[nodiscard]] bool save_surface_image(SDL_Surface* surface, const std::string& path);
[[nodiscard]] bool save_rgba_image(const std::uint8_t* rgba, int width, int height, const std::string& path);
// What the renderer's back buffer holds, over the whole output whatever logical size is set.
[[nodiscard]] bool save_renderer_image(SDL_Renderer* renderer, const std::string& path);
// The runner's pending screenshot (the menu script's "shot", `*pending`) from what the renderer holds
// now, said in one line when it cannot be written, then emptied; nothing when `pending` is null or
// empty.
void take_pending_shot(SDL_Renderer* renderer, std::string* pending);
// The same picture as the bytes of a PNG file, for a writer that wants to know its size first.
[[nodiscard]] bool encode_renderer_png(SDL_Renderer* renderer, std::vector<std::uint8_t>& bytes);

// Puts the renderer's logical size back when the scope ends.
class LogicalSizeRestore {
 public:
  explicit LogicalSizeRestore(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RenderGetLogicalSize(renderer_, &width_, &height_);
  }
  ~LogicalSizeRestore() { SDL_RenderSetLogicalSize(renderer_, width_, height_); }
  LogicalSizeRestore(const LogicalSizeRestore&) = delete;
  LogicalSizeRestore& operator=(const LogicalSizeRestore&) = delete;

 private:
  SDL_Renderer* renderer_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace vardoke::presentation
