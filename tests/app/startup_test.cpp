#include "app/startup.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "app/first_run.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace vardoke::app {
namespace {

namespace fs = std::filesystem;
using testkit::ScopedEnv;

TEST(StaleCache, RemovesOnlyRealFoldersWithTheExpectedName) {
  testkit::TempDir dir;
  dir.write("vardoke/cache/a.bin", "x");
  dir.write("data/keep.bin", "x");
  dir.write("target/keep.bin", "x");
  fs::create_directories(dir.path() / "links");
  fs::create_directory_symlink(dir.path() / "target", dir.path() / "links" / "cache");
  EXPECT_TRUE(fs::exists(dir.path() / "links" / "cache" / "keep.bin"));

  purge_stale_cache(dir.path() / "data");
  EXPECT_TRUE(fs::exists(dir.path() / "data" / "keep.bin"));
  purge_stale_cache(dir.path() / "links" / "cache");
  EXPECT_TRUE(fs::exists(dir.path() / "target" / "keep.bin"));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "links" / "cache"));
  purge_stale_cache(dir.path() / "vardoke" / "cache" / "");  // empty last component: left alone
  EXPECT_TRUE(fs::exists(dir.path() / "vardoke" / "cache"));
  purge_stale_cache(dir.path() / "missing" / "cache");
  purge_stale_cache(dir.path() / "vardoke" / "cache");
  EXPECT_FALSE(fs::exists(dir.path() / "vardoke" / "cache"));
  EXPECT_TRUE(fs::exists(dir.path() / "vardoke"));
}

// Only a folder that holds nothing but an earlier version's cache files goes; anything of the
// player's keeps the whole folder, with one line saying so.
TEST(StaleCache, AFolderWithAnythingElseInItStays) {
  enum class Kind { Empty, CacheFiles, BugReport, LinkInside, NotAFolder, OtherFile, Link, Fifo };
  struct Case {
    const char* name;
    Kind kind;
    bool removed;
    const char* why;  // the end of the line, "" when removed
  };
  const Case cases[] = {
      {"empty", Kind::Empty, true, ""},
      {"only cache files", Kind::CacheFiles, true, ""},
      {"a bug report inside", Kind::BugReport, false, "which is not a cache file"},
      {"a symbolic link inside", Kind::LinkInside, false, "which is not a cache file"},
      {"a file of the player's", Kind::OtherFile, false, "which is not a cache file"},
      {"a pipe inside", Kind::Fifo, false, "which is not a cache file"},
      {"not a folder", Kind::NotAFolder, false, "it is not a folder"},
      {"a link to a folder of cache files", Kind::Link, false, "it is a symbolic link"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::TempDir dir;
    const fs::path folder = dir.path() / "vardoke";
    switch (c.kind) {
      case Kind::Empty:
        fs::create_directories(folder);
        break;
      case Kind::CacheFiles:
        dir.write("vardoke/a.bin", "x");
        dir.write("vardoke/cache/b.cache", "x");
        dir.write("vardoke/cache/deeper/c.bin", "x");
        fs::create_directories(folder / "cache" / "empty");
        break;
      case Kind::BugReport:
        dir.write("vardoke/a.bin", "x");
        dir.write("vardoke/bug_reports/2026-12-15_101500_L1_S4/report.md", "# Bug report");
        dir.write("vardoke/bug_reports/2026-12-15_101500_L1_S4/screenshot.png", "png");
        break;
      case Kind::LinkInside:
        dir.write("elsewhere/a.bin", "x");
        fs::create_directories(folder);
        fs::create_symlink(dir.path() / "elsewhere" / "a.bin", folder / "linked.bin");
        break;
      case Kind::OtherFile:
        dir.write("vardoke/cache/a.bin", "x");
        dir.write("vardoke/notes.txt", "mine");
        break;
      case Kind::Fifo:
        fs::create_directories(folder);
        ASSERT_EQ(mkfifo((folder / "pipe.bin").c_str(), 0600), 0);
        break;
      case Kind::NotAFolder:
        dir.write("vardoke", "a file");
        break;
      case Kind::Link:
        dir.write("real/a.bin", "x");
        fs::create_directory_symlink(dir.path() / "real", folder);
        break;
    }
    const std::string said = purge_stale_cache(folder);
    EXPECT_EQ(fs::exists(fs::symlink_status(folder)), !c.removed);
    if (c.removed) {
      EXPECT_EQ(said, "");
      continue;
    }
    EXPECT_EQ(said.rfind("vardoke: left the old cache folder " + folder.string() + " in place: ", 0), 0u) << said;
    EXPECT_TRUE(said.ends_with(std::string(c.why) + "\n")) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
  }
  testkit::TempDir dir;
  const std::string mine = dir.write("vardoke/bug_reports/x/report.md", "r").string();
  EXPECT_NE(purge_stale_cache(dir.path() / "vardoke").find("it holds " + mine + ", which"), std::string::npos);
  EXPECT_EQ(purge_stale_cache(dir.path() / "missing" / "cache"), "");
  EXPECT_TRUE(fs::exists(mine));
  EXPECT_NE(purge_stale_cache(dir.path() / "vardoke" / "bug_reports").find("it is not named"), std::string::npos);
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

TEST(SoundCard, CommandLineDevicesWin) {
  PlaySettings s;
  s.music_device = "opl";
  s.mark(kMarkMusicDevice);
  apply_sound_card("mt32", s);
  EXPECT_EQ(s.music_device, "opl");
  EXPECT_EQ(s.sfx_backend, "mt32-sfx");
  EXPECT_TRUE(s.marked(kMarkSfxBackend));

  PlaySettings plain;
  apply_sound_card("", plain);
  EXPECT_EQ(plain.cli_set, PlaySettings{}.cli_set);
  apply_sound_card("sb", plain);
  EXPECT_EQ(plain.music_device, "opl");
  EXPECT_EQ(plain.sfx_backend, "sb-dac");
}

TEST(FirstRun, LaunchModeFollowsTheEnvironment) {
  ScopedEnv answer("VARDOKE_FIRSTRUN_ANSWER", nullptr);
  {
    ScopedEnv force("VARDOKE_FORCE_GUI", "1");
    {
      ScopedEnv no_gui("VARDOKE_NO_GUI", "1");
      EXPECT_FALSE(first_run_gui_allowed());
    }
    ScopedEnv no_gui("VARDOKE_NO_GUI", nullptr);
    EXPECT_TRUE(first_run_gui_allowed());
  }
  ScopedEnv no_gui("VARDOKE_NO_GUI", nullptr), force("VARDOKE_FORCE_GUI", nullptr), quit("VARDOKE_FIRSTRUN_ANSWER", "quit");
  EXPECT_TRUE(first_run_gui_allowed());
}

}  // namespace
}  // namespace vardoke::app
