/*
 * Tests the pause service against a one-level world whose every dependency points at a fixture
 * field, so each test can read back what the service changed. Sounds are appended to a string and
 * the clock always reads 1000 ms. The tests call the key handlers and save_game directly and
 * capture stderr to check the exact line each save or load prints.
 */
#include <gtest/gtest.h>

#include "presentation/level/loaded_fixture.h"
#include "presentation/session/pause_service.h"
#include "support/temp_dir.h"

namespace vardoke::presentation {
namespace {

class PauseServiceTest : public ::testing::Test {
 protected:
  PauseServiceTest() {
    testing::make_level(world, 1);
    // A player position the save must carry; the round trip in the first test compares the whole
    // captured state, this field included.
    world.state.player_x = 123;
    deps.world = &world;
    deps.replay = &replay;
    deps.options = &options;
    deps.god = &god;
    deps.quit_title = &quit_title;
    deps.loaded_save = &loaded_save;
    deps.rebuild_requested = &rebuild;
    deps.pending_display = &pending;
    deps.level = 1;
    deps.play_sfx = [this](const char* name) { sounds += name; };
    // A fixed clock makes toast deadlines exact: the save toast's 2500 is this 1000 plus 1500.
    deps.now_ms = [] { return 1000u; };
  }

  testkit::TempDir dir;
  Loaded world;
  ReplayInputs replay;
  GameOptions options;
  bool god = false;
  bool quit_title = false;
  std::optional<SaveState> loaded_save;
  bool rebuild = false;
  DisplaySettings pending;
  std::string sounds;
  PauseServiceDeps deps;
};

TEST_F(PauseServiceTest, QuickSaveWritesAndQuickLoadReadsIt) {
  // Neither folder exists yet, so a successful save also creates the missing folders on its way.
  options.save_path = (dir.path() / "new" / "folder" / "quicksave.sav").string();
  // A null menu model is enough for saving and loading; only the quit key needs a menu, as the
  // last test shows.
  PauseService service(nullptr, deps);
  service.paused = true;
  ::testing::internal::CaptureStderr();
  service.on_save_key();
  EXPECT_EQ("save: game written to " + options.save_path + "\n", ::testing::internal::GetCapturedStderr());
  EXPECT_EQ("SFX_GENERIC", sounds);
  EXPECT_FALSE(service.paused);
  EXPECT_TRUE(world.save_toast.active);
  EXPECT_TRUE(world.save_toast.ok);
  EXPECT_EQ(2500, world.save_toast.until_ms);
  // The save is written to a ".tmp" file first; after success no such file may remain beside the
  // real one.
  EXPECT_FALSE(std::filesystem::exists(options.save_path + ".tmp"));

  service.on_load_key();
  EXPECT_TRUE(service.loaded);
  EXPECT_TRUE(service.paused);  // the runner ends the level with the save on this frame
  ASSERT_TRUE(loaded_save.has_value());
  // The loaded state must equal a fresh capture of the same world at level 1, field for field.
  EXPECT_EQ(*loaded_save, capture_save_state(world, 1));
}

TEST_F(PauseServiceTest, FailedSavesShowTheNoticeAndKeepTheOldFile) {
  PauseService service(nullptr, deps);
  ::testing::internal::CaptureStderr();
  service.save_game();
  EXPECT_EQ("save: no save path configured\n", ::testing::internal::GetCapturedStderr());
  EXPECT_TRUE(world.save_toast.active);
  EXPECT_FALSE(world.save_toast.ok);

  // The target's folder is a file: nothing can be written beneath it.
  const auto blocker = dir.write("blocker", "x");
  // The parent of the target is a regular file, so creating the ".tmp" file fails with "Not a
  // directory".
  options.save_path = (blocker / "quicksave.sav").string();
  ::testing::internal::CaptureStderr();
  service.save_game();
  EXPECT_EQ("save: FAILED to write " + options.save_path + ": could not create " + options.save_path +
                ".tmp (Not a directory)\n",
            ::testing::internal::GetCapturedStderr());
  EXPECT_FALSE(world.save_toast.ok);
  // A failed save leaves the existing file's contents untouched.
  EXPECT_EQ("x", testkit::read_text_file(blocker));
}

TEST_F(PauseServiceTest, LoadWithoutAReadableSaveChangesNothing) {
  PauseService service(nullptr, deps);
  ::testing::internal::CaptureStderr();
  service.on_load_key();  // no path
  // Four bytes are too few for a save, so the load reports why and changes nothing.
  options.save_path = dir.write("bad.sav", "VASV").string();
  service.on_load_key();
  // The damaged save is named with its reason; the level goes on.
  EXPECT_EQ("save: not loaded: " + options.save_path + ": too short for a save\n",
            ::testing::internal::GetCapturedStderr());
  EXPECT_FALSE(service.loaded);
  EXPECT_FALSE(service.paused);
  EXPECT_FALSE(loaded_save.has_value());
}

TEST_F(PauseServiceTest, QuitKeyNeedsAMenu) {
  PauseService without(nullptr, deps);
  without.on_quit_key();
  EXPECT_FALSE(without.paused);
  const MenuModel model;
  PauseService with(&model, deps);
  with.on_quit_key();
  EXPECT_TRUE(with.paused);
}

}  // namespace
}  // namespace vardoke::presentation
