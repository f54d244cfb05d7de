// The game's archives read once for a folder: found by the folder rule, every member there, and
// archives the test kit fills up to a size (the original's, for the benchmarks) read the same way.
#include "prepare/game_archives.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/synthetic_game.h"
#include "support/temp_dir.h"

namespace vardoke::prepare {
namespace {

TEST(GameArchives, FoundInTheSubFolderTheFolderRuleNames) {
  testkit::TempDir dir;
  testkit::SyntheticGameOptions options;
  options.layout = testkit::GameLayout::DataFlvl;
  testkit::write_synthetic_game(dir.path(), options);
  const formats::ArchiveSet set = open_game_archives(dir.path());
  EXPECT_EQ(set.errors, "");
  for (const std::string& name : testkit::synthetic_member_names()) EXPECT_NE(set.find(name), nullptr) << name;
}

TEST(GameArchives, MissingFolderIsReportedNotThrown) {
  testkit::TempDir dir;
  const formats::ArchiveSet set = open_game_archives(dir.path() / "nowhere");
  EXPECT_TRUE(set.entries.empty());
  EXPECT_NE(set.errors.find("FILESA.CUR: not found"), std::string::npos) << set.errors;
}

TEST(GameArchives, ArchivesFilledUpKeepEveryMember) {
  constexpr std::size_t kBytes = 200'000;  // the benchmark's are a megabyte; this is quicker to pack
  testkit::TempDir dir;
  testkit::SyntheticGameOptions options;
  options.archive_bytes = kBytes;
  const std::filesystem::path folder = testkit::write_synthetic_game(dir.path(), options);
  for (const std::string_view name : formats::kArchiveFileNames) {
    const std::uintmax_t size = std::filesystem::file_size(folder / name);
    EXPECT_GE(size, kBytes) << name;
    EXPECT_LE(size, kBytes + 80'000) << name;  // one picture-sized member past it at most
  }
  const formats::ArchiveSet set = open_game_archives(folder);
  EXPECT_EQ(set.errors, "");
  for (const std::string& name : testkit::synthetic_member_names()) EXPECT_NE(set.find(name), nullptr) << name;
}

}  // namespace
}  // namespace vardoke::prepare
