/*
 * Draws the frames of the three descent stages from the stage's tile sheet, sprite sheet and
 * screen tile table. Each stage first checks with has_screens that the screens exist and, when
 * they don't, returns true without drawing. It then builds a background once and, for each frame,
 * copies it, draws the trunk and player at a vertical offset and hands the frame to show. show
 * sets level_ended when a present is refused. The scroll stage builds an upper and a lower picture
 * and shifts between them with compose_scroll_rows.
 */
#include "presentation/platform/descent_stages.h"

#include <algorithm>
#include <cstring>

#include "presentation/level/tile_columns.h"
#include "presentation/level/trunk_descent.h"
#include "presentation/render/render_target.h"

namespace vardoke::presentation {
namespace {

constexpr std::int32_t kFallFrames = 176;  // i = 0 ... 175
constexpr std::int32_t kFallDepth = 172;
constexpr std::int32_t kArriveFrames = 84;
constexpr std::int32_t kArriveRise = 80;
constexpr std::int32_t kBubbleSprite = 85;
constexpr std::int32_t kBackdropTile = 31;

// Bounds-checked lookup: null for negative or out-of-sheet indices.
const formats::Sprite* tile_of(const std::vector<formats::Sprite>& tiles, std::int32_t tile) {
  if (tile < 0 || static_cast<std::size_t>(tile) >= tiles.size()) return nullptr;
  return &tiles[static_cast<std::size_t>(tile)];
}

void sprite_at(FrameBuffer& frame, const DescentStage& stage, std::int32_t index, std::int32_t x, std::int32_t y) {
  if (index >= 0 && static_cast<std::size_t>(index) < stage.sprites->size()) {
    draw_sprite_native(frame, (*stage.sprites)[static_cast<std::size_t>(index)], *stage.palette, x, y);
  }
}

// Whether the stages have their screens: 17 with its sixteen trunk tiles, and `last` at least.
bool has_screens(const DescentStage& stage, std::int32_t last) {
  const auto& screens = stage.screens->screens;
  return static_cast<std::int32_t>(screens.size()) > last &&
         screens[kDescentFromScreen].tiles.size() >= static_cast<std::size_t>(kTrunkTileCount);
}

const std::vector<prepare::TilePlacement>& placements(const DescentStage& stage, std::int32_t screen) {
  return stage.screens->screens[static_cast<std::size_t>(screen)].tiles;
}

// Placements before first are skipped. Screen 17 passes kTrunkTileCount, so the trunk stays out of
// the background and can be drawn moving.
FrameBuffer screen_background(const DescentStage& stage, std::int32_t screen, std::size_t first) {
  FrameBuffer frame;
  draw_descent_background(frame, *stage.tiles, *stage.palette);
  draw_screen_placements(frame, placements(stage, screen), first, *stage.tiles, *stage.palette, stage.extend_columns);
  return frame;
}

void draw_trunk(FrameBuffer& frame, const DescentStage& stage, std::int32_t dy) {
  const auto& trunk = placements(stage, kDescentFromScreen);
  for (std::int32_t t = 0; t < kTrunkTileCount; ++t) {
    draw_placement_offset(frame, trunk[static_cast<std::size_t>(t)], *stage.tiles, *stage.palette, dy);
  }
  // Sprite 0 at the player position moves with the trunk by the same dy.
  sprite_at(frame, stage, 0, stage.world->player_x, stage.world->player_y + dy);
}

[[nodiscard]] bool show(DescentStage& stage) {
  if (stage.present(*stage.frame)) return true;
  // A refused present ends the level as well as the stage.
  stage.world->level_ended = 1;
  return false;
}

void floor_tile(FrameBuffer& frame, const DescentStage& stage, std::int32_t tile, std::int32_t x) {
  if (const formats::Sprite* sprite = tile_of(*stage.tiles, tile)) {
    RenderTarget target = make_frame_target(frame);
    // Floor tiles are drawn at row 185.
    target.draw_sprite(*sprite, *stage.palette, static_cast<float>(x), 185.0f, false);
  }
}

}  // namespace

void draw_descent_background(FrameBuffer& frame, const std::vector<formats::Sprite>& tiles,
                             const std::vector<formats::Rgb>& palette) {
  // Clears every pixel to opaque black.
  for (std::size_t i = 0; i < frame.rgba.size(); i += 4) {
    frame.rgba[i] = frame.rgba[i + 1] = frame.rgba[i + 2] = 0;
    frame.rgba[i + 3] = 255;
  }
  if (tiles.size() > static_cast<std::size_t>(kBackdropTile)) {
    draw_sprite_native(frame, tiles[kBackdropTile], palette, 0, 9);
    draw_sprite_native(frame, tiles[kBackdropTile], palette, 160, 9);
  }
}

void draw_screen_placements(FrameBuffer& frame, const std::vector<prepare::TilePlacement>& list, std::size_t first,
                            const std::vector<formats::Sprite>& tiles, const std::vector<formats::Rgb>& palette,
                            bool extend_columns) {
  std::vector<TileDraw> draws;
  for (std::size_t i = first; i < list.size(); ++i) {
    // Negative tiles stay -1 so tile_of rejects them; the others are remapped before the bounds
    // check.
    const std::int32_t tile = list[i].tile < 0 ? -1 : remap_trunk_tile(list[i].tile);
    if (tile_of(tiles, tile) != nullptr) draws.push_back({tile, list[i].x, list[i].y});
  }
  if (extend_columns) extend_tile_columns(draws, tiles);
  RenderTarget target = make_frame_target(frame);
  for (const TileDraw& d : draws) {
    if (const formats::Sprite* sprite = tile_of(tiles, d.tile)) {
      target.draw_sprite(*sprite, palette, static_cast<float>(d.x), static_cast<float>(d.y), false);
    }
  }
}

void draw_placement_offset(FrameBuffer& frame, const prepare::TilePlacement& placement,
                           const std::vector<formats::Sprite>& tiles, const std::vector<formats::Rgb>& palette,
                           std::int32_t dy) {
  if (placement.tile < 0) return;
  if (const formats::Sprite* sprite = tile_of(tiles, remap_trunk_tile(placement.tile))) {
    draw_sprite_native(frame, *sprite, palette, placement.x, placement.y + dy);
  }
}

void draw_descent_bubbles(DescentStage& stage, std::int32_t b) {
  // b is mixed with a fixed multiplier into a jitter j from 0 to 7, the same for the same b.
  const std::uint32_t h = (static_cast<std::uint32_t>(b) * static_cast<std::uint32_t>(-34383)) >> 16;
  const std::int32_t j = static_cast<std::int32_t>(h % 8);
  // The two bubble sprites alternate each step, in opposite phase.
  const std::int32_t s0 = kBubbleSprite + b % 2;
  const std::int32_t s1 = kBubbleSprite + (b + 1) % 2;
  FrameBuffer& f = *stage.frame;
  // For the first 20 steps (80 frames) two bubbles are drawn here, later five; the one at x 111 is
  // always drawn.
  if (b < 20) {
    sprite_at(f, stage, s1, 33, 176 + (j ^ 6));
    sprite_at(f, stage, s0, 95, 173 + (j ^ 5));
  } else {
    sprite_at(f, stage, s0, 33, 175 + j);
    sprite_at(f, stage, s1, 49, 172 + (j ^ 7));
    sprite_at(f, stage, s0, 65, 176 + (j ^ 6));
    sprite_at(f, stage, s1, 79, 173 + (j ^ 6));
    sprite_at(f, stage, s0, 95, 175 + (j ^ 5));
  }
  sprite_at(f, stage, s1, 111, 177 + (j ^ 5));
}

bool descent_fall(DescentStage& stage) {
  if (!has_screens(stage, kDescentFromScreen)) return true;
  const FrameBuffer background = screen_background(stage, kDescentFromScreen, kTrunkTileCount);
  // Outside enhanced mode n is 172, so all 176 frames run and the last four hold dy at 172. In
  // enhanced mode n is 200 minus the topmost trunk or player row: with a top of 60, n is 140 and
  // the fall stops once that row reaches the bottom.
  std::int32_t n = kFallDepth;
  if (stage.enhanced) {
    std::int32_t top = stage.world->player_y;
    const auto& trunk = placements(stage, kDescentFromScreen);
    for (std::int32_t t = 0; t < kTrunkTileCount; ++t) top = std::min(top, trunk[static_cast<std::size_t>(t)].y);
    n = std::min(200 - top, kFallDepth);
  }
  for (std::int32_t i = 0; i < kFallFrames; ++i) {
    if (n < kFallDepth && i >= n) break;
    *stage.frame = background;
    draw_trunk(*stage.frame, stage, std::min(i, kFallDepth));
    if (!show(stage)) return false;
  }
  return true;
}

void compose_scroll_rows(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& upper,
                         const std::vector<std::uint8_t>& lower, std::int32_t width, std::int32_t k) {
  const std::size_t row = static_cast<std::size_t>(width) * 4u;
  out.assign(row * kNativeHeight, 0);
  // c = trunc(k / 36 * -200). k = 1 gives -5, k = 18 gives -100, k = 36 gives -200. At k = 18,
  // rows 0..99 come from upper rows 100..199 and rows 100..199 from lower rows 0..99.
  const std::int32_t c = static_cast<std::int32_t>(k / static_cast<double>(kDescentScrollSteps) * -200.0);
  for (std::int32_t r = 0; r < kNativeHeight; ++r) {
    const std::int32_t from = r - c;
    const std::vector<std::uint8_t>& src = from <= kNativeHeight - 1 ? upper : lower;
    const std::int32_t src_row = from <= kNativeHeight - 1 ? from : from - kNativeHeight;
    // Rows whose source is out of range or too small stay black from the assign above.
    if (src_row < 0 || src_row >= kNativeHeight || src.size() < row * kNativeHeight) continue;
    std::memcpy(out.data() + row * static_cast<std::size_t>(r), src.data() + row * static_cast<std::size_t>(src_row), row);
  }
}

bool descent_scroll(DescentStage& stage) {
  if (!has_screens(stage, kDescentToScreen)) return true;
  const FrameBuffer upper = screen_background(stage, kDescentFromScreen, kTrunkTileCount);
  // The lower picture shows screen 18 with the trunk and player 80 rows higher than on screen 17.
  // Stage 3 starts at dy -80, so its first frame matches the end of the scroll.
  FrameBuffer lower = screen_background(stage, kDescentToScreen, 0);
  RenderTarget target = make_frame_target(lower);
  for (std::int32_t t = 0; t < kTrunkTileCount; ++t) {
    const prepare::TilePlacement& p = placements(stage, kDescentFromScreen)[static_cast<std::size_t>(t)];
    const formats::Sprite* sprite = p.tile < 0 ? nullptr : tile_of(*stage.tiles, remap_trunk_tile(p.tile));
    if (sprite != nullptr) target.draw_sprite(*sprite, *stage.palette, static_cast<float>(p.x), static_cast<float>(p.y - 80), false);
  }
  if (!stage.sprites->empty()) {
    target.draw_sprite(stage.sprites->front(), *stage.palette, static_cast<float>(stage.world->player_x),
                       static_cast<float>(stage.world->player_y - 80), false);
  }
  // k runs from 1 to kDescentScrollSteps, ending fully on the lower picture.
  for (std::int32_t k = 1; k <= kDescentScrollSteps; ++k) {
    compose_scroll_rows(stage.frame->rgba, upper.rgba, lower.rgba, kNativeWidth, k);
    if (!show(stage)) return false;
  }
  return true;
}

bool descent_arrive(DescentStage& stage) {
  if (!has_screens(stage, kDescentToScreen)) return true;
  const FrameBuffer background = screen_background(stage, kDescentToScreen, 0);
  for (std::int32_t i = 0; i < kArriveFrames; ++i) {
    FrameBuffer& f = *stage.frame;
    f = background;
    // dy = min(i - 80, 0): from -80 at frame 0, up to 0 at frame 80, then held for the last four
    // frames.
    draw_trunk(f, stage, std::min(i - kArriveRise, 0));
    // b advances every 4 frames, from 0 to 20.
    const std::int32_t b = i / 4;
    // For the first 80 frames, the descent points shift two of the three bubbles.
    if (i < kArriveRise) {
      const systems::DescentPoint& d = stage.world->descent_points[static_cast<std::size_t>(std::min(b, 19))];
      const std::int32_t s = kBubbleSprite + b % 2;
      sprite_at(f, stage, s, 49, 175 + d.x);
      sprite_at(f, stage, kBubbleSprite + 1 + b % 2, 65, 170 + d.y);
      sprite_at(f, stage, s, 79, 178);
    }
    if (stage.enhanced) draw_descent_bubbles(stage, b);
    // Floor tiles are drawn last, over the trunk and the bubbles.
    floor_tile(f, stage, 0, 16);
    floor_tile(f, stage, 1, 32);
    floor_tile(f, stage, 1, 80);
    floor_tile(f, stage, 1, 128);
    if (!show(stage)) return false;
  }
  return true;
}

}  // namespace vardoke::presentation
