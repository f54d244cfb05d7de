/*
 * Draws the synthetic game's art on PixelCanvas: per-level sprite sheets, tile sheets, an 8 × 8
 * font, full-screen PC1 pictures with a 16-entry palette, and short VOC sounds. level_sprite and
 * tile_sprite map an index to a drawing through an ordered chain of checks, so an earlier check
 * claims an index before any later one sees it. Indices with no drawing become numbered boxes.
 * Palettes come from synthetic_cmap, which scales six-bit components to bytes, and RING.PC1 is
 * handed to the arena code. Unknown picture or sound names throw std::invalid_argument.
 */
#include "support/synthetic_art.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "support/pixel_canvas.h"
#include "support/synthetic_arena.h"
#include "support/voc_writer.h"

namespace vardoke::testkit {
namespace {

using namespace colour;

// One palette entry in six-bit components, as the level palettes are written.
struct Rgb6 {
  int r, g, b;  // 0..63
};

// Scales each component by 4 into the byte layout R, G, B per entry, so 16 entries give 48 bytes
// and 63 becomes 252.
std::vector<std::uint8_t> cmap_of(const Rgb6 (&entries)[16]) {
  std::vector<std::uint8_t> cmap;
  for (const Rgb6& e : entries) {
    cmap.push_back(static_cast<std::uint8_t>(e.r * 4));
    cmap.push_back(static_cast<std::uint8_t>(e.g * 4));
    cmap.push_back(static_cast<std::uint8_t>(e.b * 4));
  }
  return cmap;
}

// ---- sprites ---------------------------------------------------------------------------------------

// A box with its number, for every sprite index without a drawing of its own.
PixelCanvas numbered(int index, int w = 16, int h = 16, std::uint8_t fill = kDarkGrey) {
  PixelCanvas c(w, h);
  c.rect(0, 0, w, h, fill);
  // The frame colour cycles through entries 1 to 14 with the index: index 0 gives 1 and index 15
  // gives 2.
  c.frame(0, 0, w, h, static_cast<std::uint8_t>(1 + index % 14));
  const std::string label = std::to_string(index);
  // Centres the label using its drawn width and the 5-row glyph height: a 16 × 16 box puts its
  // text at row 5.
  c.text((w - PixelCanvas::text_width(label)) / 2 + 1, (h - 5) / 2, label, kWhite);
  return c;
}

// The hero: 32×30, facing right. `legs` moves the feet, `arm` raises the club arm.
PixelCanvas hero(int legs, bool club, bool front = false) {
  PixelCanvas c(32, 30);
  c.ellipse(10, 0, 12, 11, kSkin);        // head
  c.rect(10, 0, 12, 3, kDarkBrown);       // hair
  // The front view draws two eyes, at x 13 and x 18, in place of the single profile eye.
  if (!front) c.set(19, 4, kBlack);       // eye
  else { c.set(13, 4, kBlack); c.set(18, 4, kBlack); }
  c.rect(9, 11, 14, 10, kRed);            // tunic
  c.rect(11, 21, 4, 9, kSkin);            // legs
  c.rect(17, 21, 4, 9, kSkin);
  c.rect(11 - legs, 27, 5, 3, kDarkBrown);
  c.rect(17 + legs, 27, 5, 3, kDarkBrown);
  // The club runs from the hand at (22, 14) up to a head in the top right corner.
  if (club) {
    c.line(22, 14, 30, 4, kBrown);
    c.ellipse(26, 0, 6, 6, kBrown);
  }
  return c;
}

PixelCanvas ghost_figure(std::uint8_t body) {
  PixelCanvas c(32, 30);
  c.ellipse(8, 0, 16, 14, body);
  c.rect(8, 7, 16, 18, body);
  // Four 4-wide triangles under the body, from x 8 to 24, form the hem.
  for (int i = 0; i < 4; ++i) c.triangle(8 + 4 * i, 25, 4, 5, body, true);
  c.rect(12, 5, 3, 3, kBlack);
  c.rect(18, 5, 3, 3, kBlack);
  return c;
}

PixelCanvas lying_hero(int step) {
  PixelCanvas c(32, 30);
  c.rect(4, 18, 20, 8, kRed);
  // Only the head rises with step; the body stays on rows 18 to 25.
  c.ellipse(22, 15 - step, 10, 10, kSkin);
  c.rect(0, 20, 5, 4, kSkin);
  c.text(8, 2, "X", kYellow);
  return c;
}

PixelCanvas labelled_disc(std::string_view label, std::uint8_t disc, std::uint8_t ink, int size = 16) {
  PixelCanvas c(size, size);
  c.ellipse(0, 0, size, size, disc);
  // Centred the same way as numbered, so an empty label leaves a plain disc.
  c.text((size - PixelCanvas::text_width(label)) / 2 + 1, (size - 5) / 2, label, ink);
  return c;
}

PixelCanvas popup(std::string_view value) {
  // Two pixels wider than the text and 7 rows high, a one-pixel margin round the 5-row glyphs.
  PixelCanvas c(PixelCanvas::text_width(value) + 2, 7);
  c.text(1, 1, value, kYellow);
  return c;
}

PixelCanvas fish(bool rising, std::uint8_t body) {
  PixelCanvas c(24, 16);
  c.ellipse(6, 3, 16, 10, body);
  c.triangle(0, 2, 8, 12, body);
  c.set(18, 6, kBlack);
  // Only the falling fish gets the white strip under its belly.
  if (!rising) c.rect(8, 12, 8, 2, kWhite);
  return c;
}

PixelCanvas monster(int type, int frame) {
  // frame: 0-1 stunned, 2-3 waking, 4-7 walking, 8 running, 9 spare
  static constexpr std::uint8_t kBody[] = {kGreen, kMagenta, kBrown, kLightGreen, kOrange, kCyan, kBlue, kGrey};
  // The body colour is picked by (type × 3) mod 8: type 10 gives 6 (blue), type 11 gives 1
  // (magenta).
  const std::uint8_t body = kBody[(type * 3) % 8];
  PixelCanvas c(32, 32);
  c.ellipse(2, 4, 28, 24, body);
  // Walking frames alternate the foot offset: frames 5 and 7 move the feet 4 pixels toward each
  // other, frames 4 and 6 leave them in place.
  const int feet = frame >= 4 && frame <= 7 ? (frame % 2) * 4 : 0;
  c.rect(6 + feet, 26, 6, 6, kDarkBrown);
  c.rect(20 - feet, 26, 6, 6, kDarkBrown);
  if (frame <= 1) {
    c.text(8, 10, "XX", kBlack);
    // The stars sit at x 4 for frame 0 and x 12 for frame 1.
    c.text(4 + 8 * frame, 0, "*", kYellow);
  } else if (frame <= 3) {
    // The eyes open as the monster wakes: 1 row high at frame 2, 3 rows at frame 3.
    c.rect(9, 12, 5, 1 + (frame - 2) * 2, kWhite);
    c.rect(18, 12, 5, 1 + (frame - 2) * 2, kWhite);
  } else {
    c.rect(9, 10, 5, 5, kWhite);
    c.rect(18, 10, 5, 5, kWhite);
    c.rect(12, 12, 2, 2, kBlack);
    c.rect(21, 12, 2, 2, kBlack);
    if (frame == 8) c.line(2, 20, 30, 20, kRed);
  }
  // The last two digits of the type are printed on the body, so type 38 shows 38.
  c.text(12, 19, std::to_string(type % 100).substr(0, 2), kBlack);
  return c;
}

PixelCanvas level_sprite(int level, int i) {
  // The hero's poses.
  switch (i) {
    // The hero's poses come first and are the same on every level.
    case 0: return hero(0, false);
    case 1: return hero(2, false);
    case 2: return hero(-2, false);
    case 96: return hero(3, false);
    case 97: return hero(-3, false);
    case 3: { auto c = hero(1, false); c.rect(4, 12, 5, 3, kSkin); c.rect(23, 12, 5, 3, kSkin); return c; }
    case 4: return hero(0, true);
    case 15: case 16: { auto c = hero(i == 15 ? 2 : -2, false, true); c.rect(4, 2, 4, 12, kSkin); c.rect(24, 2, 4, 12, kSkin); return c; }
    case 134: return hero(0, false, true);
    // Pose 7 is step 0, and 100 to 103 are steps 1 to 4.
    case 7: case 100: case 101: case 102: case 103: return lying_hero(i == 7 ? 0 : i - 99);
    case 38: return ghost_figure(kWhite);
    case 39: return ghost_figure(kGrey);
    case 44: case 45: case 46: {
      auto c = hero(0, false, true);
      c.rect(9, 11, 14, 10, kDarkBrown);
      // The three poses differ only in the digit 1 to 3 in the top right.
      c.text(26, 0, std::to_string(i - 43), kYellow);
      return c;
    }
    case 33: return popup("10");
    case 34: return popup("50");
    case 35: return popup("100");
    case 36: return popup("200");
    case 37: return popup("500");
    case 17: { PixelCanvas c(8, 8); c.ellipse(0, 0, 8, 8, kCyan); c.ellipse(2, 2, 4, 4, kWhite); return c; }
    case 18: { PixelCanvas c(6, 6); c.ellipse(0, 0, 6, 6, kWhite); return c; }
    case 25: case 26: {
      PixelCanvas c(16, 24);
      // 25 and 26 differ in how the flame triangle is placed: 25 fills the full 24 rows, 26 starts
      // 4 rows lower and is 20 high.
      c.triangle(0, i == 25 ? 0 : 4, 16, i == 25 ? 24 : 20, kRed);
      c.triangle(4, 10, 8, 14, kYellow);
      return c;
    }
    default: break;
  }
  // 40 to 43 share one body; 41 passes true to the wing triangle, and 43 is marked with a red X.
  if (i >= 40 && i <= 43) {
    PixelCanvas c(24, 16);
    c.ellipse(4, 6, 16, 8, kBlue);
    c.triangle(8, i == 41 ? 8 : 0, 8, 8, kBlue, i == 41);
    c.triangle(20, 8, 4, 4, kOrange);
    if (i == 43) c.text(10, 0, "X", kRed);
    return c;
  }
  // 50 is monster type 38 in its first waking frame, with a Z added.
  if (i == 50) { auto c = monster(38, 2); c.text(2, 0, "Z", kWhite); return c; }
  if (i >= 60 && i <= 70) {
    static constexpr std::uint8_t kFood[] = {kRed, kYellow, kOrange, kLightGreen, kMagenta, kBrown, kCyan, kGreen, kSkin, kBlue, kWhite};
    PixelCanvas c(16, 16);
    c.ellipse(1, 3, 14, 13, kFood[i - 60]);
    c.rect(7, 0, 2, 4, kGreen);
    // The digit is (i - 60) mod 10, so 70 shows 0 again, while its colour is the eleventh entry of
    // kFood.
    c.text(5, 7, std::to_string((i - 60) % 10), kBlack);
    return c;
  }
  // The two frames in kBalloonFrames swap the colours of their two balloons.
  if (i == kBalloonFrames[0] || i == kBalloonFrames[1]) {
    PixelCanvas c(24, 24);
    c.ellipse(2, 0, 12, 14, i == kBalloonFrames[0] ? kRed : kYellow);
    c.ellipse(10, 2, 12, 14, i == kBalloonFrames[0] ? kBlue : kMagenta);
    c.line(8, 14, 12, 23, kWhite);
    c.line(16, 16, 12, 23, kWhite);
    return c;
  }
  // Power-up icons: SPRING, BOMB, TIMER, EXTRA LIFE, SHIELD, AXE.
  if (i == 90) return labelled_disc("S", kLightGreen, kBlack);
  if (i == 81) return labelled_disc("B", kBlack, kRed);
  if (i == 89) return labelled_disc("T", kWhite, kBlue);
  if (i == 130) return labelled_disc("L", kRed, kWhite);
  if (i == 131) return labelled_disc("H", kBlue, kYellow);
  if (i == 139) return labelled_disc("A", kGrey, kBlack);
  // The ghost is copied onto a 40-wide canvas, 4 pixels right; only pixels that are not clear are
  // copied, so the margins stay clear.
  if (i >= 85 && i <= 88) {
    auto c = ghost_figure(i == 88 ? kWhite : kGrey);
    PixelCanvas wide(40, 30);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 32; ++x)
        if (c.at(x, y) != PixelCanvas::kClear) wide.set(x + 4, y, c.at(x, y));
    wide.text(0, 0, std::to_string(i), kYellow);
    return wide;
  }
  // Level 3 is excluded here so that 125 reaches its own drawing in the level 3 block further
  // down.
  if (i == 125 && level != 3) return labelled_disc("", kWhite, kBlack);
  if (i == 126 && level != 3) { auto c = labelled_disc("", kWhite, kBlack); c.line(3, 8, 13, 6, kBlack); return c; }
  if (i == 129) { PixelCanvas c(16, 16); c.triangle(0, 0, 8, 16, kGrey); c.triangle(8, 0, 8, 16, kWhite); return c; }
  // 143 to 145 draw one to three strokes; level 3 is excluded so its 145 can be drawn as a level 3
  // sprite.
  if (i >= 143 && i <= 145 && level != 3) {
    auto c = labelled_disc("", kGrey, kBlack);
    for (int k = 0; k < i - 142; ++k) c.line(4 + 3 * k, 3, 6 + 3 * k, 12, kBlack);
    return c;
  }
  if (i == 146 && level == 7) { PixelCanvas c(16, 16); c.rect(0, 10, 16, 6, kGrey); c.line(2, 9, 14, 2, kYellow); c.line(2, 2, 14, 9, kYellow); return c; }
  if (level != 3 && (i == 83 || i == 84)) {
    // Level 7 draws a numbered brown box with a head in place of the fish.
    if (level == 7) { auto c = numbered(i, 24, 24, kBrown); c.ellipse(4, 0, 16, 12, kSkin); return c; }
    return fish(i == 83, kCyan);
  }
  if (level == 5 && i >= 55 && i <= 58) {
    auto c = fish(i == 55 || i == 57, kOrange);
    // 55 and 56 are mirrored, so a rising fish and a falling fish exist for each direction.
    if (i == 55 || i == 56) c.mirror();
    return c;
  }
  if (level == 7 && ((i >= 55 && i <= 57) || (i >= 76 && i <= 78))) {
    PixelCanvas c(32, 16);
    // 55 to 57 have magenta bodies, 76 to 78 orange ones.
    c.ellipse(8, 4, 16, 8, i < 60 ? kMagenta : kOrange);
    // The wings' vertical offset is (i mod 3) × 3 rows: 55 gives 3, 56 gives 6, 57 gives 0; even
    // indices pass true as the triangle's last argument.
    c.triangle(0, (i % 3) * 3, 12, 8, kMagenta, i % 2 == 0);
    c.triangle(20, (i % 3) * 3, 12, 8, kMagenta, i % 2 == 0);
    return c;
  }
  // Level 3 keeps its own 94, the plant drawn in the block below.
  if (i >= 92 && i <= 94 && !(level == 3 && i == 94)) {
    PixelCanvas c(24, 24);
    c.ellipse(4, 0, 14, 12, kBrown);
    c.ellipse(7, 3, 8, 7, kSkin);
    c.rect(6, 12, 12, 8, kBrown);
    // The feet spread apart by 2 pixels per step from 92.
    c.rect(6 + (i - 92) * 2, 20, 4, 4, kBrown);
    c.rect(14 - (i - 92) * 2, 20, 4, 4, kBrown);
    if (i == 93) c.ellipse(18, 2, 6, 6, kGrey);  // the stone in its hand
    return c;
  }
  // Level 3 only: these indices reach here because the checks above exclude level 3 or do not
  // cover them.
  if (level == 3) {
    if (i == 83 || i == 84 || i == 94) {  // the biting plant
      PixelCanvas c(16, 16);
      c.rect(7, 8, 2, 8, kGreen);
      c.ellipse(2, 0, 12, 10, i == 94 ? kLightGreen : kRed);
      if (i != 94) c.rect(4, 4, 8, 2, kBlack);
      return c;
    }
    if (i == 116 || i == 125) { auto c = labelled_disc("", kBrown, kBlack); if (i == 125) c.line(2, 8, 14, 8, kBlack); return c; }
    // 145 is red, 146 to 148 orange.
    if (i >= 145 && i <= 148) { PixelCanvas c(8, 8); c.ellipse(0, 0, 8, 8, i == 145 ? kRed : kOrange); return c; }
    if (i >= 149 && i <= 152) {
      PixelCanvas c(24, 16);
      c.rect(0, 10, 24, 6, kLightGreen);
      c.ellipse(i >= 151 ? 14 : 16, i >= 151 ? 0 : 4, 8, 8, kGreen);
      if (i == 152) c.rect(20, 6, 4, 2, kRed);
      return c;
    }
    if (i == 153) { PixelCanvas c(24, 20); c.rect(4, 4, 16, 16, kDarkGrey); c.ellipse(8, 0, 8, 8, kRed); return c; }
  }
  if (i >= 118 && i <= 120) {
    PixelCanvas c(16, 16);
    c.line(8, 0, 8, 6, kWhite);
    c.ellipse(3, 5, 10, 9, kBlack);
    for (int k = 0; k < 3; ++k) { c.line(0, 6 + 3 * k, 15, 6 + 3 * k, kDarkGrey); }
    // 119 and 120 add a red mark that 118 lacks.
    if (i > 118) c.rect(6, 8, 4, 2, kRed);
    return c;
  }
  if (i == 121 || i == 122) {
    PixelCanvas c(16, 16);
    c.ellipse(5, 5, 6, 6, kBlack);
    // 121 draws the triangles at the top; 122 draws them 6 rows lower and passes true as the last
    // argument.
    c.triangle(0, i == 121 ? 0 : 6, 6, 8, kDarkGrey, i == 122);
    c.triangle(10, i == 121 ? 0 : 6, 6, 8, kDarkGrey, i == 122);
    return c;
  }
  // Monster frames come in blocks of 10 from 160: the column of kTypes is (i - 160) / 10 and the
  // frame is (i - 160) mod 10.
  const int block_first = 160;
  if (i >= block_first && i < kSyntheticSpriteCount) {
    static constexpr int kTypes[4][4] = {{10, 11, 12, 13}, {26, 27, 26, 0}, {33, 34, 0, 0}, {38, 39, 0, 0}};
    // Levels 1, 3 and 5 have rows of their own; every other level uses row 3. For example, level 3
    // with i 185 gives column 2, type 26, frame 5, and gets the yellow frame.
    const int row = level == 1 ? 0 : level == 3 ? 1 : level == 5 ? 2 : 3;
    const int type = kTypes[row][(i - block_first) / 10];
    // A zero entry marks a block without a monster, and those indices fall through to a numbered
    // box.
    if (type != 0) {
      auto c = monster(type, (i - block_first) % 10);
      if (level == 3 && i >= 180) c.frame(0, 0, 32, 32, kYellow);  // the alternative frames
      return c;
    }
  }
  return numbered(i);
}

// ---- tiles -------------------------------------------------------------------------------------------

PixelCanvas tile_sprite(int index, bool level3) {
  switch (index) {
    case tile::kFloor: {
      PixelCanvas c(32, 16, kBrown);
      c.rect(0, 0, 32, 3, kLightGreen);
      // Four dark-brown specks, alternating between rows 7 and 11.
      for (int k = 0; k < 4; ++k) c.rect(3 + 8 * k, 7 + (k % 2) * 4, 3, 2, kDarkBrown);
      return c;
    }
    case tile::kHalfFloor: { PixelCanvas c(16, 16, kBrown); c.rect(0, 0, 16, 3, kLightGreen); return c; }
    case tile::kLedge: { PixelCanvas c(32, 8, kGrey); c.frame(0, 0, 32, 8, kDarkGrey); return c; }
    case tile::kBush: { PixelCanvas c(32, 16); c.ellipse(0, 2, 20, 14, kGreen); c.ellipse(12, 0, 20, 16, kLightGreen); return c; }
    case tile::kTree: { PixelCanvas c(32, 48); c.rect(13, 24, 6, 24, kBrown); c.ellipse(0, 0, 32, 30, kGreen); return c; }
    case tile::kSign: { PixelCanvas c(16, 16); c.rect(7, 6, 2, 10, kBrown); c.rect(0, 0, 16, 7, kSkin); c.text(2, 1, ">", kBlack); return c; }
    default: break;
  }
  // Ten consecutive tile indices from kDigit0 show the digits 0 to 9 at scale 2.
  if (index >= tile::kDigit0 && index < tile::kDigit0 + 10) {
    PixelCanvas c(12, 14, kDarkGrey);
    c.text(2, 2, std::to_string(index - tile::kDigit0), kWhite, 2);
    return c;
  }
  // These three tiles exist only outside level 3; there the indices fall through to numbered
  // boxes.
  if (!level3 && index == tile::kBridge) { PixelCanvas c(64, 16, kGrey); c.frame(0, 0, 64, 16, kDarkGrey); c.rect(0, 0, 64, 2, kWhite); return c; }
  if (!level3 && index == tile::kCaveEnd) { PixelCanvas c(32, 32, kDarkGrey); c.frame(0, 0, 32, 32, kBlack); c.text(12, 12, "|", kWhite); return c; }
  if (!level3 && index == tile::kCaveCeiling) { PixelCanvas c(32, 16, kDarkGrey); c.triangle(4, 0, 24, 16, kGrey, true); return c; }
  // Any other tile index is a brown numbered box.
  return numbered(index, 16, 16, kBrown);
}

PixelCanvas cave_tile(int index) {
  if (index == 0) { PixelCanvas c(32, 32, kDarkGrey); c.rect(0, 0, 4, 32, kBlack); c.text(10, 12, "END", kWhite); return c; }
  if (index == 1) { PixelCanvas c(64, 16, kGrey); c.rect(0, 0, 64, 3, kWhite); c.line(0, 15, 63, 15, kDarkGrey); return c; }
  // Stalactites and crystals.
  PixelCanvas c(16, 24);
  // Index 2 and any other even index past 1 draw a cyan crystal, odd indices a grey stalactite.
  c.triangle(0, 0, 16, 24, index % 2 ? kGrey : kCyan, true);
  return c;
}

}  // namespace

