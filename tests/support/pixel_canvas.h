#pragma once
// A small indexed-colour canvas for drawing the synthetic game's pictures and sprites from simple
// shapes and a built-in 3×5 letter font, so that they are easy to recognise in screenshots.
#include <cstdint>
#include <string_view>
#include <vector>

#include "support/mat_writer.h"
#include "support/pc1_writer.h"

namespace vardoke::testkit {

class PixelCanvas {
 public:
  static constexpr std::uint8_t kClear = 0xFF;  // transparent

  PixelCanvas(int width, int height, std::uint8_t fill = kClear);

  int width() const { return width_; }
  int height() const { return height_; }
  std::uint8_t at(int x, int y) const;
  void set(int x, int y, std::uint8_t colour);
  void rect(int x, int y, int w, int h, std::uint8_t colour);
  void frame(int x, int y, int w, int h, std::uint8_t colour);
  // Filled ellipse inside the box.
  void ellipse(int x, int y, int w, int h, std::uint8_t colour);
  // Filled triangle pointing up (apex at the top centre of the box) or down.
  void triangle(int x, int y, int w, int h, std::uint8_t colour, bool down = false);
  void line(int x0, int y0, int x1, int y1, std::uint8_t colour);
  // Text in the 3×5 font (upper case, digits, a little punctuation), each cell (4 × scale) wide.
  void text(int x, int y, std::string_view s, std::uint8_t colour, int scale = 1);
  static int text_width(std::string_view s, int scale = 1) { return static_cast<int>(s.size()) * 4 * scale; }
  void mirror();

  MatSprite to_sprite(bool packed = true) const;
  // A 4-plane picture with the given 16-entry palette (r, g, b bytes, 48 of them).
  Pc1Picture to_picture(const std::vector<std::uint8_t>& cmap) const;

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
};

// The 3×5 pattern of a character: five rows of three bits (bit 2 the left column); blank when unknown.
const std::uint8_t* glyph_rows_3x5(char c);

}  // namespace vardoke::testkit
