/*
 * Draws the boss-arena art on PixelCanvas: the RING.PC1 backdrop with its HUD and palette, the
 * 64-sprite boss sheets, ELEML2.MAT and the Giant's sheets. synthetic_boss_sheet asks hero_pose
 * first, so the hero's indices look the same on every level. Other indices go to the level's own
 * drawer, which falls back to a numbered box. Boss parts are labelled ellipses that carry their
 * index, so a test picture shows which sprite was drawn.
 */
#include "support/synthetic_arena.h"

#include "support/pixel_canvas.h"
#include "support/synthetic_art.h"

namespace vardoke::testkit {
namespace {

using namespace colour;

// Six-bit colours of the arena's hero: the tunic (entry 5) and the belt (entry 13).
constexpr std::uint8_t kTunic = kRed;
constexpr std::uint8_t kBelt = kCyan;

// A filled box with a black frame and its index in white, for indices a level does not draw.
PixelCanvas box(int index, int w, int h, std::uint8_t fill) {
  PixelCanvas c(w, h);
  c.rect(0, 0, w, h, fill);
  c.frame(0, 0, w, h, kBlack);
  c.text(2, 2, std::to_string(index), kWhite);
  return c;
}

// The hero in the arena, 32 x 30, facing right; `legs` moves the feet.
PixelCanvas arena_hero(int legs, bool arms_up = false) {
  // The hero's shape matches the drawing in synthetic_art, but the tunic and belt use kTunic and
  // kBelt so the arena palette can recolour them.
  PixelCanvas c(32, 30);
  c.ellipse(10, 0, 12, 11, kSkin);
  c.rect(10, 0, 12, 3, kDarkBrown);
  c.set(19, 4, kBlack);
  c.rect(9, 11, 14, 10, kTunic);
  c.rect(9, 17, 14, 2, kBelt);
  c.rect(11, 21, 4, 9, kSkin);
  c.rect(17, 21, 4, 9, kSkin);
  // Each foot moves outward by legs pixels: legs 2 puts the left foot at x 9 and the right at x
  // 19, and a negative value pulls both inward.
  c.rect(11 - legs, 27, 5, 3, kDarkBrown);
  c.rect(17 + legs, 27, 5, 3, kDarkBrown);
  if (arms_up) {
    c.rect(4, 2, 4, 12, kSkin);
    c.rect(24, 2, 4, 12, kSkin);
  }
  return c;
}

// Body, belt and head all rise by step rows, and the step is written in the corner, so frames 0 to
// 4 can be told apart.
PixelCanvas lying_hero(int step) {
  PixelCanvas c(32, 30);
  c.rect(4, 18 - step, 20, 8, kTunic);
  c.rect(10, 18 - step, 2, 8, kBelt);
  c.ellipse(22, 15 - step, 10, 10, kSkin);
  c.text(2, 2, std::to_string(step), kYellow);
  return c;
}

PixelCanvas club(int angle) {
  PixelCanvas c(16, 16);
  // Angle 0 draws the handle steeply up to the right with the head at the top; any other angle
  // lays it flatter with the head lower.
  if (angle == 0) c.line(1, 14, 12, 3, kBrown);
  else c.line(1, 2, 14, 8, kBrown);
  c.ellipse(angle == 0 ? 9 : 10, angle == 0 ? 0 : 4, 7, 7, kBrown);
  return c;
}

PixelCanvas star(bool big) {
  PixelCanvas c(12, 12);
  c.line(6, 0, 6, 11, kYellow);
  c.line(0, 6, 11, 6, kYellow);
  if (big) { c.line(1, 1, 10, 10, kWhite); c.line(10, 1, 1, 10, kWhite); }
  return c;
}

// The hero's poses, shared by every boss sheet; none for another index.
bool hero_pose(int i, PixelCanvas& out) {
  // A true return means out holds the pose; on false out is left alone and the caller draws the
  // level's own sprite.
  switch (i) {
    case 0: out = arena_hero(0); return true;
    case 1: out = arena_hero(2); return true;
    case 2: out = arena_hero(-2); return true;
    case 18: out = arena_hero(3); return true;
    case 19: out = arena_hero(-3); return true;
    case 3: out = arena_hero(1, true); return true;
    // Pose 4 adds an arm stretched forward at x 23 to 28.
    case 4: { out = arena_hero(0); out.rect(23, 6, 6, 4, kSkin); return true; }
    case 6: out = club(1); return true;
    case 13: out = club(0); return true;
    case 7: out = lying_hero(0); return true;
    case 16: case 17: { out = arena_hero(i == 16 ? 1 : -1, true); out.text(0, 0, "^", kWhite); return true; }
    // Indices 22 to 25 give lying steps 1 to 4; pose 7 is step 0.
    case 22: case 23: case 24: case 25: out = lying_hero(i - 21); return true;
    case 26: case 27: out = star(i == 27); return true;
    case 28: { out = arena_hero(0); out.set(13, 4, kBlack); return true; }  // turning, seen from the front
    case 48: { out = arena_hero(0, true); out.text(24, 22, "v", kWhite); return true; }
    default: return false;
  }
}

// A body ellipse filling the canvas, its label at mid-height and its index near the top right, 12
// pixels in from the edge.
PixelCanvas part(int index, int w, int h, std::uint8_t body, const char* label) {
  PixelCanvas c(w, h);
  c.ellipse(0, 0, w, h, body);
  c.text(3, h / 2 - 2, label, kWhite);
  c.text(w - 12, 2, std::to_string(index), kBlack);
  return c;
}

PixelCanvas projectile(int i) {
  // 40..42 flying right, 44..46 flying left, 41 and 45 also knocked away.
  PixelCanvas c(24, 16);
  c.ellipse(2, 2, 20, 12, i >= 44 ? kOrange : kGrey);
  // The dot moves 5 pixels per index within one direction: 40 and 44 at x 4, 41 and 45 at x 9, 42
  // and 46 at x 14.
  c.set(4 + (i % 4) * 5, 7, kBlack);
  c.text(8, 5, std::to_string(i), kWhite);
  return c;
}

PixelCanvas pad(int i) {
  // 59..61: the springboard or launch pad pressed down, half, up.
  PixelCanvas c(32, 12);
  c.rect(0, 9, 32, 3, kDarkGrey);
  // Each step from 59 lifts the board 3 rows: 59 has its top at row 8 and 61 at row 2, and the
  // yellow line's right end rises the same way.
  c.line(4, 8, 28, 10 - (i - 59) * 3, kYellow);
  c.rect(4, 8 - (i - 59) * 3, 24, 2, kBrown);
  return c;
}

PixelCanvas l2_sprite(int i) {
  // 29 is labelled HEAD, 30 and 31 ROAR.
  if (i == 29 || i == 30 || i == 31) return part(i, 64, 40, kGreen, i == 29 ? "HEAD" : "ROAR");
  if (i == 32 || i == 33) return part(i, 32, 24, kLightGreen, "STOMP");
  if (i >= 34 && i <= 36) return part(i, 24, 32, kGreen, "ARM");
  if (i >= 37 && i <= 39) return part(i, 48, i == 37 ? 16 : 24, kLightGreen, "JAW");
  // 43 is left out and falls through to a numbered box.
  if (i >= 40 && i <= 46 && i != 43) return projectile(i);
  // Odd indices are magenta, even ones blue.
  if (i >= 50 && i <= 57) return part(i, 64, 62, i % 2 ? kMagenta : kBlue, "WIN");
  return box(i, 16, 16, kDarkGrey);
}

PixelCanvas l4_sprite(int i) {
  if (i == 29 || i == 30) return part(i, 40, 20, i == 30 ? kRed : kBrown, "TAIL");
  if (i == 31 || i == 32) return part(i, 96, 48, kOrange, "BODY");
  if (i == 33) return part(i, 128, 64, kYellow, "DAZED");
  if (i >= 34 && i <= 43) return part(i, 32, 28, i % 2 ? kBrown : kOrange, i % 2 ? "LEG" : "HORN");
  // The RIDE body carries a patch in the tunic colour at x 50 to 63, rows 0 to 9.
  if (i == 58) { auto c = part(i, 128, 64, kOrange, "RIDE"); c.rect(50, 0, 14, 10, kTunic); return c; }
  if (i >= 59 && i <= 61) return pad(i);
  return box(i, 16, 16, kDarkGrey);
}

PixelCanvas l6_sprite(int i) {
  if (i == 49) return part(i, 48, 48, kSkin, "EAR");
  if (i >= 51 && i <= 54) return part(i, 48, 48, kMagenta, "DOWN");
  if (i >= 59 && i <= 61) return pad(i);
  return box(i, 16, 16, kDarkGrey);
}

}  // namespace

Pc1Picture synthetic_ring_picture() {
  PixelCanvas c(320, 200, kDarkGrey);
  c.rect(0, 160, 320, 40, kBrown);
  // Orange lines two rows high at y 100, 120 and 140.
  for (int y = 100; y < 160; y += 20) c.rect(0, y, 320, 2, kOrange);
  c.text(136, 40, "RING", kGrey, 3);
  // The HUD: a plain band under text and bar, so rows 0..8 can take the colours nine rows below.
  c.rect(0, 0, 320, kRingHudRows, kBlack);
  c.text(4, 2, "LIVES", kWhite);
  // The ENERGY label ends two pixels left of the bar, whatever the text width.
  c.text(kRingBarFirst - 2 - PixelCanvas::text_width("ENERGY"), 2, "ENERGY", kWhite);
  // The bar covers columns 272 to 317 (46 wide) in rows 0 to 5.
  c.rect(kRingBarFirst, 0, kRingBarLast - kRingBarFirst + 1, 6, kGreen);

  // Starts from the level 0 palette and overrides only the two hero entries.
  std::vector<std::uint8_t> cmap = synthetic_cmap(0);
  const auto set = [&cmap](int entry, int r, int g, int b) {
    // Six-bit components are scaled by 4 to bytes: 48 becomes 192.
    cmap[static_cast<std::size_t>(entry * 3)] = static_cast<std::uint8_t>(r * 4);
    cmap[static_cast<std::size_t>(entry * 3 + 1)] = static_cast<std::uint8_t>(g * 4);
    cmap[static_cast<std::size_t>(entry * 3 + 2)] = static_cast<std::uint8_t>(b * 4);
  };
  set(kTunic, 48, 32, 24);
  set(kBelt, 0, 24, 8);
  return c.to_picture(cmap);
}

std::vector<MatSprite> synthetic_boss_sheet(int level) {
  std::vector<MatSprite> sheet;
  for (int i = 0; i < kSyntheticBossSprites; ++i) {
    // A 1 × 1 placeholder that hero_pose or the level drawer replaces.
    PixelCanvas c(1, 1);
    // Any level other than 2 or 4 takes the L6 drawings.
    if (!hero_pose(i, c)) c = level == 2 ? l2_sprite(i) : level == 4 ? l4_sprite(i) : l6_sprite(i);
    // Odd-numbered sprites pass true to to_sprite.
    sheet.push_back(c.to_sprite(i % 2 == 1));
  }
  return sheet;
}

std::vector<MatSprite> synthetic_l2_elements() {
  std::vector<MatSprite> sheet;
  sheet.push_back(part(0, 120, 150, kGreen, "T-REX").to_sprite());
  // Sprites 1 to 23 are numbered green boxes, odd ones passing true to to_sprite.
  for (int i = 1; i < 24; ++i) sheet.push_back(box(i, 32, 32, kGreen).to_sprite(i % 2 == 1));
  return sheet;
}

std::vector<MatSprite> synthetic_giant_sheet(int n) {
  std::vector<MatSprite> sheet;
  // Only n 4 gives four sprites. Every other n gives one head sprite, and n 1 to 3 pick the GIANT,
  // GRR or ROAR label.
  if (n == 4) {
    // The fist at the right: resting, raised, striking, and the hit reaction.
    static constexpr const char* kFist[4] = {"REST", "UP", "PUNCH", "OUCH"};
    for (int i = 0; i < 4; ++i) sheet.push_back(part(i, 64, 64, i == 3 ? kRed : kSkin, kFist[i]).to_sprite());
    return sheet;
  }
  static constexpr const char* kHead[3] = {"GIANT", "GRR", "ROAR"};
  sheet.push_back(part(0, 128, 96, kSkin, kHead[n - 1]).to_sprite());
  return sheet;
}

}  // namespace vardoke::testkit
