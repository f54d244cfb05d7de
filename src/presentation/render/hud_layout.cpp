/*
 * Turns the systems state into a resolution-free HUD layout of texts, framed bars and filled boxes
 * in the 320x200 space, then serves that layout to three consumers. build_hud_layout measures
 * label and value strings through the width callback and places each column relative to the widest
 * text before it. paint_hud_layout fills the bars and boxes into an RGBA canvas at the render
 * scale, and collect_hud_rects yields the same scaled rectangles in the same order.
 * hud_overlay_key hashes only the text items with the output geometry, since the bars and boxes
 * are painted into the canvas rather than the overlay.
 */
#include "presentation/render/hud_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "presentation/render/fnv_words.h"

namespace vardoke::presentation {
namespace {

// The inner width of a 41-wide bar less its one-pixel border on each side, so a full gauge box
// starting one column inside exactly fills it.
constexpr std::int32_t kFoodBarUnits = 39;
constexpr std::int32_t kEnergyFull = 10;
constexpr std::int32_t kScoreCap = 999999;
// Times of 10 and under take the warning colour.
constexpr std::int32_t kTimeWarningBelow = 11;

EnhancedHudLayout::Text text_at(std::int32_t x, std::int32_t y, std::string text, HudRgb colour = kHudText) {
  return {x, y, std::move(text), colour.r, colour.g, colour.b};
}

EnhancedHudLayout::Box box_at(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, HudRgb c) {
  return {x, y, w, h, c.r, c.g, c.b};
}

// Coordinates are 64-bit so scaled values cannot overflow before they are clamped to the canvas.
// Nothing is written when the canvas has no pixel buffer, the clamped rectangle is empty, or the
// buffer is shorter than width*height*4 bytes. Every written pixel is made fully opaque.
void fill(const Canvas& canvas, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, HudRgb c) {
  x0 = std::max<std::int64_t>(x0, 0);
  y0 = std::max<std::int64_t>(y0, 0);
  x1 = std::min<std::int64_t>(x1, canvas.width);
  y1 = std::min<std::int64_t>(y1, canvas.height);
  if (canvas.pixels == nullptr || x0 >= x1 || y0 >= y1) return;
  if (canvas.pixels->size() < static_cast<std::size_t>(canvas.width) * static_cast<std::size_t>(canvas.height) * 4u) return;
  for (std::int64_t y = y0; y < y1; ++y) {
    std::uint8_t* p = canvas.pixels->data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(canvas.width) +
                                               static_cast<std::size_t>(x0)) * 4u;
    for (std::int64_t x = x0; x < x1; ++x, p += 4) {
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = 255;
    }
  }
}

}  // namespace

// A two-segment linear ramp: 0 gives (210,55,45), 0.5 gives (235,200,45) and 1 gives (80,210,80).
// Channels are rounded by adding 0.5 and truncating, which is correct because every value here is
// non-negative.
HudRgb hud_colour_ramp(double x) {
  x = std::clamp(x, 0.0, 1.0);
  const auto channel = [](double v) { return static_cast<std::uint8_t>(static_cast<int>(v + 0.5)); };
  if (x < 0.5) {
    const double t = 2.0 * x;
    return {channel(210 + 25 * t), channel(55 + 145 * t), channel(45)};
  }
  const double t = 2.0 * (x - 0.5);
  return {channel(235 - 155 * t), channel(200 + 10 * t), channel(45 + 35 * t)};
}

// Labels sit at x 0, and values start 6 pixels past the wider of "Score" and "Food". The second
// column starts 24 pixels past the wider of the score text and the 41-wide food bar.
EnhancedHudLayout build_hud_layout(const HudTextWidth& width, const systems::SystemsState& s) {
  EnhancedHudLayout layout;
  char buf[32];
  const std::int32_t l1 = std::max(width("Score"), width("Food"));
  layout.texts.push_back(text_at(0, 10, "Score"));
  layout.texts.push_back(text_at(0, 21, "Food"));

  // The score is clamped to 0..999999 and printed as six zero-padded digits, so the buffer always
  // holds it.
  std::snprintf(buf, sizeof buf, "%06ld", static_cast<long>(std::clamp(s.score, 0, kScoreCap)));
  const std::int32_t ws = width(buf);
  layout.texts.push_back(text_at(l1 + 6, 10, buf));

  layout.bars.push_back({l1 + 6, 13, 41, 8});
  const std::int32_t food = std::min(s.food_count, systems::kFoodGaugeUnits);
  // The food count is rescaled to the 39 inner units and rounded; a full gauge gives all 39. A
  // zero or negative count gives no box, and the colour ramp clamps the fraction.
  const auto fill_units = static_cast<std::int32_t>(std::lround(static_cast<double>(food) * kFoodBarUnits / systems::kFoodGaugeUnits));
  if (fill_units > 0) {
    layout.boxes.push_back(box_at(l1 + 7, 14, fill_units, 6, hud_colour_ramp(static_cast<double>(food) / systems::kFoodGaugeUnits)));
  }

  const std::int32_t c2 = l1 + std::max(ws, 41);
  layout.texts.push_back(text_at(c2 + 24, 10, "Lives"));
  layout.texts.push_back(text_at(c2 + 24, 21, "Energy"));
  const std::int32_t l2 = std::max(width("Lives"), width("Energy"));
  // This equals c2 + 24 + l2 + 6, so the values keep the same 6-pixel gap after the widest of
  // "Lives" and "Energy" as in the first column.
  const std::int32_t vx = c2 + l2 + 30;
  std::snprintf(buf, sizeof buf, "%02d", std::max(s.lives, 0));
  layout.texts.push_back(text_at(vx, 10, buf));

  layout.bars.push_back({vx, 13, 41, 8});
  const std::int32_t energy = std::clamp(s.energy, 0, kEnergyFull);
  const HudRgb energy_colour = hud_colour_ramp(static_cast<double>(energy) / kEnergyFull);
  // The segments are 3 wide at a pitch of 4, starting one column in from the bar. Ten of them end
  // at vx+39, just inside the right border at vx+40.
  for (std::int32_t k = 0; k < energy; ++k) layout.boxes.push_back(box_at(vx + 1 + 4 * k, 14, 3, 6, energy_colour));

  std::snprintf(buf, sizeof buf, "%02d", std::max(s.timer, 0));
  const std::int32_t wt = width(buf);
  // The timer is right-aligned to end at x 318, and "Time" is placed to end 6 pixels before the
  // number.
  layout.texts.push_back(text_at(318 - wt, 10, buf, s.timer < kTimeWarningBelow ? kHudWarning : kHudText));
  layout.texts.push_back(text_at(312 - wt - width("Time"), 10, "Time"));
  return layout;
}

