/*
 * Implements the play screen's surface. Construction loads the HD font and makes the main texture.
 * Frames reach the main or wide texture whole, through upload_frame, which upscales native frames,
 * or as dirty rectangles through upload_dirty. Each texture's UploadRecord remembers which canvas
 * it holds, so rectangles only ever patch that same canvas's previous picture. With dirty
 * verification on, the record keeps a byte copy patched like the texture, and verify_dirty
 * compares it with the full canvas, counting mismatches reported at destruction.
 */
#include "presentation/display/level_surface.h"

#include <cstdio>
#include <cstring>

#include "enhance/upscale.h"
#include "presentation/display/clock.h"
#include "presentation/display/opaque_texture.h"
#include "presentation/render/render_switches.h"
#include "presentation/display/stage_timing.h"
#include "presentation/render/upload_rects.h"
#include "presentation/display/window.h"
#include "presentation/render/frame_buffer.h"

namespace vardoke::presentation {
namespace {

constexpr int kHudTextPixels = 8;
// Only the first five mismatches print a location; later ones are only counted.
constexpr int kMismatchesPrinted = 5;
constexpr int kToastY = 40;

constexpr HudRgb kToastOk{235, 235, 235};
constexpr HudRgb kToastFailed{210, 55, 45};

}  // namespace

LevelSurface::LevelSurface(SDL_Window* window_in, SDL_Renderer* renderer_in, bool hd_in, int scale_in,
                           std::string hd_profile_in, const std::string& font_file, int logical_width,
                           int logical_height, const std::string& font_dir, const std::string& font_override)
    : window(window_in),
      renderer(renderer_in),
      hd(hd_in),
      scale(scale_in < 1 ? 1 : scale_in),
      hd_profile(std::move(hd_profile_in)),
      logical{renderer_in, logical_width, logical_height},
      dirty_verify(render_switches.dirty_verify) {
  // A missing font is only reported; text_loaded then stays false for the run.
  if (hd && !load_hd_font(text, font_dir, scale, font_file, font_override)) {
    std::fprintf(stderr,
                 "hd-text: font \"%s\" not found - vector text/HUD disabled for this run.\n"
                 "         Searched: %s/fonts/, $VARDOKE_FONT, and the source-tree fallbacks.\n"
                 "         The font ships in the release's \"fonts\" folder next to the executable;\n"
                 "         restore it, or download the face from Google Fonts (OFL-licensed)\n"
                 "         and place it at fonts/%s.\n",
                 font_file.c_str(), font_dir.c_str(), font_file.c_str());
  }
  main_texture = create_opaque_texture(renderer, window, kNativeWidth * scale, kNativeHeight * scale);
}

LevelSurface::~LevelSurface() {
  // The verification totals are printed once, when the surface is destroyed.
  if (dirty_verify) {
    std::fprintf(stderr, "dirty-verify: checked=%lu partial=%lu mismatches=%lu\n",
                 static_cast<unsigned long>(verify_checked), static_cast<unsigned long>(verify_partial),
                 static_cast<unsigned long>(verify_mismatches));
  }
  if (main_texture != nullptr) SDL_DestroyTexture(main_texture);
  if (wide_texture_ != nullptr) SDL_DestroyTexture(wide_texture_);
}

// RGBA bytes of a texture for this native width at this scale: a 320-wide frame at scale 2 gives
// 640 * (2 * kNativeHeight) * 4.
std::size_t LevelSurface::texture_bytes(int native_width) const {
  return static_cast<std::size_t>(native_width) * static_cast<std::size_t>(scale) * kNativeHeight *
         static_cast<std::size_t>(scale) * 4u;
}

SDL_Texture* LevelSurface::wide_texture(int native_width) {
  // Reused only for the same width. A new width destroys the old texture and resets its record, so
  // a stale source cannot allow a partial upload.
  if (wide_texture_ != nullptr && wide_width == native_width) return wide_texture_;
  if (wide_texture_ != nullptr) SDL_DestroyTexture(wide_texture_);
  wide_texture_ = nullptr;
  wide_upload = UploadRecord{};
  wide_width = native_width;
  // A width below 1 leaves no wide texture and returns null.
  if (native_width < 1) return nullptr;
  wide_texture_ = create_opaque_texture(renderer, window, native_width * scale, kNativeHeight * scale);
  return wide_texture_;
}

void LevelSurface::remember_upload(SDL_Texture* texture, const void* bytes, std::size_t length, const void* source) {
  UploadRecord& record = record_for(texture);
  record.last_source = source;
  // The source is always recorded, but the byte copy only under verification, and valid marks the
  // copy usable.
  if (dirty_verify) {
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    record.verify_copy.assign(p, p + length);
    record.valid = true;
  }
}

void LevelSurface::upload_whole(SDL_Texture* texture, const std::vector<std::uint8_t>& canvas, int native_width,
                                const void* source) {
  update_opaque_texture(texture, nullptr, canvas.data(), native_width * scale * 4);
  remember_upload(texture, canvas.data(), canvas.size(), source);
}

SDL_Texture* LevelSurface::upload_frame(const std::vector<std::uint8_t>& pixels, int native_width, bool already_scaled) {
  const std::size_t native_bytes = static_cast<std::size_t>(native_width) * kNativeHeight * 4u;
  const bool scaled_shape = native_width >= 1 && pixels.size() == texture_bytes(native_width);
  const bool native_shape = native_width >= 1 && pixels.size() == native_bytes;
  // A native-sized or texture-sized frame is accepted, and already_scaled demands texture size. At
  // scale 1 the two sizes are the same.
  if (!(already_scaled ? scaled_shape : (native_shape || scaled_shape))) {
    std::fprintf(stderr, "video: frame of %zu bytes does not fit a %d-wide texture at scale %d; not shown\n",
                 pixels.size(), native_width, scale);
    return nullptr;
  }
  SDL_Texture* texture = texture_for(native_width);
  if (!already_scaled && scale > 1 && native_shape) {
    const std::vector<std::uint8_t> up = enhance::upscale_rgba(pixels, native_width, kNativeHeight, scale, hd_profile);
    update_opaque_texture(texture, nullptr, up.data(), native_width * scale * 4);
    // A null source never equals a canvas passed to upload_dirty, so the next dirty upload sends
    // the whole canvas.
    remember_upload(texture, up.data(), up.size(), nullptr);
    return texture;
  }
  upload_whole(texture, pixels, native_width, nullptr);
  return texture;
}

bool LevelSurface::upload_dirty(const std::vector<std::uint8_t>& canvas, int native_width,
                                const std::vector<PixelRect>* rects, const void* source) {
  if (native_width < 1 || canvas.size() != texture_bytes(native_width)) {
    std::fprintf(stderr, "video: canvas of %zu bytes does not fit a %d-wide texture at scale %d; not shown\n",
                 canvas.size(), native_width, scale);
    return false;
  }
  SDL_Texture* texture = texture_for(native_width);
  UploadRecord& record = record_for(texture);
  // With no rectangles, or a texture holding another canvas's picture, the whole canvas is
  // uploaded.
  if (rects == nullptr || record.last_source != source) {
    upload_whole(texture, canvas, native_width, source);
    return true;
  }
  const int tw = native_width * scale;
  const int th = kNativeHeight * scale;
  std::vector<PixelRect> reduced = *rects;
  reduce_upload_rects(reduced, tw, render_switches.dirty_upload_bands);
  const std::int64_t dirty = rects_area(reduced);
  // If the rectangles cover more than half the texture, one whole upload is used. For a 640 by 400
  // texture, 130000 dirty pixels give 260000 > 256000.
  if (2 * dirty > static_cast<std::int64_t>(tw) * th) {
    upload_whole(texture, canvas, native_width, source);
    return true;
  }
  const std::size_t pitch = static_cast<std::size_t>(tw) * 4u;
  for (const PixelRect& r : reduced) {
    if (r.empty()) continue;
    const SDL_Rect dst{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
    // Each rectangle uploads from its top-left byte in the canvas with the canvas pitch, so rows
    // are read in place.
    update_opaque_texture(texture, &dst, canvas.data() + static_cast<std::size_t>(r.y0) * pitch + static_cast<std::size_t>(r.x0) * 4u,
                      static_cast<int>(pitch));
  }
  if (dirty_verify) {
    ++verify_partial;
    // The copy is patched with exactly the uploaded rectangles, so verify_dirty finds pixels that
    // a missed rectangle left stale.
    if (record.valid && record.verify_copy.size() == canvas.size()) {
      for (const PixelRect& r : reduced) {
        for (std::int32_t y = r.y0; y < r.y1; ++y) {
          const std::size_t at = static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(r.x0) * 4u;
          std::memcpy(record.verify_copy.data() + at, canvas.data() + at, static_cast<std::size_t>(r.x1 - r.x0) * 4u);
        }
      }
    }
  }
  if (stats != nullptr && stats->enabled) {
    stats->dirty_partial += 1;
    stats->dirty_calls += static_cast<std::uint32_t>(reduced.size());
    stats->dirty_mpx += static_cast<double>(dirty) / 1000000.0;
  }
  return true;
}

void LevelSurface::verify_dirty(const std::vector<std::uint8_t>& canvas, int native_width) {
  if (!dirty_verify) return;
  SDL_Texture* texture = native_width == kNativeWidth ? main_texture : wide_texture_;
  // A wide width that does not match the current wide texture has no record to compare, so it is
  // skipped.
  if (texture == nullptr || (native_width != kNativeWidth && native_width != wide_width)) return;
  const UploadRecord& record = record_for(texture);
  if (!record.valid || record.verify_copy.size() != canvas.size()) return;
  ++verify_checked;
  if (record.verify_copy == canvas) return;
  ++verify_mismatches;
  if (verify_mismatches > kMismatchesPrinted) return;
  std::size_t i = 0;
  while (i < canvas.size() && canvas[i] == record.verify_copy[i]) ++i;
  // The first differing byte becomes pixel x and y at the texture's width.
  const std::size_t tw = static_cast<std::size_t>(native_width) * static_cast<std::size_t>(scale);
  std::fprintf(stderr, "dirty-verify: mismatch at present %lu, first stale pixel x=%d y=%d\n",
               static_cast<unsigned long>(verify_checked), static_cast<int>((i / 4) % tw), static_cast<int>((i / 4) / tw));
}

void LevelSurface::draw_main_texture(int x) {
  const SDL_Rect dst{x * scale, 0, kNativeWidth * scale, kNativeHeight * scale};
  render_screen_texture(renderer, main_texture, &dst);
}

const char* LevelSurface::toast_text() const {
  if (toast == nullptr || !toast->active) return nullptr;
  // Subtracting in unsigned 32 bits and reading the result as signed keeps the time left right
  // across a counter wrap.
  const auto left = static_cast<std::int32_t>(static_cast<std::uint32_t>(toast->until_ms) - process_clock().milliseconds());
  if (left <= 0) return nullptr;
  return toast->ok ? "Saved" : "Save failed";
}

std::optional<EnhancedHudLayout> LevelSurface::hd_hud_layout(const systems::SystemsState& state) {
  if (!text_loaded()) return std::nullopt;
  text.set_pixel_size(kHudTextPixels);
  EnhancedHudLayout layout = build_hud_layout([this](const std::string& t) { return text.text_width(t); }, state);
  if (const char* notice = toast_text()) {
    // Centred in the native width; a black copy one pixel down and right acts as a shadow.
    const std::int32_t x = (kNativeWidth - text.text_width(notice)) / 2;
    const HudRgb c = toast->ok ? kToastOk : kToastFailed;
    layout.texts.push_back({x + 1, kToastY + 1, notice, 0, 0, 0});
    layout.texts.push_back({x, kToastY, notice, c.r, c.g, c.b});
  }
  return layout;
}

void release_level_surface(std::unique_ptr<LevelSurface>& owner, std::unique_ptr<LevelSurface> next) {
  // The old surface is destroyed while the owner is empty, before the owner takes the next one.
  owner.reset();
  owner = std::move(next);
}

}  // namespace vardoke::presentation
