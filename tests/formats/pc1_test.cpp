/*
 * Reads IFF FORM files of subtype ILBM into indexed pixels and an RGB palette, checked by round
 * trips through the test kit's writer and by hand-built chunks. The reader skips unknown chunks
 * and uses the last BMHD, CMAP and BODY it meets. It decodes planar rows padded to whole bytes,
 * stored or byterun1-packed, and turns each CMAP byte into a component through pc1_component. A
 * short or cut body leaves zero bits, and bad headers throw Pc1Error with the messages listed in
 * Errors.
 */
#include "formats/pc1.h"

#include <random>

#include <gtest/gtest.h>

#include "support/byte_writer.h"
#include "support/pc1_writer.h"

namespace vardoke::formats {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testkit::IffChunk;
using testkit::Pc1Picture;
using testkit::pc1_bmhd;
using testkit::pc1_chunks;
using testkit::write_iff;
using testkit::write_pc1;

// Returns the Pc1Error text, or "no error" when parsing succeeds, so each Errors row can compare
// one string.
std::string pc1_message(const Bytes& bytes) {
  try {
    parse_pc1(bytes);
  } catch (const Pc1Error& e) {
    return e.what();
  }
  return "no error";
}

Pc1Picture random_picture(std::mt19937& rng, std::uint16_t width, std::uint16_t height, std::uint8_t planes) {
  Pc1Picture p;
  p.width = width;
  p.height = height;
  p.planes = planes;
  const unsigned colours = 1u << planes;
  // The palette has 2^planes entries, capped at 256, with three random bytes each; 8 planes give
  // 768 bytes.
  for (unsigned i = 0; i < std::min(colours, 256u) * 3; ++i) p.cmap.push_back(static_cast<std::uint8_t>(rng()));
  p.pixels.resize(static_cast<std::size_t>(width) * height);
  for (auto& px : p.pixels) px = static_cast<std::uint8_t>(rng() % colours);
  return p;
}

TEST(Pc1, PaletteRounding) {
  struct Row {
    std::uint8_t stored;
    std::uint8_t shown;
  };
  // The low two bits are dropped, and the remaining six are scaled to 0..255 and rounded. 0x80
  // gives 32 * 255 / 63 = 129.5, shown as 130; 0x7F gives 31 * 255 / 63, about 125.48, shown as
  // 125.
  const Row rows[] = {{0xFF, 255}, {0xFC, 255}, {0x80, 130}, {0x04, 4}, {0x03, 0}, {0x00, 0}, {0x7F, 125}};
  for (const Row& row : rows) EXPECT_EQ(pc1_component(row.stored), row.shown) << int(row.stored);
  for (unsigned six = 0; six < 64; ++six) {
    const double exact = six * 255.0 / 63.0;
    EXPECT_LT(std::abs(pc1_component(static_cast<std::uint8_t>(six << 2)) - exact), 0.5 + 1e-9);
  }
}

TEST(Pc1, RoundTripsRandomPicturesStoredAndPacked) {
  std::mt19937 rng(42);
  const std::pair<std::uint16_t, std::uint16_t> sizes[] = {{1, 1}, {7, 3}, {8, 2}, {9, 5}, {17, 4}, {33, 9}, {64, 10}};
  for (auto [w, h] : sizes) {
    for (std::uint8_t planes : {1, 3, 4, 5, 8}) {
      for (bool packed : {false, true}) {
        Pc1Picture p = random_picture(rng, w, h, planes);
        p.byterun1 = packed;
        const Pc1Image img = parse_pc1(write_pc1(p));
        ASSERT_EQ(img.width, w);
        ASSERT_EQ(img.height, h);
        EXPECT_EQ(img.pixels, p.pixels) << w << "x" << h << " planes " << int(planes) << " packed " << packed;
        // There is one palette entry for each whole group of three CMAP bytes.
        ASSERT_EQ(img.palette.size(), p.cmap.size() / 3);
        EXPECT_EQ(img.palette[0], (Rgb{pc1_component(p.cmap[0]), pc1_component(p.cmap[1]), pc1_component(p.cmap[2])}));
      }
    }
  }
}

TEST(Pc1, FullScreenBodyHas40BytesPerPlaneRow) {
  std::mt19937 rng(3);
  const Pc1Picture p = random_picture(rng, 320, 200, 4);
  // 320 pixels need 40 bytes per plane row; with 4 planes and 200 rows that makes 32000 bytes.
  EXPECT_EQ(testkit::pc1_planar_body(p).size(), 32000u);
  EXPECT_EQ(parse_pc1(write_pc1(p)).pixels, p.pixels);
}

TEST(Pc1, RowsArePaddedToBytesNotWords) {
  // Width 9: two bytes per plane row; pixel 8 is the top bit of the second byte.
  Bytes body = {0x00, 0x80,   // row 0, plane 0
                0x80, 0x00};  // row 1, plane 0
  const Bytes file = write_iff({{"BMHD", pc1_bmhd(9, 2, 1, 0)}, {"CMAP", Bytes(6, 0xFF)}, {"BODY", body}});
  const Pc1Image img = parse_pc1(file);
  ASSERT_EQ(img.pixels.size(), 18u);
  EXPECT_EQ(img.pixels[8], 1);
  EXPECT_EQ(img.pixels[9], 1);
  // Only row 0's pixel 8 and row 1's pixel 0, at index 9, are set.
  EXPECT_EQ(std::count(img.pixels.begin(), img.pixels.end(), 1), 2);
}

TEST(Pc1, CmapEntriesDoNotDependOnPlanes) {
  std::mt19937 rng(8);
  Pc1Picture p = random_picture(rng, 8, 1, 1);
  p.cmap.assign(48, 0x03);
  // Entry 0 is FF, 03, 03, and every other byte is 03, which pc1_component turns into 0.
  p.cmap[0] = 0xFF;
  p.cmap.push_back(0xFF);  // a remainder that is ignored
  const Pc1Image img = parse_pc1(write_pc1(p));
  // 49 CMAP bytes give 16 entries, even though one plane addresses only two colours.
  ASSERT_EQ(img.palette.size(), 16u);
  EXPECT_EQ(img.palette[0], (Rgb{255, 0, 0}));
  EXPECT_EQ(img.palette[15], (Rgb{0, 0, 0}));
}

TEST(Pc1, SkipsOtherChunksPadsOddLengthsAndTakesTheLastOfEach) {
  std::mt19937 rng(9);
  Pc1Picture first = random_picture(rng, 16, 4, 2);
  Pc1Picture second = random_picture(rng, 16, 4, 2);
  second.byterun1 = true;
  std::vector<IffChunk> chunks = pc1_chunks(first);
  chunks.insert(chunks.begin(), {"CAMG", Bytes{1, 2, 3}});  // odd length: one pad byte follows
  chunks.insert(chunks.begin() + 2, {"ANNO", Bytes{'h', 'i', '!', '!', '?'}});
  // The second picture's BMHD, CMAP and BODY come last, so the checks expect its pixels and
  // palette.
  for (IffChunk c : pc1_chunks(second)) chunks.push_back(std::move(c));
  const Pc1Image img = parse_pc1(write_iff(chunks));
  EXPECT_EQ(img.pixels, second.pixels);
  EXPECT_EQ(img.palette[1].r, pc1_component(second.cmap[3]));
}

TEST(Pc1, ShortOrCorruptBodyDecodesAsZeroBits) {
  std::mt19937 rng(10);
  Pc1Picture p = random_picture(rng, 16, 4, 2);
  p.pixels.assign(64, 3);
  for (bool packed : {false, true}) {
    p.byterun1 = packed;
    std::vector<IffChunk> chunks = pc1_chunks(p);
    // A 16-pixel row takes two bytes per plane, four bytes for both planes. In packed form 0xFD
    // repeats 0xFF four times, and 0x80 is a byterun1 no-op.
    chunks[2].data = packed ? Bytes{0xFD, 0xFF, 0x80} : Bytes(4, 0xFF);  // the first row only
    const Pc1Image img = parse_pc1(write_iff(chunks));
    // The first 16 pixels get both bits, colour 3; the other three rows read zero bits.
    for (std::size_t i = 0; i < 64; ++i) EXPECT_EQ(img.pixels[i], i < 16 ? 3 : 0) << i << " packed " << packed;
  }
}

TEST(Pc1, BodyEndingInsideAPlaneRowKeepsItsWholeBytes) {
  // Width 20: three bytes per plane row. The body holds row 0's first plane and one byte of its
  // second: pixels 0-7 take both planes, pixels 8-19 only the first, row 1 nothing.
  Bytes body = {0xFF, 0xFF, 0xF0, 0xFF};
  for (bool packed : {false, true}) {
    // Control byte 0x03 copies the next four bytes as they are, so both forms carry the same body.
    const Bytes stored = packed ? Bytes{0x03, 0xFF, 0xFF, 0xF0, 0xFF} : body;
    const Bytes file = write_iff({{"BMHD", pc1_bmhd(20, 2, 2, packed ? 1 : 0)}, {"CMAP", Bytes(12, 0xFF)}, {"BODY", stored}});
    const Pc1Image img = parse_pc1(file);
    ASSERT_EQ(img.pixels.size(), 40u);
    for (std::size_t x = 0; x < 40; ++x) EXPECT_EQ(img.pixels[x], x < 8 ? 3 : x < 20 ? 1 : 0) << x << " packed " << packed;
  }
}

TEST(Pc1, BodyCutByTheEndOfTheFileKeepsWhatIsThere) {
  std::mt19937 rng(11);
  Pc1Picture p = random_picture(rng, 8, 2, 1);
  p.pixels.assign(16, 1);
  Bytes file = write_pc1(p);
  file.pop_back();  // the BODY chunk is last: its second row goes missing
  const Pc1Image img = parse_pc1(file);
  for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(img.pixels[i], i < 8 ? 1 : 0);
}

TEST(Pc1, Errors) {
  const Bytes cmap(6, 0x40);
  const Bytes body(2, 0xFF);
  // Builds a FORM from the chunks with write_iff's default subtype, unlike the PBM row below.
  auto make = [](std::vector<IffChunk> chunks) { return write_iff(chunks); };
  Bytes bmhd_cut_short = make({{"BMHD", pc1_bmhd(8, 1, 1, 0)}});
  // Keeps the 12-byte FORM header, the 8-byte chunk header and 10 bytes of BMHD data.
  bmhd_cut_short.resize(12 + 8 + 10);
  // A length of 2^32 - 8 would bring a 32-bit walk back to the same chunk for ever; the walk ends.
  testkit::ByteWriter wrap;
  wrap.text("FORM").u32be(0).text("ILBM").text("ANNO").u32be(0xFFFFFFF8).text("CMAP").u32be(6).bytes(cmap);

  struct Row {
    Bytes bytes;
    const char* message;
  };
  const Row rows[] = {
      {{}, "not an IFF file"},
      {Bytes{'F', 'O', 'R', 'M', 0, 0, 0, 0, 'I', 'L', 'B'}, "not an IFF file"},
      {make({}), "no CMAP chunk"},
      {Bytes{'F', 'O', 'R', 'X', 0, 0, 0, 4, 'I', 'L', 'B', 'M'}, "not an IFF file"},
      {write_iff({}, "PBM "), "expected ILBM subtype"},
      {make({{"BMHD", Bytes(19, 1)}, {"CMAP", cmap}, {"BODY", body}}), "BMHD too small or truncated"},
      {bmhd_cut_short, "BMHD too small or truncated"},
      {make({{"BMHD", pc1_bmhd(8, 1, 1, 0)}, {"BODY", body}}), "no CMAP chunk"},
      {make({{"BMHD", pc1_bmhd(8, 1, 1, 0)}, {"CMAP", Bytes{1, 2}}, {"BODY", body}}), "no CMAP chunk"},
      {make({{"BMHD", pc1_bmhd(8, 1, 1, 0)}, {"CMAP", cmap}}), "no BODY chunk"},
      {make({{"CMAP", cmap}, {"BODY", body}}), "BMHD missing or incomplete"},
      {make({{"BMHD", pc1_bmhd(0, 1, 1, 0)}, {"CMAP", cmap}, {"BODY", body}}), "BMHD missing or incomplete"},
      {make({{"BMHD", pc1_bmhd(8, 0, 1, 0)}, {"CMAP", cmap}, {"BODY", body}}), "BMHD missing or incomplete"},
      {make({{"BMHD", pc1_bmhd(8, 1, 0, 0)}, {"CMAP", cmap}, {"BODY", body}}), "BMHD missing or incomplete"},
      {make({{"BMHD", pc1_bmhd(8, 1, 9, 0)}, {"CMAP", cmap}, {"BODY", body}}), "too many bitplanes"},
      {make({{"BMHD", pc1_bmhd(1025, 1024, 1, 0)}, {"CMAP", cmap}, {"BODY", body}}), "image dimensions too large"},
      {wrap.take(), "no CMAP chunk"},
  };
  for (const Row& row : rows) EXPECT_EQ(pc1_message(row.bytes), row.message);
  // The largest picture allowed, with an empty body, decodes to zeros.
  const Pc1Image big = parse_pc1(make({{"BMHD", pc1_bmhd(1024, 1024, 1, 1)}, {"CMAP", cmap}, {"BODY", {}}}));
  // 1024 x 1024 is accepted where 1025 x 1024 is rejected, so this picture has kPc1MaxPixels
  // pixels.
  EXPECT_EQ(big.pixels.size(), kPc1MaxPixels);
}

}  // namespace
}  // namespace vardoke::formats
