/*
 * Exercises WidescreenPresenter on a level whose neighbouring screens are painted with one colour
 * per screen, so a pixel's red byte tells which screen it came from. The fixture forces a
 * 40-column margin, sets up screen 5 of a 19-screen level 1, and clears the process-wide panorama
 * cache around each test, so that cache counts start at zero. The make() callbacks record the
 * extra tile lists that the presenter passes for the neighbours and report one entity per screen.
 * The tests go from the margins and their seam tiles, through the steady picture, to panorama
 * warming in slices, paced wide slides, the animation of entities in the margins, and a pause tint
 * over the whole wide picture.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "presentation/level/level_table.h"
#include "presentation/display/frame_presenter.h"
#include "presentation/display/fake_clock.h"
#include "presentation/display/level_surface.h"
#include "presentation/display/transition/transition_panorama.h"
#include "presentation/display/transition/transition_shell.h"
#include "presentation/display/transition/transition_wide.h"
#include "presentation/render/widescreen/panorama_cache.h"
#include "presentation/render/render_switches.h"
#include "presentation/display/widescreen/widescreen_presenter.h"
#include "presentation/render/world_frame.h"
#include "presentation/render/render_fixtures.h"
#include "sdl_fixture.h"
#include "support/temp_dir.h"

namespace vardoke::presentation {
namespace {

using testing::solid_sprite;

// Fills a neighbour picture with one colour per screen: (screen * 20, 100, 200).
void paint_screen(FrameBuffer& out, std::int32_t screen) {
  // The red byte is screen × 20 truncated to 8 bits, so screen 4 gives 80 and screen 6 gives 120;
  // from screen 13 on the value wraps, since 260 becomes 4.
  out = FrameBuffer();
  for (std::size_t i = 0; i < out.rgba.size(); i += 4) {
    out.rgba[i] = static_cast<std::uint8_t>(screen * 20);
    out.rgba[i + 1] = 100;
    out.rgba[i + 2] = 200;
    out.rgba[i + 3] = 255;
  }
}

class Widescreen : public testing::SdlWindow {
 protected:
  void SetUp() override {
    SdlWindow::SetUp();
    // The panorama cache is shared by every presenter in the process, so it is emptied here and
    // again in TearDown.
    clear_panorama_cache();
    render_switches = RenderSwitches{};
    render_switches.ws_force_margin = "40";
    render_switches.ws_force_margin_set = true;
    level.state.level = 1;
    level.state.screen = 5;
    level.state.enhanced = 1;
    level.assets.palette = testing::test_palette();
    for (int i = 0; i < 4; ++i) level.assets.tiles.push_back(solid_sprite(16, 16, i + 1));
    // Both tiles lie well inside the screen, so by default no tile crosses a seam.
    level.assets.tile_draws = {{1, 100, 150}, {2, 116, 150}};
    level.tile_table.screens.resize(19);
    surface = std::make_unique<LevelSurface>(window, renderer, true, 2, "eagle", "none.ttf", 640, 400, "/nonexistent");
  }
  void TearDown() override {
    render_switches = RenderSwitches{};
    clear_panorama_cache();
  }

  std::unique_ptr<WidescreenPresenter> make(std::int32_t level_number = 1) {
    WidescreenShellCtx shell;
    shell.surface = surface.get();
    shell.aspect = &aspect;
    shell.state = &level.state;
    shell.level = &level;
    shell.hd_cache = &level.hd_cache;
    shell.level_number = level_number;
    shell.screen_count = 19;
    // Records each neighbour's extra tile list, with an empty list when none is given, in the
    // order of the calls, and copies neighbour_assets out when the caller asks for assets.
    shell.render_neighbour = [this](std::int32_t screen, FrameBuffer& out, LevelRenderAssets* assets,
                                    const std::vector<TileDraw>* extra, bool, bool) {
      paint_screen(out, screen);
      extras.push_back(extra != nullptr ? *extra : std::vector<TileDraw>{});
      if (assets != nullptr) *assets = neighbour_assets;
    };
    // Each screen reports one entity whose x is the screen number, so an entity's x shows which
    // screen it was taken from.
    shell.screen_entities = [](std::int32_t screen) {
      core::Entity e;
      e.x = screen;
      return std::vector<core::Entity>{e};
    };
    return std::make_unique<WidescreenPresenter>(std::move(shell));
  }

  // A smooth ×2 widescreen slide on the fake clock; paced unless it runs as fast as it can.
  TransitionShellCtx slide_ctx(WidescreenPresenter& ws, FakeClock& clock, bool paced) {
    TransitionShellCtx ctx;
    ctx.smooth = true;
    // Paced means the opposite of unthrottled: frames wait on the fake clock instead of running as
    // fast as they can.
    ctx.unthrottled = !paced;
    ctx.clock = &clock;
    ctx.hd = true;
    ctx.scale = 2;
    ctx.hd_profile = &surface->hd_profile;
    ctx.widescreen = &ws;
    ctx.state = &level.state;
    ctx.level = &level;
    return ctx;
  }

  std::string aspect = "widescreen";
  Loaded level;
  std::unique_ptr<LevelSurface> surface;
  LevelRenderAssets neighbour_assets;
  std::vector<std::vector<TileDraw>> extras;
};

TEST_F(Widescreen, MarginsTakeTheNeighboursAndTheTilesOverTheirSeams) {
  // 310 + 16 reaches 6 columns past the right edge, so the right neighbour receives this tile at
  // 310 - 320 = -10.
  level.assets.tile_draws.push_back({3, 310, 40});   // overhangs the right edge
  neighbour_assets.tiles = level.assets.tiles;
  // Both neighbours share these assets. The tile at -6 crosses a neighbour's left edge and the
  // tile at 312 crosses its right edge; the first becomes the right seam and the second the left
  // seam.
  neighbour_assets.tile_draws = {{1, -6, 60}, {2, 312, 70}};  // over both of its edges
  auto ws = make();
  ws->rebuild_margins();
  EXPECT_TRUE(ws->left_on);
  EXPECT_TRUE(ws->right_on);
  EXPECT_EQ(4, ws->left_screen);
  EXPECT_EQ(6, ws->right_screen);
  ASSERT_EQ(2u, extras.size());
  EXPECT_TRUE(extras[0].empty());  // nothing overhangs the left edge
  EXPECT_EQ((std::vector<TileDraw>{{3, -10, 40}}), extras[1]);
  EXPECT_EQ((std::vector<TileDraw>{{2, 312, 70}}), ws->left_seam_tiles);
  EXPECT_EQ((std::vector<TileDraw>{{1, -6, 60}}), ws->right_seam_tiles);
  ASSERT_EQ(1u, ws->right_entities.size());
  EXPECT_EQ(6, ws->right_entities[0].x);
  // Kept so the test can check that the later rebuild raises generation by exactly one.
  const std::uint64_t generation = ws->generation;
  level.state.screen = 10;  // level 3's screen 10 joins neither side
  auto ws3 = make(3);
  ws3->rebuild_margins();
  EXPECT_FALSE(ws3->left_on || ws3->right_on);
  // With cave_flag set and screen 100, neither margin is on, and no panorama is offered.
  level.state.cave_flag = 1;
  level.state.screen = 100;
  ws->rebuild_margins();
  EXPECT_EQ(generation + 1, ws->generation);
  EXPECT_FALSE(ws->left_on || ws->right_on);
  EXPECT_FALSE(ws->panorama_available());
}

TEST_F(Widescreen, SteadyPictureEqualsTheNativeWideCanvasOnASeamFreeScreen) {
  auto ws = make();
  ws->rebuild_margins();
  ASSERT_TRUE(ws->panorama_available());
  ws->present_fast({}, false);
  EXPECT_EQ(1u, panorama_cache_size());
  // present_fast must have built and cached the panorama for screen 5 on its first call.
  const std::vector<std::uint8_t> steady = read_back();
  FrameBuffer still;
  still.rgba = render_native_background(level.state, level.assets);
  std::vector<std::uint8_t> wide;
  ws->compose_plain_wide(still, wide);
  ASSERT_TRUE(ws->present_canvas(wide, false, false, false));
  EXPECT_EQ(steady, read_back());
  // The logical 800 x 400 fills 640 x 320 of the output: the right neighbour shows at its right end.
  const std::size_t right = (static_cast<std::size_t>(200) * 640 + 636) * 4;
  // Screen 6 is painted (120, 100, 200), so both its red and blue bytes appear here.
  EXPECT_EQ(120, steady[right]);
  EXPECT_EQ(200, steady[right + 2]);
  // A canvas of only 320 by 200 does not match the wide size, so present_canvas must refuse it and
  // return false.
  std::vector<std::uint8_t> wrong(static_cast<std::size_t>(320) * 200 * 4);
  EXPECT_FALSE(ws->present_canvas(wrong, false, false, false));
}

TEST_F(Widescreen, WarmJobPutsThePanoramaIntoTheCacheInSlices) {
  auto ws = make();
  ws->rebuild_margins();
  ws->start_panorama_warm();
  ASSERT_NE(nullptr, ws->warm_job);
  // advance() takes a progress share: 0.5 leaves the job unfinished and 1.0 finishes it, putting
  // one panorama into the cache.
  ws->warm_job->advance(0.5);
  EXPECT_FALSE(ws->warm_job->done);
  ws->warm_job->advance(1.0);
  EXPECT_TRUE(ws->warm_job->done);
  ASSERT_EQ(1u, panorama_cache_size());
  ws->start_panorama_warm();
  ws->warm_job->advance(0.1);
  // A second job for the screen already in the cache finishes at once and adds nothing.
  EXPECT_TRUE(ws->warm_job->done);  // already cached
  EXPECT_EQ(1u, panorama_cache_size());
}

TEST_F(Widescreen, WarmAheadMakesTheScreensPanoramaInSlices) {
  auto ws = make();
  ws->rebuild_margins();
  int steps = 0;
  while (ws->warm_ahead()) ASSERT_LT(++steps, 20);
  EXPECT_GE(steps, 4);  // slices, not one stall
  EXPECT_EQ(1u, panorama_cache_size());
  EXPECT_FALSE(ws->warm_ahead());
  EXPECT_EQ(1u, panorama_cache_size());
}

TEST_F(Widescreen, ATransitionFrameThatCameLateDoesAQuarterOfThePanoramaAtMost) {
  auto ws = make();
  ws->rebuild_margins();
  ws->start_panorama_warm();
  // Even when asked for the whole job, one transition frame moves it only to 0.25, so four such
  // calls finish it and leave warm_job null.
  advance_warm_with_transition(ws->warm_job, 1.0);
  ASSERT_NE(nullptr, ws->warm_job);
  EXPECT_DOUBLE_EQ(0.25, ws->warm_job->reached);
  EXPECT_EQ(0u, panorama_cache_size());
  for (int i = 0; i < 3; ++i) advance_warm_with_transition(ws->warm_job, 1.0);
  EXPECT_EQ(nullptr, ws->warm_job);
  EXPECT_EQ(1u, panorama_cache_size());
}

TEST_F(Widescreen, AScreenWhosePanoramaIsMissingShowsPlainFramesUntilItIsMade) {
  auto ws = make();
  ws->rebuild_margins();
  ws->present_fast({}, false);
  ASSERT_EQ(1u, panorama_cache_size());
  level.state.screen = 6;
  ws->rebuild_margins();
  int plain = 0;
  // Screen 6 has no panorama yet, so each present_fast shows a plain frame and advances its
  // warming until the cache holds two panoramas.
  for (; panorama_cache_size() < 2u; ++plain) {
    ASSERT_LT(plain, 20);
    ws->present_fast({}, false);
  }
  EXPECT_GE(plain, 4);  // the picture was made over several frames
  ws->present_fast({}, false);
  EXPECT_EQ(nullptr, ws->warm_job);
}

TEST_F(Widescreen, APacedSlideShowsTheLastPictureAgainUntilItsWindowIsUpscaled) {
  auto ws = make();
  ws->rebuild_margins();
  ASSERT_TRUE(ws->panorama_available());
  FrameBuffer to;
  paint_screen(to, 6);
  FakeClock clock;
  const auto slide = [&](bool paced, std::vector<std::uint8_t> last) {
    ws->dirty.canvas = std::move(last);
    TransitionShellCtx ctx = slide_ctx(*ws, clock, paced);
    ctx.screen_count = 19;
    ctx.render_screen = [](std::int32_t screen, FrameBuffer& out, bool) { paint_screen(out, screen); };
    std::vector<std::vector<std::uint8_t>> shown;
    ctx.show_wide_frame = [&shown](std::vector<std::uint8_t>& canvas) { shown.push_back(canvas); };
    run_panorama_transition(ctx, 5, 6, to);
    return shown;
  };
  const std::vector<std::vector<std::uint8_t>> whole = slide(false, {});
  // The last picture is the wide canvas at scale 2, by native height at scale 2, with 4 bytes per
  // pixel; filling it with 7 marks it as the one shown before the slide.
  const std::size_t bytes = static_cast<std::size_t>(ws->canvas_width) * 2 * kNativeHeight * 2 * 4;
  const std::vector<std::vector<std::uint8_t>> paced = slide(true, std::vector<std::uint8_t>(bytes, 7));
  ASSERT_GE(paced.size(), 4u);
  // 400 columns at 96 a frame: the picture shown before the slide stays for four frames.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(7, paced[static_cast<std::size_t>(i)][0]) << i;
  // The 400 columns take ceil(400 / 96) = 5 shares, so frames 1 to 4 repeat the held picture and
  // frame 5 is the first real one.
  EXPECT_NE(7, paced[4][0]);
  ASSERT_FALSE(whole.empty());
  // Pacing must change only the early frames: the paced slide ends on the same picture as the
  // unpaced one.
  EXPECT_EQ(whole.back(), paced.back());
}

// A paced secret-area slide makes its old and its new picture a share per frame while the picture
// on screen is shown again, rather than both whole before its first frame; it ends on the same pictures.
TEST_F(Widescreen, APacedSecretSlideMakesItsPicturesWhileTheLastOneIsShownAgain) {
  auto ws = make();
  ws->rebuild_margins();
  const std::int32_t w = ws->canvas_width;
  const std::size_t native = static_cast<std::size_t>(w) * kNativeHeight * 4;
  std::vector<std::uint8_t> from(native, 90);
  std::vector<std::uint8_t> to(native, 200);
  FakeClock clock;
  struct Run {
    std::vector<std::vector<std::uint8_t>> shown;
    int pumps_before_first = -1;
  };
  const auto slide = [&](bool paced) {
    Run run;
    int pumps = 0;
    TransitionShellCtx ctx = slide_ctx(*ws, clock, paced);
    ctx.pump_events = [&pumps] { return ++pumps > 0; };
    ctx.show_wide_frame = [&](std::vector<std::uint8_t>& canvas) {
      if (run.pumps_before_first < 0) run.pumps_before_first = pumps;
      run.shown.push_back(canvas);
    };
    run_transition_hd(ctx, from, to, TransitionKind::SecretEntry, 'd');
    return run;
  };
  const Run whole = slide(false);
  const Run paced = slide(true);
  ASSERT_FALSE(whole.shown.empty());
  ASSERT_FALSE(paced.shown.empty());
  // Each picture in 96-column shares: all frames but its last show the screen again.
  const int held = 2 * ((w + 95) / 96 - 1);
  EXPECT_EQ(whole.pumps_before_first, 0);
  // pumps_before_first counts event pumps before the first wide frame is shown; an unpaced slide
  // shows its first frame before any pump.
  EXPECT_EQ(paced.pumps_before_first, held);
  EXPECT_EQ(whole.shown.back(), paced.shown.back());
  EXPECT_EQ(whole.shown.front(), paced.shown.front());
}

// With the walk set at clock 20, the frame becomes base 10 plus 1 and is flipped; with the
// alternative set at clock 16, it is alt_frame 40, not flipped.
TEST_F(Widescreen, MarginMonstersWalkInPlaceWithTheEntityClock) {
  auto ws = make();
  core::Entity e;
  e.base_frame = 10;
  e.walk_frames = {0, 1, 2};
  e.alt_frame = 40;
  e.alt_frames = {0, 5};
  std::vector<core::Entity> list{e};
  level.state.entity_clock = 20;
  advance_margin_entity_frames(*ws, list, true);
  EXPECT_EQ(11, list[0].frame);
  EXPECT_EQ(1, list[0].flip);
  level.state.entity_clock = 16;
  advance_margin_entity_frames(*ws, list, false);
  EXPECT_EQ(40, list[0].frame);  // anim 2 of two alternative frames
  EXPECT_EQ(0, list[0].flip);
}


// Stands for a menu with its background tint: every colour of the picture it is given halved.
class HalvingMenu : public PauseMenuView {
 public:
  bool has_items() const override { return true; }
  bool confirm_open() const override { return false; }
  void draw_native(FrameBuffer& picture, bool) override {
    widths.push_back(picture.width);
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
      for (std::size_t c = 0; c < 3; ++c) picture.rgba[i + c] = static_cast<std::uint8_t>(picture.rgba[i + c] / 2);
    }
  }
  void draw_hd(const Canvas&, HdText&, const ViewRect&) override {}
  std::vector<std::int32_t> widths;
};

// One RGB pixel of a BMP screenshot.
std::array<int, 3> shot_pixel(const std::string& path, int x, int y) {
  SDL_Surface* loaded = SDL_LoadBMP(path.c_str());
  if (loaded == nullptr) return {-1, -1, -1};
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(loaded);
  if (rgba == nullptr || x >= rgba->w || y >= rgba->h) {
    SDL_FreeSurface(rgba);
    return {-1, -1, -1};
  }
  const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch) +
                  static_cast<std::size_t>(x) * 4u;
  const std::array<int, 3> out{p[0], p[1], p[2]};
  SDL_FreeSurface(rgba);
  return out;
}

TEST_F(Widescreen, PauseTintCoversTheMarginsToo) {
  auto ws = make();
  ws->rebuild_margins();
  ASSERT_TRUE(ws->margins_allowed());
  FramePresenter presenter;
  presenter.surface = surface.get();
  presenter.widescreen = ws.get();
  presenter.assets = &level.assets;
  presenter.state = &level.state;
  presenter.hd_cache = &level.hd_cache;
  HalvingMenu menu;
  testkit::TempDir dir;
  const std::string shot = (dir.path() / "pause.bmp").string();
  // Writes the paused picture, menu tint included, to the BMP at shot.
  presenter.present_pause_menu(menu, shot.c_str());
  EXPECT_EQ((std::vector<std::int32_t>{ws->canvas_width}), menu.widths);  // the menu is given the wide picture
  // The logical 800 x 400 fills 640 x 320 from row 40: column 20 shows the left neighbour, screen 4,
  // painted (80, 100, 200); the tint halves it.
  EXPECT_EQ((std::array<int, 3>{40, 50, 100}), shot_pixel(shot, 20, 200));
}

}  // namespace
}  // namespace vardoke::presentation
