#include "presentation/render/hd_text.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>

#include "core/file_read.h"
#include "presentation/render/font_check.h"

namespace vardoke::presentation {
namespace {

constexpr int kCodePoints = 256;
// The cache is emptied, not evicted from, once it holds more glyphs than this.
constexpr std::size_t kMaxCachedGlyphs = 4095;
// A capital letter of the 8-pixel sprite font.
constexpr int kSpriteFontCap = 8;
// Cap height at scale_100 when the font's "S" gives none.
constexpr float kDefaultCapHeight100 = 70.0f;
// A glyph bitmap larger than this is not made: a tiny "S" in a hostile font would give a huge scale.
constexpr std::int64_t kMaxGlyphPixels = 4096ll * 4096ll;

// Says once per path in a run why a font file that is there is not used: the next candidate (the
// shipped face) is used instead, and a window or a menu that loads the fonts again stays quiet.
void say_font_not_used(const std::string& path, const std::string& line) {
  static std::set<std::string> said;
  if (said.insert(path).second) std::fprintf(stderr, "hd-text: font not used: %s\n", line.c_str());
}

}  // namespace

HdText::HdText() = default;
HdText::~HdText() = default;

bool load_hd_font_bytes(HdText& text, std::span<const std::uint8_t> bytes, int size) {
  if (bytes.empty() || !truetype_font_usable(bytes)) return false;
  auto info = std::make_unique<stbtt_fontinfo>();
  if (stbtt_InitFont(info.get(), bytes.data(), 0) == 0) return false;
  text.glyph_cache.clear();
  // Copied once accepted, so that a refused face costs no copy; the library keeps a pointer to them.
  text.font_data.assign(bytes.begin(), bytes.end());
  info->data = text.font_data.data();
  text.font = std::move(info);
  int ascent = 0;
  int descent = 0;
  int line_gap = 0;
  stbtt_GetFontVMetrics(text.font.get(), &ascent, &descent, &line_gap);
  text.scale_100 = 100.0f / static_cast<float>(ascent - descent);
  text.cap_height_100 = kDefaultCapHeight100;
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
  if (stbtt_GetCodepointBox(text.font.get(), 'S', &x0, &y0, &x1, &y1) != 0) {
    const float top = std::floor(static_cast<float>(-y1) * text.scale_100);
    const float bottom = std::ceil(static_cast<float>(-y0) * text.scale_100);
    if (bottom - top > 0) text.cap_height_100 = bottom - top;
  }
  text.glyph_index_.assign(kCodePoints, 0);
  for (int c = 0; c < kCodePoints; ++c) {
    text.glyph_index_[static_cast<std::size_t>(c)] = stbtt_FindGlyphIndex(text.font.get(), c);
  }
  text.pixel_size = kSpriteFontCap * size;
  text.scale = text.scale_100 * static_cast<float>(kSpriteFontCap * size) / text.cap_height_100;
  return true;
}

bool load_hd_font(HdText& text, const std::string& base, int size, const std::string& name,
                  const std::string& font_override) {
  std::vector<std::string> candidates;
  if (!font_override.empty()) candidates.push_back(font_override);
  // Beside the program, and in the source tree above a program in build/bin; never in the working
  // folder, whose fonts would change with where the program was started.
  if (!base.empty()) {
    candidates.push_back(base + "/fonts/" + name);
    candidates.push_back(base + "/../assets/fonts/" + name);
  }
  for (const std::string& path : candidates) {
    // A regular file within the font limit only (a FIFO would block the start).
    core::FileBytes file = core::read_bounded_file(path, core::kFontFileLimit);
    if (file.problem == core::FileProblem::Missing) continue;
    if (!file) {
      say_font_not_used(path, file.message);
      continue;
    }
    // Checked here, before the library reads a byte or draws a glyph.
    if (const char* problem = truetype_font_problem(file.bytes)) {
      say_font_not_used(path, path + ": " + problem);
      continue;
    }
    if (load_hd_font_bytes(text, file.bytes, size)) return true;
  }
  return false;
}

void HdText::set_pixel_size(std::int32_t pixels) {
  if (cap_height_100 <= 0) return;
  pixel_size = pixels;
  scale = static_cast<float>(pixels) * scale_100 / cap_height_100;
}

bool HdText::canvas_ok(const Canvas& canvas) {
  return canvas.pixels != nullptr && canvas.width > 0 && canvas.height > 0 &&
         canvas.pixels->size() >= static_cast<std::size_t>(canvas.width) * static_cast<std::size_t>(canvas.height) * 4;
}

float HdText::advance(std::uint8_t c) const {
  int advance_width = 0;
  int left_bearing = 0;
  stbtt_GetGlyphHMetrics(font.get(), glyph_index_[c], &advance_width, &left_bearing);
  return static_cast<float>(advance_width) * scale;
}

float HdText::kerning(std::uint8_t a, std::uint8_t b) const {
  return static_cast<float>(stbtt_GetGlyphKernAdvance(font.get(), glyph_index_[a], glyph_index_[b])) * scale;
}

int HdText::text_width(std::string_view text) const {
  if (!loaded() || text.empty()) return 0;
  float width = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<std::uint8_t>(text[i]);
    width += advance(c);
    if (i + 1 < text.size()) width += kerning(c, static_cast<std::uint8_t>(text[i + 1]));
  }
  return static_cast<int>(width + 0.5f);
}

