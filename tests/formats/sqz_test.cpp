#include "formats/sqz.h"

#include "support/sqz_samples.h"
#include "support/sample_bytes.h"
#include "support/sqz_writer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace vardoke::formats {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testkit::SqzBitWriter;

Bytes bytes_of(std::string_view text) { return Bytes(text.begin(), text.end()); }

using testkit::random_bytes;

// The width the format gives the n-th code after a reset when every code so far was a data code:
// one dictionary entry is defined per code after the first, and the width grows when the next
// free code reaches 512, 1024 and 2048.
unsigned width_of_code(std::size_t n) {
  if (n < 255) return 9;
  if (n < 767) return 10;
  if (n < 1791) return 11;
  return 12;
}

TEST(Sqz, DecodesTheSmallestExample) {
  const Bytes packed{0x00, 0x10, 0x03, 0x00, 0x30, 0xC0, 0x80};
  EXPECT_EQ(unpack_sqz(packed), (Bytes{0x61, 0x61, 0x61}));
}

TEST(Sqz, HeaderLengthUsesLowNibbleOfFirstByte) {
  const Bytes packed{0xF1, 0x1F, 0x34, 0x12};
  EXPECT_EQ(sqz_declared_length(packed), 0x11234u);
  EXPECT_EQ(sqz_method(packed), 1u);
  EXPECT_EQ(sqz_declared_length(Bytes{0x01, 0x10, 0x00}), 0u);
}

TEST(Sqz, LeadingCode257KeepsPreviousCodeZero) {
  // 257 stands in for the first literal; the literal after it then defines entry 258 as byte 0
  // followed by itself, because the previous code is still 0.
  const Bytes packed = SqzBitWriter(3).code(257, 9).code('x', 9).code(258, 9).finish();
  EXPECT_EQ(unpack_sqz(packed), (Bytes{'x', 0, 'x'}));
}

class SqzResetCode : public ::testing::TestWithParam<unsigned> {};

TEST_P(SqzResetCode, MidStreamResetRestartsTheDictionary) {
  // Before the reset 258 is "ab"; after it 258 is the entry being defined, "cc".
  const Bytes packed =
      SqzBitWriter(7).code('a', 9).code('b', 9).code(258, 9).code(GetParam(), 9).code('c', 9).code(258, 9).finish();
  EXPECT_EQ(unpack_sqz(packed), bytes_of("ababccc"));
}

TEST_P(SqzResetCode, ResetReturnsToNineBitCodes) {
  // 300 literals bring the width to 10; the reset code is read at 10 bits, the codes after it at 9.
  const Bytes literals = random_bytes(300, 256, 7);
  SqzBitWriter writer(static_cast<std::uint32_t>(literals.size() + 3));
  for (std::size_t i = 0; i < literals.size(); ++i) writer.code(literals[i], width_of_code(i));
  writer.code(GetParam(), width_of_code(literals.size())).code('z', 9).code(258, 9);
  Bytes expected = literals;
  expected.insert(expected.end(), {'z', 'z', 'z'});
  EXPECT_EQ(unpack_sqz(writer.finish()), expected);
}

INSTANTIATE_TEST_SUITE_P(Codes, SqzResetCode, ::testing::Values(256u, 257u));

class SqzWidthGrowth : public ::testing::TestWithParam<std::size_t> {};

// Literal-only streams laid out by hand, independent of the packer: the first code at each new
// width is the last one in the stream.
TEST_P(SqzWidthGrowth, LiteralStreamsFollowTheWidthSteps) {
  const std::size_t count = GetParam();
  const Bytes literals = random_bytes(count, 256, static_cast<unsigned>(count));
  SqzBitWriter writer(static_cast<std::uint32_t>(count));
  for (std::size_t i = 0; i < count; ++i) writer.code(literals[i], width_of_code(i));
  EXPECT_EQ(unpack_sqz(writer.finish()), literals);
}

INSTANTIATE_TEST_SUITE_P(Boundaries, SqzWidthGrowth,
                         ::testing::Values(255u, 256u, 767u, 768u, 1791u, 1792u, 5000u));

TEST(Sqz, FrozenDictionaryKeepsItsLastEntry) {
  // 3839 literals define entries 258..4095, entry 258 + j being literal j then literal j + 1. The
  // dictionary is then full: 4095 keeps meaning the same two bytes, and nothing is redefined.
  const std::size_t count = 3839;
  const Bytes literals = random_bytes(count, 256, 11);
  SqzBitWriter writer(static_cast<std::uint32_t>(count + 4 + 2 + 1));
  for (std::size_t i = 0; i < count; ++i) writer.code(literals[i], width_of_code(i));
  writer.code(4095, 12).code(4095, 12).code(258, 12).code(literals[0], 12);
  Bytes expected = literals;
  for (int i = 0; i < 2; ++i) expected.insert(expected.end(), {literals[3837], literals[3838]});
  expected.insert(expected.end(), {literals[0], literals[1], literals[0]});
  EXPECT_EQ(unpack_sqz(writer.finish()), expected);
}

TEST(Sqz, CodeEqualToNextAtWidthBoundary) {
  // 255 literals, then code 512 read at 10 bits: the entry being defined, previous string plus
  // its first byte.
  const Bytes literals = random_bytes(255, 256, 3);
  SqzBitWriter writer(257);
  for (std::size_t i = 0; i < literals.size(); ++i) writer.code(literals[i], width_of_code(i));
  writer.code(512, 10);
  Bytes expected = literals;
  expected.insert(expected.end(), {literals.back(), literals.back()});
  EXPECT_EQ(unpack_sqz(writer.finish()), expected);
}

class SqzMalformed : public ::testing::TestWithParam<testkit::SqzSample> {};

TEST_P(SqzMalformed, FailsWithItsMessage) {
  try {
    unpack_sqz(GetParam().bytes);
    FAIL() << "no error";
  } catch (const SqzError& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(Samples, SqzMalformed, ::testing::ValuesIn(testkit::malformed_sqz_samples()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vardoke::formats
