/*
 * Makes and fills streaming textures for pictures drawn without blending. `create_opaque_texture`
 * chooses the texture's layout through `preferred_format`, and `update_opaque_texture` reads that
 * layout back from the texture itself, so the two never need to share state. An ABGR8888 texture
 * takes the caller's bytes through `SDL_UpdateTexture` unchanged. A texture in one of the swapped
 * layouts is locked instead, and every pixel is repacked on the way in.
 */
#include "presentation/display/opaque_texture.h"

#include <cstdint>
#include <cstring>

namespace vardoke::presentation {
namespace {

// RGB888 and ARGB8888 both pack red into bits 16–23 and blue into bits 0–7, so a single repack in
// `update_opaque_texture` serves both.
bool swapped_layout(Uint32 format) {
  return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}

// The window's layout when the renderer draws into it in software and it is one the upload can swap
// into; otherwise the usual R, G, B, A layout.
Uint32 preferred_format(SDL_Renderer* renderer, SDL_Window* window) {
  SDL_RendererInfo info;
  // A null handle, a failed query or any renderer that is not software all get the default layout.
  if (renderer == nullptr || window == nullptr || SDL_GetRendererInfo(renderer, &info) != 0 ||
      (info.flags & SDL_RENDERER_SOFTWARE) == 0) {
    return SDL_PIXELFORMAT_ABGR8888;
  }
  const Uint32 window_format = SDL_GetWindowPixelFormat(window);
  return swapped_layout(window_format) ? window_format : static_cast<Uint32>(SDL_PIXELFORMAT_ABGR8888);
}

}  // namespace

SDL_Texture* create_opaque_texture(SDL_Renderer* renderer, SDL_Window* window, int width, int height) {
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, preferred_format(renderer, window), SDL_TEXTUREACCESS_STREAMING, width, height);
  if (texture == nullptr) {
    // The window's layout was refused, so fall back to ABGR8888, which later uploads pass through
    // without conversion.
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, width, height);
  }
  // With blending off, `clear_around` in screen_texture.cpp clears only the letterbox bars on the
  // software renderer.
  if (texture != nullptr) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  return texture;
}

bool opaque_texture_format(Uint32 format) { return format == SDL_PIXELFORMAT_ABGR8888 || swapped_layout(format); }

bool update_opaque_texture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch) {
  Uint32 format = 0;
  int tw = 0;
  int th = 0;
  if (texture == nullptr || SDL_QueryTexture(texture, &format, nullptr, &tw, &th) != 0) return false;
  if (!swapped_layout(format)) return SDL_UpdateTexture(texture, rect, pixels, pitch) == 0;
  const SDL_Rect whole{0, 0, tw, th};
  // A null `rect` means the whole texture, as `SDL_UpdateTexture` treats it.
  const SDL_Rect& r = rect != nullptr ? *rect : whole;
  // An empty rectangle has nothing to copy and counts as success without locking.
  if (r.w <= 0 || r.h <= 0) return true;
  void* locked = nullptr;
  int locked_pitch = 0;
  // The locked rows have their own pitch, which may differ from the caller's `pitch`, so each row
  // is addressed separately.
  if (SDL_LockTexture(texture, &r, &locked, &locked_pitch) != 0) return false;
  const auto* src = static_cast<const std::uint8_t*>(pixels);
  auto* dst = static_cast<std::uint8_t*>(locked);
  for (int y = 0; y < r.h; ++y) {
    const std::uint8_t* in = src + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch);
    auto* out = reinterpret_cast<std::uint32_t*>(dst + static_cast<std::size_t>(y) * static_cast<std::size_t>(locked_pitch));
    for (int x = 0; x < r.w; ++x) {
      // Example: the bytes R=0x10, G=0x20, B=0x30, A=0xFF become the packed value 0xFF102030.
      const std::uint8_t* p = in + 4 * x;
      // Packed A, R, G, B from the bytes R, G, B, A; an RGB888 texture ignores the top byte.
      out[x] = (static_cast<std::uint32_t>(p[3]) << 24) | (static_cast<std::uint32_t>(p[0]) << 16) |
               (static_cast<std::uint32_t>(p[1]) << 8) | static_cast<std::uint32_t>(p[2]);
    }
  }
  SDL_UnlockTexture(texture);
  return true;
}

}  // namespace vardoke::presentation
