#include "presentation/display/window.h"

namespace vardoke::presentation {

std::pair<int, int> logical_size_for(int s, const std::string& aspect) {
  if (aspect == "stretch") return {0, 0};
  if (aspect == "4:3") return {kNativeWidth * s, 240 * s};
  return {kNativeWidth * s, kNativeHeight * s};
}

void apply_logical_size(SDL_Renderer* renderer, int s, const std::string& aspect) {
  const auto [w, h] = logical_size_for(s, aspect);
  SDL_RenderSetLogicalSize(renderer, w, h);
  // Only at scale 1 does SDL enlarge the picture itself; larger textures are fitted freely.
  SDL_RenderSetIntegerScale(renderer, s == 1 ? SDL_TRUE : SDL_FALSE);
}

}  // namespace vardoke::presentation