std::vector<std::uint8_t> synthetic_cmap(int level) {
  // Entry 1 (the sky) alone depends on the level: 5, 7 and 0 have their own colours, and every
  // other level gets (27, 45, 63).
  const Rgb6 sky = level == 5 ? Rgb6{63, 45, 27} : level == 7 ? Rgb6{18, 18, 36} : level == 0 ? Rgb6{9, 9, 27} : Rgb6{27, 45, 63};
  // Sixteen six-bit entries; the rest of the palette is the same on every level.
  const Rgb6 entries[16] = {
      {0, 0, 0},   sky,          {54, 36, 18}, {36, 18, 9},  {18, 9, 0},   {54, 9, 9},   {63, 54, 9},  {9, 18, 54},
      {0, 36, 9},  {18, 54, 18}, {54, 9, 54},  {18, 18, 18}, {36, 36, 36}, {9, 54, 54}, {63, 36, 9}, {63, 63, 63},
  };
  return cmap_of(entries);
}

// Gives the first sprite of a monster type's block, matching the columns of kTypes in
// level_sprite; -1 for a type without a block.
int synthetic_monster_sprite_block(int type) {
  switch (type) {
    case 10: case 26: case 33: case 38: return 160;
    case 11: case 27: case 34: case 39: return 170;
    case 12: return 180;
    case 13: return 190;
    default: return -1;
  }
}

