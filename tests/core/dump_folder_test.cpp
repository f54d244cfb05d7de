// A dump folder is made when missing; one that cannot be made is said once, naming its switch, under
// the running program's name, and its pictures are not tried.
#include "core/dump_folder.h"
#include "core/failure_line.h"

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

TEST(DumpFolder, FolderThatCannotBeMadeIsSaidOnceUnderTheProgramsName) {
  testkit::TempDir dir;
  std::ofstream(dir.path() / "file") << "not a folder";
  const std::string folder = (dir.path() / "file" / "shots").string();
  set_program_name("vardoke-sim");
  bool usable = true;
  EXPECT_EQ(said_while([&] { usable = prepare_dump_folder("VARDOKE_DUMP_LEVEL_FADE", folder); })
                .rfind("vardoke-sim: VARDOKE_DUMP_LEVEL_FADE: the folder " + folder + " cannot be created", 0),
            0u);
  set_program_name("vardoke");
  EXPECT_FALSE(usable);
  EXPECT_FALSE(dump_folder_usable(folder));  // its pictures are not tried
  EXPECT_EQ(said_while([&] { usable = prepare_dump_folder("VARDOKE_DUMP_LEVEL_FADE", folder); }), "");
  EXPECT_FALSE(usable);
  // Once the way is clear, the folder is made and used.
  std::filesystem::remove(dir.path() / "file");
  EXPECT_TRUE(prepare_dump_folder("VARDOKE_DUMP_LEVEL_FADE", folder));
  EXPECT_TRUE(dump_folder_usable(folder));
}

TEST(DumpFolder, NoFolderNoWork) {
  EXPECT_EQ(said_while([] { EXPECT_TRUE(prepare_dump_folder("VARDOKE_DUMP_TALLY", "")); }), "");
  EXPECT_TRUE(dump_folder_usable(""));
  EXPECT_TRUE(dump_folder_usable("never/prepared"));
}

}  // namespace
}  // namespace vardoke::core
