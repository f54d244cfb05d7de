#pragma once
// The boss arena's HUD. Classic output keeps the HUD baked into the arena picture and draws the two
// lives digits with the sprite font; in enhanced mode with the TrueType face the baked text and bar
// are cut out of the picture and an HD HUD (the lives, "ENERGY" and the framed health bar) is
// painted at output resolution.
#include <cstdint>
#include <vector>

#include "formats/rgb.h"
#include "presentation/arena/boss_assets.h"
#include "presentation/render/canvas.h"
#include "presentation/render/frame_buffer.h"
#include "presentation/render/hd_text.h"
#include "presentation/render/render_target.h"

namespace vardoke::presentation {

// The health bar saved from the picture before its text was erased: 6 rows of `width` columns.
struct HudStrip {
  std::int32_t x0 = 272;
  std::int32_t width = 0;
  std::vector<std::uint8_t> pixels;  // RGBA, 6 x width
};

// Cuts the lit health bar out of a 320x200 RGBA picture, erases the bright HUD text and fills the bar's
// rows from the rows nine below. Any other picture is left alone and gives an empty strip at 272.
HudStrip cut_health_bar_strip(std::vector<std::uint8_t>& picture);

// A copy in which every pixel of rows 0..8 that is bright in all three channels, grown by one pixel
// all round, takes the colour nine rows below. A picture under 320x200 comes back unchanged.
std::vector<std::uint8_t> erase_bright_hud_text(const std::vector<std::uint8_t>& picture);

// "%02d" of the lives (00 when below 1, at most 99), the classic HUD's number.
void format_lives(std::int32_t lives, char (&text)[3]);

// The classic lives number at (48, 8) of a 320x200 frame in the arena's sprite font, colour 15.
void draw_classic_lives(FrameBuffer& frame, const BossAssets& assets, std::int32_t lives);

// The classic lives number on an HD target (HD output without the TrueType face): the glyphs as a
// picture of their own, upscaled through the target's cache like a sprite, placed where
// draw_classic_lives puts them and logged like a sprite, so a partial redraw sees it change. The
// picture is made again only when the number changes. On a target without HD the glyphs' pixels.
class HdLivesDigits {
 public:
  void draw(RenderTarget& target, const BossAssets& assets, std::int32_t lives);

 private:
  enhance::HdImage glyphs_;  // native, transparent around the glyphs
  std::int32_t lives_ = -1;  // the number glyphs_ shows (after clamping); -1: none yet
};

// What the HD HUD shows.
struct BossHudState {
  std::int32_t lives = 0;
  std::int32_t health_bar_end = 317;
};

// Where the picture stands on an output canvas: `native_width` arena columns over 200 rows fill the
// rectangle, the arena `margin` columns in. A zero width or height means the whole canvas.
struct HudArea {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t margin = 0;
  std::int32_t native_width = kArenaWidth;
};

// The rectangle a logical size letterboxed into an output of width x height fills (the whole output
// for a logical size of 0 x 0).
HudArea fitted_area(std::int32_t width, std::int32_t height, std::int32_t logical_width, std::int32_t logical_height);

struct BossHud {
  HudStrip strip;

  // Paints the HUD onto an output canvas over the area; `lives_digits` adds the number to "LIVES:".
  // "LIVES:" and "ENERGY" stand on the bar's rows, their capitals centred on it.
  void paint_hd(HdText& text, const Canvas& canvas, const BossHudState& state, bool lives_digits,
                const HudArea& area) const;
};

}  // namespace vardoke::presentation
