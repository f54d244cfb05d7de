/*
 * Draws the developer overlays onto a scaled frame: the collision mask as blended blocks, rings
 * around visible entities, and, at scale 1, a frames-per-second line in the level's sprite font.
 * Each mask cell or sprite unit becomes s by s output pixels. Pixels outside the frame are
 * dropped, by blend_debug_pixel for the blocks and by clamping the box for the rings.
 */
#include "presentation/render/debug_overlays.h"

#include <algorithm>
#include <cstdio>

#include "presentation/render/sprite_text.h"

namespace vardoke::presentation {
namespace {

constexpr std::uint8_t kEdgeAlpha = 235;
constexpr std::uint8_t kBodyAlpha = 150;
constexpr std::uint8_t kBandAlpha = 130;
constexpr std::int32_t kBandRows = 3;
constexpr std::int32_t kPerfColour = 15;

void blend_block(FrameBuffer& f, std::int64_t x0, std::int64_t y0, std::int64_t w, std::int64_t h, std::uint8_t r,
                 std::uint8_t g, std::uint8_t a) {
  for (std::int64_t y = y0; y < y0 + h; ++y) {
    for (std::int64_t x = x0; x < x0 + w; ++x) blend_debug_pixel(f, x, y, r, g, a);
  }
}

}  // namespace

void blend_debug_pixel(FrameBuffer& f, std::int64_t x, std::int64_t y, std::uint8_t red, std::uint8_t green,
                       std::uint8_t alpha) {
  if (x < 0 || y < 0 || x >= f.width || y >= f.height) return;
  // The offset is computed in 64 bits because x and y are 64-bit; the check above keeps it inside
  // rgba.
  std::uint8_t* p = f.rgba.data() + (y * f.width + x) * 4;
  const unsigned a = alpha;
  // Per-channel alpha blend with blue always pulled toward 255. At alpha 150, a channel of 100
  // under red 255 becomes (255*150+100*105)/255 = 191.
  p[0] = static_cast<std::uint8_t>((red * a + p[0] * (255 - a)) / 255);
  p[1] = static_cast<std::uint8_t>((green * a + p[1] * (255 - a)) / 255);
  p[2] = static_cast<std::uint8_t>((255 * a + p[2] * (255 - a)) / 255);
  p[3] = 255;
}

void draw_collision_overlay(FrameBuffer& f, const systems::SystemsState& state, std::int32_t s) {
  for (int i = 0; i < systems::kMaskRows; ++i) {
    for (int j = 0; j < systems::kMaskBytesPerRow * 8; ++j) {
      if (!systems::mask_solid(state, j, i)) continue;
      // A solid cell with open space directly above is a top surface. It gets the (0,255,255)
      // colour at kEdgeAlpha, plus a fainter band kBandRows cells tall below it. Other solid cells
      // get (255,0,255). Row 0 never counts as a top.
      const bool top = i > 0 && !systems::mask_solid(state, j, i - 1);
      const std::int64_t x0 = std::int64_t{s} * j;
      const std::int64_t y0 = std::int64_t{s} * i;
      if (top) {
        blend_block(f, x0, y0, s, s, 0, 255, kEdgeAlpha);
        // The band can lie over solid cells below; those are blended again when the loop reaches
        // them.
        blend_block(f, x0, y0 + s, s, std::int64_t{kBandRows} * s, 0, 255, kBandAlpha);
      } else {
        blend_block(f, x0, y0, s, s, 255, 0, kBodyAlpha);
      }
    }
  }
}

void draw_entity_rings(FrameBuffer& f, const systems::SystemsState& state, const std::vector<formats::Sprite>& sheet,
                       std::int32_t s) {
  for (const core::Entity& e : state.entities) {
    if (!e.active || !e.visible) continue;
    std::int64_t w = 1, h = 1, r0 = 0;
    // A frame outside the sheet keeps a 1x1 size and radius 0, so the entity still gets a small
    // ring of radius 2s.
    if (e.frame >= 0 && static_cast<std::size_t>(e.frame) < sheet.size()) {
      const formats::Sprite& sp = sheet[static_cast<std::size_t>(e.frame)];
      w = std::max<std::int64_t>(sp.width, 1);
      h = std::max<std::int64_t>(sp.height, 1);
      r0 = std::max(w, h) / 2;
    }
    // 64 bits: saved positions reach 2^30, which overflows 32 bits at the larger scales.
    const std::int64_t cx = s * (w / 2 + e.x);
    const std::int64_t cy = s * (h / 2 + e.y);
    // The outer radius is half the larger sprite side plus 2, scaled; the inner radius is s+1
    // less. For a 16x24 sprite at s 4: r0 12, R 56, inner 51.
    const std::int64_t R = s * (r0 + 2);
    const std::int64_t inner = std::max<std::int64_t>(R - s - 1, 0);
    // Clamping the box to the frame keeps the direct writes below in bounds; a ring wholly off the
    // frame gives an empty loop.
    const std::int64_t y0 = std::max<std::int64_t>(cy - R, 0), y1 = std::min<std::int64_t>(cy + R, f.height - 1);
    const std::int64_t x0 = std::max<std::int64_t>(cx - R, 0), x1 = std::min<std::int64_t>(cx + R, f.width - 1);
    for (std::int64_t y = y0; y <= y1; ++y) {
      for (std::int64_t x = x0; x <= x1; ++x) {
        const std::int64_t d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        if (d < inner * inner || d > R * R) continue;
        std::uint8_t* p = f.rgba.data() + (y * f.width + x) * 4;
        p[0] = 255;
        p[1] = 240;
        p[2] = 40;
        p[3] = 255;
      }
    }
  }
}

void draw_debug_overlays(FrameBuffer& f, const DebugOverlayInputs& in, const Loaded& level, std::int32_t scale) {
  if (in.collision) draw_collision_overlay(f, level.state, scale);
  if (in.entities) draw_entity_rings(f, level.state, level.assets.sprites, scale);
  // The text is placed at unscaled coordinates near the bottom of a 200-row frame and drawn only
  // at scale 1.
  if (in.perf && scale == 1) {
    char text[64];
    // snprintf truncates to the 64-byte buffer, so very large values cannot overrun text.
    std::snprintf(text, sizeof text, "FPS %4.1f  %5.2fMS", in.frames_per_second, in.work_ms);
    draw_sprite_text(f, level.font, level.assets.palette, 2, 197, text, kPerfColour);
  }
}

}  // namespace vardoke::presentation
