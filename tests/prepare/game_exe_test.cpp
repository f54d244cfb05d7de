/*
 * Checks how read_game_exe gets the executable's bytes from a game folder: a plain FLINTVAL.EXE in
 * any letter case, or else FLVL.SQZ unpacked, in the folder that the folder rule resolves. Every
 * failure (no file, a missing folder, an executable that cannot be read or a malformed packed
 * file) gives an empty result rather than an error.
 */
#include "prepare/game_exe.h"

#include "support/sqz_samples.h"
#include "support/sqz_writer.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace vardoke::prepare {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testkit::TempDir;

// An MZ start and 5000 patterned bytes make a body that is not one repeated byte, so a wrong
// unpack shows up in the comparison.
Bytes sample_exe() {
  Bytes exe{'M', 'Z'};
  for (unsigned i = 0; i < 5000; ++i) exe.push_back(static_cast<std::uint8_t>((i * 31) % 97));
  return exe;
}

TEST(ReadGameExe, PlainExecutableInAnyCase) {
  TempDir dir;
  dir.write("FILESA.CUR", "x");
  dir.write("FlintVal.Exe", sample_exe());
  EXPECT_EQ(read_game_exe(dir.path()), sample_exe());
}

TEST(ReadGameExe, PlainExecutableWinsOverPackedOne) {
  TempDir dir;
  dir.write("FLINTVAL.EXE", "plain");
  dir.write("FLVL.SQZ", testkit::pack_sqz(sample_exe()));
  // The plain file is returned as it is, even without an MZ header.
  EXPECT_EQ(read_game_exe(dir.path()), Bytes({'p', 'l', 'a', 'i', 'n'}));
}

TEST(ReadGameExe, UnpacksFlvlSqzFromTheResolvedFolder) {
  TempDir dir;
  dir.write("data/flvl/FILESA.CUR", "x");
  dir.write("data/flvl/flvl.sqz", testkit::pack_sqz(sample_exe()));
  EXPECT_EQ(read_game_exe(dir.path()), sample_exe());
}

TEST(ReadGameExe, UnreadableExecutableDoesNotFallBackToPacked) {
  TempDir dir;
  // A folder named like the executable is found but cannot be read, and the packed file next to it
  // is then not used.
  std::filesystem::create_directory(dir.path() / "FLINTVAL.EXE");
  dir.write("FLVL.SQZ", testkit::pack_sqz(sample_exe()));
  EXPECT_TRUE(read_game_exe(dir.path()).empty());
}

TEST(ReadGameExe, NoExecutable) {
  TempDir dir;
  dir.write("FILESA.CUR", "x");
  EXPECT_TRUE(read_game_exe(dir.path()).empty());
  EXPECT_TRUE(read_game_exe(dir.path() / "missing").empty());
}

class ReadGameExeMalformed : public ::testing::TestWithParam<testkit::SqzSample> {};

TEST_P(ReadGameExeMalformed, ReturnsEmpty) {
  TempDir dir;
  dir.write("FLVL.SQZ", GetParam().bytes);
  EXPECT_TRUE(read_game_exe(dir.path()).empty());
}

INSTANTIATE_TEST_SUITE_P(Samples, ReadGameExeMalformed, ::testing::ValuesIn(testkit::malformed_sqz_samples()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vardoke::prepare
