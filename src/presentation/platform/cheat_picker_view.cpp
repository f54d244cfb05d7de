/*
 * Draws the power-up cheat picker in one of two ways. The native path tints a box of the 320x200
 * frame and writes sprite-font text in a small palette, with the selected row highlighted. The HD
 * path fills the same box, scaled to the overlay canvas, with a translucent colour and draws the
 * TrueType text in one colour. Both use the same title, row texts and help line, at rows spaced
 * for their resolution.
 */
#include "presentation/platform/cheat_picker_view.h"
#include "presentation/render/frame_buffer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace vardoke::presentation {
namespace {

constexpr const char* kTitle = "- POWER-UP CHEAT -";
constexpr const char* kHelp = "1-6  UP/DOWN  ENTER  ESC";
constexpr std::int32_t kGrey = 7;
constexpr std::int32_t kYellow = 14;
constexpr std::int32_t kWhite = 15;
constexpr formats::Rgb kHdTextColour{235, 235, 235};

// Every entry light grey but the three the picker uses.
std::array<formats::Rgb, 16> picker_palette() {
  std::array<formats::Rgb, 16> palette;
  palette.fill(formats::Rgb{200, 200, 200});
  palette[kGrey] = {170, 170, 185};
  palette[kYellow] = {252, 224, 64};
  palette[kWhite] = {252, 252, 252};
  return palette;
}

// Tints the box x 50..269, y 44..181, clipped to the frame, towards dark blue. A white pixel
// becomes (68, 68, 87) and a black one (12, 12, 31); alpha is forced opaque.
void darken_box(FrameBuffer& frame) {
  for (std::int32_t y = 44; y <= 181 && y < frame.height; ++y) {
    for (std::int32_t x = 50; x <= 269 && x < frame.width; ++x) {
      std::uint8_t* p = frame.rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) +
                                             static_cast<std::size_t>(x)) * 4u;
      p[0] = static_cast<std::uint8_t>((p[0] * 56 + 3200) >> 8);
      p[1] = static_cast<std::uint8_t>((p[1] * 56 + 3200) >> 8);
      p[2] = static_cast<std::uint8_t>((p[2] * 56 + 8000) >> 8);
      p[3] = 255;
    }
  }
}

// Maps a native row to an output row, rounded. At height 1080, row 52 becomes 5.4 * 52 + 0.5 =
// 281.3, so 281.
std::int32_t hd_y(std::int32_t height, double y) { return static_cast<std::int32_t>(height / 200.0 * y + 0.5); }

}  // namespace

void draw_cheat_picker(FrameBuffer& frame, const SpriteFont& font, const CheatPicker& picker) {
  if (font.empty()) return;
  const std::array<formats::Rgb, 16> palette = picker_palette();
  darken_box(frame);
  const auto centred = [&](std::int32_t y, const std::string& text, std::int32_t colour) {
    // Centres on the 320-pixel native width: a 100-pixel text starts at x 110.
    draw_sprite_text(frame, font, palette, (kNativeWidth - sprite_text_width(font, text)) / 2, y, text, colour);
  };
  centred(56, kTitle, kWhite);
  for (std::int32_t i = 0; i < kPickerRows; ++i) {
    // Rows sit 12 pixels apart from y 76, and only the selected row is yellow.
    centred(76 + 12 * i, picker.row_text(i), i == picker.selected ? kYellow : kGrey);
  }
  centred(176, kHelp, kGrey);
}

void draw_cheat_picker_hd(const Canvas& canvas, HdText& text, const CheatPicker& picker) {
  if (canvas.pixels == nullptr) return;
  const std::int32_t w = canvas.width;
  const std::int32_t h = canvas.height;
  // The same native box, with exclusive ends 182 and 270, scaled to the canvas and clamped to it.
  const std::int32_t y0 = std::max(0, h * 44 / kNativeHeight);
  const std::int32_t y1 = std::min(h, h * 182 / kNativeHeight);
  const std::int32_t x0 = std::max(0, w * 50 / kNativeWidth);
  const std::int32_t x1 = std::min(w, w * 270 / kNativeWidth);
  // The box is filled only when the buffer holds the whole canvas; the texts are drawn either way.
  if (canvas.pixels->size() >= static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u) {
    for (std::int32_t y = y0; y < y1; ++y) {
      for (std::int32_t x = x0; x < x1; ++x) {
        std::uint8_t* p = canvas.pixels->data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                                   static_cast<std::size_t>(x)) * 4u;
        // The pixels are overwritten with this RGBA value, not blended with what was there.
        p[0] = 16;
        p[1] = 16;
        p[2] = 36;
        p[3] = 214;
      }
    }
  }
  const auto centred = [&](std::int32_t y, const std::string& line) {
    text.draw_text(canvas, w / 2 - text.text_width(line) / 2, y, line, kHdTextColour);
  };
  centred(hd_y(h, 52), kTitle);
  // HD rows are spaced 14 native rows from 72, all in the same colour.
  for (std::int32_t i = 0; i < kPickerRows; ++i) centred(hd_y(h, 72 + 14 * i), picker.row_text(i));
  centred(hd_y(h, 170), kHelp);
}

}  // namespace vardoke::presentation
