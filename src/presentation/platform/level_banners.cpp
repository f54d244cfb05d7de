/*
 * Draws the two level banners on an HD overlay canvas and tells the overlay when it may keep its
 * last picture. The banner clock is either the game's frame counter times the tick length or a
 * wall clock, chosen once at construction. `note_countdown` must run each unpaused frame so it can
 * catch the frame the intro countdown reaches its start value and stamp that moment.
 * `draw_level_banners` then measures elapsed time from that stamp, scales each line from native
 * rows to the canvas height, and puts the font's pixel size back afterwards. `banner_key` returns
 * 0 while either banner is animating, so the overlay is redrawn on every pass.
 */
#include "presentation/platform/level_banners.h"

#include <algorithm>
#include <cmath>

#include "core/tick_ms.h"
#include "presentation/level/level_table.h"
#include "presentation/menu/banner_fx.h"
#include "presentation/render/frame_buffer.h"

namespace vardoke::presentation {
namespace {

// The intro countdown value whose arrival starts "GET READY!".
constexpr std::int32_t kReadyCountdown = 17;
// Text sizes and rows are in native-height units; `draw_banner_text` scales them to the canvas.
constexpr std::int32_t kReadySize = 12;
constexpr std::int32_t kReadyY = 112;
// Rows the ready banner has risen by the end of its slide; the rise eases in quadratically.
constexpr float kReadySlide = 175.0f;
constexpr std::int32_t kFoodSize = 11;
constexpr std::int32_t kFoodY = 111;
// The food banner bobs up to 3 rows either way; at 0.006 rad per ms one full bob takes about 1047
// ms.
constexpr float kFoodBob = 3.0f;
constexpr float kFoodBobRate = 0.006f;

}  // namespace

// Both banners start with the same style string.
BannerFx::BannerFx(HdText* text_in, systems::SystemsState* state_in, const std::string& style, bool deterministic_in)
    : deterministic(deterministic_in), text(text_in), state(state_in), ready_style(style), food_style(style) {}

std::int32_t BannerFx::now_ms() const {
  // In deterministic runs time is the frame count in ticks, or 0 with no state. Otherwise the
  // clock's milliseconds are cut down to 32 bits.
  if (deterministic) return state != nullptr ? state->frame_counter * core::kTickMs : 0;
  return static_cast<std::int32_t>(clock->milliseconds());
}

void BannerFx::note_countdown() {
  if (state == nullptr) return;
  // Only the frame that changes the countdown to 17 starts the banner. A countdown resting at 17
  // does not restart it, because `last_countdown` already holds 17.
  if (state->intro_countdown == kReadyCountdown && last_countdown != kReadyCountdown) {
    ready_start_ms = now_ms();
    ready_active = true;
  }
  last_countdown = state->intro_countdown;
}

// Without a state the food banner never shows.
bool BannerFx::food_banner_due() const {
  return state != nullptr && food_short_at_exit(*state);
}

void draw_banner_text(HdText& text, const Canvas& canvas, std::int32_t size, std::int32_t y, const std::string& line,
                      const TextFx& effect) {
  const double h = canvas.height;
  // The font size follows the canvas height, rounded and at least 1. A canvas twice kNativeHeight
  // tall turns size 12 into 24.
  text.set_pixel_size(std::max(1, static_cast<std::int32_t>(size * h / kNativeHeight + 0.5)));
  // Width is measured after resizing, so the centring uses the scaled width.
  const std::int32_t w = text.text_width(line);
  text.draw_text_fx(canvas, canvas.width / 2 - w / 2, static_cast<std::int32_t>(y * h / kNativeHeight + 0.5), line, effect);
}

void draw_level_banners(BannerFx& fx, const Canvas& canvas) {
  // With no text face or state nothing is drawn, and the pixel size is left untouched.
  if (fx.text == nullptr || fx.state == nullptr || !fx.text->loaded()) return;
  if (fx.gameplay_frozen && fx.gameplay_frozen()) return;
  if (fx.suppressed) return;
  HdText& text = *fx.text;
  // Saved here and restored at the end, so other users of the shared HdText see their own size
  // again.
  const std::int32_t kept = text.pixel_size;
  const std::int32_t now = fx.now_ms();
  if (fx.ready_active) {
    const std::int32_t d = now - fx.ready_start_ms;
    // The ready banner is switched off here, in the drawing pass, the first time it is drawn past
    // its end time.
    if (d >= kReadyEndMs) {
      fx.ready_active = false;
    } else {
      std::int32_t offset = 0;
      if (d > kReadyHoldMs) {
        // f runs from 0 to 1 over the slide, and the offset is -175·f². At 225 ms into the slide f
        // is 0.5, giving -43.75, which truncates to -43 rows.
        const float f = std::min(1.0f, static_cast<float>(d - kReadyHoldMs) / static_cast<float>(kReadyEndMs - kReadyHoldMs));
        offset = static_cast<std::int32_t>(-kReadySlide * f * f);
      }
      // The effect's time is the seconds since the banner started.
      draw_banner_text(text, canvas, kReadySize, kReadyY + offset, "GET READY!",
                       banner_fx_params(fx.ready_style, static_cast<float>(d) / 1000.0f));
    }
  }
  if (fx.food_banner_due()) {
    // The offset is rounded into the range -3 to 3 rows around kFoodY.
    const auto offset = static_cast<std::int32_t>(std::lround(kFoodBob * std::sin(static_cast<float>(now) * kFoodBobRate)));
    draw_banner_text(text, canvas, kFoodSize, kFoodY + offset, "NOT ENOUGH FOOD!",
                     banner_fx_params(fx.food_style, static_cast<float>(now) / 1000.0f));
  }
  text.set_pixel_size(kept);
}

// Suppression wins even while a banner is active. Otherwise 0 means redraw every pass, and the
// fixed key lets the overlay keep its picture.
std::uint64_t banner_key(const BannerFx& fx) {
  if (fx.suppressed) return kStillBannersKey;
  if (fx.ready_active || fx.food_banner_due()) return 0;
  return kStillBannersKey;
}

}  // namespace vardoke::presentation
