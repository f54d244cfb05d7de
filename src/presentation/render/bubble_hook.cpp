/*
 * Builds the background hook that draws a secret area's bubbles from the level's sprite sheet and
 * palette, skipping any bubble whose sprite index lies outside the sheet.
 */
#include "presentation/render/bubble_hook.h"

namespace vardoke::presentation {
namespace {

// Bubbles below this row are behind the floor and get no mirror images.
constexpr float kMirrorAbove = 168.0f;

}  // namespace

BackgroundHook make_bubble_hook(const Loaded& level, bool wide) {
  // The level is captured by reference and its bubbles are read at each draw, so the level must
  // outlive the hook.
  return [&level, wide](RenderTarget& target) {
    const auto& sheet = level.assets.sprites;
    for (const systems::Bubble& b : level.bubbles.bubbles) {
      if (b.sprite < 0 || static_cast<std::size_t>(b.sprite) >= sheet.size()) continue;
      const formats::Sprite& sprite = sheet[static_cast<std::size_t>(b.sprite)];
      target.draw_sprite_hollow(sprite, level.assets.palette, b.x, b.y);
      if (wide && b.y < kMirrorAbove) {
        // Mirrors x about both edges of the 320-wide picture: a bubble at x 10 also appears at -11
        // and 629.
        target.draw_sprite_hollow(sprite, level.assets.palette, -1.0f - b.x, b.y);
        target.draw_sprite_hollow(sprite, level.assets.palette, 639.0f - b.x, b.y);
      }
    }
  };
}

}  // namespace vardoke::presentation
