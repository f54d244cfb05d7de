/*
 * Exercises FramePresenter, ScreenPresenter and save_numbered_shot against an SDL window under
 * several conditions. They cover when a dirty present uploads only part of the canvas, how pending
 * and pause screenshots are taken once and then dropped, and where the classic save-failed notice
 * lands. They also cover how a blocking screen paces its frames and which path a pause menu is
 * drawn by. wire points the presenter at a surface and at the fixture's stats, state, assets and
 * font.
 */
#include "presentation/display/frame_presenter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "presentation/display/fake_clock.h"
#include "presentation/display/level_surface.h"
#include "presentation/render/render_switches.h"
#include "presentation/display/screen_presenter.h"
#include "presentation/render/render_fixtures.h"
#include "sdl_fixture.h"
#include "support/temp_dir.h"

namespace vardoke::presentation {
namespace {

using testing::px;
using testing::Px;

class Presenter : public testing::SdlWindow {
 protected:
  void SetUp() override {
    SdlWindow::SetUp();
    render_switches = RenderSwitches{};
    stats.enable(true);
  }
  void TearDown() override { render_switches = RenderSwitches{}; }

  void wire(LevelSurface& surface) {
    surface.stats = &stats;
    presenter.surface = &surface;
    presenter.assets = &assets;
    presenter.state = &state;
    presenter.stats = &stats;
    presenter.font = &font;
  }

  FrameStats stats;
  systems::SystemsState state;
  LevelRenderAssets assets;
  std::vector<formats::Sprite> font;
  FramePresenter presenter;
};

TEST_F(Presenter, FirstDirtyPresentAndANewSourceKeyUploadEverything) {
  LevelSurface surface(window, renderer, false, 2, "eagle", "none.ttf", 640, 400, "/nonexistent");
  wire(surface);
  FrameBuffer canvas(640, 400);
  std::vector<DrawLogEntry> log{{1, 0, 0, 0, 0, 16, 16}};
  // The first dirty present uploads everything, so no partial is counted. The same key with a
  // moved entry counts one partial upload, while a new key or the dirty switch turned off uploads
  // whole again.
  presenter.present_dirty(canvas, log, 5);
  EXPECT_EQ(0u, stats.dirty_partial);
  log[0] = {1, 32, 0, 32, 0, 48, 16};
  presenter.present_dirty(canvas, log, 5);
  EXPECT_EQ(1u, stats.dirty_partial);
  presenter.present_dirty(canvas, log, 6);
  EXPECT_EQ(1u, stats.dirty_partial);
  render_switches.dirty = false;
  presenter.present_dirty(canvas, log, 6);
  EXPECT_EQ(1u, stats.dirty_partial);
}

TEST_F(Presenter, PendingScreenshotIsTakenBeforeThePresentAndForgotten) {
  LevelSurface surface(window, renderer, false, 1, "", "none.ttf", 320, 200, "/nonexistent");
  wire(surface);
  testkit::TempDir dir;
  std::string pending = (dir.path() / "shot.png").string();
  const std::string path = pending;
  // The shot is written before the present and the string is emptied, so the next present takes no
  // shot.
  presenter.pending_shot = &pending;
  FrameBuffer frame;
  presenter.present(frame, false, true);
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_TRUE(pending.empty());
}

TEST_F(Presenter, ClassicSaveFailedNoticeIsCentredWithAShadow) {
  LevelSurface surface(window, renderer, false, 1, "", "none.ttf", 320, 200, "/nonexistent");
  wire(surface);
  font.assign(96, testing::solid_sprite(4, 5, 1));  // every glyph 4 wide, 5 high
  FakeClock clock;
  // The toast's deadline is measured on the process clock, so the fake clock is installed for the
  // draw and cleared while it is still alive.
  set_process_clock(&clock);
  SaveToast toast{true, false, static_cast<std::int32_t>(clock.milliseconds() + kSaveToastMs)};
  surface.toast = &toast;
  FrameBuffer frame;
  presenter.draw_hud(frame);
  set_process_clock(nullptr);
  // "Save failed" is 44 wide: x = 138; glyph rows end on row 39, the shadow's on row 40.
  EXPECT_EQ((Px{255, 85, 85, 255}), px(frame, 138, 35));
  // The last glyph column is 138 + 43 = 181. The shadow sits one pixel right and one down, at 182,
  // 40, and the column left of the text stays transparent.
  EXPECT_EQ((Px{255, 85, 85, 255}), px(frame, 181, 39));
  EXPECT_EQ((Px{0, 0, 0, 255}), px(frame, 182, 40));
  EXPECT_EQ((Px{0, 0, 0, 0}), px(frame, 137, 35));
}

TEST_F(Presenter, BlockingScreenSleepsTheRestOfItsFrameUnlessUnthrottled) {
  LevelSurface surface(window, renderer, false, 1, "", "none.ttf", 320, 200, "/nonexistent");
  FakeClock clock;
  int draws = 0;
  // Each draw costs 20 ms of the 55 ms frame, so the step sleeps the other 35; unthrottled, the
  // second step adds no sleep to the total.
  ScreenPresenter screen(&surface, [&](const FrameBuffer&, bool present) {
    ++draws;
    EXPECT_TRUE(present);
    clock.advance_ms(20);
  }, 55, clock);
  FrameBuffer frame;
  EXPECT_TRUE(screen.step(frame));
  EXPECT_EQ(35u, clock.delayed_ms());
  screen.unthrottled = true;
  EXPECT_TRUE(screen.step(frame));
  EXPECT_EQ(35u, clock.delayed_ms());
  EXPECT_EQ(2, draws);
}

TEST_F(Presenter, NumberedShotsStopAtTheEighth) {
  testkit::TempDir dir;
  std::int32_t counter = 0;
  const std::string folder = dir.path().string();
  // Seven calls succeed and the eighth reports false, yet loading_007 is on disk, since names
  // count up from loading_000. With no folder the call still returns true, and the counter ends at
  // eight.
  for (int i = 0; i < 7; ++i) EXPECT_TRUE(save_numbered_shot(renderer, folder.c_str(), "loading", counter));
  EXPECT_FALSE(save_numbered_shot(renderer, folder.c_str(), "loading", counter));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "loading_000.png"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "loading_007.png"));
  EXPECT_TRUE(save_numbered_shot(renderer, nullptr, "loading", counter));
  EXPECT_EQ(8, counter);
}

}  // namespace
}  // namespace vardoke::presentation

