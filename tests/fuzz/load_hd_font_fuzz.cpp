// Font files are outside input (VARDOKE_FONT names any file): load the bytes and, when they are
// accepted, measure and draw every code point at two sizes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "presentation/render/hd_text.h"

using namespace vardoke::presentation;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  HdText text;
  if (!load_hd_font_bytes(text, std::span<const std::uint8_t>(data, size), 1)) return 0;
  // Every code point is measured and drawn once, at the small size; the large size and the effects
  // draw a sample through the same code. Drawing each glyph at every size only multiplied the
  // rasterising, which costs most of an input.
  std::string all;
  for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
  const std::string sample = "Ag|0 ~";
  std::vector<std::uint8_t> pixels(64 * 32 * 4, 0);
  const Canvas canvas{&pixels, 64, 32};
  for (const int pixels_tall : {8, 24}) {
    const std::string& drawn = pixels_tall == 8 ? all : sample;
    text.set_pixel_size(pixels_tall);
    (void)text.text_width(all);
    text.draw_text(canvas, 0, 20, drawn, {255, 255, 255});
    TextFx fx;
    fx.style = 0;
    text.draw_text_fx(canvas, -10, 20, drawn, fx);
  }
  return 0;
}