std::vector<MatSprite> synthetic_level_sprites(int level) {
  std::vector<MatSprite> sheet;
  // Here even indices pass true to to_sprite, the opposite parity from the boss sheets.
  for (int i = 0; i < kSyntheticSpriteCount; ++i) sheet.push_back(level_sprite(level, i).to_sprite(i % 2 == 0));
  return sheet;
}

std::vector<MatSprite> synthetic_large_sprites(int count) {
  std::vector<MatSprite> sheet;
  for (int i = 0; i < count; ++i) {
    PixelCanvas c(320, 200);
    // Four-row stripes every 8 rows, the colour stepping with the stripe and the sprite so that
    // neighbouring sprites differ.
    for (int y = 0; y < 200; y += 8) c.rect(0, y, 320, 4, static_cast<std::uint8_t>(1 + (i + y / 8) % 15));
    // Clearing an ellipse leaves a hole in the stripes, and a smaller coloured ellipse is then
    // drawn inside it.
    c.ellipse(40, 20, 240, 160, PixelCanvas::kClear);
    c.ellipse(70, 40, 180, 120, static_cast<std::uint8_t>(1 + i % 15));
    c.text(110, 85, std::to_string(i), 15, 6);
    sheet.push_back(c.to_sprite());
  }
  return sheet;
}

