// The native wide canvases the presenter offers: the plain wide picture, the black-barred one, the
// whole frame over the panorama (transitions, screenshots, the pause menu, the descent), and the
// seam tiles drawn over such a canvas.
#include <algorithm>
#include <cstring>

#include "presentation/render/entity_layer.h"
#include "presentation/render/widescreen/widened_picture.h"
#include "presentation/display/widescreen/widescreen_presenter.h"
#include "presentation/render/frame_buffer.h"

namespace vardoke::presentation {
namespace {


// Copies the 320x200 native picture into a canvas `w` columns wide, starting at column `m` of each
// row; any other native size leaves `out` untouched. `out` must already hold w x 200 RGBA pixels
// with m + 320 <= w. For example, with m = 40 and w = 400, row y lands at byte (y*400 + 40)*4.
void copy_centre(const FrameBuffer& native, std::int32_t m, std::int32_t w, std::vector<std::uint8_t>& out) {
  if (native.width != kNativeWidth || native.height != kNativeHeight) return;
  for (std::int32_t y = 0; y < kNativeHeight; ++y) {
    std::memcpy(out.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(m)) * 4,
                native.rgba.data() + static_cast<std::size_t>(y) * kNativeWidth * 4, kNativeWidth * 4);
  }
}

// A half-open span [x0, x1) of canvas columns that a seam tile covered, kept so the screen's own
// tiles can be redrawn over just those columns.
struct ColumnRange {
  std::int32_t x0 = 0, x1 = 0;
};

}  // namespace

// wrap_top is off only while a state exists with secret_flag set. A neighbour frame is passed only
// for a side that is on, so a side that is off gets null.
void WidescreenPresenter::compose_plain_wide(const FrameBuffer& native, std::vector<std::uint8_t>& out) const {
  WideCanvasParams p;
  p.background = background_for_screen();
  p.wrap_top = shell.state == nullptr || shell.state->secret_flag == 0;
  compose_wide_canvas(out, margin, native, left_on ? &left_frame : nullptr, right_on ? &right_frame : nullptr, p);
}

void WidescreenPresenter::compose_wide_or_black(const FrameBuffer& native, bool with_margins,
                                                std::vector<std::uint8_t>& out) const {
  if (with_margins) {
    compose_plain_wide(native, out);
    return;
  }
  // Opaque black: every byte is zeroed, then each fourth byte from index 3 (the alpha) is set to
  // 255 before the centre goes in.
  out.assign(static_cast<std::size_t>(canvas_width) * kNativeHeight * 4, 0);
  for (std::size_t i = 3; i < out.size(); i += 4) out[i] = 255;
  copy_centre(native, margin, canvas_width, out);
}

void WidescreenPresenter::compose_panorama_into(std::vector<std::uint8_t>& out) const {
  // Without a state or a level the canvas is all zero bytes, alpha included, and no panorama is
  // drawn.
  if (shell.state == nullptr || shell.level == nullptr) {
    out.assign(static_cast<std::size_t>(canvas_width) * kNativeHeight * 4, 0);
    return;
  }
  compose_panorama(*shell.state, shell.level->assets, margin, panorama_inputs(), out);
}

// The order matters: panorama, then the native centre over it, then seam tiles over the centre's
// edges with the screen's tiles and entities back on top, then the level-1 seam overlay last.
void WidescreenPresenter::compose_wide_frame(const FrameBuffer& native, std::vector<std::uint8_t>& out) {
  compose_panorama_into(out);
  copy_centre(native, margin, canvas_width, out);
  draw_seam_tiles(out.data(), true);
  if (shell.state != nullptr && shell.level != nullptr) {
    draw_level1_seam_overlay(*shell.state, shell.level->assets, margin, canvas_width, out);
  }
}

