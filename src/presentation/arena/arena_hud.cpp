/*
 * Turns the HUD baked into the arena picture into pieces an HD HUD can redraw. The lit health bar
 * is copied out as a strip, then the bright text and the bar rows are overwritten from the rows
 * nine below. BossHud::paint_hd later draws the texts at output resolution and the strip scaled
 * pixel by pixel, up to the boss's current bar end. The lives number is formatted in one place for
 * the classic frame, the cached HD digits and the HD text.
 */
#include "presentation/arena/arena_hud.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "presentation/render/sprite_text.h"

namespace vardoke::presentation {
namespace {

// The strip takes picture rows 0..5, and paint_hd lays them on native rows 1..6.
constexpr std::int32_t kStripRows = 6;
constexpr std::int32_t kHudRows = 9;        // the text rows the erase looks at
// With rows 0..8 erased, the source rows are 9..17, which the erase never writes.
constexpr std::int32_t kBelow = 9;          // rows down to the clean copy
// The bar's last lit column; its frame stands one column further right, at 318.
constexpr std::int32_t kBarLast = 317;
constexpr std::int32_t kBarRows = 8;        // the bar's frame: rows 0..7
// All three channels must exceed this value: (200, 200, 190) counts as text, while (200, 200, 150)
// does not.
constexpr std::uint8_t kBright = 180;
constexpr formats::Rgb kHudText = {235, 235, 235};
constexpr formats::Rgb kBarBack = {18, 18, 30};
// The classic lives number: left edge, the row under its glyphs, and its palette colour.
constexpr std::int32_t kLivesX = 48;
constexpr std::int32_t kLivesBaseline = 8;
constexpr std::int32_t kLivesColour = 15;

// No bounds check, so callers test the picture's size first.
std::size_t at(std::int32_t x, std::int32_t y) {
  return (static_cast<std::size_t>(y) * kArenaWidth + static_cast<std::size_t>(x)) * 4;
}

std::int32_t r(double v) { return static_cast<std::int32_t>(v + 0.5); }

// Writes outside the canvas are dropped, and every written pixel is opaque.
void put(const Canvas& canvas, std::int32_t x, std::int32_t y, const std::uint8_t* rgb) {
  if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) return;
  std::uint8_t* px = canvas.pixels->data() + (static_cast<std::size_t>(y) * canvas.width + x) * 4;
  px[0] = rgb[0];
  px[1] = rgb[1];
  px[2] = rgb[2];
  px[3] = 255;
}

}  // namespace

std::vector<std::uint8_t> erase_bright_hud_text(const std::vector<std::uint8_t>& picture) {
  std::vector<std::uint8_t> out = picture;
  if (picture.size() < kArenaRgbaBytes) return out;
  // Brightness is taken from the untouched picture, so already erased pixels never spread the mark
  // further.
  bool bright[kHudRows][kArenaWidth] = {};
  for (std::int32_t y = 0; y < kHudRows; ++y) {
    for (std::int32_t x = 0; x < kArenaWidth; ++x) {
      const std::uint8_t* px = &picture[at(x, y)];
      bright[y][x] = px[0] > kBright && px[1] > kBright && px[2] > kBright;
    }
  }
  // A pixel is erased when it or any of its eight neighbours inside rows 0..8 is bright. This
  // grows each glyph by one pixel to cover its anti-aliased edge.
  for (std::int32_t y = 0; y < kHudRows; ++y) {
    for (std::int32_t x = 0; x < kArenaWidth; ++x) {
      bool marked = false;
      for (std::int32_t dy = -1; dy <= 1 && !marked; ++dy) {
        for (std::int32_t dx = -1; dx <= 1 && !marked; ++dx) {
          const std::int32_t ny = y + dy;
          const std::int32_t nx = x + dx;
          marked = ny >= 0 && ny < kHudRows && nx >= 0 && nx < kArenaWidth && bright[ny][nx];
        }
      }
      if (!marked) continue;
      std::memcpy(&out[at(x, y)], &picture[at(x, y + kBelow)], 3);
      out[at(x, y) + 3] = 255;
    }
  }
  return out;
}