std::vector<MatSprite> synthetic_tile_sheet(const std::string& name) {
  std::vector<MatSprite> sheet;
  if (name == "ELEML3B.MAT") {
    for (int i = 0; i < 3; ++i) sheet.push_back(numbered(30 + i, 16, 16, kGreen).to_sprite());
  } else if (name == "GROT1.MAT" || name == "GROT5.MAT" || name == "GROT3.MAT") {
    // GROT3.MAT has 4 cave tiles, GROT1.MAT and GROT5.MAT have 3.
    const int count = name == "GROT3.MAT" ? 4 : 3;
    for (int i = 0; i < count; ++i) sheet.push_back(cave_tile(i).to_sprite());
  } else {
    const bool level3 = name == "ELEML3.MAT";
    const int count = level3 ? kLevel3TileCount : kLevelTileCount;
    // Every third tile, from index 0, passes true to to_sprite.
    for (int i = 0; i < count; ++i) sheet.push_back(tile_sprite(i, level3).to_sprite(i % 3 == 0));
  }
  return sheet;
}

std::vector<MatSprite> synthetic_font() {
  std::vector<MatSprite> glyphs;
  // The 3×5 pattern stretched to 6×7 in an 8×8 cell: columns doubled, rows 0,1,1,2,3,3,4.
  static constexpr int kRowOf[7] = {0, 1, 1, 2, 3, 3, 4};
  // One glyph for each character code from 32 to 127, 96 in all, in code order.
  for (int code = 32; code < 128; ++code) {
    MatSprite g;
    g.width = 8;
    g.height = 8;
    g.pixels.assign(64, 0);
    const std::uint8_t* rows = glyph_rows_3x5(static_cast<char>(code));
    // Each 3 × 5 pattern row holds a bit for each column, 4 for the left column down to 1 for the
    // right; x / 2 doubles the columns. Set pixels take 0x10F, and all other pixels stay 0.
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 6; ++x)
        if (rows[kRowOf[y]] & (4 >> (x / 2))) g.pixels[static_cast<std::size_t>(y * 8 + x)] = 0x10F;
    glyphs.push_back(g);
  }
  return glyphs;
}

