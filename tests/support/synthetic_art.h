#pragma once
// The pictures, sprite sheets, tiles, font and sounds of the synthetic game: simple shapes in
// distinct colours, labelled with letters and numbers, so a person can tell them apart.
#include <cstdint>
#include <string>
#include <vector>

#include "support/mat_writer.h"
#include "support/pc1_writer.h"

namespace vardoke::testkit {

// Colour indices shared by every synthetic palette (level 3's fixed palettes have similar colours at
// these places).
namespace colour {
inline constexpr std::uint8_t kBlack = 0, kSky = 1, kSkin = 2, kBrown = 3, kDarkBrown = 4, kRed = 5,
                              kYellow = 6, kBlue = 7, kGreen = 8, kLightGreen = 9, kMagenta = 10,
                              kDarkGrey = 11, kGrey = 12, kCyan = 13, kOrange = 14, kWhite = 15;
}

// 16 entries of r, g, b (six significant bits) for the pictures of a level (1, 5, 7) or for the
// title and end pictures (0).
std::vector<std::uint8_t> synthetic_cmap(int level);

// The level sprite sheet (L1SPR, L3SPR, L5SPR, L7SPR): 200 sprites.
inline constexpr int kSyntheticSpriteCount = 200;
std::vector<MatSprite> synthetic_level_sprites(int level);
// First sprite of each monster type's frames in its level's sheet (ten per type).
int synthetic_monster_sprite_block(int type);
// Frames of the balloons' two entities.
inline constexpr int kBalloonFrames[2] = {71, 72};

// A level sheet made to hold as much as a level's sprite budget lets through: 60 distinct sprites of a
// whole screen (320×200) each, a ring with the sprite's number on a striped ground. Packed, it takes
// about 90 KB; upscaled in both orientations at 6× it would take over a gigabyte.
inline constexpr int kLargeSpriteCount = 60;
// `count` such sprites (60 unless told): an arena's boss sheet made the same way.
std::vector<MatSprite> synthetic_large_sprites(int count = kLargeSpriteCount);

// Tile sheets by member name: ELEML1/3/5/7, ELEML3B, GROT1, GROT3, GROT5.
std::vector<MatSprite> synthetic_tile_sheet(const std::string& name);
// Tile numbers of the level tile sheets.
namespace tile {
inline constexpr int kFloor = 0, kHalfFloor = 1, kLedge = 2, kBush = 3, kTree = 4, kSign = 5;
inline constexpr int kDigit0 = 6;  // 6..15: the digits 0..9
inline constexpr int kBridge = 29, kCaveEnd = 30, kCaveCeiling = 31;
}  // namespace tile
inline constexpr int kLevelTileCount = 34;
inline constexpr int kLevel3TileCount = 30;

// CHARSET1.MAT: 96 glyphs, character codes 32 to 127, 8×8.
std::vector<MatSprite> synthetic_font();

// Any of the named 320×200 pictures (FOND1/5/7, THEEND, KORVA, TITRE1, TITRE2, BULLE, COOL3, RING).
Pc1Picture synthetic_picture(const std::string& name);

// Numbered sprites (COOL2 of the ending); the boss sheets are in synthetic_arena.h.
std::vector<MatSprite> synthetic_numbered_sheet(const std::string& label, int count, int width, int height);

// MASSUE2.VOC, RESSORT.VOC or BONUS.VOC.
std::vector<std::uint8_t> synthetic_voc(const std::string& name);

}  // namespace vardoke::testkit
