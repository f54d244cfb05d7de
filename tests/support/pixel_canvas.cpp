/*
 * Draws into an indexed canvas of one byte per pixel, where kClear marks transparency. Every shape
 * goes through set(), so drawing is clipped at the edges. Text is drawn from a table of 3×5
 * glyphs, each scaled up into blocks. The finished canvas converts into a MAT sprite (clear pixels
 * become not opaque) or a 4-plane packed PC1 picture (clear pixels become colour 0).
 */
#include "support/pixel_canvas.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace vardoke::testkit {
namespace {

// Each row is three bits, with bit 2 the left column.
struct Glyph {
  char c;
  std::uint8_t rows[5];
};

constexpr Glyph kGlyphs[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 2, 2}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}},
    {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}}, {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}},
    {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}}, {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}},
    {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}}, {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}},
    {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}}, {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}},
    {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}}, {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}},
    {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}}, {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}},
    {'.', {0, 0, 0, 0, 2}}, {',', {0, 0, 0, 2, 4}}, {':', {0, 2, 0, 2, 0}}, {'-', {0, 0, 7, 0, 0}},
    {'!', {2, 2, 2, 0, 2}}, {'?', {6, 1, 2, 0, 2}}, {'/', {1, 1, 2, 4, 4}}, {'%', {5, 1, 2, 4, 5}},
    {'\'', {2, 2, 0, 0, 0}}, {'(', {1, 2, 2, 2, 1}}, {')', {4, 2, 2, 2, 4}}, {'+', {0, 2, 7, 2, 0}},
    {'=', {0, 7, 0, 7, 0}}, {'<', {1, 2, 4, 2, 1}}, {'>', {4, 2, 1, 2, 4}}, {'_', {0, 0, 0, 0, 7}},
    {'#', {5, 7, 5, 7, 5}}, {'*', {5, 2, 7, 2, 5}}, {'"', {5, 5, 0, 0, 0}}, {'[', {3, 2, 2, 2, 3}},
    {']', {6, 2, 2, 2, 6}}, {'&', {2, 5, 2, 5, 3}}, {'@', {7, 5, 7, 4, 7}}, {'$', {3, 6, 2, 3, 6}},
};

// Returned for characters missing from the table, so unknown characters leave a blank cell.
constexpr std::uint8_t kBlank[5] = {0, 0, 0, 0, 0};

}  // namespace

const std::uint8_t* glyph_rows_3x5(char c) {
  // Lower case is folded to upper before the linear search of the table.
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const Glyph& g : kGlyphs) {
    if (g.c == upper) return g.rows;
  }
  return kBlank;
}

PixelCanvas::PixelCanvas(int width, int height, std::uint8_t fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), fill) {}

std::uint8_t PixelCanvas::at(int x, int y) const {
  // Reads outside the canvas return kClear, so callers can probe past the edges.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return kClear;
  return pixels_[static_cast<std::size_t>(y * width_ + x)];
}

void PixelCanvas::set(int x, int y, std::uint8_t colour) {
  // Writes outside the canvas are dropped, which clips every shape that draws through set.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y * width_ + x)] = colour;
}

void PixelCanvas::rect(int x, int y, int w, int h, std::uint8_t colour) {
  // A zero or negative w or h draws nothing.
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) set(i, j, colour);
}

void PixelCanvas::frame(int x, int y, int w, int h, std::uint8_t colour) {
  // Four one-pixel-wide rects; corners are set twice, and w or h of 1 still draws a full bar.
  rect(x, y, w, 1, colour);
  rect(x, y + h - 1, w, 1, colour);
  rect(x, y, 1, h, colour);
  rect(x + w - 1, y, 1, h, colour);
}

void PixelCanvas::ellipse(int x, int y, int w, int h, std::uint8_t colour) {
  // Inside when ((2i+1-w)/w)^2 + ((2j+1-h)/h)^2 <= 1, in integers.
  const long long ww = static_cast<long long>(w) * w, hh = static_cast<long long>(h) * h;
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      // Doubled coordinates test pixel centres: with w = 4, i runs from dx = -3 to 3. Multiplying
      // through by ww * hh avoids division. For w = h = 4, the corner (0, 0) gives 9*16 + 9*16 =
      // 288 > 256, so it stays unset.
      const long long dx = 2LL * i + 1 - w, dy = 2LL * j + 1 - h;
      if (dx * dx * hh + dy * dy * ww <= ww * hh) set(x + i, y + j, colour);
    }
  }
}

void PixelCanvas::triangle(int x, int y, int w, int h, std::uint8_t colour, bool down) {
  for (int j = 0; j < h; ++j) {
    const int row = down ? h - 1 - j : j;
    // The half-width grows linearly with the row: w = 8 and h = 4 give 1, 2, 3, 4 from the apex
    // down.
    const int half = (w * (row + 1)) / (2 * h);
    const int centre = x + w / 2;
    // At least one pixel per row, so the apex shows even when half is 0.
    rect(centre - half, y + j, std::max(1, 2 * half), 1, colour);
  }
}

void PixelCanvas::line(int x0, int y0, int x1, int y1, std::uint8_t colour) {
  // Bresenham's line for all octants. dy is kept negative so one error term handles both axes.
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    set(x0, y0, colour);
    // The end point is drawn before stopping, so the line includes both ends.
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x0 += sx; }
    if (e2 <= dx) { err += dx; y0 += sy; }
  }
}

void PixelCanvas::text(int x, int y, std::string_view s, std::uint8_t colour, int scale) {
  for (char c : s) {
    const std::uint8_t* rows = glyph_rows_3x5(c);
    for (int r = 0; r < 5; ++r)
      for (int b = 0; b < 3; ++b)
        if (rows[r] & (4 >> b)) rect(x + b * scale, y + r * scale, scale, scale, colour);
    // The advance is three glyph columns plus one blank, matching text_width.
    x += 4 * scale;
  }
}

void PixelCanvas::mirror() {
  for (int y = 0; y < height_; ++y) {
    auto row = pixels_.begin() + y * width_;
    // Reverses each row in place, flipping the canvas horizontally.
    std::reverse(row, row + width_);
  }
}

MatSprite PixelCanvas::to_sprite(bool packed) const {
  MatSprite sprite;
  sprite.width = static_cast<std::uint16_t>(width_);
  sprite.height = static_cast<std::uint16_t>(height_);
  sprite.packed = packed;
  sprite.pixels.reserve(pixels_.size());
  // Clear pixels get no bit 8 and so become transparent. Other pixels keep only their low four
  // bits, so colour 17 becomes 1.
  for (std::uint8_t p : pixels_) sprite.pixels.push_back(p == kClear ? 0 : static_cast<std::uint16_t>(0x100 | (p & 0x0F)));
  return sprite;
}

Pc1Picture PixelCanvas::to_picture(const std::vector<std::uint8_t>& cmap) const {
  Pc1Picture picture;
  picture.width = static_cast<std::uint16_t>(width_);
  picture.height = static_cast<std::uint16_t>(height_);
  picture.planes = 4;
  picture.cmap = cmap;
  // Pictures are always 4-plane and ByteRun1-packed. Clear pixels become colour 0 like any other
  // pixel with that index.
  picture.byterun1 = true;
  picture.pixels.reserve(pixels_.size());
  for (std::uint8_t p : pixels_) picture.pixels.push_back(p == kClear ? 0 : static_cast<std::uint8_t>(p & 0x0F));
  return picture;
}

}  // namespace vardoke::testkit
