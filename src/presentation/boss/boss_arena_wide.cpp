// The boss arena in a widescreen HD window: the arena picture continued into the side margins and
// upscaled once, the sprites drawn over it through a target as wide as the window's picture (so they
// may leave the arena), redrawn and uploaded only where they changed.
#include <algorithm>
#include <cstring>

#include "enhance/upscale.h"
#include "presentation/boss/boss_arena_presenter.h"
#include "presentation/display/stage_timing.h"
#include "presentation/render/widescreen/widened_picture.h"

namespace vardoke::presentation {
namespace {

// The margins mirror the arena's edges and fade to a tenth of their brightness at the window's edges.
constexpr float kMarginEdgeBrightness = 0.1f;

// A 320x200 frame holding the picture (black where it is short).
void copy_picture(const std::vector<std::uint8_t>& picture, FrameBuffer& out) {
  out = FrameBuffer();
  std::memcpy(out.rgba.data(), picture.data(), std::min(out.rgba.size(), picture.size()));
}

}  // namespace

bool BossArenaPresenter::wide_path_available() {
  return wide->active && surface->wide_texture(wide->canvas_width) != nullptr;
}

void BossArenaPresenter::compose_wide(const FrameBuffer& centre, const FrameBuffer* guide) {
  WideCanvasParams params;
  params.edge_brightness = kMarginEdgeBrightness;
  params.mirror_guide = guide;
  compose_wide_canvas(wide_native_, wide->margin, centre, nullptr, nullptr, params);
}

void BossArenaPresenter::rebuild_wide_background() {
  LevelSurface& sf = *surface;
  // The darkened health columns change the arena frame: the margins are made again then, so that
  // the bar drains in their mirror too.
  if (wide_background != nullptr && wide_background_margin == wide->margin &&
      wide_background_profile == sf.hd_profile && wide_background_frame_ == assets->frame_version) {
    return;
  }
  FrameBuffer centre;
  copy_picture(picture, centre);
  if (font_loaded()) {
    // The bar is painted by the HD HUD and never drains in the frame.
    compose_wide(centre, nullptr);
  } else {
    // The frame is the pristine picture with dark columns: the pristine one decides where the
    // mirror passes over black, so each drained column shows dark in the margin at once.
    FrameBuffer pristine;
    copy_picture(assets->arena_picture, pristine);
    compose_wide(centre, &pristine);
  }
  // A darkened column changes a few pixels: the upscaler patches them into the kept background.
  wide_background = &wide_upscaler_.upscale_frame(wide_native_, wide->canvas_width, sf.scale, sf.hd_profile);
  wide_background_margin = wide->margin;
  wide_background_profile = sf.hd_profile;
  wide_background_frame_ = assets->frame_version;
  wide_background_version += 1;
}

void BossArenaPresenter::prepare_wide_background() {
  wide->refresh();
  if (wide_path_available() && picture.size() >= kArenaRgbaBytes) rebuild_wide_background();
}

RenderTarget BossArenaPresenter::wide_target(std::vector<std::uint8_t>& pixels) {
  LevelSurface& sf = *surface;
  RenderTarget t;
  t.pixels = pixels.data();
  t.width = sf.scale * wide->canvas_width;
  t.height = sf.scale * kArenaHeight;
  t.scale = sf.scale;
  t.hd_cache = hd_cache;
  t.hd_profile = &sf.hd_profile;
  t.x_offset = wide->margin;
  t.tick_frame = false;
  t.use_smooth = smooth_pos.active;
  t.smooth_player_x = smooth_pos.x;
  t.smooth_player_y = smooth_pos.y;
  return t;
}

void BossArenaPresenter::present_wide_hd(const ArenaDraw& draw_fn, bool lives_digits, bool present) {
  StageScope whole(stats, &FrameStats::present_ms);
  if (!wide_path_available() || picture.size() < kArenaRgbaBytes) return;
  rebuild_wide_background();
  LevelSurface& sf = *surface;
  const std::int32_t w = sf.scale * wide->canvas_width;
  const std::int32_t h = sf.scale * kArenaHeight;
  const bool digits = lives_digits && !font_loaded();
  const DrawDirty sprites = [&](RenderTarget& t) {
    StageScope timer(stats, &FrameStats::fg_ms);
    if (draw_fn) draw_fn(t);
    if (digits) draw_digits(t);
  };
  const MakeDirtyTarget make_target = [this](std::vector<std::uint8_t>& pixels) { return wide_target(pixels); };
  const DirtySource source{wide_background, wide_background_version, w, h};
  static const std::vector<PixelRect> kNoExtra;
  const std::vector<PixelRect>* rects =
      redraw_dirty_regions(dirty_canvas, source, make_target, sprites, kNoExtra, true, stats);
  upload_and_show(dirty_canvas.canvas, lives_digits, present, true, rects);
  if (sf.dirty_verify) {
    verify_canvas_ = *wide_background;
    RenderTarget t = wide_target(verify_canvas_);
    sprites(t);
    sf.verify_dirty(verify_canvas_, wide->canvas_width);
  }
}

std::vector<std::uint8_t> BossArenaPresenter::render_wide_frame(const ArenaDraw& draw_fn) {
  std::vector<std::uint8_t> out;
  if (!wide_path_available() || picture.size() < kArenaRgbaBytes) return out;
  rebuild_wide_background();
  {
    StageScope copy(stats, &FrameStats::bg_copy_ms);
    out = *wide_background;
  }
  StageScope timer(stats, &FrameStats::fg_ms);
  RenderTarget t = wide_target(out);
  if (draw_fn) draw_fn(t);
  return out;
}

FrameBuffer BossArenaPresenter::wide_native_canvas(const ArenaDraw& draw_fn) {
  if (!wide_path_available() || picture.size() < kArenaRgbaBytes) return FrameBuffer(0, 0);
  FrameBuffer centre;
  copy_picture(picture, centre);
  FrameBuffer pristine;
  if (!font_loaded()) copy_picture(assets->arena_picture, pristine);
  compose_wide(centre, font_loaded() ? nullptr : &pristine);
  FrameBuffer out(wide->canvas_width, kArenaHeight);
  if (out.rgba.size() != wide_native_.size()) return FrameBuffer(0, 0);
  out.rgba = wide_native_;
  RenderTarget t = make_frame_target(out);
  t.x_offset = wide->margin;
  if (draw_fn) draw_fn(t);
  return out;
}

}  // namespace vardoke::presentation
