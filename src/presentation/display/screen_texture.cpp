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

}  // namespace

void render_screen_texture(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* dst) {
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  if (texture == nullptr) return;
  if (sharp_output && copy_prescaled(renderer, texture, dst)) return;
  SDL_RenderCopy(renderer, texture, nullptr, dst);
}

void release_prescale_texture(SDL_Renderer* renderer) {
  if (renderer != nullptr && prescale.renderer == renderer) drop_prescale();
}

bool prescale_texture_held() { return prescale.texture != nullptr; }

}  // namespace vardoke::presentation
