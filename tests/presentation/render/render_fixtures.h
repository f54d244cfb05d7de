#pragma once
// Small sprites, palettes and pixel reads for the drawing tests.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "formats/rgb.h"
#include "formats/sprite.h"
#include "presentation/render/frame_buffer.h"
#include "support/mat_writer.h"

namespace vardoke::presentation::testing {

// A colour sprite from pixels as MatSprite takes them: 0 transparent, 0x100 | index opaque.
inline formats::Sprite make_sprite(int w, int h, const std::vector<std::uint16_t>& pixels) {
  testkit::MatSprite m;
  m.width = static_cast<std::uint16_t>(w);
  m.height = static_cast<std::uint16_t>(h);
  m.pixels = pixels;
  formats::Sprite s;
  s.width = m.width;
  s.height = m.height;
  s.kind = formats::kSpriteColour;
  s.data = testkit::mat_sprite_planes(m);
  return s;
}

// A w x h sprite of one opaque index.
inline formats::Sprite solid_sprite(int w, int h, int index) {
  return make_sprite(w, h, std::vector<std::uint16_t>(static_cast<std::size_t>(w) * h,
                                                      static_cast<std::uint16_t>(0x100 | index)));
}

// Sixteen distinct colours: entry i is (16 * i, 255 - 16 * i, 7 * i).
inline std::vector<formats::Rgb> test_palette(int entries = 16) {
  std::vector<formats::Rgb> p;
  for (int i = 0; i < entries; ++i) {
    p.push_back({static_cast<std::uint8_t>(16 * i), static_cast<std::uint8_t>(255 - 16 * i),
                 static_cast<std::uint8_t>(7 * i)});
  }
  return p;
}

struct Px {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Px&, const Px&) = default;
};

inline Px px(const FrameBuffer& f, int x, int y) {
  const std::uint8_t* p = f.rgba.data() + (static_cast<std::size_t>(y) * f.width + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

inline Px opaque(const formats::Rgb& c) { return {c.r, c.g, c.b, 255}; }

inline void PrintTo(const Px& p, std::ostream* os) {
  *os << "(" << int(p.r) << "," << int(p.g) << "," << int(p.b) << "," << int(p.a) << ")";
}

}  // namespace vardoke::presentation::testing