namespace vardoke::presentation {
namespace {

// Records which drawing path the presenter takes. draw_native notes whether it was asked for the
// texts, and draw_hd notes the viewport it was given; each marks one pixel of its target.
class RecordingMenu : public PauseMenuView {
 public:
  bool has_items() const override { return items; }
  bool confirm_open() const override { return confirm; }
  void draw_native(FrameBuffer& picture, bool with_texts) override {
    native_texts.push_back(with_texts);
    picture.rgba[0] = 77;
  }
  void draw_hd(const Canvas& canvas, HdText&, const ViewRect& viewport) override {
    hd_views.push_back(viewport);
    (*canvas.pixels)[0] = 1;
  }
  bool items = true;
  bool confirm = false;
  std::vector<bool> native_texts;
  std::vector<ViewRect> hd_views;
};

TEST_F(Presenter, PauseMenuDrawsIntoThePictureAndTakesItsShotOnce) {
  LevelSurface surface(window, renderer, false, 1, "", "none.ttf", 320, 200, "/nonexistent");
  wire(surface);
  RecordingMenu menu;
  testkit::TempDir dir;
  const std::string shot = (dir.path() / "pause.png").string();
  // Afterwards pause_menu and pause_shot are null again, so the later present writes no second
  // shot.
  presenter.present_pause_menu(menu, shot.c_str());
  EXPECT_EQ((std::vector<bool>{true}), menu.native_texts);  // no HD face: the texts go into the picture
  EXPECT_TRUE(menu.hd_views.empty());
  EXPECT_TRUE(std::filesystem::exists(shot));
  EXPECT_EQ(nullptr, presenter.pause_menu);
  EXPECT_EQ(nullptr, presenter.pause_shot);
  std::filesystem::remove(shot);
  presenter.present(presenter.hud_canvas, false, true);
  EXPECT_FALSE(std::filesystem::exists(shot));
}

TEST_F(Presenter, PauseMenuWithTheHdFaceIsDrawnOnTheOverlay) {
  LevelSurface surface(window, renderer, true, 2, "eagle", "FreckleFace-Regular.ttf", 640, 400, std::string(VARDOKE_TEST_SOURCE_DIR) + "/assets");
  if (!surface.text_loaded()) GTEST_SKIP() << "the HUD face is not in assets/fonts";
  wire(surface);
  RecordingMenu menu;
  // With the face loaded, the picture is drawn without texts and the overlay gets the whole
  // 640x400 viewport. An open confirm box draws the overlay again.
  presenter.present_pause_menu(menu, nullptr);
  EXPECT_EQ((std::vector<bool>{false}), menu.native_texts);
  ASSERT_EQ(1u, menu.hd_views.size());
  EXPECT_EQ((ViewRect{0, 0, 640, 400}), menu.hd_views[0]);
  menu.confirm = true;
  presenter.present_pause_menu(menu, nullptr);
  EXPECT_EQ(2u, menu.hd_views.size());
}

}  // namespace
}  // namespace vardoke::presentation
