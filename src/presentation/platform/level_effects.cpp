/*
 * Keeps and draws three small world effects from one shared LevelEffectState. `step_balloon` runs
 * once per frame: it lifts an active balloon, then starts a new one on the frame a player carried
 * on level 1 stops being carried. `draw_level_effects` reads that state together with the level's
 * exit counters. It picks up to three bubble sprites from the remaining bubble count and one puff
 * size from the cave-exit delay or the exit fade. It draws the balloon between its last two rows
 * using the fraction `t` that smooth motion writes.
 */
#include "presentation/platform/level_effects.h"

namespace vardoke::presentation {
namespace {

// Bubbles use this sprite and the next one; the puff uses this one plus 0, 1 or 2.
constexpr std::int32_t kBubbleSprite = 85;
constexpr std::int32_t kBalloonSprite = 117;
constexpr std::int32_t kBalloonRise = 8;
// A balloon stays active until its y drops below this row.
constexpr std::int32_t kBalloonTop = -80;
constexpr std::int32_t kBalloonAbovePlayer = 30;
// Fixed x of bubbles 0, 1 and 2.
constexpr std::int32_t kBubbleX[] = {65, 49, 95};
// Puff windows: a cave-exit delay of 1 to 9, or an exit fade of 4 to 12 once the delay is over.
constexpr std::int32_t kPuffDelayMax = 9;
constexpr std::int32_t kPuffFadeFirst = 4;
constexpr std::int32_t kPuffFadeLast = 12;

bool carried_on_level_1(const systems::SystemsState& s) { return s.level == 1 && s.carried != 0; }

void draw(RenderTarget& target, const Loaded& level, std::int32_t sprite, float x, float y) {
  const auto& sprites = level.assets.sprites;
  // An index outside the sheet is skipped without drawing.
  if (sprite < 0 || static_cast<std::size_t>(sprite) >= sprites.size()) return;
  target.draw_sprite(sprites[static_cast<std::size_t>(sprite)], level.assets.palette, x, y, false);
}

}  // namespace

void step_balloon(LevelEffectState& effects, const systems::SystemsState& s) {
  BalloonEffect& b = effects.balloon;
  if (b.active) {
    // The row before the rise is kept so drawing can interpolate between the two.
    b.prev_y = b.y;
    b.y -= kBalloonRise;
    // The balloon still rises on the frame it is switched off, and is then not drawn.
    if (b.y < kBalloonTop || s.screen != b.screen) b.active = false;
  }
  const bool carried = carried_on_level_1(s);
  // Starts on the falling edge of "carried on level 1", only in enhanced mode and not on a death.
  // An active balloon is moved back to the player.
  if (s.enhanced && b.was_carried && !carried && s.death_flag == 0) {
    b.active = true;
    b.x = s.player_x;
    b.y = b.prev_y = s.player_y - kBalloonAbovePlayer;
    b.screen = s.screen;
  }
  b.was_carried = carried;
}

void draw_level_effects(RenderTarget& target, const Loaded& level, const LevelEffectState& effects) {
  const systems::SystemsState& s = level.state;
  const std::int32_t c = effects.bubbles;
  if (c > 0) {
    // The number of bubbles shrinks with the count. c = 36 gives 3·36/37 = 2, so i runs 0 to 2
    // (three bubbles). c = 24 gives 1 (two bubbles), and c = 12 gives 0 (one bubble).
    for (std::int32_t i = 0; i <= 3 * c / 37 && i < 3; ++i) {
      const std::uint32_t a = static_cast<std::uint32_t>(i) * static_cast<std::uint32_t>(-34375);
      const std::uint32_t b = static_cast<std::uint32_t>(c) * static_cast<std::uint32_t>(-34383);
      // The products wrap in unsigned arithmetic, and bits 16 to 18 of their xor give a jitter of
      // 0 to 7 rows that changes with both i and c.
      const auto dy = static_cast<std::int32_t>(((a ^ b) >> 16) & 7);
      // The sprite alternates between 85 and 86 every two counts, and neighbouring bubbles are out
      // of step.
      draw(target, level, kBubbleSprite + ((c / 2 + i) % 2), static_cast<float>(kBubbleX[i]), static_cast<float>(173 + dy));
    }
  }
  const std::int32_t d = s.cave_exit_delay;
  const std::int32_t e = s.exit_fade;
  std::int32_t k = -1;
  // Delay 1–3 gives k = 0, 4–6 gives 1, 7–9 gives 2. During the fade, e = 12–10 gives 0, 9–7 gives
  // 1, 6–4 gives 2.
  if (d > 0 && d <= kPuffDelayMax) {
    k = (d - 1) / 3;
  } else if (d <= 0 && e >= kPuffFadeFirst && e <= kPuffFadeLast) {
    k = (kPuffFadeLast - e) / 3;
  }
  const auto& sprites = level.assets.sprites;
  // Bounds are checked here because the puff's width and height are read before drawing.
  if (k >= 0 && static_cast<std::size_t>(kBubbleSprite + k) < sprites.size()) {
    const formats::Sprite& puff = sprites[static_cast<std::size_t>(kBubbleSprite + k)];
    // The puff is centred in a 32-pixel-wide box at the exit's x, with its bottom at exit_from_y +
    // 30.
    draw(target, level, kBubbleSprite + k, static_cast<float>(s.exit_from_x + (32 - puff.width) / 2),
         static_cast<float>(s.exit_from_y + 30 - puff.height));
  }
  const BalloonEffect& b = effects.balloon;
  if (b.active) {
    // At t = 0.5 between prev_y 100 and y 92 the balloon is drawn at 96; t = 1 draws it at y.
    draw(target, level, kBalloonSprite, static_cast<float>(b.x),
         static_cast<float>(b.prev_y) + static_cast<float>(b.y - b.prev_y) * effects.t);
  }
}

}  // namespace vardoke::presentation
