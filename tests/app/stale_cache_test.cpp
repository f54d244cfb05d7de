// The cache folder a former version left: its own files go by their names, the player's stay, and
// the folder goes only when nothing else is in it.
#include "app/stale_cache.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace vardoke::app {
namespace {

namespace fs = std::filesystem;
using testkit::ScopedEnv;

// Names a former version gave its cache entries.
constexpr const char* kFormerA = "00ab34cd56ef7890.bin";
constexpr const char* kFormerB = "FEDCBA9876543210.cache";

TEST(StaleCache, FormerNamesAreAContentKeyAndTheCacheSuffix) {
  struct Row {
    const char* name;
    bool former;
  };
  const Row rows[] = {
      {kFormerA, true},
      {kFormerB, true},
      {"0123456789abcdef.cache", true},
      {"my-rom-dump.bin", false},
      {"a.bin", false},
      {"0123456789abcde.bin", false},    // 15 digits
      {"0123456789abcdef0.bin", false},  // 17 digits
      {"0123456789abcdeg.bin", false},   // not a hex digit
      {"0123456789abcdef.BIN", false},
      {"0123456789abcdef.bin.txt", false},
      {"0123456789abcdef", false},
      {".bin", false},
      {"", false},
  };
  for (const Row& row : rows) EXPECT_EQ(former_cache_file_name(row.name), row.former) << row.name;
}

// What a folder holds before the start, and what of it is there after.
TEST(StaleCache, OnlyTheFormerFilesGoAndTheFolderOnlyWhenThenEmpty) {
  struct Case {
    const char* name;
    std::vector<std::string> files;    // files written, relative to the folder
    std::vector<std::string> kept;     // of those, the ones left afterwards
    bool folder_kept;
    const char* why;                   // the end of the line, "" when nothing is said
  };
  const Case cases[] = {
      {"empty", {}, {}, false, ""},
      {"only former files", {kFormerA, kFormerB}, {}, false, ""},
      {"a player's dump beside them", {kFormerA, "my-rom-dump.bin"}, {"my-rom-dump.bin"}, true,
       "my-rom-dump.bin, which is not a cache file"},
      {"only files of the old pattern", {"a.bin", "b.cache"}, {"a.bin", "b.cache"}, true, "a.bin, which is not a cache file"},
      {"bug reports and a former file", {kFormerB, "bug_reports/2026-12-15_101500_L1_S4/report.md"},
       {"bug_reports/2026-12-15_101500_L1_S4/report.md"}, true, "bug_reports, which is not a cache file"},
      {"a former name in a subfolder", {"deeper/" + std::string(kFormerA)}, {"deeper/" + std::string(kFormerA)}, true,
       "deeper, which is not a cache file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::TempDir dir;
    const fs::path folder = dir.path() / "vardoke";
    fs::create_directories(folder);
    for (const std::string& f : c.files) dir.write(fs::path("vardoke") / f, "x");
    const std::string said = purge_stale_cache(folder);
    EXPECT_EQ(fs::exists(folder), c.folder_kept);
    for (const std::string& f : c.files) {
      const bool kept = std::find(c.kept.begin(), c.kept.end(), f) != c.kept.end();
      EXPECT_EQ(fs::exists(folder / f), kept) << f;
    }
    if (std::string(c.why).empty()) {
      EXPECT_EQ(said, "");
    } else {
      EXPECT_EQ(said, "vardoke: left the old cache folder " + folder.string() + " in place: it holds " +
                          (folder / "").string() + c.why + "\n");
    }
  }
}

// A folder of more entries than the bound is no former cache: it is counted before anything goes,
// so that every file in it stays, the former names too; one within the bound is cleared as ever.
TEST(StaleCache, AFolderPastTheBoundKeepsEveryFile) {
  struct Case {
    int former_files;
    int bound;
    bool cleared;
  };
  for (const Case c : {Case{5, 4, false}, Case{5, 5, true}, Case{1, 0, false}}) {
    SCOPED_TRACE(std::to_string(c.former_files) + " files, bound " + std::to_string(c.bound));
    testkit::TempDir dir;
    const fs::path folder = dir.path() / "cache";
    fs::create_directories(folder);
    for (int i = 0; i < c.former_files; ++i) dir.write(fs::path("cache") / ("000000000000000" + std::to_string(i) + ".bin"), "x");
    const std::string said = purge_stale_cache(folder, c.bound);
    EXPECT_EQ(fs::exists(folder), !c.cleared);
    if (c.cleared) {
      EXPECT_EQ(said, "");
      continue;
    }
    EXPECT_EQ(said, "vardoke: left the old cache folder " + folder.string() + " in place: it holds more than " +
                        std::to_string(c.bound) + " entries\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), c.former_files);
  }
}

// A link or a pipe under a former name is not a file the former version wrote: it stays, and so does
// what a link leads to.
TEST(StaleCache, LinksAndSpecialFilesUnderAFormerNameStay) {
  testkit::TempDir dir;
  const fs::path target = dir.write("elsewhere/keep.bin", "mine");
  const fs::path folder = dir.path() / "cache";
  fs::create_directories(folder);
  fs::create_symlink(target, folder / kFormerA);
  ASSERT_EQ(mkfifo((folder / kFormerB).c_str(), 0600), 0);
  EXPECT_NE(purge_stale_cache(folder), "");
  EXPECT_TRUE(fs::is_symlink(folder / kFormerA));
  EXPECT_TRUE(fs::is_fifo(folder / kFormerB));
  EXPECT_EQ(testkit::read_text_file(target), "mine");
}

TEST(StaleCache, OnlyRealFoldersWithTheExpectedNameAreLookedInto) {
  struct Case {
    const char* name;
    const char* why;
  };
  const Case cases[] = {
      {"data", "it is not named \"vardoke\" or \"cache\""},
      {"links/cache", "it is a symbolic link"},
      {"file/cache", "it is not a folder"},
  };
  testkit::TempDir dir;
  dir.write(fs::path("data") / kFormerA, "x");
  dir.write(fs::path("target") / kFormerA, "x");
  dir.write("file/cache", "a file");
  fs::create_directories(dir.path() / "links");
  fs::create_directory_symlink(dir.path() / "target", dir.path() / "links" / "cache");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = dir.path() / c.name;
    EXPECT_EQ(purge_stale_cache(folder),
              "vardoke: left the old cache folder " + folder.string() + " in place: " + c.why + "\n");
  }
  EXPECT_TRUE(fs::exists(dir.path() / "data" / kFormerA));
  EXPECT_TRUE(fs::exists(dir.path() / "target" / kFormerA));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "links" / "cache"));
  EXPECT_EQ(purge_stale_cache(dir.path() / "missing" / "cache"), "");
  EXPECT_EQ(purge_stale_cache({}), "");

