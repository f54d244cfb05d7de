/*
 * Draws the classic status line straight into a native frame using palette indices: score, food
 * gauge, lives, time and the energy bar, then the level-start sprites. draw_start_sprites is
 * shared by both paths, so in text mode only those sprites appear and the HD HUD supplies the
 * rest.
 */
#include "presentation/render/level_hud.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "presentation/render/render_target.h"
#include "presentation/render/sprite_ids.h"

namespace vardoke::presentation {
namespace {

constexpr std::int32_t kWhite = 15;  // palette indices of the status line
constexpr std::int32_t kRed = 5;
constexpr std::int32_t kLevel1GaugeBackground = 4;
constexpr std::int32_t kMaxScore = 999999;
constexpr std::int32_t kMaxEnergySegments = 10;
constexpr std::int32_t kTimeWarning = 11;  // below this the time shows red
constexpr std::int32_t kGaugeX = 128;
constexpr std::array<std::int32_t, 5> kGaugeTicks = {136, 143, 150, 157, 164};

void draw_start_sprites(FrameBuffer& frame, const systems::SystemsState& s,
                        const std::vector<formats::Sprite>& sprites, std::span<const formats::Rgb> palette) {
  // The start sprites show only while the intro countdown is between 2 and 17 inclusive.
  if (s.intro_countdown < 2 || s.intro_countdown > 17) return;
  // Each sprite is drawn only if its index exists in the loaded sprite list.
  if (sprites.size() > kLevelStartSprite) draw_sprite_native(frame, sprites[kLevelStartSprite], palette, 128, 100);
  if (sprites.size() > kLevelStartSprite2) draw_sprite_native(frame, sprites[kLevelStartSprite2], palette, 162, 97);
}

}  // namespace

void draw_level_hud(FrameBuffer& frame, const systems::SystemsState& s, const SpriteFont& font,
                    const std::vector<formats::Sprite>& sprites, std::span<const formats::Rgb> palette,
                    bool text_mode) {
  if (font.empty()) return;
  if (text_mode) {
    draw_start_sprites(frame, s, sprites, palette);
    return;
  }
  char text[16];
  std::snprintf(text, sizeof text, "%06ld", static_cast<long>(std::clamp(s.score, 0, kMaxScore)));
  draw_sprite_text(frame, font, palette, 48, 8, text, kWhite);

  const std::int32_t food = std::min(s.food_count, systems::kFoodGaugeUnits);
  // The gauge background uses palette index 4 on level 1 and index 0 on every other level.
  const formats::Rgb background = palette_colour(palette, s.level == 1 ? kLevel1GaugeBackground : 0);
  const formats::Rgb fill = palette_colour(palette, kRed);
  // Palettes with fewer than 6 entries draw the frame lines in a default Rgb.
  const formats::Rgb line = palette.size() < 6 ? formats::Rgb{} : palette_colour(palette, kWhite);
  // The gauge is kFoodGaugeUnits wide at x 128. The red fill is one pixel per food unit and 5
  // high, and the frame is a left line, a bottom line at y 6, a right line after the last unit,
  // and five short ticks.
  fill_rect(frame, background, kGaugeX, 0, systems::kFoodGaugeUnits, 6);
  if (food > 0) fill_rect(frame, fill, kGaugeX, 0, food, 5);
  fill_rect(frame, line, kGaugeX, 0, 1, 6);
  fill_rect(frame, line, kGaugeX + 1, 6, systems::kFoodGaugeUnits - 1, 1);
  fill_rect(frame, line, kGaugeX + systems::kFoodGaugeUnits, 0, 1, 5);
  for (const std::int32_t x : kGaugeTicks) fill_rect(frame, line, x, 3, 1, 2);

  std::snprintf(text, sizeof text, "%02d", std::max(s.lives, 0));
  draw_sprite_text(frame, font, palette, 232, 8, text, kWhite);
  std::snprintf(text, sizeof text, "%02d", std::max(s.timer, 0));
  draw_sprite_text(frame, font, palette, 296, 8, text, s.timer < kTimeWarning ? kRed : kWhite);

  draw_sprite_text(frame, font, palette, 4, 18, "ENERGY:", kWhite);
  // The energy background is 41x7 at x 64. Up to 10 red segments, 2 wide at a pitch of 4, start at
  // x 65.
  fill_rect(frame, palette_colour(palette, 0), 64, 10, 41, 7);
  const std::int32_t segments = std::clamp(s.energy, 0, kMaxEnergySegments);
  for (std::int32_t k = 0; k < segments; ++k) fill_rect(frame, fill, 65 + 4 * k, 11, 2, 5);
  // The start sprites are drawn last so they appear over the status line.
  draw_start_sprites(frame, s, sprites, palette);
}

}  // namespace vardoke::presentation
