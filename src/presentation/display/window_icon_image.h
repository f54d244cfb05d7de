#pragma once
// The window icon as the window system receives it: the built-in 1024x1024 picture reduced to
// kWindowIconSide pixels a side. Decoding and reducing it takes a while, so a session starts it on a
// helper thread while the rest of the start-up runs and the window takes the result when it is made.
#include <cstdint>
#include <vector>

namespace vardoke::presentation {

// Window systems show icons at 16 to 256 pixels; a 1024-pixel icon is an 8 MB window property on X11
// and held the first picture back by a quarter of a second or more.
constexpr int kWindowIconSide = 256;

struct IconImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // R, G, B, A bytes, width * 4 a row; empty when the PNG did not decode
};

// Each `factor` x `factor` block of a width x height RGBA picture becomes one pixel: colours are
// averaged weighted by their alpha, so transparent pixels lend no colour to the edge. A size that
// does not divide by the factor, or a factor below 1, gives an empty image.
IconImage reduce_icon(const std::vector<std::uint8_t>& rgba, int width, int height, int factor);

// Decodes the built-in icon and reduces it to at most `side` pixels a side (the picture as it is when
// it is not larger).
IconImage decode_window_icon(int side);

// Starts decoding the icon on a helper thread, once per process; later calls do nothing.
void prepare_window_icon();
// The icon for a new window: waits for the prepared one, or decodes it here when none was started
// (or the helper could not start). The same image serves every later window.
const IconImage& window_icon_image();

}  // namespace vardoke::presentation
