/*
 * Builds and plays the panorama slide between two screens in widescreen HD. build_panorama_strip
 * places four native screens side by side. The slots beyond the two screens come from real
 * neighbours, mirror images, background or panorama margins, and the tiles crossing screen edges
 * are repaired. run_panorama_transition then moves a canvas-wide window across that strip with
 * run_frame_loop. A ProgressiveUpscale makes the strip's HD columns. When paced, that work is
 * spread over the frames by a column budget, and the last picture repeats until the window is
 * ready. The native window is recorded each frame and the upscaled one is shown.
 */
#include "presentation/display/transition/transition_panorama.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "enhance/progressive_upscale.h"
#include "presentation/render/spare_buffers.h"
#include "presentation/render/widescreen/panorama.h"
#include "presentation/display/transition/transition_frames.h"
#include "presentation/render/widescreen/panorama_warm.h"
#include "presentation/render/widescreen/wide_seams.h"
#include "presentation/display/widescreen/widescreen_presenter.h"

namespace vardoke::presentation {
namespace {

constexpr std::int32_t kW = kNativeWidth;
constexpr std::int32_t kH = kNativeHeight;
constexpr std::int32_t kBackgroundRows = 152;  // the background picture shows above the ground
constexpr std::int32_t kLevel1 = 1;
constexpr std::int32_t kLevel5 = 5;
constexpr std::int32_t kLevel1LastSurface = 17;  // after it, level 1 shows its background picture
constexpr std::int32_t kLevel1SeamScreen = 18;
// The box around the player that the seam repairs must not cover.
constexpr std::int32_t kBoxLeft = 16, kBoxRight = 48, kBoxUp = 24, kBoxDown = 48;
// Strip columns a paced slide frame upscales at most; a frame whose window is not ready by then shows
// the last picture again, and the time left goes to the columns the window moves onto next.
constexpr std::int32_t kSlideColumnsPerFrame = 96;

// Byte offset of pixel (x, y) in an RGBA picture `width` pixels wide.
std::size_t offset(std::int32_t x, std::int32_t y, std::int32_t width) {
  return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4u;
}

// Columns [src_x, src_x + count) of a picture `src_w` wide into strip columns from dst_x, all rows
// from row 0 up to `rows`; alpha made opaque when asked.
void copy_columns(std::vector<std::uint8_t>& strip, std::int32_t dst_x, const std::uint8_t* src, std::int32_t src_w,
                  std::int32_t src_x, std::int32_t count, std::int32_t rows, bool opaque) {
  for (std::int32_t y = 0; y < rows; ++y) {
    std::uint8_t* d = strip.data() + offset(dst_x, y, kStripWidth);
    std::memcpy(d, src + offset(src_x, y, src_w), static_cast<std::size_t>(count) * 4u);
    if (!opaque) continue;
    for (std::int32_t i = 0; i < count; ++i) d[static_cast<std::size_t>(i) * 4u + 3u] = 255;
  }
}

// Fills the four slots of the strip for screens f .. f + 3; a is the screen left and b the one
// entered, given by to_native.
struct StripBuilder {
  TransitionShellCtx& ctx;
  std::int32_t a, b, f;
  const FrameBuffer& to_native;
  // Value-initialized, so slots or columns nothing writes stay all-zero.
  std::vector<std::uint8_t> strip = std::vector<std::uint8_t>(static_cast<std::size_t>(kStripWidth) * kH * 4u);

