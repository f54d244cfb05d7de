#include "app/startup.h"

#include <gtest/gtest.h>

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
