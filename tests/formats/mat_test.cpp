#include "formats/mat.h"

#include <random>

#include <gtest/gtest.h>

#include "support/mat_writer.h"

namespace vardoke::formats {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testkit::MatRecord;
using testkit::MatSprite;

MatSprite random_sprite(std::mt19937& rng, std::uint16_t w, std::uint16_t h, bool packed) {
  MatSprite s{w, h, std::vector<std::uint16_t>(static_cast<std::size_t>(w) * h), packed};
  for (auto& px : s.pixels) px = (rng() % 3 == 0) ? 0 : static_cast<std::uint16_t>(0x100 | (rng() % 16));
  return s;
}

TEST(Mat, RoundTripsRandomSpritesStoredAndPacked) {
  std::mt19937 rng(31);
  std::vector<MatSprite> sprites;
  const std::pair<std::uint16_t, std::uint16_t> sizes[] = {{1, 1}, {7, 3}, {8, 8}, {12, 5}, {16, 16}, {33, 20}, {2048, 2}};
  for (auto [w, h] : sizes) {
    sprites.push_back(random_sprite(rng, w, h, false));
    sprites.push_back(random_sprite(rng, w, h, true));
  }
  const std::vector<Sprite> got = parse_mat(testkit::write_mat(sprites), "TILES.MAT");
  ASSERT_EQ(got.size(), sprites.size());
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    EXPECT_EQ(got[i].width, sprites[i].width);
    EXPECT_EQ(got[i].height, sprites[i].height);
    EXPECT_EQ(got[i].kind, kSpriteColour);
    EXPECT_EQ(got[i].data, testkit::mat_sprite_planes(sprites[i])) << i;
    EXPECT_EQ(got[i].to_indexed(), sprites[i].pixels) << i;
  }
}

TEST(Mat, FontSheetByName) {
  std::mt19937 rng(32);
  std::vector<MatSprite> glyphs = {random_sprite(rng, 8, 8, false), random_sprite(rng, 12, 9, false)};
  const Bytes sheet = testkit::write_font_mat(glyphs);
  for (const char* name : {"CHARSET1.MAT", "charset1.mat", "Charset1.Mat", "XCHARSET1.MAT"}) {
    const std::vector<Sprite> got = parse_mat(sheet, name);
    ASSERT_EQ(got.size(), 2u) << name;
    for (std::size_t g = 0; g < glyphs.size(); ++g) {
      EXPECT_EQ(got[g].kind, kSpriteFont);
      const auto px = got[g].to_indexed();
      for (std::size_t i = 0; i < px.size(); ++i) {
        EXPECT_EQ(px[i], (glyphs[g].pixels[i] & 0x100) ? 0x010F : 0) << name << " " << i;
      }
    }
  }
  // Read as an ordinary sheet, the same bytes give other sprites.
  const std::vector<Sprite> not_font = parse_mat(sheet, "CHARSET2.MAT");
  ASSERT_FALSE(not_font.empty());
  EXPECT_EQ(not_font[0].kind, kSpriteColour);
  EXPECT_EQ(parse_mat(sheet, "CHARSET1")[0].kind, kSpriteFont);  // 8 characters suffice
}

TEST(Mat, PixelLayout) {
  // Width 12: two bytes per plane row; pixel 8 is the top bit of the row's second byte.
  Sprite s{12, 1, kSpriteColour, {}};
  // planes of 2 bytes: colour 0..3, then mask
  s.data = {0x00, 0x80,  0x00, 0x00,  0x80, 0x80,  0x00, 0x00,  0x80, 0x80};
  const auto px = s.to_indexed();
  EXPECT_EQ(px[0], 0x0104);  // plane 2 only
  EXPECT_EQ(px[8], 0x0105);  // planes 0 and 2
  EXPECT_EQ(px[1], 0);       // mask clear
  // Colour bits without the mask are transparent; the mask without colour bits is opaque black.
  Sprite t{8, 1, kSpriteColour, {0xFF, 0xFF, 0xFF, 0xFF, 0x01}};
  const auto tp = t.to_indexed();
  EXPECT_EQ(tp[0], 0);
  EXPECT_EQ(tp[7], 0x010F);
  Sprite black{8, 1, kSpriteColour, {0, 0, 0, 0, 0x80}};
  EXPECT_EQ(black.to_indexed()[0], 0x0100);
}

