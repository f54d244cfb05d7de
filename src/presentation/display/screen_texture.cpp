#include <cmath>

#include "presentation/display/window.h"

namespace vardoke::presentation {

bool sharp_output = false;

namespace {

// The render-target texture of the sharp path, holding the picture enlarged by the largest integer
// factor that fits; kept while its renderer and size stay the same.
struct PrescaleCache {
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
};
PrescaleCache prescale;

void drop_prescale() {
  if (prescale.texture != nullptr) SDL_DestroyTexture(prescale.texture);
  prescale = {};
}

bool near_integer(double v) { return std::fabs(v - std::round(v)) <= 0.001; }

SDL_Texture* prescale_texture(SDL_Renderer* renderer, int width, int height) {
  if (prescale.renderer == renderer && prescale.texture != nullptr && prescale.width == width &&
      prescale.height == height) {
    return prescale.texture;
  }
  if (prescale.renderer == renderer) drop_prescale();
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (texture == nullptr) return nullptr;
  // Another renderer's texture is not ours to destroy; that renderer's owner releases it.
  prescale = {renderer, texture, width, height};
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  return texture;
}

// The sharp filter: enlarge by whole pixels first, then let the linear filter cover only the
// fractional rest, so each source pixel keeps one size. False when the plain copy is to be used.
bool copy_prescaled(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* dst) {
  int tw = 0;
  int th = 0;
  if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0 || tw <= 0 || th <= 0) return false;
  float sx = 1.0f;
  float sy = 1.0f;
  SDL_RenderGetScale(renderer, &sx, &sy);
  int w = 0;
  int h = 0;
  if (dst != nullptr) {
    w = dst->w;
    h = dst->h;
  } else {
    SDL_RenderGetLogicalSize(renderer, &w, &h);
    if (w == 0 || h == 0) {
      SDL_Rect viewport;
      SDL_RenderGetViewport(renderer, &viewport);
      w = viewport.w;
      h = viewport.h;
    }
  }
  const double kx = static_cast<double>(w) * sx / tw;
  const double ky = static_cast<double>(h) * sy / th;
  const double m = std::min(kx, ky);
  if (m < 1.0 || (near_integer(kx) && near_integer(ky))) return false;
  const int f = static_cast<int>(std::floor(m));
  if (f <= 0 || SDL_RenderTargetSupported(renderer) != SDL_TRUE) return false;
  SDL_Texture* target = prescale_texture(renderer, f * tw, f * th);
  if (target == nullptr) return false;
  SDL_SetRenderTarget(renderer, target);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  SDL_SetRenderTarget(renderer, nullptr);
  SDL_RenderCopy(renderer, target, nullptr, dst);
  return true;
}

// Pixels kept clear of the copied picture's edges when only the bars are cleared: the software
// renderer rounds the scaled destination its own way, and a cleared pixel the copy covers again
// costs nothing.
constexpr int kEdgeSlack = 2;

// The software renderer clears every pixel of the window each frame, and the picture then covers
// almost all of them again. An opaque picture (copied, not blended) needs only what lies outside it
// cleared: the letterbox bars. False, having drawn nothing, where the whole clear is to be used.
bool clear_around(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* dst) {
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  SDL_RendererInfo info;
  if (texture == nullptr || sharp_output || SDL_GetTextureBlendMode(texture, &blend) != 0 ||
      blend != SDL_BLENDMODE_NONE || SDL_GetRendererInfo(renderer, &info) != 0 ||
      (info.flags & SDL_RENDERER_SOFTWARE) == 0 || SDL_GetRenderTarget(renderer) != nullptr) {
    return false;
  }
  int ow = 0;
  int oh = 0;
  int lw = 0;
  int lh = 0;
  float sx = 1.0f;
  float sy = 1.0f;
  SDL_Rect viewport;
  if (SDL_GetRendererOutputSize(renderer, &ow, &oh) != 0) return false;
  SDL_RenderGetLogicalSize(renderer, &lw, &lh);
  SDL_RenderGetScale(renderer, &sx, &sy);
  SDL_RenderGetViewport(renderer, &viewport);
  if ((lw == 0 || lh == 0) && (sx != 1.0f || sy != 1.0f)) return false;
  SDL_Rect area{0, 0, viewport.w, viewport.h};
  if (dst != nullptr && !SDL_IntersectRect(dst, &area, &area)) return false;
  // The picture's area in output pixels, shrunk so that it lies inside what the copy covers.
  const int x0 = static_cast<int>(std::ceil((viewport.x + area.x) * static_cast<double>(sx))) + kEdgeSlack;
  const int y0 = static_cast<int>(std::ceil((viewport.y + area.y) * static_cast<double>(sy))) + kEdgeSlack;
  const int x1 = static_cast<int>(std::floor((viewport.x + area.x + area.w) * static_cast<double>(sx))) - kEdgeSlack;
  const int y1 = static_cast<int>(std::floor((viewport.y + area.y + area.h) * static_cast<double>(sy))) - kEdgeSlack;
  if (x0 >= x1 || y0 >= y1) return false;
  const SDL_Rect bars[4] = {{0, 0, ow, y0}, {0, y1, ow, oh - y1}, {0, y0, x0, y1 - y0}, {x1, y0, ow - x1, y1 - y0}};
  // The bars lie outside the logical viewport: filled in output pixels, the logical size set again after.
  if (lw != 0 && lh != 0) SDL_RenderSetLogicalSize(renderer, 0, 0);
  for (const SDL_Rect& bar : bars) {
    if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer, &bar);
  }
  if (lw != 0 && lh != 0) SDL_RenderSetLogicalSize(renderer, lw, lh);
  return true;
}

}  // namespace

void render_screen_texture(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* dst) {
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  if (!clear_around(renderer, texture, dst)) SDL_RenderClear(renderer);
  if (texture == nullptr) return;
  if (sharp_output && copy_prescaled(renderer, texture, dst)) return;
  SDL_RenderCopy(renderer, texture, nullptr, dst);
}

void release_prescale_texture(SDL_Renderer* renderer) {
  if (renderer != nullptr && prescale.renderer == renderer) drop_prescale();
}

bool prescale_texture_held() { return prescale.texture != nullptr; }

}  // namespace vardoke::presentation
