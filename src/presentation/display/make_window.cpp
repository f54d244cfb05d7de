#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "presentation/display/window.h"
#include "presentation/display/window_icon_image.h"
#include "presentation/display/window_size.h"

namespace vardoke::presentation {
namespace {

std::optional<DisplaySize> usable_bounds() {
  SDL_Rect r;
  if (SDL_GetDisplayUsableBounds(0, &r) != 0) return std::nullopt;
  return DisplaySize{r.w, r.h};
}

std::optional<DisplaySize> desktop_mode() {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return std::nullopt;
  return DisplaySize{mode.w, mode.h};
}

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

// An icon that did not decode, or a surface failure, leaves SDL's own icon.
void set_window_icon(SDL_Window* window) {
  const IconImage& icon = window_icon_image();
  if (icon.rgba.empty()) return;
  // SDL copies the pixels into the window system's property; the surface only wraps the kept image.
  std::unique_ptr<SDL_Surface, SurfaceFree> surface(SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(icon.rgba.data()), icon.width, icon.height, 32, 4 * icon.width, SDL_PIXELFORMAT_ABGR8888));
  if (!surface) return;
  SDL_SetWindowIcon(window, surface.get());
}

// The window flag the renderer SDL will try first needs: without it creating the renderer destroys
// and re-creates the window, which flashes it and loses whatever the player did to it meanwhile.
Uint32 renderer_window_flag(const WindowSpec& spec) {
  if (spec.software) return 0;
  const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  std::string name = hint != nullptr ? hint : "";
  SDL_RendererInfo info;
  if (name.empty() && SDL_GetNumRenderDrivers() > 0 && SDL_GetRenderDriverInfo(0, &info) == 0 && info.name != nullptr) {
    name = info.name;
  }
  if (name.rfind("opengl", 0) == 0) return SDL_WINDOW_OPENGL;
  if (name == "metal") return SDL_WINDOW_METAL;
  return 0;
}

SDL_Renderer* create_renderer(SDL_Window* window, const WindowSpec& spec) {
  Uint32 flags = spec.software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
  if (spec.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, spec.software ? SDL_RENDERER_SOFTWARE : 0);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, 0);
  return renderer;
}

void report_renderer(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0) return;
  bool native_rgba = false;
  for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
    native_rgba = native_rgba || info.texture_formats[i] == SDL_PIXELFORMAT_ABGR8888;
  }
  std::fprintf(stderr, "renderer: %s accel=%d vsync=%d max_tex=%dx%d rgba32_native=%s\n",
               info.name != nullptr ? info.name : "?", (info.flags & SDL_RENDERER_ACCELERATED) != 0 ? 1 : 0,
               (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 ? 1 : 0, info.max_texture_width,
               info.max_texture_height, native_rgba ? "yes" : "NO (SDL converts every upload)");
}

}  // namespace

DisplayHandles make_window(const WindowSpec& spec) {
  // Textures made from here on sample nearest: the pixel art stays sharp at every scale.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  const std::optional<DisplaySize> usable = usable_bounds();
  const bool need_desktop = !usable || usable->width <= 0 || usable->height <= 0;
  const WindowSize size = window_size_for(spec, usable, need_desktop ? desktop_mode() : std::nullopt);
  SDL_SetHint(SDL_HINT_APP_NAME, "Vardoke");
  // Shown only once its renderer is made: a renderer needing other flags re-creates the window, and a
  // close sent to the window it replaced would be lost.
  const Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | renderer_window_flag(spec);
  SDL_Window* window =
      SDL_CreateWindow(spec.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height, flags);
  // A graphics library that does not load fails the flag; the renderer then picks another way.
  if (window == nullptr && (flags & (SDL_WINDOW_OPENGL | SDL_WINDOW_METAL)) != 0) {
    window = SDL_CreateWindow(spec.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
                              flags & ~(SDL_WINDOW_OPENGL | SDL_WINDOW_METAL));
  }
  if (window == nullptr) return {};
  set_window_icon(window);
  SDL_Renderer* renderer = create_renderer(window, spec);
  SDL_ShowWindow(window);
  if (renderer == nullptr) return {window, nullptr};
  if (spec.report_renderer) report_renderer(renderer);
  apply_logical_size(renderer, spec.width / kNativeWidth, spec.aspect);
  return {window, renderer};
}

}  // namespace vardoke::presentation