HudStrip cut_health_bar_strip(std::vector<std::uint8_t>& picture) {
  HudStrip strip;
  // Only an exact 320x200 RGBA picture is cut; anything else returns the default strip with width
  // 0.
  if (picture.size() != kArenaRgbaBytes) return strip;
  // Scans row 0 from column 268 for the first greenish pixel, one whose green exceeds 60 and both
  // other channels. If none is found, x0 stays 272.
  for (std::int32_t x = 268; x <= kBarLast; ++x) {
    const std::uint8_t* px = &picture[at(x, 0)];
    if (px[1] > 60 && px[1] > px[0] && px[1] > px[2]) {
      strip.x0 = x;
      break;
    }
  }
  // For x0 = 272 this gives 317 + 1 - 272 = 46 columns.
  strip.width = std::max(kBarLast + 1 - strip.x0, 0);
  strip.pixels.resize(static_cast<std::size_t>(strip.width) * kStripRows * 4);
  for (std::int32_t y = 0; y < kStripRows; ++y) {
    std::memcpy(&strip.pixels[static_cast<std::size_t>(y) * strip.width * 4], &picture[at(strip.x0, y)],
                static_cast<std::size_t>(strip.width) * 4);
  }
  // The strip is copied before the erase, so it keeps the bar's original pixels.
  picture = erase_bright_hud_text(picture);
  for (std::int32_t y = 0; y < kStripRows; ++y) {
    for (std::int32_t x = strip.x0; x <= kBarLast; ++x) {
      std::memcpy(&picture[at(x, y)], &picture[at(x, y + kBelow)], 3);
      picture[at(x, y) + 3] = 255;
    }
  }
  return strip;
}

void format_lives(std::int32_t lives, char (&text)[3]) {
  // Out-of-range counts are clamped: -3 gives "00", 7 gives "07" and 150 gives "99".
  const std::int32_t shown = std::clamp(lives, 0, 99);
  text[0] = static_cast<char>('0' + shown / 10);
  text[1] = static_cast<char>('0' + shown % 10);
  text[2] = '\0';
}

void draw_classic_lives(FrameBuffer& frame, const BossAssets& assets, std::int32_t lives) {
  if (assets.font.empty() || assets.arena_palette.empty()) return;
  char text[3];
  format_lives(lives, text);
  draw_sprite_text(frame, assets.font, assets.arena_palette, kLivesX, kLivesBaseline, text, kLivesColour);
}

void HdLivesDigits::draw(RenderTarget& target, const BossAssets& assets, std::int32_t lives) {
  if (assets.font.empty() || assets.arena_palette.empty() || target.pixels == nullptr) return;
  const std::int32_t shown = std::clamp(lives, 0, 99);
  // lives_ starts at -1, so the first call always builds the glyphs.
  if (shown != lives_) {
    char text[3];
    format_lives(shown, text);
    const std::int32_t height = sprite_text_height(assets.font, text);
    FrameBuffer glyphs(sprite_text_width(assets.font, text), height);
    // The baseline is placed on the buffer's last row, so the glyphs fill it from top to bottom.
    draw_sprite_text(glyphs, assets.font, assets.arena_palette, 0, height, text, kLivesColour);
    glyphs_ = {std::move(glyphs.rgba), glyphs.width, glyphs.height};
    lives_ = shown;
  }
  if (glyphs_.width < 1 || glyphs_.height < 1) return;
  const float x = static_cast<float>(kLivesX);
  // Lifting by the glyph height puts their bottom on row 8, as in draw_classic_lives.
  const float y = static_cast<float>(kLivesBaseline - glyphs_.height);
  if (!target.hd()) {
    // Keyed by the number itself, so the key changes exactly when the digits do.
    target.blit_image(glyphs_, x, y, static_cast<std::uint64_t>(shown));
    return;
  }
  // The key covers the glyph pixels, the scale and the profile, so the cache upscales each number
  // once per setting.
  const std::uint64_t key = enhance::hd_cache_key(glyphs_.rgba, glyphs_.width, glyphs_.height, target.scale,
                                                  *target.hd_profile, true);
  target.blit_image(target.hd_cache->get(key, glyphs_.rgba, glyphs_.width, glyphs_.height, target.scale,
                                         *target.hd_profile, true),
                    x, y, key);
}

HudArea fitted_area(std::int32_t width, std::int32_t height, std::int32_t logical_width, std::int32_t logical_height) {
  HudArea area{0, 0, width, height};
  if (logical_width <= 0 || logical_height <= 0 || width <= 0 || height <= 0) return area;
  const std::int64_t lw = logical_width;
  const std::int64_t lh = logical_height;
  // Compares aspect ratios through 64-bit cross products. For 1920x1080 and 320x200, 345600 <
  // 384000, so the width shrinks to 1080*320/200 = 1728, with x = 96 and y = 0.
  if (std::int64_t{height} * lw < std::int64_t{width} * lh) {
    area.width = static_cast<std::int32_t>(height * lw / lh);
  } else {
    area.height = static_cast<std::int32_t>(width * lh / lw);
  }
  area.x = (width - area.width) / 2;
  area.y = (height - area.height) / 2;
  return area;
}

