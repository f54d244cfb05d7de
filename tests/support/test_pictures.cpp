/*
 * Draws deterministic RGBA test pictures pixel by pixel through put, which drops writes that fall
 * outside the picture, so shapes may run past the edges. Each pixel is a 32-bit word copied with
 * memcpy in the same byte order rgba_word packs. pixel_at reads with no bounds check, so every
 * caller stays inside the picture.
 */
#include "support/test_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

namespace vardoke::testkit {
namespace {

void put(RgbaPicture& p, int x, int y, std::uint32_t word) {
  if (x < 0 || y < 0 || x >= p.width || y >= p.height) return;
  std::memcpy(p.rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4, &word, 4);
}

RgbaPicture blank(int width, int height) {
  RgbaPicture p;
  p.width = width;
  p.height = height;
  p.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  return p;
}

// A filled ellipse with a one-pixel outline and a diagonal highlight stripe.
void sprite(RgbaPicture& p, int cx, int cy, int rx, int ry, std::uint32_t fill, std::uint32_t outline,
            std::uint32_t highlight) {
  for (int y = cy - ry - 1; y <= cy + ry + 1; ++y) {
    for (int x = cx - rx - 1; x <= cx + rx + 1; ++x) {
      // The offsets are scaled by the radii, so r is 1 on the ellipse's edge. Points with r up to
      // 0.75 are filled, and the ring between 0.75 and 1 becomes the outline.
      const double dx = (x - cx) / static_cast<double>(rx);
      const double dy = (y - cy) / static_cast<double>(ry);
      const double r = dx * dx + dy * dy;
      if (r <= 0.75) {
        // Pixels whose offsets sum to a multiple of 5 form diagonal stripes. The C++ remainder
        // also gives 0 for negative multiples, for example -5 % 5.
        put(p, x, y, ((x - cx) + (y - cy)) % 5 == 0 ? highlight : fill);
      } else if (r <= 1.0) {
        put(p, x, y, outline);
      }
    }
  }
}

}  // namespace

RgbaPicture random_picture(int width, int height, const std::vector<std::uint32_t>& palette, std::uint32_t seed,
                           bool blobby) {
  RgbaPicture p = blank(width, height);
  std::mt19937 rng(seed);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The shift drops the generator's low bits before the modulo. Every pixel takes this draw
      // even when blobby overwrites it, so the sequence for a seed depends only on the size and on
      // blobby.
      std::uint32_t word = palette[(rng() >> 4) % palette.size()];
      if (blobby) {
        // Rolls 0-3 copy the left neighbour, and 4-6 copy the upper one; in the first column,
        // rolls 0-3 copy the upper one as well. Roll 7 keeps the palette word, so away from the
        // first row, 7 of 8 pixels repeat a neighbour.
        const std::uint32_t roll = rng() % 8;
        if (x > 0 && roll < 4) {
          word = pixel_at(p, x - 1, y);
        } else if (y > 0 && roll < 7) {
          word = pixel_at(p, x, y - 1);
        }
      }
      put(p, x, y, word);
    }
  }
  return p;
}

RgbaPicture synthetic_scene(int width, int height) {
  RgbaPicture p = blank(width, height);
  const int ground = height * 3 / 4;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (y < ground) {
        // Sky brightness t runs from 40 at the top to under 190 at the ground line. For example,
        // height 200 gives ground 150, and row 75 gets t = 40 + 150*75/150 = 115, coloured (38,
        // 57, 115).
        const auto t = static_cast<std::uint8_t>(40 + 150 * y / std::max(ground, 1));
        put(p, x, y, rgba_word(static_cast<std::uint8_t>(t / 3), static_cast<std::uint8_t>(t / 2), t));
      } else {
        const auto g = static_cast<std::uint8_t>(60 + 120 * x / std::max(width, 1));
        const bool dither = ((x + y) & 1) != 0;
        put(p, x, y, dither ? rgba_word(90, g, 30) : rgba_word(70, static_cast<std::uint8_t>(g / 2 + 40), 20));
      }
    }
  }
  // Platforms with diagonal ramps.
  for (int i = 0; i < width / 40; ++i) {
    // Each platform is a 30-by-6 band whose rows shift one pixel right per row, which slants both
    // ends. The bands sit 40 pixels apart, at three heights 18 pixels apart above the ground.
    const int x0 = i * 40 + 5;
    const int y0 = ground - 20 - (i % 3) * 18;
    for (int x = 0; x < 30; ++x) {
      for (int y = 0; y < 6; ++y) put(p, x0 + x + y, y0 + y, rgba_word(150, 110, 60));
    }
  }
  // Sprites of a few flat colours.
  for (int i = 0; i < width / 48 + 1; ++i) {
    const int cx = 20 + i * 48;
    const int cy = ground - 10 - (i % 2) * 40;
    sprite(p, cx, cy, 9 + i % 4, 7 + i % 3, rgba_word(200, 40, 40), rgba_word(20, 10, 10), rgba_word(250, 220, 90));
  }
  // A transparent area holding a half-transparent sprite.
  const int tx = width / 2, ty = height / 8, tw = std::min(width / 4, 60), th = std::min(height / 4, 40);
  for (int y = ty; y < ty + th; ++y) {
    for (int x = tx; x < tx + tw; ++x) put(p, x, y, rgba_word(0, 0, 0, 0));
  }
  sprite(p, tx + tw / 2, ty + th / 2, tw / 4, th / 4, rgba_word(60, 200, 220, 160), rgba_word(10, 30, 40, 255),
         rgba_word(255, 255, 255, 96));
  return p;
}

RgbaPicture with_repeated_border(const RgbaPicture& picture, int border) {
  RgbaPicture p = blank(picture.width + 2 * border, picture.height + 2 * border);
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      put(p, x, y,
          pixel_at(picture, std::clamp(x - border, 0, picture.width - 1), std::clamp(y - border, 0, picture.height - 1)));
    }
  }
  return p;
}

std::vector<std::uint8_t> crop(const std::vector<std::uint8_t>& rgba, int full_width, int x, int y, int width,
                               int height) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (int row = 0; row < height; ++row) {
    // No bounds are checked, so the rectangle must lie inside rgba.
    const std::size_t from = (static_cast<std::size_t>(y + row) * static_cast<std::size_t>(full_width) + static_cast<std::size_t>(x)) * 4;
    std::memcpy(out.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width) * 4, rgba.data() + from,
                static_cast<std::size_t>(width) * 4);
  }
  return out;
}

std::uint32_t pixel_at(const RgbaPicture& picture, int x, int y) {
  std::uint32_t word;
  std::memcpy(&word, picture.rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) + static_cast<std::size_t>(x)) * 4, 4);
  return word;
}

}  // namespace vardoke::testkit
