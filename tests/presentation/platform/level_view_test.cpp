// The level view's own drawing: the HD banners and their timing, the cheat picker in both forms, the
// HD text-screen rows and the debug frame rate.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "presentation/platform/cheat_picker_view.h"
#include "presentation/platform/debug_fps.h"
#include "presentation/platform/level_banners.h"
#include "presentation/platform/level_view.h"
#include "presentation/platform/text_screen_hd.h"

namespace vardoke::presentation {
namespace {

// Checks the level view's drawing into plain RGBA buffers. Picture owns a buffer, hands out a
// Canvas over it and finds drawn pixels by their alpha byte. The WithFont fixture loads the test
// HD font and a BannerFx over a level-1 state, and banner_rows draws the banners at a given frame
// counter and returns the rows they cover. note_countdown starts the get-ready banner, and
// banner_key is 0 while a banner shows and kStillBannersKey when none does. Other tests draw the
// cheat picker in both forms and HD text rows, and feed frame times to DebugFps.
struct Picture {
  std::vector<std::uint8_t> rgba;
  std::int32_t width;
  std::int32_t height;
  // The buffer starts all zero, so any pixel whose alpha is non-zero was drawn.
  Picture(std::int32_t w, std::int32_t h) : rgba(static_cast<std::size_t>(w * h * 4), 0), width(w), height(h) {}
  Canvas canvas() { return {&rgba, width, height}; }
  // Reads the fourth byte of the pixel, its alpha.
  bool lit(std::int32_t x, std::int32_t y) const { return rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3] != 0; }
  // First and last row with a drawn pixel; nullopt when nothing was drawn.
  std::optional<std::pair<std::int32_t, std::int32_t>> rows() const {
    std::optional<std::pair<std::int32_t, std::int32_t>> r;
    for (std::int32_t y = 0; y < height; ++y) {
      for (std::int32_t x = 0; x < width; ++x) {
        if (!lit(x, y)) continue;
        // Only the first lit pixel of a row matters, so the scan moves on to the next row after
        // it; first keeps the first lit row, while second follows each later one.
        if (!r) r = std::pair{y, y};
        r->second = y;
        break;
      }
    }
    return r;
  }
  // Scans columns left to right from x0 and returns the first column with a lit pixel in rows y0
  // to y1 - 1, or -1 when there is none.
  std::int32_t first_lit_column(std::int32_t x0, std::int32_t y0, std::int32_t y1) const {
    for (std::int32_t x = x0; x < width; ++x) {
      for (std::int32_t y = y0; y < y1; ++y) {
        if (lit(x, y)) return x;
      }
    }
    return -1;
  }
};

class WithFont : public ::testing::Test {
 protected:
  // The font comes from the source tree and the test stops here if it fails to load; a countdown
  // of 17 is the value whose return starts the get-ready banner.
  void SetUp() override {
    ASSERT_TRUE(load_hd_font(text, std::string(VARDOKE_TEST_SOURCE_DIR) + "/src", 1, "FreckleFace-Regular.ttf"));
    state.level = 1;
    state.screen = 0;
    state.food_count = 45;
    state.intro_countdown = 17;
    fx = BannerFx(&text, &state, "caveman", true);
  }
  // Each call draws into a fresh 320x200 picture, so the rows reflect only the banners at that
  // frame.
  std::optional<std::pair<std::int32_t, std::int32_t>> banner_rows(std::int32_t frame_counter) {
    state.frame_counter = frame_counter;
    Picture p(320, 200);
    draw_level_banners(fx, p.canvas());
    return p.rows();
  }