namespace {

// Native arena pixels mapped onto the output area.
struct HudMap {
  const Canvas* canvas;
  const HudArea* area;
  double sx;
  double sy;

  // The margin is added before scaling, so widescreen columns shift the whole HUD right.
  std::int32_t ox(double native_x) const { return area->x + r((native_x + area->margin) * sx); }
  std::int32_t oy(double native_y) const { return area->y + r(native_y * sy); }
  // The inclusive native rectangle, opaque.
  void fill(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, const std::uint8_t* rgb) const {
    // Each native pixel spans up to the start of the next one, so adjacent fills tile without gaps
    // or overlap even at fractional scales.
    const std::int32_t x_end = ox(x2 + 1);
    const std::int32_t y_end = oy(y2 + 1);
    for (std::int32_t y = oy(y1); y < y_end; ++y) {
      for (std::int32_t x = ox(x1); x < x_end; ++x) put(*canvas, x, y, rgb);
    }
  }
  void fill(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, formats::Rgb colour) const {
    const std::uint8_t rgb[3] = {colour.r, colour.g, colour.b};
    fill(x1, y1, x2, y2, rgb);
  }
};

}  // namespace

void BossHud::paint_hd(HdText& text, const Canvas& canvas, const BossHudState& state, bool lives_digits,
                       const HudArea& given) const {
  if (canvas.pixels == nullptr || canvas.width <= 0 || canvas.height <= 0) return;
  HudArea area = given;
  // An empty area means the whole canvas, keeping the given margin and native width.
  if (area.width <= 0 || area.height <= 0) area = {0, 0, canvas.width, canvas.height, given.margin, given.native_width};
  if (area.native_width <= 0) return;
  const HudMap map{&canvas, &area, static_cast<double>(area.width) / area.native_width,
                   static_cast<double>(area.height) / kArenaHeight};
  const std::int32_t saved_size = text.pixel_size;
  // Eight native pixels scaled, but never below 1; for example, sx = 6 gives 48.
  const std::int32_t size = std::max(r(8 * map.sx), 1);
  text.set_pixel_size(size);
  // The texts stand beside the bar, their capitals (`size` tall above the baseline) centred on its
  // rows 0..7, as the picture's own HUD text stood.
  const std::int32_t baseline = (map.oy(0) + map.oy(kBarRows) + size) / 2;
  char line[16];
  if (lives_digits) {
    char digits[3];
    format_lives(state.lives, digits);
    std::snprintf(line, sizeof line, "LIVES: %s", digits);
  } else {
    std::snprintf(line, sizeof line, "LIVES:");
  }
  text.draw_text(canvas, map.ox(0), baseline, line, kHudText);
  if (strip.width <= 0 || strip.pixels.empty()) {
    text.draw_text(canvas, map.ox(150), baseline, "ENERGY", kHudText);
  } else {
    // The dark back is laid first, so columns past health_bar_end stay dark.
    map.fill(strip.x0, 1, kBarLast, kStripRows, kBarBack);
    // When health_bar_end falls below x0, no bar column is drawn.
    const std::int32_t last = std::min(state.health_bar_end, kBarLast);
    for (std::int32_t row = 1; row <= kStripRows; ++row) {
      for (std::int32_t j = strip.x0; j <= last; ++j) {
        const std::int32_t column = std::min(strip.width - 1, j - strip.x0);
        map.fill(j, row, j, row, &strip.pixels[(static_cast<std::size_t>(row - 1) * strip.width + column) * 4]);
      }
    }
    // A one-native-pixel frame from column x0 - 1 to 318 on rows 0 and 7.
    map.fill(strip.x0 - 1, 0, 318, 0, kHudText);
    map.fill(strip.x0 - 1, kBarRows - 1, 318, kBarRows - 1, kHudText);
    map.fill(strip.x0 - 1, 0, strip.x0 - 1, kBarRows - 1, kHudText);
    map.fill(318, 0, 318, kBarRows - 1, kHudText);
    // "ENERGY" is right-aligned, ending four scaled native pixels left of the frame.
    const std::int32_t x = map.ox(strip.x0 - 1) - r(4 * map.sx) - text.text_width("ENERGY");
    text.draw_text(canvas, x, baseline, "ENERGY", kHudText);
  }
  // Restores the caller's text size, unless none was set.
  if (saved_size > 0) text.set_pixel_size(saved_size);
}

}  // namespace vardoke::presentation