// Each native coordinate has `off` added and is then multiplied by s in 64 bits. A bar is drawn as
// four s-thick border strips plus its interior. Boxes come after the bars, so gauge fills
// overwrite bar interiors.
void paint_hud_layout(const Canvas& canvas, int s, const EnhancedHudLayout& layout, int off) {
  for (const auto& bar : layout.bars) {
    const std::int64_t x0 = std::int64_t{s} * (off + bar.x);
    const std::int64_t x1 = std::int64_t{s} * (off + bar.x + bar.w);
    const std::int64_t y0 = std::int64_t{s} * bar.y;
    const std::int64_t y1 = std::int64_t{s} * (bar.y + bar.h);
    fill(canvas, x0, y0, x1, y0 + s, kHudBorder);
    fill(canvas, x0, y1 - s, x1, y1, kHudBorder);
    fill(canvas, x0, y0, x0 + s, y1, kHudBorder);
    fill(canvas, x1 - s, y0, x1, y1, kHudBorder);
    fill(canvas, x0 + s, y0 + s, x1 - s, y1 - s, kHudInterior);
  }
  for (const auto& box : layout.boxes) {
    // Box channels are stored as int32 and narrowed to bytes here.
    const HudRgb c{static_cast<std::uint8_t>(box.r), static_cast<std::uint8_t>(box.g), static_cast<std::uint8_t>(box.b)};
    fill(canvas, std::int64_t{s} * (off + box.x), std::int64_t{s} * box.y, std::int64_t{s} * (off + box.x + box.w),
         std::int64_t{s} * (box.y + box.h), c);
  }
}

void collect_hud_rects(std::vector<PixelRect>& out, const EnhancedHudLayout& layout, std::int32_t s, std::int32_t m,
                       std::int32_t w, std::int32_t h) {
  const auto add = [&](std::int32_t x, std::int32_t y, std::int32_t rw, std::int32_t rh) {
    const PixelRect r{std::max(0, s * (m + x)), std::max(0, s * y), std::min(w, s * (m + x + rw)), std::min(h, s * (y + rh))};
    if (!r.empty()) out.push_back(r);
  };
  for (const auto& bar : layout.bars) add(bar.x, bar.y, bar.w, bar.h);
  for (const auto& box : layout.boxes) add(box.x, box.y, box.w, box.h);
}

// Words are folded in a fixed order: content, the four geometry values, then for each text its
// bytes, a 1, its position and its colour packed as 0xRRGGBB.
std::uint64_t hud_overlay_key(std::uint64_t content, const EnhancedHudLayout& layout, std::int32_t out_w,
                              std::int32_t out_h, std::int32_t margin, std::int32_t canvas_width) {
  if (content == 0) return 0;
  FnvWords h;
  h.add(content);
  for (const std::int32_t word : {out_w, out_h, margin, canvas_width}) h.add_signed(word);
  for (const auto& item : layout.texts) {
    for (const char c : item.text) h.add(static_cast<std::uint8_t>(c));
    // Marks where each string ends, so a character moving between neighbouring texts still changes
    // the hash.
    h.add(1);
    h.add_signed(item.x);
    h.add_signed(item.y);
    h.add((std::uint64_t{item.r} << 16) | (std::uint64_t{item.g} << 8) | item.b);
  }
  // A hash of 0 is mapped to 1, because 0 is reserved for "always redraw".
  return h.h == 0 ? 1 : h.h;
}

}  // namespace vardoke::presentation