Pc1Picture synthetic_picture(const std::string& name) {
  PixelCanvas c(320, 200, kSky);
  // Pictures other than the FOND ones use the level 0 palette.
  int level = 0;
  if (name == "FOND1.PC1" || name == "FOND5.PC1" || name == "FOND7.PC1") {
    // The level digit is read from the name: FOND5.PC1 gives 5.
    level = name[4] - '0';
    c.ellipse(250, 20, 40, 40, level == 7 ? kWhite : kYellow);       // sun or moon
    c.ellipse(30, 30, 60, 16, kWhite);                              // cloud
    c.ellipse(-40, 110, 200, 120, level == 5 ? kOrange : kGreen);   // hills
    c.ellipse(120, 120, 260, 110, level == 5 ? kBrown : kLightGreen);
    c.text(120, 40, "LEVEL " + std::string(1, name[4]), kWhite, 2);
    if (level == 7) {  // the star band of the top nine rows
      // One star every 11 columns, at row (x × 7) mod 9, which is always 0 to 8: x 3 gives row 3.
      for (int x = 3; x < 320; x += 11) c.set(x, (x * 7) % 9, kWhite);
    }
  } else if (name == "KORVA.PC1") {
    c.rect(0, 0, 320, 200, kBlack);
    c.ellipse(110, 50, 100, 100, kRed);
    c.text(136, 86, "KORVA", kWhite, 2);
  } else if (name == "TITRE1.PC1" || name == "TITRE2.PC1") {
    const bool first = name == "TITRE1.PC1";
    for (int y = 0; y < 200; y += 20) c.rect(0, y, 320, 10, first ? kBlue : kMagenta);
    c.rect(40, 60, 240, 60, kBlack);
    c.text(64, 72, "FLINTVALE", kYellow, 4);
    c.text(130, 100, first ? "TITLE 1" : "TITLE 2", kWhite, 2);
  } else if (name == "BULLE.PC1") {
    c.rect(0, 0, 320, 200, kBlue);
    // Twelve bubbles at spread-out positions, their sizes cycling through 12, 18, 24 and 30.
    for (int k = 0; k < 12; ++k) c.ellipse((k * 53) % 300, (k * 37) % 180, 12 + k % 4 * 6, 12 + k % 4 * 6, kCyan);
    c.text(10, 186, "MENU", kWhite, 2);
  } else if (name == "THEEND.PC1") {
    c.rect(0, 0, 320, 200, kBlack);
    c.rect(0, 150, 320, 50, kDarkBrown);
    c.text(88, 80, "THE END", kRed, 5);
  } else if (name == "COOL3.PC1") {
    c.rect(0, 0, 320, 200, kOrange);
    c.ellipse(100, 40, 120, 120, kYellow);
    c.text(96, 170, "WELL DONE", kBlack, 3);
  } else if (name == "RING.PC1") {
    // RING.PC1 returns with its own palette and skips the level palette below.
    return synthetic_ring_picture();
  } else {
    throw std::invalid_argument("no synthetic picture " + name);
  }
  return c.to_picture(synthetic_cmap(level));
}

