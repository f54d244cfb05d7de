/*
 * Builds the widescreen picture of a screen. The native 320x200 background and tiles are composed,
 * together with the neighbour pictures or a background, into a canvas that is margin columns wider
 * on each side. Margins without a neighbour are then blackened or continued with repeated tile
 * runs, and special screens get their seam strip. Next, the neighbours' overhanging tiles and
 * bridge fills are laid over the seams, and the mirrored top band is redone across the full width.
 * panorama_cache_key hashes these inputs, and build_hd_panorama upscales the native canvas.
 */
#include "presentation/render/widescreen/panorama.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "enhance/upscale.h"
#include "presentation/level/screen_entry.h"
#include "presentation/render/fnv_words.h"
#include "presentation/render/background_cache.h"
#include "presentation/render/spare_buffers.h"
#include "presentation/render/still_layers.h"
#include "presentation/render/widescreen/widened_picture.h"
#include "presentation/render/widescreen/wide_tables.h"
#include "presentation/render/widescreen/margin_width.h"

namespace vardoke::presentation {
namespace {

constexpr std::int32_t kW = kNativeWidth;
constexpr std::int32_t kH = kNativeHeight;
constexpr std::uint64_t kWideTag = 1464419397;  // "WIDE" as a big-endian 32-bit number
constexpr std::int32_t kFirstCaveScreen = 100;
constexpr std::int32_t kMirrorBandRows = 9;
// The seam overlay looks for what covers the ground this far below the strip's top.
constexpr std::int32_t kSeamProbeRows = 9;

// Negative or out-of-range tile numbers give null, and every drawing helper here then skips the
// draw.
const formats::Sprite* tile_of(const LevelRenderAssets& a, std::int32_t tile) {
  if (tile < 0 || static_cast<std::size_t>(tile) >= a.tiles.size()) return nullptr;
  return &a.tiles[static_cast<std::size_t>(tile)];
}

void draw_tile(RenderTarget& t, const LevelRenderAssets& a, std::int32_t tile, std::int64_t x, std::int64_t y) {
  if (const formats::Sprite* s = tile_of(a, tile)) {
    t.draw_sprite(*s, a.palette, static_cast<float>(x), static_cast<float>(y), false);
  }
}

// A null list and an empty list both hash as a single 0 word. Each draw packs x into the high 32
// bits and y into the low 32 bits, so negative coordinates hash by their bit patterns.
void add_list(FnvWords& f, const std::vector<TileDraw>* list) {
  if (list == nullptr) {
    f.add(0);
    return;
  }
  f.add(list->size());
  for (const TileDraw& d : *list) {
    f.add_signed(d.tile);
    f.add((static_cast<std::uint64_t>(static_cast<std::uint32_t>(d.x)) << 32) | static_cast<std::uint32_t>(d.y));
  }
}

// This is a linear search, so repeat_margin_tiles costs the square of the draw count.
bool has_draw(const std::vector<TileDraw>& draws, std::int32_t tile, std::int64_t x, std::int64_t y) {
  return std::any_of(draws.begin(), draws.end(), [&](const TileDraw& d) { return d.tile == tile && d.x == x && d.y == y; });
}

// Writes opaque black over canvas columns from..to-1 on all 200 rows. out must hold width * 200
// pixels.
void fill_black(std::vector<std::uint8_t>& out, std::int32_t width, std::int32_t from, std::int32_t to) {
  for (std::int32_t r = 0; r < kH; ++r) {
    for (std::int32_t i = from; i < to; ++i) {
      std::uint8_t* p = out.data() + (static_cast<std::size_t>(r) * static_cast<std::size_t>(width) + static_cast<std::size_t>(i)) * 4;
      p[0] = p[1] = p[2] = 0;
      p[3] = 255;
    }
  }
}

struct SeamCase {
  bool level1_seam = false;
  bool level7_band = false;
  bool level3_corner = false;
};

// Step 5: runs of equal tiles that reach an edge without a neighbour go on into the margin.
void repeat_margin_tiles(RenderTarget& t, const systems::SystemsState& s, const LevelRenderAssets& a, std::int32_t m,
                         bool has_left, bool has_right, const SeamCase& sc) {
  for (const TileDraw& d : a.tile_draws) {
    const formats::Sprite* sprite = tile_of(a, d.tile);
    // Missing sprites are skipped, and so are zero-width ones, since the run loops would never
    // advance with them.
    if (sprite == nullptr || sprite->width == 0) continue;
    const std::int64_t g = sprite->width;
    const std::int64_t x = d.x;
    draw_tile(t, a, d.tile, x, d.y);
    const bool goes_right = has_draw(a.tile_draws, d.tile, x + g, d.y);
    const bool goes_left = has_draw(a.tile_draws, d.tile, x - g, d.y);
    const bool any_run = s.level == kRepeatAnyRunLevel;
    // Right extension needs the last tile of a run: no same tile one width further right, the tile
    // reaching column 320, and a same tile one width to the left unless the level repeats any
    // tile. A 32-wide tile at x 288 with margin 18 gets one copy at 320, because 352 is past 338.
    if (!has_right && !goes_right && x + g >= kW && (goes_left || any_run) &&
        !(sc.level3_corner && level3_corner_keeps_tile(d.tile))) {
      for (std::int64_t c = x + g; c < kW + m; c += g) draw_tile(t, a, d.tile, c, d.y);
    }
    // Left extension applies to a tile starting at or before column 0 but right of -m. Copies step
    // left until one starts at or beyond -m, so at least one copy is drawn: x 0, width 32 and
    // margin 18 draw only at -32.
    if (!has_left && !goes_left && -m < x && x <= 0 && (goes_right || any_run)) {
      for (std::int64_t c = x - g;; c -= g) {
        draw_tile(t, a, d.tile, c, d.y);
        if (c <= -m) break;
      }
    }
  }
}

void draw_list(RenderTarget& t, const LevelRenderAssets& a, const std::vector<TileDraw>* list, std::int64_t dx) {
  if (list == nullptr) return;
  for (const TileDraw& d : *list) draw_tile(t, a, d.tile, static_cast<std::int64_t>(d.x) + dx, d.y);
}

bool empty_list(const std::vector<TileDraw>* list) { return list == nullptr || list->empty(); }

// Step 7: the neighbours' overhanging tiles and the bridge fills, then the screen's own tiles on top.
void draw_seam_lists(RenderTarget& t, const LevelRenderAssets& a, std::int32_t m, const PanoramaInputs& in) {
  const std::int32_t lo = m;
  const std::int32_t hi = kW + m;
  // Clips are in canvas columns, and m..320+m is the native part. The seam lists, shifted one
  // screen left or right, therefore show only what overhangs into this screen.
  t.clip_left = lo;
  t.clip_right = hi;
  draw_list(t, a, in.left_seam, -kW);
  draw_list(t, a, in.right_seam, kW);
  // The left bridge may reach into the left margin and the right bridge into the right margin, but
  // neither may go past the native part on the other side.
  t.clip_left = -kUnbounded;
  draw_list(t, a, in.left_bridge, -kW);
  t.clip_left = lo;
  t.clip_right = kUnbounded;
  draw_list(t, a, in.right_bridge, kW);
  // When nothing was drawn over the seams, the tiles already on the canvas need no second pass.
  if (empty_list(in.left_seam) && empty_list(in.right_seam) && empty_list(in.left_bridge) && empty_list(in.right_bridge)) {
    return;
  }
  t.clip_left = lo;
  t.clip_right = hi;
  // Draws before extra_draw_count are not redrawn. The count is clamped to 0..size before it is
  // used as a starting index.
  const std::size_t first = std::min(static_cast<std::size_t>(std::max(a.extra_draw_count, 0)), a.tile_draws.size());
  for (std::size_t i = first; i < a.tile_draws.size(); ++i) {
    draw_tile(t, a, a.tile_draws[i].tile, a.tile_draws[i].x, a.tile_draws[i].y);
  }
}

}  // namespace

// x_offset shifts native coordinates by the margin, so native column 0 lands on canvas column
// margin. The canvas must already hold width * 200 pixels.
RenderTarget wide_canvas_target(std::vector<std::uint8_t>& canvas, std::int32_t width, std::int32_t margin) {
  RenderTarget t;
  t.pixels = canvas.data();
  t.width = width;
  t.height = kH;
  t.x_offset = margin;
  return t;
}

std::uint64_t panorama_cache_key(const systems::SystemsState& state, const LevelRenderAssets& assets, std::int32_t scale,
                                 const std::string& profile, std::int32_t margin, const PanoramaInputs& in) {
  FnvWords f;
  // Starting from the background key keeps the native picture's inputs in the hash. Anything else
  // that changes the composed canvas must be added below, or a cached panorama would be reused
  // when it no longer matches.
  f.h = background_cache_key(state, assets, scale, profile);
  f.add(kWideTag);
  f.add_signed(state.screen);
  f.add(in.generation);
  f.add_signed(margin);
  // Neighbour screens are hashed plus 1, so having no neighbour (0) differs from having neighbour
  // screen 0.
  f.add_signed(in.left != nullptr ? static_cast<std::int64_t>(in.left_screen) + 1 : 0);
  f.add_signed(in.right != nullptr ? static_cast<std::int64_t>(in.right_screen) + 1 : 0);
  f.add(in.background != nullptr ? 1 : 0);
  add_list(f, in.left_seam);
  add_list(f, in.right_seam);
  add_list(f, in.left_bridge);
  add_list(f, in.right_bridge);
  return f.h;
}

void compose_panorama(const systems::SystemsState& s, const LevelRenderAssets& a, std::int32_t margin,
                      const PanoramaInputs& in, std::vector<std::uint8_t>& out) {
  // The margin is clamped to the same range as widescreen_margin, so the canvas width w runs from
  // 320 to 560.
  const std::int32_t m = std::clamp<std::int32_t>(margin, 0, kMaxWideMargin);
  const std::int32_t w = kW + 2 * m;
  FrameBuffer native;
  {
    RenderTarget t = make_frame_target(native);
    draw_background(t, s, a);
    draw_tile_draws(t, s, a);
  }
  // The level 3 corner case applies only when there is no right neighbour.
  const SeamCase sc{level1_seam_screen(s.level, s.screen), level7_band_screen(s.level, s.screen),
                    level3_corner_screen(s.level, s.screen) && in.right == nullptr};
  WideCanvasParams p;
  p.background = in.background;
  p.wrap_top = s.secret_flag == 0;
  p.background_all_rows = sc.level1_seam && in.background != nullptr;
  p.black_bottom_right = sc.level3_corner;
  compose_wide_canvas(out, m, native, in.left, in.right, p);

  // Ordinary screens without a background picture get black margins wherever there is no
  // neighbour. Caves and secret areas keep what compose_wide_canvas left there.
  if (!a.has_background && s.secret_flag == 0 && s.screen < kFirstCaveScreen) {
    if (in.left == nullptr) fill_black(out, w, 0, m);
    if (in.right == nullptr) fill_black(out, w, kW + m, w);
  }
  // Tile runs are extended only when a side lacks a neighbour and the screen is neither the level
  // 1 seam nor the level 7 band screen. The clip keeps the runs out of any margin a neighbour
  // fills.
  if (!(in.left != nullptr && in.right != nullptr) && !sc.level1_seam && !sc.level7_band) {
    RenderTarget t = wide_canvas_target(out, w, m);
    t.clip_left = in.left != nullptr ? m : 0;
    t.clip_right = in.right != nullptr ? kW + m : w;
    repeat_margin_tiles(t, s, a, m, in.left != nullptr, in.right != nullptr, sc);
  }
  // The strip is drawn before the seam lists, so the seam lists draw over it.
  if (sc.level1_seam && in.right == nullptr) draw_level1_seam_overlay(s, a, m, w, out);
  {
    RenderTarget t = wide_canvas_target(out, w, m);
    draw_seam_lists(t, a, m, in);
  }
  // This runs last, so the band mirrors the finished canvas including the margins: row 0 receives
  // row 17, and row 8 receives row 9.
  if (a.mirror_top_band && a.has_background) {
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    for (std::int32_t i = 0; i < kMirrorBandRows; ++i) {
      std::memcpy(out.data() + static_cast<std::size_t>(i) * row,
                  out.data() + static_cast<std::size_t>(2 * kMirrorBandRows - 1 - i) * row, row);
    }
  }
}

std::vector<std::uint8_t> compose_panorama_from(const systems::SystemsState& state, const LevelRenderAssets& assets,
                                                std::int32_t margin, const PanoramaInputs& inputs) {
  std::vector<std::uint8_t> out;
  compose_panorama(state, assets, margin, inputs, out);
  return out;
}

std::vector<std::uint8_t> build_hd_panorama(const systems::SystemsState& state, const LevelRenderAssets& assets,
                                            std::int32_t margin, const PanoramaInputs& inputs, std::int32_t scale,
                                            const std::string& profile) {
  const std::vector<std::uint8_t> native = compose_panorama_from(state, assets, margin, inputs);
  const std::int32_t m = std::clamp<std::int32_t>(margin, 0, kMaxWideMargin);
  // The buffer is sized for the upscaled canvas using the same clamped margin. A scale below 1 is
  // sized as 1.
  std::vector<std::uint8_t> out = take_spare_buffer(static_cast<std::size_t>(kW + 2 * m) * kH * 4u *
                                                    static_cast<std::size_t>(std::max(scale, 1) * std::max(scale, 1)));
  enhance::upscale_rgba_into(native, kW + 2 * m, kH, scale, profile, out);
  return out;
}

void draw_level1_seam_overlay(const systems::SystemsState& s, const LevelRenderAssets& a, std::int32_t m,
                              std::int32_t canvas_width, std::vector<std::uint8_t>& out) {
  // Runs only on the level 1 seam screen, only when the seam tile exists, and only when out holds
  // the full canvas.
  if (!level1_seam_screen(s.level, s.screen) || a.tiles.size() <= static_cast<std::size_t>(kLevel1SeamTile)) return;
  if (out.size() < static_cast<std::size_t>(std::max(canvas_width, 0)) * kH * 4) return;
  std::vector<std::int64_t> xs;
  std::int64_t c = 0;
  for (const TileDraw& d : a.tile_draws) {
    if (d.tile != kLevel1SeamTile) continue;
    xs.push_back(d.x);
    // The strip's row is the y of the last seam tile draw in list order.
    c = d.y;
  }
  if (xs.empty()) return;
  std::sort(xs.begin(), xs.end());
  const std::int64_t tile_w = a.tiles[static_cast<std::size_t>(kLevel1SeamTile)].width;
  std::optional<std::int64_t> gap;
  for (std::size_t i = 1; i < xs.size(); ++i) {
    const std::int64_t step = xs[i] - xs[i - 1];
    // Finds the smallest positive step between sorted positions. Positions 0, 16 and 32 with a
    // 32-wide tile give a step of 16.
    if (step > 0 && (!gap || step < *gap)) gap = step;
  }
  // Without a positive gap the strip steps by its tile's width; a zero width would never advance.
  const std::int64_t d = gap ? std::min(*gap, tile_w) : tile_w;
  if (d < 1) return;
  // The probe row looks for other tiles at that row. The rightmost right edge among them (if below
  // 320) becomes the clip's left edge, so the strip is drawn only to the right of it.
  const std::int64_t probe = std::min<std::int64_t>(c + kSeamProbeRows, kH - 1);
  std::optional<std::int64_t> edge;
  for (const TileDraw& t : a.tile_draws) {
    const formats::Sprite* sprite = tile_of(a, t.tile);
    if (t.tile == kLevel1SeamTile || sprite == nullptr || sprite->width == 0 || sprite->height == 0) continue;
    if (t.y > probe || probe >= static_cast<std::int64_t>(t.y) + sprite->height) continue;
    const std::int64_t right = static_cast<std::int64_t>(t.x) + sprite->width;
    if (!edge || right > *edge) edge = right;
  }
  const std::int64_t e = edge && *edge < kW ? *edge : kW;
  RenderTarget t = wide_canvas_target(out, canvas_width, m);
  t.clip_left = static_cast<std::int32_t>(std::clamp<std::int64_t>(m + e, -kUnbounded, kUnbounded));
  t.clip_right = canvas_width;
  // Copies continue from the last seam tile while they start inside the canvas. With last x 288,
  // step 16, margin 18 and width 356, copies are drawn at 304, 320 and 336.
  for (std::int64_t x = xs.back() + d; m + x < canvas_width; x += d) draw_tile(t, a, kLevel1SeamTile, x, c);
}

void render_screen_panorama(const Loaded& level, std::int32_t screen, std::int32_t margin, const FrameBuffer* background,
                            std::vector<std::uint8_t>& out) {
  // Builds separate assets and state for the requested screen, so the level passed in is only
  // read. No neighbours or seam lists are given, so both margins are treated as having no
  // neighbour.
  LevelRenderAssets assets;
  systems::SystemsState state;
  build_screen_view(level, screen, assets, state);
  PanoramaInputs in;
  in.background = background;
  compose_panorama(state, assets, margin, in, out);
}

}  // namespace vardoke::presentation