void WidescreenPresenter::draw_seam_tiles(std::uint8_t* canvas, bool with_entities) {
  // Nothing to draw when all four lists are empty.
  if (left_seam_tiles.empty() && right_seam_tiles.empty() && left_bridge_tiles.empty() && right_bridge_tiles.empty()) {
    return;
  }
  if (canvas == nullptr || shell.level == nullptr || shell.state == nullptr) return;
  const LevelRenderAssets& a = shell.level->assets;
  const std::int32_t m = margin;
  RenderTarget t;
  t.pixels = canvas;
  t.width = canvas_width;
  t.height = kNativeHeight;
  t.x_offset = m;
  std::vector<ColumnRange> ranges;
  // A left tile is drawn 320 columns to the left and clipped from the centre's left edge m to its
  // own right edge. A right tile is drawn 320 to the right and clipped from its left edge to the
  // centre's right edge. So only the part that overhangs into the centre is painted. Example: a
  // left tile at d.x = 310, 16 wide, gives x0 = m and x1 = m + 6, so six columns are drawn.
  const auto draw = [&](const TileDraw& d, bool from_left) {
    if (d.tile < 0 || static_cast<std::size_t>(d.tile) >= a.tiles.size()) return;
    const std::int64_t tw = a.tiles[static_cast<std::size_t>(d.tile)].width;
    const std::int64_t x0 = from_left ? m : static_cast<std::int64_t>(m) + kNativeWidth + d.x;
    const std::int64_t x1 = from_left ? static_cast<std::int64_t>(m) + d.x + tw - kNativeWidth : m + kNativeWidth;
    // A tile that does not reach the centre draws nothing and records no range.
    if (x0 >= x1) return;
    // The int64 bounds are clamped before narrowing, so extreme positions cannot wrap round in
    // int32.
    const ColumnRange r{static_cast<std::int32_t>(std::clamp<std::int64_t>(x0, -kUnbounded, kUnbounded)),
                        static_cast<std::int32_t>(std::clamp<std::int64_t>(x1, -kUnbounded, kUnbounded))};
    t.clip_left = r.x0;
    t.clip_right = r.x1;
    const std::int64_t x = static_cast<std::int64_t>(d.x) + (from_left ? -kNativeWidth : kNativeWidth);
    t.draw_sprite(a.tiles[static_cast<std::size_t>(d.tile)], a.palette, static_cast<float>(x), static_cast<float>(d.y), false);
    ranges.push_back(r);
  };
  for (const TileDraw& d : left_seam_tiles) draw(d, true);
  for (const TileDraw& d : right_seam_tiles) draw(d, false);
  for (const TileDraw& d : left_bridge_tiles) draw(d, true);
  for (const TileDraw& d : right_bridge_tiles) draw(d, false);
  // Tile draws below extra_draw_count are skipped; a negative count counts as 0, and one beyond
  // the list leaves none.
  const std::size_t first = std::min(static_cast<std::size_t>(std::max(a.extra_draw_count, 0)), a.tile_draws.size());
  for (const ColumnRange& range : ranges) {
    // Each range is cut to the centre's columns before the screen's tiles and entities are drawn
    // again inside it.
    const std::int32_t x0 = std::max(range.x0, m);
    const std::int32_t x1 = std::min(range.x1, m + kNativeWidth);
    if (x0 >= x1) continue;
    t.clip_left = x0;
    t.clip_right = x1;
    t.tick_frame = true;
    for (std::size_t i = first; i < a.tile_draws.size(); ++i) {
      const TileDraw& d = a.tile_draws[i];
      if (d.tile < 0 || static_cast<std::size_t>(d.tile) >= a.tiles.size()) continue;
      t.draw_sprite(a.tiles[static_cast<std::size_t>(d.tile)], a.palette, static_cast<float>(d.x), static_cast<float>(d.y),
                    false);
    }
    if (with_entities) {
      t.tick_frame = false;
      // The player is clipped to the same columns, so only the covered strip is repainted.
      t.player_clip_left = x0;
      t.player_clip_right = x1;
      draw_entities(t, *shell.state, a, false);
    }
  }
}

}  // namespace vardoke::presentation
