/*
 * Loads and draws the ending. make_ending_assets checks the two archive members and converts the
 * picture to RGBA; EndingCanvas draws the sprite at a given height over it, uploads the result to
 * the streaming texture and presents it. At scale 1 a whole native frame is rebuilt each time;
 * above it the constructor upscales the background once, and compose has redraw_dirty_regions draw
 * the sprite and uploads only the rectangles it reports. fade_out then blends the last picture
 * shown toward black while it lowers the music's fade level.
 */
#include "presentation/front/ending_canvas.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <mutex>

#include "core/number_text.h"
#include "enhance/upscale.h"
#include "formats/mat.h"
#include "formats/palette_rgba.h"
#include "formats/pc1.h"
#include "presentation/audio/sdl_audio.h"
#include "presentation/display/image_files.h"
#include "presentation/display/present.h"
#include "presentation/render/render_target.h"
#include "presentation/render/transition/fade_rgba.h"
#include "presentation/front/screen_input.h"

namespace vardoke::presentation {
namespace {

constexpr std::int32_t kSpriteX = 64;
// Steps 0 through 54, 55 in all; at 18 a second the fade lasts about 3.06 s.
constexpr int kFadeLastStep = 54;
constexpr Uint32 kFadeStepsPerSecond = 18;

// Row pitch in bytes of an RGBA texture scale times the native width: 320 * 4 * 2 = 2560 at scale
// 2.
int native_pitch(std::int32_t scale) { return kNativeWidth * 4 * scale; }

}  // namespace

EndingAssets make_ending_assets(const formats::CurArchive& vga) {
  EndingAssets assets;
  // Each missing or unusable member prints one line and returns the assets with ok still false.
  if (!vga.contains("COOL3.PC1") || !vga.contains("COOL2.MAT")) {
    std::fprintf(stderr, "ending: assets missing (COOL3.PC1 / COOL2.MAT not in FILESA.VGA)\n");
    return assets;
  }
  const formats::Pc1Image picture = formats::parse_pc1(vga.find("COOL3.PC1").data);
  // Only the width is checked; the height is taken as it comes.
  if (picture.width != kNativeWidth) {
    std::fprintf(stderr, "ending: COOL3.PC1 unexpected width\n");
    return assets;
  }
  std::vector<formats::Sprite> sheet = formats::parse_mat(vga.find("COOL2.MAT").data, "COOL2.MAT");
  if (sheet.empty()) {
    std::fprintf(stderr, "ending: COOL2.MAT has no sprites\n");
    return assets;
  }
  formats::indexed_to_rgba(picture.pixels, picture.palette, assets.background.rgba);
  // Only the first sprite of the sheet is kept.
  assets.sprite = std::move(sheet.front());
  assets.palette = picture.palette;
  assets.ok = true;
  return assets;
}

EndingCanvas::EndingCanvas(const EndingAssets& assets, SDL_Texture* texture, std::int32_t scale, std::string hd_profile,
                           bool unthrottled)
    : assets_(&assets), texture_(texture), scale_(scale), hd_profile_(std::move(hd_profile)), unthrottled_(unthrottled) {
  // The upscaled background is made once here and reused by compose for every position.
  if (scale_ > 1) {
    upscaled_background_ = enhance::upscale_rgba(assets.background.rgba, kNativeWidth, kNativeHeight, scale_, hd_profile_);
  }
}

void EndingCanvas::compose(std::int32_t y) {
  if (scale_ <= 1) {
    // Copying the whole background each time erases the sprite from its previous place.
    frame_ = assets_->background;
    draw_sprite_native(frame_, assets_->sprite, assets_->palette, kSpriteX, y);
    SDL_UpdateTexture(texture_, nullptr, frame_.rgba.data(), native_pitch(1));
    return;
  }
  const std::int32_t w = kNativeWidth * scale_;
  const std::int32_t h = kNativeHeight * scale_;
  const DirtySource source{&upscaled_background_, reinterpret_cast<std::uintptr_t>(&upscaled_background_), w, h};
  const MakeDirtyTarget make_target = [&](std::vector<std::uint8_t>& pixels) {
    RenderTarget target;
    target.pixels = pixels.data();
    target.width = w;
    target.height = h;
    target.scale = scale_;
    target.hd_cache = &hd_cache_;
    target.hd_profile = &hd_profile_;
    return target;
  };
  const DrawDirty draw = [&](RenderTarget& target) {
    target.draw_sprite(assets_->sprite, assets_->palette, static_cast<float>(kSpriteX), static_cast<float>(y), false);
  };
  const std::vector<PixelRect>* damage = redraw_dirty_regions(dirty_, source, make_target, draw, {}, true, nullptr);
  const int pitch = native_pitch(scale_);
  // A null damage list means the whole canvas is uploaded; otherwise only the listed rectangles
  // are.
  if (damage == nullptr) {
    SDL_UpdateTexture(texture_, nullptr, dirty_.canvas.data(), pitch);
    return;
  }
  for (const PixelRect& r : *damage) {
    if (r.empty()) continue;
    const SDL_Rect rect{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
    // Offset of the rectangle's top-left pixel in the canvas. The pitch stays the full canvas row,
    // so SDL steps over whole rows: at scale 2, x0 10 and y0 4 give (4 * 640 + 10) * 4 = 10280.
    const std::size_t offset = (static_cast<std::size_t>(r.y0) * static_cast<std::size_t>(w) + r.x0) * 4u;
    SDL_UpdateTexture(texture_, &rect, dirty_.canvas.data() + offset, pitch);
  }
}

EndingStatus EndingCanvas::show(EndingShow& ctx, std::int32_t y, std::int32_t delay_ms) {
  // Input is read before drawing, so a close or a finishing key wins, and the skip step ends the
  // scroll without drawing that position.
  const ScreenInput input = poll_screen_input(ctx.display->window);
  if (input == ScreenInput::Closed) return EndingStatus::Stop;
  if (input == ScreenInput::Finished) return EndingStatus::Finished;
  if (ctx.step == ctx.skip_step) return EndingStatus::Finished;
  compose(y);
  render_screen_texture(ctx.display->renderer, texture_, nullptr);
  // The screenshot is read from the back buffer before presenting; it then sets the session's quit
  // flag and stops the scroll.
  if (ctx.shot != nullptr && ctx.step == ctx.shot_step) {
    if (!save_renderer_image(ctx.display->renderer, ctx.shot)) std::fprintf(stderr, "ending: screenshot %s not written\n", ctx.shot);
    *ctx.quit = true;
    return EndingStatus::Stop;
  }
  present_renderer(ctx.display->renderer);
  // A zero delay, as the vsync-paced subframes pass, or an unthrottled run does not wait.
  if (delay_ms > 0 && !unthrottled_) SDL_Delay(static_cast<Uint32>(delay_ms));
  return EndingStatus::GoOn;
}

const std::vector<std::uint8_t>& EndingCanvas::shown_pixels() {
  // The size a shown picture has at this scale; a buffer of any other size means no position was
  // composed yet.
  const std::size_t size = static_cast<std::size_t>(kNativeWidth) * kNativeHeight * 4u * scale_ * scale_;
  const std::vector<std::uint8_t>& shown = scale_ <= 1 ? frame_.rgba : dirty_.canvas;
  if (shown.size() == size) return shown;
  // Skipped before the first position: nothing was drawn, the fade starts from black.
  black_.assign(size, 0);
  return black_;
}

void EndingCanvas::fade_out(SdlAudio* audio, DisplayHandles& display, bool& quit, const char* shot,
                            std::int32_t shot_step) {
  const Uint32 t0 = SDL_GetTicks();
  const std::vector<std::uint8_t>& source = shown_pixels();
  // Input is polled on each step, so a close stops the fade at once and leaves the picture where
  // it is.
  for (int i = 0; i <= kFadeLastStep; ++i) {
    if (poll_screen_input(display.window) == ScreenInput::Closed) return;
    const double t = static_cast<double>(i) / kFadeLastStep;
    // The music is lowered only when a music backend exists and host_music is false, under the
    // mixer's mutex; t runs from 0 to 1, so the level goes from 1 down to 0.
    if (audio != nullptr && audio->has_music_backend() && !audio->host_music) {
      const std::lock_guard<std::mutex> lock(audio->mixer_mutex);
      audio->fade.store(static_cast<float>(std::clamp(1.0 - t, 0.0, 1.0)));
    }
    fade_rgba(fade_buffer_, source, t);
    SDL_UpdateTexture(texture_, nullptr, fade_buffer_.data(), native_pitch(scale_));
    render_screen_texture(display.renderer, texture_, nullptr);
    if (shot != nullptr && i == shot_step) {
      if (!save_renderer_image(display.renderer, shot)) std::fprintf(stderr, "ending: screenshot %s not written\n", shot);
      quit = true;
      return;
    }
    present_renderer(display.renderer);
    if (!unthrottled_) {
      // Each step's deadline counts from the start, not from the previous step, so slow steps do
      // not add up: step 0 is due at t0 + 55 ms, step 54 at t0 + 3055 ms.
      const Uint32 due = t0 + (static_cast<Uint32>(i + 1) * 1000u) / kFadeStepsPerSecond;
      const Uint32 now = SDL_GetTicks();
      // Read as signed, a deadline already passed, even across the tick counter's wrap, gives no
      // delay instead of a very long one.
      if (static_cast<std::int32_t>(due - now) > 0) SDL_Delay(due - now);
    }
  }
}

}  // namespace vardoke::presentation
