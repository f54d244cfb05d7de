/*
 * Tests parse_voc on files built by write_voc from the test kit. It covers the 26-byte header and
 * its check value, sound blocks with the rate each time constant gives, and skipped block types.
 * It also covers the end of the block list at a type-zero block or at the end of the bytes, blocks
 * cut short or declared too long, and the errors a bad header raises.
 */
#include "formats/voc.h"

#include <gtest/gtest.h>

#include "support/voc_writer.h"

namespace vardoke::formats {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testkit::VocFile;
using testkit::VocRawBlock;
using testkit::voc_sound_block;
using testkit::write_voc;

// Runs the parser and returns the caught runtime_error's message, or "no error" when it returns
// normally, so the table in Errors can compare messages.
std::string voc_message(const Bytes& bytes) {
  try {
    parse_voc(bytes);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "no error";
}

TEST(Voc, HeaderCheckValue) {
  const Bytes file = write_voc({});
  EXPECT_EQ(file[22], 0x0A);
  EXPECT_EQ(file[23], 0x01);
  EXPECT_EQ(file[24], 0x29);  // 0x1233 - 0x010A = 0x1129
  EXPECT_EQ(file[25], 0x11);
  EXPECT_TRUE(parse_voc(file).empty());
}

TEST(Voc, SoundBlocksWithTheirRates) {
  VocFile f;
  // The rate is 1000000 / (256 - time constant): 0x9C gives 1000000/100 = 10000, 0xA6 gives 11111,
  // 0 gives 3906 and 255 gives 1000000. The type-9 block yields nothing, so five blocks give four.
  f.blocks = {voc_sound_block(0x9C, 0, {1, 2, 3}), VocRawBlock{9, Bytes(12, 0x55), {}},
              voc_sound_block(0xA6, 4, {9}), voc_sound_block(0, 0, {}), voc_sound_block(255, 0, {7})};
  const auto blocks = parse_voc(write_voc(f));
  ASSERT_EQ(blocks.size(), 4u);
  EXPECT_EQ(blocks[0].rate, 10000);
  EXPECT_EQ(blocks[0].codec, 0);
  EXPECT_EQ(blocks[0].samples, (Bytes{1, 2, 3}));
  EXPECT_EQ(blocks[1].rate, 11111);
  EXPECT_EQ(blocks[1].codec, 4);
  EXPECT_EQ(blocks[1].samples, Bytes{9});
  EXPECT_EQ(blocks[2].rate, 3906);
  EXPECT_TRUE(blocks[2].samples.empty());
  EXPECT_EQ(blocks[3].rate, 1000000);
}

TEST(Voc, FirstBlockOffsetIsHonoured) {
  VocFile f;
  f.first_block = 40;
  f.blocks = {voc_sound_block(0x9C, 0, {5, 6})};
  const auto blocks = parse_voc(write_voc(f));
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].samples, (Bytes{5, 6}));
}

TEST(Voc, OnlyOtherBlockTypesGiveNothing) {
  VocFile f;
  f.blocks = {VocRawBlock{9, Bytes(16, 1), {}}};
  EXPECT_TRUE(parse_voc(write_voc(f)).empty());
}

TEST(Voc, BlockListEndsAtTypeZeroOrTheEnd) {
  VocFile f;
  f.blocks = {voc_sound_block(0x9C, 0, {1}), VocRawBlock{0, {}, {}}, voc_sound_block(0x9C, 0, {2})};
  // The type-zero block ends the list, so the sound block after it is never read.
  EXPECT_EQ(parse_voc(write_voc(f)).size(), 1u);

  // A block cut short keeps the samples present; a header of fewer than four bytes ends the list.
  VocFile cut;
  cut.blocks = {voc_sound_block(0x9C, 0, {1, 2, 3, 4})};
  cut.terminator = false;
  Bytes bytes = write_voc(cut);
  // Dropping the last two bytes leaves samples {1, 2} of the four declared.
  bytes.resize(bytes.size() - 2);
  auto blocks = parse_voc(bytes);
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].samples, (Bytes{1, 2}));
  bytes.resize(26 + 5);  // header and time constant only
  EXPECT_TRUE(parse_voc(bytes).empty());
  // The 26 header bytes plus three of the four block-header bytes (a type byte and a three-byte
  // length).
  bytes.resize(26 + 3);
  EXPECT_TRUE(parse_voc(bytes).empty());

  // A length running far past the end.
  VocFile huge;
  huge.blocks = {voc_sound_block(0x9C, 0, {8, 9})};
  huge.blocks[0].length = 0xFFFFFF;
  blocks = parse_voc(write_voc(huge));
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].samples, (Bytes{8, 9, 0}));  // the terminator byte is inside the block now

  // A first-block offset past the end of the file.
  VocFile beyond;
  beyond.first_block = 0xFFFF;
  beyond.terminator = false;
  Bytes header = write_voc(beyond);
  header.resize(26);
  EXPECT_TRUE(parse_voc(header).empty());
}

TEST(Voc, SoundBlockTooShortForItsPrefixIsSkipped) {
  for (std::uint32_t length : {0u, 1u}) {
    VocFile f;
    // The declared length is below two, but bytes follow that would otherwise be read backwards.
    f.blocks = {VocRawBlock{1, {0x9C}, length}, voc_sound_block(0xA6, 0, {4, 5})};
    // Keeps only the declared 0 or 1 bytes, so the block lacks its two-byte prefix of time
    // constant and codec.
    f.blocks[0].contents.resize(length);
    const auto blocks = parse_voc(write_voc(f));
    ASSERT_EQ(blocks.size(), 1u) << length;
    EXPECT_EQ(blocks[0].rate, 11111);
    EXPECT_EQ(blocks[0].samples, (Bytes{4, 5}));
  }
}

TEST(Voc, Errors) {
  Bytes bad_signature = write_voc({});
  bad_signature[0] = 'c';
  VocFile wrong_check;
  // One below the correct 0x1129, so only the check fails.
  wrong_check.check = 0x1128;
  Bytes tiny = write_voc({});
  tiny.resize(25);
  struct Row {
    Bytes bytes;
    const char* message;
  };
  // An empty file and a 25-byte one both fall short of the 26-byte header.
  const Row rows[] = {
      {{}, "voc: file too small"},
      {tiny, "voc: file too small"},
      {bad_signature, "voc: bad signature"},
      {write_voc(wrong_check), "voc: checksum mismatch"},
  };
  for (const Row& row : rows) EXPECT_EQ(voc_message(row.bytes), row.message);
  EXPECT_THROW(parse_voc(bad_signature), VocError);
}

}  // namespace
}  // namespace vardoke::formats