// Cached by glyph rather than by code point: the code points a face lacks all show its missing-glyph
// box, which is then rasterised once instead of once for each of them.
const GlyphBitmap& HdText::glyph(std::uint8_t code_point) {
  std::uint32_t scale_bits = 0;
  std::memcpy(&scale_bits, &scale, sizeof scale_bits);
  const int glyph_index = loaded() ? glyph_index_[code_point] : 0;
  const std::uint64_t key = static_cast<std::uint64_t>(scale_bits) << 32 | static_cast<std::uint32_t>(glyph_index);
  if (const auto hit = glyph_cache.find(key); hit != glyph_cache.end()) return hit->second;
  if (glyph_cache.size() > kMaxCachedGlyphs) glyph_cache.clear();
  GlyphBitmap bitmap;
  if (loaded()) rasterise(glyph_index, bitmap);
  return glyph_cache.emplace(key, std::move(bitmap)).first->second;
}

// The bitmap box comes from the outline's own points, not from the box the glyph header declares: the
// rasteriser asserts (and stops the program) on an edge above the bitmap it was given, which a font
// whose points leave their declared box would otherwise produce. For a sound font both boxes agree.
void HdText::rasterise(int glyph_index, GlyphBitmap& bitmap) const {
  stbtt_vertex* vertices = nullptr;
  const int count = stbtt_GetGlyphShape(font.get(), glyph_index, &vertices);
  if (count <= 0 || vertices == nullptr) {
    stbtt_FreeShape(font.get(), vertices);
    return;
  }
  int x_min = vertices[0].x;
  int x_max = x_min;
  int y_min = vertices[0].y;
  int y_max = y_min;
  const auto take = [&](int x, int y) {
    x_min = std::min(x_min, x);
    x_max = std::max(x_max, x);
    y_min = std::min(y_min, y);
    y_max = std::max(y_max, y);
  };
  for (int i = 0; i < count; ++i) {
    // Control points are set only for the curve kinds that have them.
    const stbtt_vertex& v = vertices[i];
    take(v.x, v.y);
    if (v.type == STBTT_vcurve || v.type == STBTT_vcubic) take(v.cx, v.cy);
    if (v.type == STBTT_vcubic) take(v.cx1, v.cy1);
  }
  const int x0 = static_cast<int>(std::floor(static_cast<float>(x_min) * scale));
  const int y0 = static_cast<int>(std::floor(static_cast<float>(-y_max) * scale));
  const int x1 = static_cast<int>(std::ceil(static_cast<float>(x_max) * scale));
  const int y1 = static_cast<int>(std::ceil(static_cast<float>(-y_min) * scale));
  const std::int64_t w = static_cast<std::int64_t>(x1) - x0;
  const std::int64_t h = static_cast<std::int64_t>(y1) - y0;
  if (w > 0 && h > 0 && w * h <= kMaxGlyphPixels) {
    bitmap.width = static_cast<std::int32_t>(w);
    bitmap.height = static_cast<std::int32_t>(h);
    bitmap.x_offset = x0;
    bitmap.y_offset = y0;
    bitmap.coverage.assign(static_cast<std::size_t>(w * h), 0);
    stbtt__bitmap target{bitmap.width, bitmap.height, bitmap.width, bitmap.coverage.data()};
    stbtt_Rasterize(&target, 0.35f, vertices, count, scale, scale, 0.0f, 0.0f, x0, y0, 1, nullptr);
  }
  stbtt_FreeShape(font.get(), vertices);
}

template <typename Shade>
void HdText::draw_glyphs(const Canvas& canvas, int x, int y, std::string_view text, Shade shade) {
  std::vector<std::uint8_t>& pixels = *canvas.pixels;
  float pen = static_cast<float>(x);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<std::uint8_t>(text[i]);
    const GlyphBitmap& g = glyph(c);
    const int left = static_cast<int>(pen + 0.5f) + g.x_offset;
    const int top = y + g.y_offset;
    for (int row = 0; row < g.height; ++row) {
      const int py = top + row;
      if (py < 0 || py >= canvas.height) continue;
      for (int col = 0; col < g.width; ++col) {
        const int px = left + col;
        const int a = g.coverage[static_cast<std::size_t>(row * g.width + col)];
        if (a == 0 || px < 0 || px >= canvas.width) continue;
        const formats::Rgb colour = shade(px, py);
        std::uint8_t* p = &pixels[(static_cast<std::size_t>(py) * static_cast<std::size_t>(canvas.width) +
                                   static_cast<std::size_t>(px)) * 4];
        p[0] = static_cast<std::uint8_t>(((255 - a) * p[0] + colour.r * a) / 255);
        p[1] = static_cast<std::uint8_t>(((255 - a) * p[1] + colour.g * a) / 255);
        p[2] = static_cast<std::uint8_t>(((255 - a) * p[2] + colour.b * a) / 255);
        p[3] = 255;
      }
    }
    pen += advance(c);
    if (i + 1 < text.size()) pen += kerning(c, static_cast<std::uint8_t>(text[i + 1]));
  }
}