  // The presenter's background picture, only once it reports it ready.
  const FrameBuffer* background() const {
    const WidescreenPresenter* ws = ctx.widescreen;
    return ws != nullptr && ws->background_ready ? &ws->background_frame : nullptr;
  }
  void place(std::int32_t slot, std::int32_t screen) {
    // Screen b is taken from to_native rather than rendered again; other screens are rendered,
    // with the flag set for screen a.
    if (screen == b) {
      copy_columns(strip, slot * kW, to_native.rgba.data(), kW, 0, kW, kH, false);
      return;
    }
    FrameBuffer picture;
    if (ctx.render_screen) ctx.render_screen(screen, picture, screen == a);
    copy_columns(strip, slot * kW, picture.rgba.data(), kW, 0, kW, kH, false);
  }
  // Levels 1 and 5: the screen mirrored left to right, the background picture above the ground.
  void place_mirrored(std::int32_t slot, std::int32_t screen) {
    FrameBuffer picture;
    if (ctx.render_screen) ctx.render_screen(screen, picture, false);
    for (std::int32_t y = 0; y < kH; ++y) {
      // Column x takes the source's column kW - 1 - x, with alpha forced opaque.
      for (std::int32_t x = 0; x < kW; ++x) {
        std::uint8_t* d = strip.data() + offset(slot * kW + x, y, kStripWidth);
        std::memcpy(d, picture.rgba.data() + offset(kW - 1 - x, y, kW), 4);
        d[3] = 255;
      }
    }
    // The background's top kBackgroundRows rows overwrite the mirror, keeping their own alpha.
    if (const FrameBuffer* bg = background()) copy_columns(strip, slot * kW, bg->rgba.data(), kW, 0, kW, kBackgroundRows, false);
  }
  // Otherwise a margin of the screen's panorama: its left margin at the end of slot 0, its right
  // margin at the start of slot 3.
  void place_margin(std::int32_t slot, std::int32_t screen, bool left) {
    // m > 0 only when ctx.widescreen is set, which the dereference below relies on.
    const std::int32_t m = ctx.widescreen != nullptr ? ctx.widescreen->margin : 0;
    if (m <= 0 || !ctx.render_panorama) return;
    const bool has_background = ctx.widescreen->shell.has_background;
    std::vector<std::uint8_t> pano;
    ctx.render_panorama(screen, m, has_background ? background() : nullptr, pano);
    // Example: m = 80 gives pw = 480. The left margin (columns 0..80) lands at the slot's columns
    // 240..320, and the right margin (columns 400..480) at the slot's columns 0..80. The rest of
    // the slot keeps its zeros.
    const std::int32_t pw = kW + 2 * m;
    if (pano.size() < static_cast<std::size_t>(pw) * kH * 4u) return;
    if (left) {
      copy_columns(strip, slot * kW + kW - m, pano.data(), pw, 0, m, kH, true);
    } else {
      copy_columns(strip, slot * kW, pano.data(), pw, pw - m, m, kH, true);
    }
  }
};

// One screen's render assets and state, tied to its strip slot.
struct SlotView {
  std::int32_t slot = 0;
  LevelRenderAssets assets;
  systems::SystemsState state;
};

using ColumnRange = std::pair<std::int32_t, std::int32_t>;

void draw_tiles(RenderTarget& t, const LevelRenderAssets& a, const std::vector<TileDraw>& draws) {
  for (const TileDraw& d : draws) {
    // Draws whose tile index is out of range are skipped, and tile_width gives them 0.
    if (d.tile < 0 || static_cast<std::size_t>(d.tile) >= a.tiles.size()) continue;
    t.draw_sprite(a.tiles[static_cast<std::size_t>(d.tile)], a.palette, static_cast<float>(d.x), static_cast<float>(d.y), false);
  }
}

std::int32_t tile_width(const LevelRenderAssets& a, const TileDraw& d) {
  return d.tile >= 0 && static_cast<std::size_t>(d.tile) < a.tiles.size() ? a.tiles[static_cast<std::size_t>(d.tile)].width : 0;
}

// Ranges are clamped to the strip; empty ones are dropped.
void record(std::vector<ColumnRange>& ranges, std::int32_t x0, std::int32_t x1) {
  x0 = std::max(x0, 0);
  x1 = std::min(x1, kStripWidth);
  if (x0 < x1) ranges.emplace_back(x0, x1);
}

// Repairs the joins between slots. Tiles crossing a slot's edge are drawn into the neighbour slot,
// and tile runs are bridged across each join. Then each screen's later draws are redrawn over the
// touched columns, and finally the player's box is restored from screen b's picture.
void draw_strip_seams(StripBuilder& sb, bool slot0_real, bool slot3_real) {
  TransitionShellCtx& ctx = sb.ctx;
  if (!ctx.screen_view) return;
  std::vector<SlotView> views;
  // Slots 1 and 2 always get views, slots 0 and 3 only when they hold real screens. The outer
  // slots come last, so their spill is drawn over the middle ones'.
  for (const std::int32_t slot : {1, 2, 0, 3}) {
    if ((slot == 0 && !slot0_real) || (slot == 3 && !slot3_real)) continue;
    SlotView v;
    v.slot = slot;
    ctx.screen_view(sb.f + slot, v.assets, v.state);
    views.push_back(std::move(v));
  }
  RenderTarget t;
  t.pixels = sb.strip.data();
  t.width = kStripWidth;
  t.height = kH;
  std::vector<ColumnRange> dirty;
  for (const SlotView& v : views) {
    const std::int32_t base = v.slot * kW;
    t.x_offset = base;
    for (const bool right : {true, false}) {
      for (const TileDraw& d : edge_crossing_draws(v.assets.tile_draws, v.assets.tiles, right)) {
        const std::int32_t w = tile_width(v.assets, d);
        // The clip keeps only the part outside the slot: past its right edge for right-edge draws,
        // before its left edge otherwise.
        t.clip_left = right ? base + kW : -kUnbounded;
        t.clip_right = right ? kUnbounded : base;
        draw_tiles(t, v.assets, {d});
        if (right) record(dirty, base + kW, base + d.x + w);
        else record(dirty, base + d.x, base);
      }
    }
  }
  t.clip_left = -kUnbounded;
  t.clip_right = kUnbounded;
  const auto view_at = [&views](std::int32_t slot) -> const SlotView* {
    for (const SlotView& v : views) {
      if (v.slot == slot) return &v;
    }
    return nullptr;
  };
  // Each pair of adjacent slots with views gets bridge fills. They are drawn with the left slot's
  // tiles and offset, and their columns are marked dirty.
  for (std::int32_t k = 0; k + 1 < kStripSlots; ++k) {
    const SlotView* left = view_at(k);
    const SlotView* right = view_at(k + 1);
    if (left == nullptr || right == nullptr) continue;
    const std::vector<TileDraw> fills = bridge_tile_runs(left->assets.tile_draws, left->assets.extra_draw_count,
                                                         right->assets.tile_draws, right->assets.extra_draw_count,
                                                         left->assets.tiles);
    t.x_offset = k * kW;
    draw_tiles(t, left->assets, fills);
    for (const TileDraw& d : fills) record(dirty, k * kW + d.x, k * kW + d.x + tile_width(left->assets, d));
  }
  for (const ColumnRange& r : dirty) {
    for (const SlotView& v : views) {
      const std::int32_t x0 = std::max(r.first, v.slot * kW);
      const std::int32_t x1 = std::min(r.second, v.slot * kW + kW);
      if (x0 >= x1) continue;
      t.x_offset = v.slot * kW;
      t.clip_left = x0;
      t.clip_right = x1;
      // Only draws from extra_draw_count on are redrawn, clipped to where each dirty range meets
      // each slot; the count is clamped into the list's size.
      const auto first = static_cast<std::size_t>(std::clamp<std::int32_t>(v.assets.extra_draw_count, 0,
                                                                            static_cast<std::int32_t>(v.assets.tile_draws.size())));
      draw_tiles(t, v.assets, std::vector<TileDraw>(v.assets.tile_draws.begin() + static_cast<std::ptrdiff_t>(first),
                                                    v.assets.tile_draws.end()));
    }
  }
  // The box spans player_x - 16 .. player_x + 48 and player_y - 24 .. player_y + 48, clamped to
  // the screen. For (100, 150) that is columns 84..148 and rows 126..198.
  if (dirty.empty() || ctx.state == nullptr) return;
  const systems::SystemsState& s = *ctx.state;
  const std::int32_t x0 = std::max(s.player_x - kBoxLeft, 0);
  const std::int32_t x1 = std::min(s.player_x + kBoxRight, kW);
  const std::int32_t y0 = std::max(s.player_y - kBoxUp, 0);
  const std::int32_t y1 = std::min(s.player_y + kBoxDown, kH);
  // Screen b sits in slot b - f, and its picture is restored there from to_native.
  const std::int32_t slot = sb.b - sb.f;
  for (std::int32_t y = y0; y < y1 && x0 < x1; ++y) {
    std::memcpy(sb.strip.data() + offset(slot * kW + x0, y, kStripWidth), sb.to_native.rgba.data() + offset(x0, y, kW),
                static_cast<std::size_t>(x1 - x0) * 4u);
  }
}

// Upscales at most `budget` of the columns [first, end) not done yet, from the left; the columns made.
std::int32_t upscale_some(enhance::ProgressiveUpscale& upscale, std::int32_t first, std::int32_t end, std::int32_t budget) {
  // Example: budget 96 and window [100, 420) with columns 100..149 done. Columns 150..245 are
  // upscaled as one run and 96 is returned.
  first = std::max(first, 0);
  end = std::min(end, upscale.width);
  std::int32_t made = 0;
  for (std::int32_t c = first; c < end && made < budget;) {
    if (upscale.column_done(c)) {
      ++c;
      continue;
    }
    std::int32_t run_end = c;
    while (run_end < end && run_end - c < budget - made && !upscale.column_done(run_end)) ++run_end;
    upscale.upscale_columns(c, run_end);
    made += run_end - c;
    c = run_end;
  }
  return made;
}

// An empty range after clamping counts as done.
bool columns_done(const enhance::ProgressiveUpscale& upscale, std::int32_t first, std::int32_t end) {
  for (std::int32_t c = std::max(first, 0); c < std::min(end, upscale.width); ++c) {
    if (!upscale.column_done(c)) return false;
  }
  return true;
}

}  // namespace

std::vector<std::uint8_t> build_panorama_strip(TransitionShellCtx& ctx, std::int32_t a, std::int32_t b,
                                               const FrameBuffer& to_native) {
  // f = min(a, b) - 1 puts the two screens in slots 1 and 2.
  StripBuilder sb{ctx, a, b, std::min(a, b) - 1, to_native};
  // A picture not of native size, or no state, returns the all-zero strip.
  if (to_native.width != kW || to_native.height != kH || ctx.state == nullptr) return std::move(sb.strip);
  const systems::SystemsState& s = *ctx.state;
  const std::int32_t f = sb.f;
  sb.place(1, f + 1);
  sb.place(2, f + 2);
  const bool secret = s.secret_flag != 0;
  // An outer slot counts as real only when neighbour_screens names that same screen as the
  // neighbour of the inner one.
  const bool slot0_real = f >= 0 && neighbour_screens(s.level, f + 1, secret, ctx.screen_count).first == f;
  const bool slot3_real = f + 3 < ctx.screen_count && neighbour_screens(s.level, f + 2, secret, ctx.screen_count).second == f + 3;
  const bool mirrored = s.level == kLevel1 || s.level == kLevel5;
  if (slot0_real) {
    sb.place(0, f);
  } else if (mirrored) {
    sb.place_mirrored(0, f + 1);
  } else {
    sb.place_margin(0, f + 1, true);
  }
  if (slot3_real) {
    sb.place(3, f + 3);
  } else if (s.level == kLevel1 && f + 1 == kLevel1LastSurface && sb.background() != nullptr) {
    copy_columns(sb.strip, 3 * kW, sb.background()->rgba.data(), kW, 0, kW, kH, false);
  } else if (mirrored) {
    sb.place_mirrored(3, f + 2);
  } else {
    sb.place_margin(3, f + 2, false);
  }
  // This holds for f from 15 to 18, when screen 18 lies in the strip. The overlay starts at that
  // screen's slot, e.g. slot 3 for f = 15 and slot 0 for f = 18.
  if (s.level == kLevel1 && f <= kLevel1SeamScreen && f + 3 > kLevel1LastSurface && ctx.level != nullptr) {
    draw_level1_seam_overlay(s, ctx.level->assets, kW * (kLevel1SeamScreen - f), kStripWidth, sb.strip);
  }
  draw_strip_seams(sb, slot0_real, slot3_real);
  return std::move(sb.strip);
}

std::int32_t panorama_window_column(std::int32_t a, std::int32_t b, std::int32_t margin, std::int32_t canvas_width,
                                    double v) {
  const std::int32_t f = std::min(a, b) - 1;
  // Each end puts its screen in the middle with the margin on both sides. Example: a = 5, b = 6,
  // margin 80 gives f = 4, start 240 and end 560, so v = 0.5 yields 400.
  const std::int32_t start = (a - f) * kW - margin;
  const std::int32_t end = (b - f) * kW - margin;
  const auto x = static_cast<std::int32_t>(std::lround(std::min(v, 1.0) * (end - start) + start));
  // The clamp keeps the whole window inside the strip, also at v = 0 or 1.
  return std::clamp(x, 0, std::max(kStripWidth - canvas_width, 0));
}

void run_panorama_transition(TransitionShellCtx& ctx, std::int32_t from_screen, std::int32_t to_screen,
                             const FrameBuffer& to_native) {
  // Without a presenter, an HD profile or a running program, nothing is played; a canvas wider
  // than the strip is also skipped.
  if (ctx.widescreen == nullptr || ctx.hd_profile == nullptr || !ctx.still_running()) return;
  WidescreenPresenter& ws = *ctx.widescreen;
  const std::int32_t w = ws.canvas_width;
  const std::int32_t s = std::max(ctx.scale, 1);
  if (w > kStripWidth) return;
  const std::vector<std::uint8_t> strip = build_panorama_strip(ctx, from_screen, to_screen, to_native);
  // Both big buffers come from the spare shelf and go back to it: neither is cleared, since no frame
  // shows a column of them before it is made.
  const std::size_t strip_bytes = static_cast<std::size_t>(kStripWidth) * s * kH * s * 4u;
  // The upscaler reads the strip at scale s and writes into a spare buffer returned by
  // upscale_back.
  enhance::ProgressiveUpscale upscale(&strip, kStripWidth, kH, s, *ctx.hd_profile, take_spare_buffer(strip_bytes));
  const SpareBufferReturn upscale_back(upscale.output);
  std::vector<std::uint8_t> out = take_spare_buffer(static_cast<std::size_t>(w) * s * kH * s * 4u);
  const SpareBufferReturn out_back(out);
  // A native-size copy of the window, used only for recording.
  std::vector<std::uint8_t> window(static_cast<std::size_t>(w) * kH * 4u);
  // Paced slides spread the upscale over the frames; until the first window is ready the picture
  // shown before the slide stays.
  const bool paced = ctx.smooth && !ctx.unthrottled;
  // A previous canvas of the same size lets a paced slide repeat it while its first window is not
  // ready.
  const bool last_shown = paced && ws.dirty.canvas.size() == out.size();
  if (last_shown) out = ws.dirty.canvas;
  bool ready_once = false;
  // The direction of travel, where spare budget goes next.
  const std::int32_t ahead = to_screen > from_screen ? 1 : -1;
  ws.start_panorama_warm();
  run_frame_loop(ctx, slide_frame_count(ctx.smooth), slide_frame_ms(ctx), [&](const LoopStep& step) {
    // The warm job advances from the second frame on, with the slide's progress.
    if (step.i > 1 && ctx.widescreen != nullptr) advance_warm_with_transition(ctx.widescreen->warm_job, step.v);
    const std::int32_t x = panorama_window_column(from_screen, to_screen, ws.margin, w, step.v);
    for (std::int32_t y = 0; y < kH; ++y) {
      std::memcpy(window.data() + offset(0, y, w), strip.data() + offset(x, y, kStripWidth), static_cast<std::size_t>(w) * 4u);
    }
    // Recorded at native size with scale 1 and kind -1, so dump names carry no kind.
    record_transition_frame(ctx, TransitionSeries::Panorama, -1, window.data(), w, kH, 1);
    // Paced frames other than the last spend at most kSlideColumnsPerFrame columns on the window.
    // A ready window passes on its leftover budget to the columns just ahead, and an unready one
    // shows the last picture again.
    if (paced && step.v < 1.0 && (ready_once || last_shown)) {
      const std::int32_t left = kSlideColumnsPerFrame - upscale_some(upscale, x, x + w, kSlideColumnsPerFrame);
      const bool ready = columns_done(upscale, x, x + w);
      if (ready && left > 0) {
        (void)upscale_some(upscale, ahead > 0 ? x + w : x - left, ahead > 0 ? x + w + left : x, left);
      }
      if (!ready) {
        if (ctx.show_wide_frame) ctx.show_wide_frame(out);
        return;
      }
    }
    ready_once = true;
    // This completes any columns still missing. That covers the last frame, unpaced slides and the
    // first paced frame with no previous canvas, so each of these shows its whole window.
    upscale.upscale_columns(x, x + w);
    const std::int32_t ow = w * s;
    // Each of the kH * s output rows copies ow bytes' worth of pixels from the upscaled strip,
    // starting at column x * s.
    for (std::int32_t y = 0; y < kH * s; ++y) {
      std::memcpy(out.data() + offset(0, y, ow), upscale.output.data() + offset(x * s, y, kStripWidth * s),
                  static_cast<std::size_t>(ow) * 4u);
    }
    if (ctx.show_wide_frame) ctx.show_wide_frame(out);
  });
}

}  // namespace vardoke::presentation
