// A dump folder is made when missing; one that cannot be made is said once, naming its switch.
#include "core/dump_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "support/temp_dir.h"

namespace vardoke::core {
namespace {

std::string said_while(const std::function<void()>& action) {
  ::testing::internal::CaptureStderr();
  action();
  return ::testing::internal::GetCapturedStderr();
}

TEST(DumpFolder, MissingFolderIsCreatedWithoutAWord) {
  testkit::TempDir dir;
  const std::filesystem::path folder = dir.path() / "shots" / "tally";
  EXPECT_EQ(said_while([&] { prepare_dump_folder("VARDOKE_DUMP_TALLY", folder.string()); }), "");
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_TRUE(std::filesystem::is_empty(folder)) << "the write check leaves nothing behind";
}

TEST(DumpFolder, FolderThatCannotBeMadeIsSaidOnce) {
  testkit::TempDir dir;
  std::ofstream(dir.path() / "file") << "not a folder";
  const std::string folder = (dir.path() / "file" / "shots").string();
  EXPECT_EQ(said_while([&] { prepare_dump_folder("VARDOKE_DUMP_LEVEL_FADE", folder); })
                .rfind("vardoke: VARDOKE_DUMP_LEVEL_FADE: the folder " + folder + " cannot be created", 0),
            0u);
  EXPECT_EQ(said_while([&] { prepare_dump_folder("VARDOKE_DUMP_LEVEL_FADE", folder); }), "");
}

TEST(DumpFolder, NoFolderNoWork) {
  EXPECT_EQ(said_while([] { prepare_dump_folder("VARDOKE_DUMP_TALLY", ""); }), "");
}

}  // namespace
}  // namespace vardoke::core