  HdText text;
  systems::SystemsState state;
  BannerFx fx;
};

// Going by the quoted times, a frame is 55 ms: the banner is held, then slides up, and it is gone
// by frame 45, when ready_active turns false.
TEST_F(WithFont, GetReadyHoldsSlidesUpAndEnds) {
  state.frame_counter = 0;
  fx.note_countdown();
  ASSERT_TRUE(fx.ready_active);
  EXPECT_EQ(0u, banner_key(fx));
  const auto start = banner_rows(0);
  ASSERT_TRUE(start);
  EXPECT_LE(start->second, 115);  // the baseline is row 112
  EXPECT_GE(start->second, 108);
  EXPECT_EQ(start, banner_rows(36));  // 1980 ms: still held
  const auto sliding = banner_rows(42);  // 2310 ms: about 83 rows up
  ASSERT_TRUE(sliding);
  EXPECT_LT(sliding->second, start->second - 60);
  EXPECT_FALSE(banner_rows(45));  // 2475 ms: gone for good
  EXPECT_FALSE(fx.ready_active);
  EXPECT_EQ(kStillBannersKey, banner_key(fx));
  // The countdown staying at 17 does not start it again; only its return to 17 does.
  fx.note_countdown();
  EXPECT_FALSE(fx.ready_active);
  state.intro_countdown = 0;
  fx.note_countdown();
  state.intro_countdown = 17;
  fx.note_countdown();
  EXPECT_TRUE(fx.ready_active);
}

// The banner shows only on a level's exit screen while food is short: level 1 on screen 18 shows
// it at 44 but not at 45, and level 3 shows it on screen 17 but not on screen 18.
TEST_F(WithFont, NotEnoughFoodOnTheExitScreen) {
  struct Case {
    std::int32_t level, screen, food;
    bool shown;
  };
  for (const Case c : {Case{3, 17, 44, true}, Case{3, 18, 44, false}, Case{1, 18, 44, true}, Case{1, 18, 45, false},
                       Case{7, 18, 0, true}, Case{2, 18, 0, false}, Case{5, 17, 0, false}}) {
    state.level = c.level;
    state.screen = c.screen;
    state.food_count = c.food;
    const auto rows = banner_rows(10);
    EXPECT_EQ(c.shown, rows.has_value()) << c.level << " " << c.screen << " " << c.food;
    EXPECT_EQ(c.shown ? 0u : kStillBannersKey, banner_key(fx)) << c.level << " " << c.screen;
    if (rows) {
      // When shown, its lowest row lies within 6 of row 111.
      EXPECT_NEAR(111, rows->second, 6);
    }
  }
}

// Either gameplay_frozen returning true or suppressed hides the banner that note_countdown
// started, and it shows again once both are cleared.
TEST_F(WithFont, NoBannerWhileFrozenOrSuppressed) {
  fx.note_countdown();
  bool frozen = true;
  fx.gameplay_frozen = [&] { return frozen; };
  EXPECT_FALSE(banner_rows(0));
  frozen = false;
  fx.suppressed = true;
  EXPECT_FALSE(banner_rows(0));
  EXPECT_EQ(kStillBannersKey, banner_key(fx));
  fx.suppressed = false;
  EXPECT_TRUE(banner_rows(0));
}

// The box is filled with one dark RGBA colour from (100, 88) to (539, 363), and nothing is drawn
// just outside those corners.
TEST_F(WithFont, HdPickerBoxAndRows) {
  Picture p(640, 400);
  CheatPicker picker;
  picker.selected = 2;
  draw_cheat_picker_hd(p.canvas(), text, picker);
  const auto at = [&](std::int32_t x, std::int32_t y) { return &p.rgba[(static_cast<std::size_t>(y) * 640 + x) * 4]; };
  EXPECT_EQ((std::vector<std::uint8_t>{16, 16, 36, 214}), std::vector<std::uint8_t>(at(100, 88), at(100, 88) + 4));
  EXPECT_EQ((std::vector<std::uint8_t>{16, 16, 36, 214}), std::vector<std::uint8_t>(at(539, 363), at(539, 363) + 4));
  EXPECT_FALSE(p.lit(99, 200));
  EXPECT_FALSE(p.lit(540, 200));
  EXPECT_FALSE(p.lit(320, 87));
  EXPECT_FALSE(p.lit(320, 364));
  // The text is drawn in light grey inside the box.
  bool grey = false;
  for (std::size_t i = 0; i < p.rgba.size(); i += 4) grey = grey || (p.rgba[i] == 235 && p.rgba[i + 1] == 235);
  EXPECT_TRUE(grey);
}

TEST_F(WithFont, HdRowsKeepTheValueColumnAndSkipReserves) {
  // Returns the first lit column at least 40 pixels past the first lit column of the label, in
  // rows 170 to 199.
  const auto value_start = [&](const std::string& value) {
    Picture p(640, 400);
    draw_hd_rows(text, p.canvas(),
                 {{96, "BONUS:", HdTextRow::Label}, {96, value, HdTextRow::Value}, {0, "888  x  10", HdTextRow::ReserveOnly}});
    const std::int32_t label_end = p.first_lit_column(0, 170, 200);
    return p.first_lit_column(label_end + 40, 170, 200);
  };
  // The ReserveOnly row reserves width for its text without drawing it, so the value column starts
  // at the same x whatever the value's length.
  EXPECT_EQ(value_start("888  x  10"), value_start("8  x  10"));
  // Drawn alone, a ReserveOnly row leaves the picture empty.
  Picture reserve(640, 400);
  draw_hd_rows(text, reserve.canvas(), {{100, "888  x  10", HdTextRow::ReserveOnly}});
  EXPECT_FALSE(reserve.rows());
  // The lit span of a Centred row is centred on x 320 within 4 pixels; its right end is found by
  // scanning columns in from the right edge.
  Picture centred(640, 400);
  draw_hd_rows(text, centred.canvas(), {{100, "COMPLETED!", HdTextRow::Centred}});
  const std::int32_t left = centred.first_lit_column(0, 0, 400);
  std::int32_t right = 639;
  for (; right > 0; --right) {
    bool any = false;
    for (std::int32_t y = 0; y < 400 && !any; ++y) any = centred.lit(right, y);
    if (any) break;
  }
  EXPECT_NEAR(320, (left + right) / 2, 4);
}

// With an empty font nothing is drawn. With the blank font only the box shows: the white frame is
// darkened from (50, 44) to (269, 181) and stays white just outside.
TEST(CheatPickerView, NativeBoxIsDarkenedAroundTheRows) {
  FrameBuffer frame;
  std::fill(frame.rgba.begin(), frame.rgba.end(), std::uint8_t{255});
  draw_cheat_picker(frame, {}, CheatPicker{});
  EXPECT_TRUE(std::all_of(frame.rgba.begin(), frame.rgba.end(), [](std::uint8_t v) { return v == 255; }));
  const SpriteFont blank(96);  // glyphs without pixels: only the box shows
  draw_cheat_picker(frame, blank, CheatPicker{});
  const auto at = [&](std::int32_t x, std::int32_t y) {
    const std::uint8_t* p = &frame.rgba[(static_cast<std::size_t>(y) * 320 + x) * 4];
    return std::vector<std::uint8_t>(p, p + 4);
  };
  EXPECT_EQ((std::vector<std::uint8_t>{68, 68, 87, 255}), at(50, 44));
  EXPECT_EQ((std::vector<std::uint8_t>{68, 68, 87, 255}), at(269, 181));
  EXPECT_EQ((std::vector<std::uint8_t>{255, 255, 255, 255}), at(49, 100));
  EXPECT_EQ((std::vector<std::uint8_t>{255, 255, 255, 255}), at(160, 182));
}

TEST(DebugFps, AveragesOverThirtyFrames) {
  // frame_start does nothing while on is false, so fps stays 0.
  DebugFps off;
  for (std::uint32_t i = 0; i < 40; ++i) off.frame_start(i * 50);
  EXPECT_EQ(0.0, off.fps);
  DebugFps fps;
  fps.on = true;
  std::uint32_t now = 1000;
  for (std::uint32_t i = 0; i < kFpsWindowFrames; ++i) {
    fps.frame_start(now);
    fps.add_work(5);
    now += 50;
  }
  // The first frame only starts the clock: 29 gaps of 50 ms over 30 frames.
  EXPECT_NEAR(1000.0 / (29.0 * 50 / 30), fps.fps, 1e-9);
  EXPECT_NEAR(29.0 * 5 / 30, fps.average_work_ms, 1e-9);
  // Here add_work comes before frame_start in each frame, unlike the first window.
  for (std::uint32_t i = 0; i < kFpsWindowFrames; ++i) {
    fps.add_work(10);
    fps.frame_start(now);
    now += 40;
  }
  // The window goes on from the last frame of the one before: one gap of 50 ms, 29 of 40; that
  // frame's work (5 ms) counts in it.
  EXPECT_NEAR(1000.0 / ((50.0 + 29 * 40) / 30), fps.fps, 1e-9);
  EXPECT_NEAR((5.0 + 30 * 10) / 30, fps.average_work_ms, 1e-9);
}

}  // namespace
}  // namespace vardoke::presentation
