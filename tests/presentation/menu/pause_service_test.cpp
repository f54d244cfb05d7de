/*
 * Tests PauseService on a loaded level-1 fixture. It covers quick save and load through
 * options.save_path, and failed saves that must leave an earlier save unchanged. It also checks
 * the quit dialogs and the cheat actions, which are refused during a replay. Finally it checks
 * which bindings act at once and which are staged, and the routing and flow that either rebuild or
 * discard staged settings. The fixture points every PauseServiceDeps member at its own fields, so
 * each test reads the effects straight from them.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "presentation/level/loaded_fixture.h"
#include "presentation/menu/pause_service.h"
#include "presentation/menu/report/report_form.h"
#include "support/temp_dir.h"

namespace vardoke::presentation {
namespace {

class PauseServiceTest : public ::testing::Test {
 protected:
  PauseServiceTest() {
    // The player position 123,90 is what the bonus cheat test measures its drop against.
    testing::make_level(world, 1);
    world.state.player_x = 123;
    world.state.player_y = 90;
    deps.world = &world;
    deps.replay = &replay;
    deps.options = &options;
    deps.god = &god;
    deps.quit_title = &quit_title;
    deps.loaded_save = &loaded_save;
    deps.rebuild = &rebuild;
    deps.level = 1;
    // With the clock fixed at 1000, the save toast's until_ms of 2500 means it lasts 1500 ms.
    deps.now_ms = [] { return 1000u; };
    // Each persisted setting is appended as "key=value;", so the test can check both the order and
    // the contents.
    options.persist_setting = [this](const std::string& key, const std::string& value) {
      persisted += key + "=" + value + ";";
    };
    // The optional is dereferenced without a check; the desktop model is expected to build.
    model = *make_menu_model("desktop", nullptr);
  }

  // A replay that holds one event: the cheats must leave the level alone.
  void start_replay() { replay.events[1].push_back(ReplayEvent{}); }

  testkit::TempDir dir;
  Loaded world;
  ReplayInputs replay;
  GameOptions options;
  bool god = false;
  bool quit_title = false;
  std::optional<SaveState> loaded_save;
  PendingRebuild rebuild;
  std::string persisted;
  MenuModel model;
  PauseServiceDeps deps;
};

TEST_F(PauseServiceTest, QuickSaveWritesAndQuickLoadReadsIt) {
  // None of the folders exist yet, so the save has to create them.
  options.save_path = (dir.path() / "new" / "folder" / "quicksave.sav").string();
  PauseService service(model, true, deps);
  // The service starts paused so the test can show that a save closes the pause.
  service.paused = true;
  ::testing::internal::CaptureStderr();
  service.on_save_key();
  EXPECT_EQ("save: game written to " + options.save_path + "\n", ::testing::internal::GetCapturedStderr());
  EXPECT_FALSE(service.paused);
  EXPECT_TRUE(world.save_toast.active);
  EXPECT_TRUE(world.save_toast.ok);
  EXPECT_EQ(2500, world.save_toast.until_ms);
  // A successful save leaves no temporary file beside the save.
  EXPECT_TRUE(testkit::temporaries_beside(options.save_path).empty());

  service.on_load_key();
  EXPECT_TRUE(service.loaded);
  EXPECT_TRUE(service.paused);  // the runner ends the level with the save on this frame
  ASSERT_TRUE(loaded_save.has_value());
  // The loaded save must equal the state captured from the world at level 1.
  EXPECT_EQ(*loaded_save, capture_save_state(world, 1));
}

TEST_F(PauseServiceTest, FailedSavesShowTheNoticeAndKeepTheOldFile) {
  // options.save_path is still empty here, which is the no-path case.
  PauseService service(model, true, deps);
  ::testing::internal::CaptureStderr();
  service.on_save_key();
  EXPECT_EQ("save: no save path configured\n", ::testing::internal::GetCapturedStderr());
  EXPECT_TRUE(world.save_toast.active);
  EXPECT_FALSE(world.save_toast.ok);

  // The target's folder is a file: nothing can be written beneath it.
  const auto blocker = dir.write("blocker", "x");
  // The folder part of the path is a regular file.
  options.save_path = (blocker / "quicksave.sav").string();
  ::testing::internal::CaptureStderr();
  service.on_save_key();
  // find returning 0 checks only that the message begins with this text; the rest of the line is
  // not fixed.
  EXPECT_EQ(0u, ::testing::internal::GetCapturedStderr().find("save: FAILED to write " + options.save_path));
  EXPECT_FALSE(world.save_toast.ok);
  // The blocking file's content is unchanged.
  EXPECT_EQ("x", testkit::read_text_file(blocker));
}

// An earlier save survives every failed save byte for byte, and no ".tmp" file is left beside it.
class FailedSaveKeepsTheEarlierOne : public PauseServiceTest {
 protected:
  // Writes an earlier save at score 111 and records both its bytes and its state, so every failure
  // case can be compared against them.
  void SetUp() override {
    options.save_path = (dir.path() / "saves" / "quicksave.sav").string();
    world.state.score = 111;
    PauseService service(model, true, deps);
    ::testing::internal::CaptureStderr();
    service.on_save_key();
    ::testing::internal::GetCapturedStderr();
    earlier = testkit::read_text_file(options.save_path);
    earlier_state = capture_save_state(world, 1);
    // A written save begins with "VASV".
    ASSERT_EQ(0u, earlier.find("VASV"));
    world.state.score = 222;  // the next save would differ
  }
  // Checks that the file's bytes are unchanged and that no temporaries remain, then that a new
  // service still loads the earlier state. The world now has score 222, so the load must not match
  // the live world.
  void expect_earlier_kept() {
    EXPECT_EQ(earlier, testkit::read_text_file(options.save_path));
    EXPECT_TRUE(testkit::temporaries_beside(options.save_path).empty());
    PauseService service(model, true, deps);
    service.on_load_key();
    ASSERT_TRUE(loaded_save.has_value());
    EXPECT_EQ(earlier_state, *loaded_save);
  }
  std::string earlier;
  SaveState earlier_state;
};

// Every save has a temporary name of its own: whatever stands at the one name earlier versions
// used blocks nothing, and is left alone.
TEST_F(PauseServiceTest, ATakenTemporaryNameBlocksNothing) {
  options.save_path = (dir.path() / "saves" / "quicksave.sav").string();
  // A directory already sits at the path plus ".tmp"; the save must still succeed around it and
  // leave it in place.
  std::filesystem::create_directories(options.save_path + ".tmp/inside");
  PauseService service(model, true, deps);
  ::testing::internal::CaptureStderr();
  service.on_save_key();
  EXPECT_EQ("save: game written to " + options.save_path + "\n", ::testing::internal::GetCapturedStderr());
  EXPECT_TRUE(world.save_toast.ok);
  EXPECT_TRUE(std::filesystem::is_directory(options.save_path + ".tmp/inside"));
  // The only entry beside the save is that existing directory, so the save's own temporary was
  // removed.
  EXPECT_EQ((std::vector<std::string>{"quicksave.sav.tmp"}), testkit::temporaries_beside(options.save_path));
}

TEST_F(FailedSaveKeepsTheEarlierOne, WhenTheFolderIsBlockedByAFile) {
  const std::filesystem::path saves = std::filesystem::path(options.save_path).parent_path();
  const std::filesystem::path moved = dir.path() / "moved";
  // Moves the saves folder away and puts a file named "saves" in its place, so the save's parent
  // path becomes a file.
  std::filesystem::rename(saves, moved);
  dir.write("saves", "a file");
  PauseService service(model, true, deps);
  ::testing::internal::CaptureStderr();
  service.on_save_key();
  EXPECT_EQ(0u, ::testing::internal::GetCapturedStderr().find("save: FAILED to write " + options.save_path));
  EXPECT_EQ("a file", testkit::read_text_file(saves));
  // The load also fails, because no save can exist beneath a file.
  service.on_load_key();
  EXPECT_FALSE(service.loaded);
  std::filesystem::remove(saves);
  // Puts the folder back before checking that the earlier save survived.
  std::filesystem::rename(moved, saves);
  expect_earlier_kept();
}

// A full disk, as a child process whose files may not grow past a few bytes (root too is bound by it).
TEST_F(FailedSaveKeepsTheEarlierOne, WhenTheDiskIsFull) {
  // Flushes stdio first, so buffered output is not written once by the child and again by the
  // parent.
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_NE(-1, child);
  if (child == 0) {
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
    // child.
    std::signal(SIGXFSZ, SIG_IGN);
    // Files may not grow past 16 bytes, so the save cannot be completed.
    const rlimit small{16, 16};
    // Exit code 3 marks a failed setrlimit, which keeps it apart from the save's own result of 0
    // or 1.
    if (setrlimit(RLIMIT_FSIZE, &small) != 0) _exit(3);
    PauseService service(model, true, deps);
    service.on_save_key();
    // _exit skips the test framework's exit handlers in the child.
    _exit(world.save_toast.ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status));
  // Exit code 1 means the child's toast reported failure.
  EXPECT_EQ(1, WEXITSTATUS(status));  // the save reported its failure
  // The parent's file on disk is the one the child failed to replace.
  expect_earlier_kept();
}

TEST_F(PauseServiceTest, LoadWithoutAReadableSaveLeavesTheLevelAsItWas) {
  PauseService service(model, true, deps);
  service.on_load_key();  // no path
  // A file holding only the "VASV" header cannot be read as a save.
  options.save_path = dir.write("bad.sav", "VASV").string();
  ::testing::internal::CaptureStderr();
  service.on_load_key();
  ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(service.loaded);
  EXPECT_FALSE(service.paused);
  EXPECT_FALSE(loaded_save.has_value());
  EXPECT_FALSE(world.save_toast.active);  // a failed load is silent: the notice is the save's alone
}

TEST_F(PauseServiceTest, QuitKeyAsksInThePauseMenuAndOnlyWithAModel) {
  // With the second argument false, the quit key neither pauses nor asks, and the pause menu
  // cannot open.
  PauseService without(model, false, deps);
  without.on_quit_key();
  EXPECT_FALSE(without.paused);
  EXPECT_FALSE(without.confirm.open);
  EXPECT_FALSE(without.open_pause_menu());

  PauseService with(model, true, deps);
  with.on_quit_key();
  EXPECT_TRUE(with.paused);
  EXPECT_EQ("pause", with.menu.current_screen());
  ASSERT_TRUE(with.confirm.open);
  EXPECT_EQ("Exit game?", with.confirm.title);
  EXPECT_TRUE(with.confirm.left_selected);  // "No" is the safe answer
  // Answering yes to "Exit game?" raises quit_desktop.
  with.confirm.on_yes();
  EXPECT_TRUE(with.quit_desktop);
}

TEST_F(PauseServiceTest, ActionsRaiseTheirFlags) {
  PauseService service(model, true, deps);
  MenuActions actions = make_pause_actions(&service.action_deps);
  // make_pause_actions registers 15 actions.
  EXPECT_EQ(15u, actions.size());
  service.paused = true;
  actions.at("restart_level")();
  EXPECT_TRUE(service.restart_level);
  EXPECT_TRUE(service.paused);  // the runner ends the level on this frame
  actions.at("quit_title")();
  EXPECT_EQ("Quit to title?", service.confirm.title);
  service.confirm.on_yes();
  EXPECT_TRUE(quit_title);
  actions.at("resume")();
  EXPECT_FALSE(service.paused);
}

TEST_F(PauseServiceTest, RefillGivesGodModeItsOwnEnergyAndNothingInAReplay) {
  struct Case {
    bool god;
    bool replay;
    std::int32_t energy;
    bool still_paused;
  };
  // With god mode off, refill sets energy to 10; with it on, to 999. During a replay, energy stays
  // at 3 and the pause stays open.
  for (const Case& c : {Case{false, false, 10, false}, Case{true, false, 999, false}, Case{true, true, 3, true}}) {
    SCOPED_TRACE(std::to_string(c.god) + std::to_string(c.replay));
    replay = ReplayInputs{};
    if (c.replay) start_replay();
    god = c.god;
    world.state.energy = 3;
    PauseService service(model, true, deps);
    service.paused = true;
    make_pause_actions(&service.action_deps).at("cheat_refill")();
    EXPECT_EQ(c.energy, world.state.energy);
    EXPECT_EQ(c.still_paused, service.paused);
  }
}

TEST_F(PauseServiceTest, WarpTakesOnlyALevelOfTheGame) {
  deps.level = 3;
  PauseService service(model, true, deps);
  // The warp field starts at the level being played.
  EXPECT_EQ("3", service.bindings.get("cheat.start_level"));  // starts at the level being played
  // "0" and "8" lie outside the game's levels, and "" and "x" are not numbers, so each of them
  // leaves warp_level at 0; "5" warps to level 5.
  for (const auto& [text, warp] : {std::pair<std::string, int>{"0", 0}, {"8", 0}, {"", 0}, {"x", 0}, {"5", 5}}) {
    service.warp_level = 0;
    service.bindings.staged["cheat.start_level"] = text;
    make_pause_actions(&service.action_deps).at("cheat_warp")();
    EXPECT_EQ(warp, service.warp_level) << text;
  }
  start_replay();
  service.warp_level = 0;
  make_pause_actions(&service.action_deps).at("cheat_warp")();
  // During a replay the warp is refused.
  EXPECT_EQ(0, service.warp_level);
}

TEST_F(PauseServiceTest, BonusCheatDropsTheCarrierAboveThePlayer) {
  PauseService service(model, true, deps);
  service.paused = true;
  const std::size_t before = world.state.entities.size();
  // bonus_5 adds one entity of type 5 at the player's x, with its previous position equal to its
  // current one, and closes the pause.
  make_pause_actions(&service.action_deps).at("cheat_bonus_5")();
  ASSERT_EQ(before + 1, world.state.entities.size());
  const core::Entity& e = world.state.entities.back();
  EXPECT_EQ(5, e.type);
  EXPECT_EQ(123, e.x);
  EXPECT_EQ(123, e.prev.x);
  EXPECT_EQ(100, e.y);
  EXPECT_EQ(100, e.prev.y);
  EXPECT_EQ(65, e.hits);
  EXPECT_EQ(0x85u, e.flags);
  EXPECT_EQ(-20, e.reveal_dy);
  EXPECT_EQ(100, e.reveal_y);
  EXPECT_FALSE(service.paused);

  start_replay();
  // During a replay the bonus cheat adds nothing.
  make_pause_actions(&service.action_deps).at("cheat_bonus_0")();
  EXPECT_EQ(before + 1, world.state.entities.size());
}

TEST_F(PauseServiceTest, GodAndAutofireTakeEffectAtOnceWithoutStaging) {
  PauseService service(model, true, deps);
  EXPECT_EQ("0", service.bindings.get("cheat.god"));
  // cheat.god takes effect at once, on both the shared god flag and options.god.
  service.bindings.set("cheat.god", "1");
  EXPECT_TRUE(god);
  EXPECT_TRUE(options.god);
  EXPECT_EQ("1", service.bindings.get("cheat.god"));
  service.bindings.set("autofire", "fast");
  EXPECT_EQ("fast", options.autofire);
  // autofire is written to options and persisted through persist_setting, and nothing is staged.
  EXPECT_EQ("autofire=fast;", persisted);
  EXPECT_TRUE(service.staging.changes.empty());

  // A default PauseBindings answers "off" for autofire, and get_extra returns false for keys it
  // does not cover, such as render_scale.
  PauseBindings loose;
  std::string out;
  ASSERT_TRUE(loose.get_extra("autofire", out));
  EXPECT_EQ("off", out);
  EXPECT_FALSE(loose.get_extra("render_scale", out));
}

// The dev console's "Bug report (F5)" row: the pause closes and the form opens over the level, as
// the bug-report key does in play. A level without a form keeps its pause.
TEST_F(PauseServiceTest, TheDevConsolesBugReportRowOpensTheForm) {
  ReportFormService form(model);
  PauseService service(model, true, deps);
  // Opening the dev screen pauses the level.
  ASSERT_TRUE(service.routing.open_screen("dev"));
  while (service.menu.current_item()->id != "bug_report") service.menu.move(1);
  // With no open_bug_report callback, the row still returns its id, but the pause stays and the
  // form stays closed.
  EXPECT_EQ("bug_report", service.menu.activate());
  EXPECT_TRUE(service.paused);
  EXPECT_FALSE(form.is_open);

  // Once the callback is set, the same row closes the pause and opens the form on its bug_report
  // screen.
  service.action_deps.open_bug_report = [&form] { form.open(); };
  EXPECT_EQ("bug_report", service.menu.activate());
  EXPECT_FALSE(service.paused);
  EXPECT_TRUE(form.is_open);
  EXPECT_EQ("bug_report", form.menu.current_screen());
}

TEST_F(PauseServiceTest, AnUnknownScreenLeavesTheLevelUnpaused) {
  PauseService service(model, true, deps);
  // A screen missing from the model returns false and does not pause.
  EXPECT_FALSE(service.routing.open_screen("no_such_screen"));
  EXPECT_FALSE(service.paused);
  EXPECT_TRUE(service.routing.open_screen("video"));
  EXPECT_TRUE(service.paused);
}

// Smooth motion goes on with the enhanced picture, unless the transitions were chosen classic.
TEST_F(PauseServiceTest, ARebuildChangeRaisesTheRebuildAndCarriesSmoothMotion) {
  // Each case restarts from a non-enhanced picture with a fresh PendingRebuild and then turns
  // enhanced on.
  const std::pair<const char*, bool> cases[] = {{"smooth", true}, {"classic", false}};
  for (const auto& [transitions, smooth] : cases) {
    options.enhanced = false;
    options.smooth_motion = false;
    options.transitions = transitions;
    options.hd_profile = "xbrz";
    options.render_scale = 2;
    rebuild = PendingRebuild{};
    PauseService service(model, true, deps);
    ASSERT_TRUE(service.routing.open_screen("video"));
    // on_screen tells the flow which screen is shown. After Back to options, the staged change
    // makes the flow open the apply dialog.
    service.flow.on_screen("video");
    service.bindings.set("enhanced", "1");
    ASSERT_FALSE(service.staging.changes.empty());
    service.menu.back();
    service.flow.on_screen(service.menu.current_screen());
    ASSERT_TRUE(service.confirm.open);
    EXPECT_EQ("Apply settings now.", service.confirm.note);
    // Code 3 is the confirm code, which applies the staged settings.
    service.flow.key(3);  // Apply
    EXPECT_TRUE(rebuild.requested);
    EXPECT_TRUE(rebuild.display.enhanced);
    // smooth_motion follows the enhanced picture only when transitions are set to smooth.
    EXPECT_EQ(smooth, options.smooth_motion) << transitions;
  }
}

TEST_F(PauseServiceTest, APauseClosedWithStagedChangesDiscardsThem) {
  PauseService service(model, true, deps);
  ASSERT_TRUE(service.routing.open_screen("video"));
  // begin_frame runs at the start of each frame while the video screen is open.
  service.routing.begin_frame();
  service.bindings.set("render_scale", "2");
  ASSERT_FALSE(service.staging.changes.empty());
  service.paused = false;  // two Backs in one frame
  // The next begin_frame finds the pause closed, drops the staged change and closes any confirm
  // dialog.
  service.routing.begin_frame();
  EXPECT_TRUE(service.staging.changes.empty());
  EXPECT_FALSE(service.confirm.open);
}

}  // namespace
}  // namespace vardoke::presentation