void HdText::draw_text(const Canvas& canvas, int x, int baseline_y, std::string_view text, formats::Rgb colour) {
  if (!loaded() || text.empty() || !canvas_ok(canvas)) return;
  draw_glyphs(canvas, x, baseline_y, text, [colour](int, int) { return colour; });
}

}  // namespace vardoke::presentation

namespace vardoke::presentation {
namespace {

std::uint8_t channel(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f)); }

formats::Rgb rgb(float r, float g, float b) { return {channel(r), channel(g), channel(b)}; }

// The banner colouring at horizontal position u and vertical position v (0 at the top of a capital,
// 1 on the baseline), d = wobble + v.
formats::Rgb fx_colour(const TextFx& fx, float u, float v, float d) {
  const float e = std::min(1.0f, d);
  const float h = (e - 0.5f) * 2.0f;
  const float in = fx.intensity;
  switch (fx.style) {
    case 0:
      if (d < 0) return rgb(in * 255, in * 188, in * 70);
      if (e < 0.5f) {
        const float k = 2 * e;
        return rgb(in * (255 - 50 * k), in * (188 - 143 * k), in * (70 - 52 * k));
      }
      return rgb(in * (205 - 110 * h), in * (45 - 42 * h), in * (18 - 8 * h));
    case 1: {
      const float x = u + fx.hue;
      const float q = (x - std::floor(x)) * 6;
      const float sector = std::floor(q);
      const float t = q - sector;
      const float rising = 1 - (1 - t) * 0.95f;
      const float falling = 1 - t * 0.95f;
      const float low = 0.05f;
      float r = 1, g = rising, b = low;
      switch (static_cast<int>(sector)) {
        case 1: r = falling, g = 1, b = low; break;
        case 2: r = low, g = 1, b = rising; break;
        case 3: r = low, g = falling, b = 1; break;
        case 4: r = rising, g = low, b = 1; break;
        case 5: r = 1, g = low, b = falling; break;
        default: break;
      }
      return rgb(r * 255, g * 255, b * 255);
    }
    case 2: {
      const float s = std::max(0.0f, 1 - std::min(std::fabs(u - fx.sweep) * 5, 1.0f));
      const float green = 205 - 95 * v;
      const float blue = 70 - 55 * v;
      return rgb(255, green + (255 - green) * s, blue + (255 - blue) * s);
    }
    case 3:
      return rgb(fx.brightness * 235, fx.brightness * 235, fx.brightness * 235);
    case 4:
      if (d < 0) return rgb(255, 255, 150);
      if (e < 0.5f) return rgb(255, 255 - 180 * e, 150 - 300 * e);
      return rgb(255, 165 - 150 * h, 10 - 10 * h);
    default:
      return rgb(235, 235, 235);
  }
}

float column_wobble(const TextFx& fx, float u) {
  if (fx.style == 0) return std::sin(fx.time * 9 + u * 8) * 0.06f;
  if (fx.style == 4) return std::sin(fx.time * 7 + u * 9) * 0.07f;
  return 0;
}

}  // namespace

void HdText::draw_text_fx(const Canvas& canvas, int x, int baseline_y, std::string_view text, const TextFx& fx) {
  if (!loaded() || !canvas_ok(canvas)) return;
  const float f = static_cast<float>(std::max(text_width(text), 1));
  const float g = static_cast<float>(std::max(pixel_size, 1));
  fx_wobble.resize(static_cast<std::size_t>(canvas.width));
  fx_wobble_set.assign(static_cast<std::size_t>(canvas.width), 0);
  const float top = static_cast<float>(baseline_y - pixel_size);
  draw_glyphs(canvas, x, baseline_y, text, [&](int px, int py) {
    const float u = std::clamp(static_cast<float>(px - x) / f, 0.0f, 1.0f);
    const float v = std::clamp((static_cast<float>(py) - top) / g, 0.0f, 1.0f);
    const auto column = static_cast<std::size_t>(px);
    if (fx_wobble_set[column] == 0) {
      fx_wobble[column] = column_wobble(fx, u);
      fx_wobble_set[column] = 1;
    }
    return fx_colour(fx, u, v, fx_wobble[column] + v);
  });
}

}  // namespace vardoke::presentation
