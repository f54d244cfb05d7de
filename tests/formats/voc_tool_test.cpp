// Voice files written by sox: 8-bit mono becomes one sound-data block whose rate is the one its time
// constant gives; 16-bit becomes a newer block type that the game does not use.
#include <gtest/gtest.h>

#include "formats/file_lookup.h"
#include "formats/voc.h"
#include "support/external_tool.h"
#include "support/temp_dir.h"

namespace vardoke::formats {
namespace {

using testkit::have_tool;
using testkit::run_tool;
using testkit::shell_quote;

std::vector<std::uint8_t> sox_synth(const testkit::TempDir& dir, const std::string& file, int rate, int bits) {
  const auto path = dir.path() / file;
  const std::string encoding = bits == 8 ? " -e unsigned" : " -e signed";
  const bool ok = run_tool("sox -D -n -r " + std::to_string(rate) + " -b " + std::to_string(bits) + encoding + " -c 1 " +
                           shell_quote(path.string()) + " synth 0.05 sine 440 2>/dev/null");
  EXPECT_TRUE(ok) << file;
  return read_file_bytes(path);
}

TEST(VocFromSox, EightBitIsOneSoundBlock) {
  VARDOKE_REQUIRE_TOOL(have_tool("sox"), "sox is not installed");
  testkit::TempDir dir;
  for (int rate : {10000, 11025, 8000, 22050}) {
    const auto voc = sox_synth(dir, "s.voc", rate, 8);
    const auto raw = sox_synth(dir, "s.raw", rate, 8);
    const auto blocks = parse_voc(voc);
    ASSERT_EQ(blocks.size(), 1u) << rate;
    const std::uint8_t time_constant = voc[static_cast<std::size_t>(voc[20] | (voc[21] << 8)) + 4];
    EXPECT_EQ(blocks[0].rate, 1000000 / (256 - time_constant));
    EXPECT_EQ(blocks[0].codec, 0);
    EXPECT_EQ(blocks[0].samples, raw) << rate;
    if (rate == 10000) {
      EXPECT_EQ(blocks[0].rate, 10000);
    }
  }
}

TEST(VocFromSox, SixteenBitGivesNoBlocks) {
  VARDOKE_REQUIRE_TOOL(have_tool("sox"), "sox is not installed");
  testkit::TempDir dir;
  const auto voc = sox_synth(dir, "s16.voc", 11025, 16);
  ASSERT_GT(voc.size(), 26u);
  EXPECT_TRUE(parse_voc(voc).empty());
}

}  // namespace
}  // namespace vardoke::formats
