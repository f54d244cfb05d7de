#pragma once
// TrueType text at output resolution for the enhanced mode: finds and loads a font, sizes it so that
// a capital letter is a chosen number of pixels tall, measures text with kerning, caches rasterised
// glyphs, and draws text in one colour or with an animated banner colouring onto an RGBA canvas.
// Each byte of a text is one code point 0-255. Main thread only.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "formats/rgb.h"
#include "presentation/render/canvas.h"

struct stbtt_fontinfo;

namespace vardoke::presentation {

struct GlyphBitmap {
  std::vector<std::uint8_t> coverage;  // width x height, 0 transparent ... 255 full
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t x_offset = 0;  // top-left corner relative to the pen on the baseline
  std::int32_t y_offset = 0;
};

// The colouring of draw_text_fx, filled by the banner code.
struct TextFx {
  std::int32_t style = 0;  // 0 gold to ember, 1 rainbow, 2 sweep, 3 fade, 4 fire; other values plain
  float time = 0;          // seconds
  float hue = 0;
  float sweep = 0;
  float brightness = 0;
  float intensity = 0;
};

class HdText {
 public:
  HdText();
  ~HdText();
  HdText(const HdText&) = delete;
  HdText& operator=(const HdText&) = delete;

  bool loaded() const { return !font_data.empty(); }
  // Ignored without a font; else a capital letter becomes `pixels` tall.
  void set_pixel_size(std::int32_t pixels);
  // Pixels from the first pen position to the last advance, kerning included; 0 without a font.
  int text_width(std::string_view text) const;
  // The rasterised glyph at the current size, from the cache.
  const GlyphBitmap& glyph(std::uint8_t code_point);
  void draw_text(const Canvas& canvas, int x, int baseline_y, std::string_view text, formats::Rgb colour);
  void draw_text_fx(const Canvas& canvas, int x, int baseline_y, std::string_view text, const TextFx& fx);

  std::unordered_map<std::uint64_t, GlyphBitmap> glyph_cache;
  std::vector<float> fx_wobble;
  std::vector<std::uint8_t> fx_wobble_set;
  std::vector<std::uint8_t> font_data;
  std::int32_t pixel_size = 0;
  float scale = 0;
  std::unique_ptr<stbtt_fontinfo> font;
  float scale_100 = 0;
  float cap_height_100 = 0;

 private:
  friend bool load_hd_font_bytes(HdText&, std::span<const std::uint8_t>, int);
  static bool canvas_ok(const Canvas& canvas);
  void rasterise(int glyph_index, GlyphBitmap& bitmap) const;
  float advance(std::uint8_t c) const;
  float kerning(std::uint8_t a, std::uint8_t b) const;
  template <typename Shade>
  void draw_glyphs(const Canvas& canvas, int x, int y, std::string_view text, Shade shade);

  std::vector<int> glyph_index_;  // glyph of each code point 0-255
};

// Loads the first readable candidate: `font_override` (VARDOKE_FONT, a full path, when not empty),
// base + "/fonts/" + name, base + "/../assets/fonts/" + name (both only with a base); then sizes the
// text for render scale `size` (capitals 8 * size pixels tall). A candidate must be a regular file of
// at most 32 MiB that passes the font check. A candidate that is there but refused is named once per
// run on stderr with the reason ("hd-text: font not used: PATH: why") before the next one is tried.
// False when none passes; the text then stays without font.
[[nodiscard]] bool load_hd_font(HdText& text, const std::string& base, int size, const std::string& name,
                                const std::string& font_override = {});

// The same for the bytes of a font file, which the text copies only once it has accepted them.
[[nodiscard]] bool load_hd_font_bytes(HdText& text, std::span<const std::uint8_t> bytes, int size);

}  // namespace vardoke::presentation