TEST(Mat, ShortDataDecodesAsTransparent) {
  std::mt19937 rng(33);
  MatSprite s = random_sprite(rng, 8, 4, true);
  for (auto& px : s.pixels) px = 0x10A;
  MatRecord r = testkit::mat_record(s);
  // Keep the packed stream of the first three planes only: the mask is missing, all transparent.
  r.data = {0xF9, 0x00, 0xF9, 0x00};  // 16 zero bytes of the 20 the five planes need
  r.packed_size = static_cast<std::uint16_t>(r.data.size());
  const auto got = parse_mat(testkit::write_mat_records({r}), "X.MAT");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].data.size(), 16u);
  EXPECT_EQ(got[0].to_indexed(), std::vector<std::uint16_t>(32, 0));

  // A stored sprite cut by the end of the file keeps what is there.
  MatSprite stored = random_sprite(rng, 8, 2, false);
  for (auto& px : stored.pixels) px = 0x101;
  Bytes sheet = testkit::write_mat({stored});
  sheet.resize(sheet.size() - 2);  // the two mask bytes
  const auto cut = parse_mat(sheet, "X.MAT");
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_EQ(cut[0].data.size(), 8u);
  EXPECT_EQ(cut[0].to_indexed(), std::vector<std::uint16_t>(16, 0));
}

TEST(Mat, MalformedRecordEndsTheSheet) {
  std::mt19937 rng(34);
  std::vector<MatRecord> records;
  for (int i = 0; i < 3; ++i) records.push_back(testkit::mat_record(random_sprite(rng, 8, 8, i == 1)));
  records.push_back({8, 0, 0, Bytes(40, 0xFF)});
  records.push_back(testkit::mat_record(random_sprite(rng, 8, 8, false)));
  EXPECT_EQ(parse_mat(testkit::write_mat_records(records, 10), "X.MAT").size(), 3u);

  for (const MatRecord& bad : {MatRecord{0, 8, 0, {}}, MatRecord{2049, 1, 0, {}}, MatRecord{1, 2049, 0, {}}}) {
    std::vector<MatRecord> rs = {records[0], bad, records[1]};
    EXPECT_EQ(parse_mat(testkit::write_mat_records(rs), "X.MAT").size(), 1u);
  }
  // Fewer than six bytes for a record header.
  Bytes sheet = testkit::write_mat_records({records[0]}, 2);
  sheet.insert(sheet.end(), {0, 8, 0, 8, 0});
  EXPECT_EQ(parse_mat(sheet, "X.MAT").size(), 1u);
}

TEST(Mat, EmptyOrTinySheets) {
  EXPECT_TRUE(parse_mat({}, "X.MAT").empty());
  EXPECT_TRUE(parse_mat(Bytes{0}, "X.MAT").empty());
  EXPECT_TRUE(parse_mat(Bytes{0, 0, 0, 8, 0, 8, 0, 0}, "X.MAT").empty());  // count 0
}

TEST(Mat, HugeDeclaredSpritesFromTinyPackedData) {
  // Thousands of records promising 2048 x 2048 sprites, each with one packed byte: the result is
  // short, transparent sprites and no large reservations.
  std::vector<MatRecord> records(5000, MatRecord{2048, 2048, 2, {0x81, 0x07}});
  const auto got = parse_mat(testkit::write_mat_records(records), "X.MAT");
  ASSERT_EQ(got.size(), 5000u);
  EXPECT_EQ(got[0].data, Bytes(128, 7));
  EXPECT_LT(got[0].data.capacity(), 512u);
}

}  // namespace
}  // namespace vardoke::formats