std::vector<MatSprite> synthetic_numbered_sheet(const std::string& label, int count, int width, int height) {
  std::vector<MatSprite> sheet;
  for (int i = 0; i < count; ++i) {
    PixelCanvas c(width, height);
    // Fill colours step by 5 through entries 1 to 14: sprite 0 gets 1 and sprite 3 gets 16 mod 14
    // = 2.
    c.ellipse(0, 0, width, height, static_cast<std::uint8_t>(1 + (i * 5) % 14));
    c.text(2, 2, label, kWhite);
    c.text(2, 9, std::to_string(i), kBlack);
    sheet.push_back(c.to_sprite(i % 2 == 1));
  }
  return sheet;
}

std::vector<std::uint8_t> synthetic_voc(const std::string& name) {
  // 8-bit unsigned mono at 11025 Hz (time constant 165).
  std::vector<std::uint8_t> samples;
  // Sample rate used to turn frequencies into phase steps per sample.
  const double rate = 11025.0;
  if (name == "MASSUE2.VOC") {  // a short thump
    std::uint32_t noise = 12345;
    for (int i = 0; i < 1800; ++i) {
      // A linear congruential step; bits 16 to 23 of the state make the noise byte.
      noise = noise * 1103515245u + 12345u;
      // The loudness falls linearly from 1 to near 0 over the 1800 samples.
      const double env = 1.0 - i / 1800.0;
      // The sine part stays within ±0.7 and the noise within ±0.3, so v stays within ±1 and each
      // sample within 8 to 248.
      const double v = std::sin(2 * M_PI * 90 * i / rate) * 0.7 + (((noise >> 16) & 0xFF) / 255.0 - 0.5) * 0.6;
      samples.push_back(static_cast<std::uint8_t>(128 + 120 * env * v));
    }
  } else if (name == "RESSORT.VOC") {  // a rising boing
    double phase = 0;
    for (int i = 0; i < 3300; ++i) {
      // The frequency sweeps from 200 Hz toward 800 Hz; adding each step to the running phase
      // keeps the wave continuous while the pitch changes.
      phase += 2 * M_PI * (200 + 600.0 * i / 3300) / rate;
      // The amplitude falls from 100 to 20 across the sound.
      samples.push_back(static_cast<std::uint8_t>(128 + 100 * std::sin(phase) * (1.0 - i / 3300.0 * 0.8)));
    }
  } else if (name == "BONUS.VOC") {  // three rising notes
    static constexpr double kNotes[3] = {523.25, 659.25, 783.99};
    // Three notes of 1500 samples each, 4500 samples in all.
    for (double f : kNotes)
      for (int i = 0; i < 1500; ++i) samples.push_back(static_cast<std::uint8_t>(128 + 90 * std::sin(2 * M_PI * f * i / rate)));
  } else {
    throw std::invalid_argument("no synthetic sound " + name);
  }
  VocFile file;
  // Every sound is one sound block at time constant 165, whatever its length.
  file.blocks.push_back(voc_sound_block(165, 0, samples));
  return write_voc(file);
}

}  // namespace vardoke::testkit