  dir.write(fs::path("vardoke/cache") / kFormerA, "x");
  // A path ending in a separator has an empty last component: left alone.
  EXPECT_NE(purge_stale_cache(dir.path() / "vardoke" / "cache" / "").find("it is not named"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir.path() / "vardoke" / "cache" / kFormerA));
  EXPECT_EQ(purge_stale_cache(dir.path() / "vardoke" / "cache"), "");
  EXPECT_FALSE(fs::exists(dir.path() / "vardoke" / "cache"));
  EXPECT_TRUE(fs::exists(dir.path() / "vardoke"));
}

TEST(StaleCache, FolderNeverRelativeToTheWorkingFolder) {
  {
    ScopedEnv cache("VARDOKE_CACHE_DIR", nullptr), xdg("XDG_CACHE_HOME", nullptr), home("HOME", nullptr);
    EXPECT_TRUE(stale_cache_folder().empty());
  }
  ScopedEnv cache("VARDOKE_CACHE_DIR", nullptr), xdg("XDG_CACHE_HOME", nullptr), home("HOME", "/home/p");
  EXPECT_EQ(stale_cache_folder(), fs::path("/home/p/.cache/vardoke/cache"));
  {
    ScopedEnv xdg_set("XDG_CACHE_HOME", "/c");
    EXPECT_EQ(stale_cache_folder(), fs::path("/c/vardoke/cache"));
    ScopedEnv mine("VARDOKE_CACHE_DIR", "/mine");
    EXPECT_EQ(stale_cache_folder(), fs::path("/mine"));
  }
}

}  // namespace
}  // namespace vardoke::app
