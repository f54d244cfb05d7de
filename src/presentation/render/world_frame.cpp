/*
 * Builds one world frame into a render target: the still layers (background, tile draws and
 * mirrored band) and then the entities under an optional bottom clip. On a whole HD canvas with no
 * background hook, the still layers come from a keyed cache of upscaled backgrounds instead of
 * being drawn. render_native_background draws those same layers at scale 1, and it is what the
 * cache upscales, so cached and directly drawn backgrounds start from one picture.
 */
#include "presentation/render/world_frame.h"

#include <algorithm>
#include <cstring>

#include "enhance/upscale.h"
#include "presentation/render/background_cache.h"
#include "presentation/render/entity_layer.h"
#include "presentation/render/spare_buffers.h"
#include "presentation/render/still_layers.h"

namespace vardoke::presentation {
namespace {

std::vector<std::uint8_t> upscaled_background(const systems::SystemsState& s, const LevelRenderAssets& a,
                                              std::int32_t scale, const std::string& profile) {
  // The buffer holds the native picture times the scale squared, with a scale below 1 counted as
  // 1; for example 320x200 at scale 3 gives 320*200*4*9 = 2,304,000 bytes.
  std::vector<std::uint8_t> out = take_spare_buffer(static_cast<std::size_t>(kNativeWidth) * kNativeHeight * 4u *
                                                    static_cast<std::size_t>(std::max(scale, 1) * std::max(scale, 1)));
  enhance::upscale_rgba_into(render_native_background(s, a), kNativeWidth, kNativeHeight, scale, profile, out);
  return out;
}

// The whole canvas from the background cache: a hit is moved to the front (and checked once when
// verifying), a miss is made and inserted.
void copy_cached_background(RenderTarget& t, const systems::SystemsState& s, const LevelRenderAssets& a) {
  const std::string& profile = *t.hd_profile;
  const std::uint64_t key = background_cache_key(s, a, t.scale, profile);
  if (CachedBackground* hit = find_cached_background(key)) {
    // The flag is set before the comparison, so each entry is re-rendered and compared at most
    // once, however often it is hit.
    if (bg_cache_verify_enabled() && !hit->verified) {
      hit->verified = true;
      report_bg_cache_verify(s.screen, upscaled_background(s, a, t.scale, profile) == hit->rgba);
    }
    use_cached_background(key);
  } else {
    insert_cached_background(key, upscaled_background(s, a, t.scale, profile));
  }
  // The entry is looked up again after the branch, so a hit and a freshly inserted entry are read
  // the same way.
  const std::vector<std::uint8_t>& rgba = find_cached_background(key)->rgba;
  const std::size_t room = static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4;
  // The copy stops at whichever is smaller, the target's room or the cached picture.
  std::memcpy(t.pixels, rgba.data(), std::min(room, rgba.size()));
}

}  // namespace

void draw_still_layers(RenderTarget& t, const systems::SystemsState& s, const LevelRenderAssets& a) {
  draw_background(t, s, a);
  draw_tile_draws(t, s, a);
  draw_mirror_band(t, a);
}

std::vector<std::uint8_t> render_native_background(const systems::SystemsState& s, const LevelRenderAssets& a) {
  FrameBuffer frame;
  RenderTarget t = make_frame_target(frame);
  draw_still_layers(t, s, a);
  return std::move(frame.rgba);
}

void compose_world_frame(RenderTarget& t, const systems::SystemsState& s, const LevelRenderAssets& a,
                         bool draw_player, const BackgroundHook& hook) {
  t.clip_bottom = kUnbounded;
  // The products are taken in 64 bits, so a large scale cannot overflow the comparison.
  const bool whole_canvas = static_cast<std::int64_t>(t.width) == std::int64_t{kNativeWidth} * t.scale &&
                            static_cast<std::int64_t>(t.height) == std::int64_t{kNativeHeight} * t.scale;
  // A hook must draw between the background and the tiles, which an already merged cached picture
  // cannot allow, so hooked frames always draw their layers directly.
  if (t.hd() && !hook && whole_canvas) {
    copy_cached_background(t, s, a);
  } else {
    draw_background(t, s, a);
    if (hook) hook(t);
    draw_tile_draws(t, s, a);
    draw_mirror_band(t, a);
  }
  // clip_bottom was reset to unbounded above, so only a secret area clips the entities; at scale 2
  // the clip is row 338.
  if (s.secret_flag != 0) t.clip_bottom = kSecretAreaFloor * t.scale;
  draw_entities(t, s, a, draw_player);
}

}  // namespace vardoke::presentation
