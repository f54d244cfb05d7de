#pragma once
// The HD status line: text items, framed bars and filled boxes in the 320x200 space. Bars and boxes
// are painted into the HD canvas at the render scale; the texts are drawn with the TrueType face at
// output resolution on the HD overlay.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "presentation/render/canvas.h"
#include "presentation/render/render_target.h"
#include "systems/systems_state.h"

namespace vardoke::presentation {

struct HudRgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const HudRgb&, const HudRgb&) = default;
};

inline constexpr HudRgb kHudText{235, 235, 235};
inline constexpr HudRgb kHudBorder{235, 235, 235};
inline constexpr HudRgb kHudInterior{18, 18, 30};
inline constexpr HudRgb kHudWarning{210, 55, 45};

struct EnhancedHudLayout {
  struct Text {
    std::int32_t x = 0, y = 0;  // where the text service draws it (y is its baseline)
    std::string text;
    std::uint8_t r = 0, g = 0, b = 0;
  };
  struct Bar {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
  };
  struct Box {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    std::int32_t r = 0, g = 0, b = 0;
  };
  std::vector<Text> texts;
  std::vector<Bar> bars;
  std::vector<Box> boxes;
};

// Pixel width of a text at the HUD's size (8 pixels).
using HudTextWidth = std::function<std::int32_t(const std::string&)>;

// The layout of the state's score, food, lives, energy and time.
EnhancedHudLayout build_hud_layout(const HudTextWidth& width, const systems::SystemsState& state);

// Red through amber to green; the fraction is clamped to 0..1.
HudRgb hud_colour_ramp(double fraction);

// Paints the bars (border `scale` pixels thick) and then the boxes, opaque, clipped to the canvas;
// `x_offset` is in native columns (the widescreen margin).
void paint_hud_layout(const Canvas& canvas, int scale, const EnhancedHudLayout& layout, int x_offset);

// The scaled rectangles of the bars and then the boxes, clipped to width x height, appended to `out`
// when not empty.
void collect_hud_rects(std::vector<PixelRect>& out, const EnhancedHudLayout& layout, std::int32_t scale,
                       std::int32_t margin, std::int32_t width, std::int32_t height);

// The HD overlay's content key for the layout: 0 (always redraw) when `content` (the extra overlay
// drawing's own key) is 0; otherwise an FNV-1a over content, output size, margin, canvas width and
// every text item; never 0.
std::uint64_t hud_overlay_key(std::uint64_t content, const EnhancedHudLayout& layout, std::int32_t out_w,
                              std::int32_t out_h, std::int32_t margin, std::int32_t canvas_width);

}  // namespace vardoke::presentation
