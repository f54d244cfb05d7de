// The transition players on counted (unthrottled) and clock-timed paths, with recording callbacks in
// place of the window: frame counts, the pictures at the ends, the secret-area exit's hop and its log
// lines, and a closed window ending a player at once.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "presentation/display/fake_clock.h"
#include "presentation/display/transition/transition_classic.h"
#include "presentation/display/transition/transition_frames.h"
#include "presentation/display/transition/transition_panorama.h"
#include "support/frame_pixels.h"
#include "support/temp_dir.h"

namespace vardoke::presentation {
namespace {

// Makes a w by h picture with every pixel set to (r, g, b) and alpha 255, writing the four bytes
// of each pixel in turn; for example filled(320, 200, 200, 0, 0) gives a picture in which every
// pixel reads as kRed.
FrameBuffer filled(std::int32_t w, std::int32_t h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  FrameBuffer f(w, h);
  for (std::size_t i = 0; i < f.rgba.size(); i += 4) {
    f.rgba[i] = r;
    f.rgba[i + 1] = g;
    f.rgba[i + 2] = b;
    f.rgba[i + 3] = 255;
  }
  return f;
}

using Rgba = std::array<std::uint8_t, 4>;
using testkit::pixel_rgba;

// These colours are the pixels that filled() writes for (200, 0, 0) and (0, 0, 200), plus the
// opaque black that a fade passes through.
constexpr Rgba kRed{200, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 200, 255};
constexpr Rgba kBlack{0, 0, 0, 255};

// A context that records every shown frame; `close_at` makes the event pump report the window
// closed when it is asked for the n-th time.
struct Recorder {
  // Holds a copy of each frame given to show_frame, in order, so shown[n - 1] is frame n.
  std::vector<FrameBuffer> shown;
  bool running = true;
  // Counts the calls to pump_events; with close_at left at -1 the pump never reports the window
  // closed, because the count only rises from 1.
  int pumps = 0;
  int close_at = -1;
  // Stands in for real time; the tests read delayed_ms() to see how long the player waited in
  // total.
  FakeClock clock;

  // Points the context at this recorder's own fields and lambdas that capture this, so the
  // Recorder must stay in place while the context is used; unthrottled defaults to true so that
  // counted runs never wait.
  TransitionShellCtx ctx(bool smooth, bool unthrottled = true) {
    TransitionShellCtx c;
    c.running = &running;
    c.smooth = smooth;
    c.unthrottled = unthrottled;
    c.clock = &clock;
    c.show_frame = [this](FrameBuffer& f) { shown.push_back(f); };
    // Reports false on exactly the close_at-th call; for example, with close_at 3, calls 1 and 2
    // return true and call 3 returns false.
    c.pump_events = [this] { return ++pumps != close_at; };
    return c;
  }
};

// One counted run: name becomes the test's suffix, and frames is both the number of frames shown
// and the number of event pumps expected.
struct CountCase {
  const char* name;
  TransitionKind kind;
  bool smooth;
  std::size_t frames;
};

class Counted : public ::testing::TestWithParam<CountCase> {};

// A whole run must show exactly c.frames frames and pump once per frame, end on the wholly new
// (blue) picture, never wait on the clock, and leave running set.
TEST_P(Counted, FramesAndEndPictures) {
  const CountCase& c = GetParam();
  Recorder rec;
  TransitionShellCtx ctx = rec.ctx(c.smooth);
  const FrameBuffer from = filled(320, 200, 200, 0, 0);
  const FrameBuffer to = filled(320, 200, 0, 0, 200);
  run_transition_classic(ctx, from, to, c.kind, kRightEdge);
  ASSERT_EQ(c.frames, rec.shown.size());
  // (5, 5) and (315, 195) lie near opposite corners, so the new picture covers the last frame at
  // both ends.
  EXPECT_EQ(kBlue, pixel_rgba(rec.shown.back(), 5, 5));
  EXPECT_EQ(kBlue, pixel_rgba(rec.shown.back(), 315, 195));
  EXPECT_EQ(static_cast<int>(c.frames), rec.pumps);
  EXPECT_EQ(0u, rec.clock.delayed_ms());  // unthrottled: nothing waits
  EXPECT_TRUE(rec.running);
}

// Plain and smooth counts differ: a slide takes 12 or 36 frames and a fade 38 or 74; entering a
// secret area takes 12 frames and leaving one (smooth) takes 56. The name lambda turns each name
// into a test suffix, so names may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Classic, Counted,
    ::testing::Values(CountCase{"slide", TransitionKind::Slide, false, 12},
                      CountCase{"smooth_slide", TransitionKind::Slide, true, 36},
                      CountCase{"fade", TransitionKind::Fade, false, 38},
                      CountCase{"smooth_fade", TransitionKind::Fade, true, 74},
                      CountCase{"secret_entry", TransitionKind::SecretEntry, false, 12},
                      CountCase{"secret_exit", TransitionKind::SecretExit, true, 56}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

TEST(ClassicSlide, MovesBothPicturesTowardTheSideLeftBy) {
  Recorder rec;
  TransitionShellCtx ctx = rec.ctx(false);
  const FrameBuffer from = filled(320, 200, 200, 0, 0);
  const FrameBuffer to = filled(320, 200, 0, 0, 200);
  run_transition_classic(ctx, from, to, TransitionKind::Slide, kRightEdge);
  // Frame 6 of 12: half of the old screen has gone out at the left, the new one fills the right half.
  EXPECT_EQ(kRed, pixel_rgba(rec.shown[5], 159, 100));
  // At frame 6 of 12, the shift is 320 × 6 / 12 = 160 columns, so column 159 is the last red one
  // and column 160 is the first blue one.
  EXPECT_EQ(kBlue, pixel_rgba(rec.shown[5], 160, 100));
  // The same context is reused, so the list is cleared to make shown[5] the sixth frame of the
  // second run.
  rec.shown.clear();
  run_transition_classic(ctx, from, to, TransitionKind::SecretEntry, kRightEdge);
  // Down into a secret area: the new picture comes up from below.
  EXPECT_EQ(kRed, pixel_rgba(rec.shown[5], 160, 99));
  // The vertical case uses the same share, 200 × 6 / 12 = 100 rows: rows 0 to 99 still show red
  // and the new picture starts at row 100.
  EXPECT_EQ(kBlue, pixel_rgba(rec.shown[5], 160, 100));
}

TEST(ClassicFade, GoesThroughBlack) {
  Recorder rec;
  TransitionShellCtx ctx = rec.ctx(false);
  run_transition_classic(ctx, filled(320, 200, 200, 0, 0), filled(320, 200, 0, 0, 200), TransitionKind::Fade, kRightEdge);
  ASSERT_EQ(38u, rec.shown.size());
  EXPECT_EQ(kRed, pixel_rgba(rec.shown[0], 10, 10));
  EXPECT_EQ(kBlack, pixel_rgba(rec.shown[18], 10, 10));
  EXPECT_EQ(kBlack, pixel_rgba(rec.shown[19], 10, 10));
  // The fade's first half runs from frame index 0 (full red) to index 18 (black), so index 9 is
  // half way and 200 × (1 - 9 / 18) = 100.
  EXPECT_EQ((Rgba{100, 0, 0, 255}), pixel_rgba(rec.shown[9], 10, 10));
}

TEST(ClassicPlayers, StopAfterTheFrameThatSawTheWindowClosed) {
  for (const TransitionKind kind : {TransitionKind::Slide, TransitionKind::Fade, TransitionKind::SecretExit}) {
    Recorder rec;
    // Closing at the third pump must show exactly three frames, so the frame whose pump saw the
    // close is still shown; each player must then clear running.
    rec.close_at = 3;
    TransitionShellCtx ctx = rec.ctx(false);
    run_transition_classic(ctx, filled(320, 200, 1, 2, 3), filled(320, 200, 4, 5, 6), kind, kLeftEdge);
    // The kind's number is streamed into the failure message, so a failure shows which of the
    // three players kept going.
    EXPECT_EQ(3u, rec.shown.size()) << static_cast<int>(kind);
    EXPECT_FALSE(rec.running);
  }
}

TEST(ClassicPlayers, TimedByTheClockWhenSmoothAndThrottled) {
  Recorder slide;
  TransitionShellCtx ctx = slide.ctx(true, false);
  run_transition_classic(ctx, filled(320, 200, 200, 0, 0), filled(320, 200, 0, 0, 200), TransitionKind::Slide, kLeftEdge);
  // 36 slots of 16 ms; the frames wait for their slots on the clock.
  EXPECT_GE(slide.clock.delayed_ms(), 36u * 16u);
  // The upper bound allows up to two 16 ms slots beyond the 36 that the frames need.
  EXPECT_LE(slide.clock.delayed_ms(), 38u * 16u);
  EXPECT_EQ(kBlue, pixel_rgba(slide.shown.back(), 0, 0));

  Recorder fade;
  TransitionShellCtx fctx = fade.ctx(true, false);
  run_transition_classic(fctx, filled(320, 200, 200, 0, 0), filled(320, 200, 0, 0, 200), TransitionKind::Fade, kLeftEdge);
  EXPECT_GE(fade.clock.delayed_ms(), 2u * 592u);  // two halves of 592 ms
  // Even when timed, the fade's first frame is still the untouched old picture.
  EXPECT_EQ(kRed, pixel_rgba(fade.shown.front(), 0, 0));
  EXPECT_EQ(kBlue, pixel_rgba(fade.shown.back(), 0, 0));
}

TEST(SecretExit, PlayerFallsThenHopsToHisLandingPointAndEachFrameIsLogged) {
  Loaded level;
  formats::Sprite player;
  player.width = 8;
  player.height = 8;
  player.data.assign(5 * 8, 0xFF);  // four colour planes and the mask: colour 15, opaque
  // All four sprite slots hold the same 8 by 8 picture, so any of them that is drawn shows the
  // same pixels.
  level.assets.sprites.assign(4, player);
  // Every palette entry is green, so colour 15 is drawn as (0, 255, 0).
  level.assets.palette.assign(16, formats::Rgb{0, 255, 0});
  testkit::TempDir dir;
  const auto log_path = dir.path() / "draw.jsonl";
  // Each frame of the exit writes one JSON line to this file through ctx.trace.
  std::FILE* log = std::fopen(log_path.string().c_str(), "w");
  ASSERT_NE(nullptr, log);

  Recorder rec;
  TransitionShellCtx ctx = rec.ctx(false);
  ctx.level = &level;
  ctx.state = &level.state;
  ctx.trace = log;
  ctx.exit_x = 40;
  ctx.land_x = 100;
  ctx.land_y = 70;
  ctx.make_target = [](FrameBuffer& f) { return make_frame_target(f); };
  run_transition_classic(ctx, filled(320, 200, 200, 0, 0), filled(320, 200, 0, 0, 200), TransitionKind::SecretExit,
                         kRightEdge);
  // fclose flushes the buffered lines before the file is read back.
  std::fclose(log);
  ASSERT_EQ(56u, rec.shown.size());
  EXPECT_EQ((Rgba{0, 255, 0, 255}), pixel_rgba(rec.shown[29], 42, 187));  // frame 30: at (40, 185)
  EXPECT_EQ((Rgba{0, 255, 0, 255}), pixel_rgba(rec.shown[55], 102, 72));  // frame 56: landed

  std::ifstream in(log_path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(56u, lines.size());
  // f2 counts frames from 1 of of; py -8 puts the sprite one sprite height above the top row in
  // the first frame, at exit_x. The res fields echo the landing point and exitx echoes exit_x.
  EXPECT_EQ("{\"trans\":4,\"f2\":1,\"of\":56,\"px\":40,\"py\":-8,\"resx\":100,\"resy\":70,\"exitx\":40}", lines[0]);
  EXPECT_EQ("{\"trans\":4,\"f2\":30,\"of\":56,\"px\":40,\"py\":185,\"resx\":100,\"resy\":70,\"exitx\":40}", lines[29]);
  EXPECT_EQ("{\"trans\":4,\"f2\":56,\"of\":56,\"px\":100,\"py\":70,\"resx\":100,\"resy\":70,\"exitx\":40}", lines[55]);
}

TEST(BlitShifted, ClipsAtEveryEdge) {
  const FrameBuffer src = filled(4, 3, 9, 9, 9);
  struct Case {
    std::int32_t dx, dy;
    std::int32_t copied;
  };
  // The 4 by 3 source has 12 pixels, and the copied count is the overlap after the shift. For
  // example, dx 2 leaves 2 columns × 3 rows = 6 pixels; (-3, 1) leaves 1 × 2 = 2; dy -2 leaves 4 ×
  // 1 = 4; and a shift by the whole width or height copies none.
  for (const Case c : {Case{0, 0, 12}, Case{2, 0, 6}, Case{-3, 1, 2}, Case{0, -2, 4}, Case{4, 0, 0}, Case{0, 3, 0}}) {
    FrameBuffer dst(4, 3);
    blit_shifted(dst.rgba.data(), src.rgba.data(), 4, 3, c.dx, c.dy);
    std::int32_t copied = 0;
    // Only the red byte is checked; a pixel counts as copied when that byte holds the source's 9.
    for (std::size_t i = 0; i < dst.rgba.size(); i += 4) copied += dst.rgba[i] == 9 ? 1 : 0;
    EXPECT_EQ(c.copied, copied) << c.dx << "," << c.dy;
  }
}

TEST(TransitionDumps, PathsKeepTheWholeFolder) {
  // A kind of 0 or more adds "_k<kind>", and the frame number is padded to four digits.
  EXPECT_EQ("d/trans_k2_0007.bmp", transition_dump_path("d", "trans", 2, 7));
  // A kind of -1 drops the "_k" part, and a number with five digits is written in full.
  EXPECT_EQ("d/ptrans_12345.bmp", transition_dump_path("d", "ptrans", -1, 12345));
  const std::string deep(600, 'x');
  // A 600-character folder must come back whole in front of the file name.
  EXPECT_EQ(deep + "/wtrans_k4_0000.bmp", transition_dump_path(deep, "wtrans", 4, 0));
}

TEST(PanoramaWindow, GlidesFromTheOldScreensSlotToTheNewOnesInsideTheStrip) {
  // Screens 5 to 6, margin 77, canvas 474: the strip holds screens 4 to 7.
  EXPECT_EQ(320 - 77, panorama_window_column(5, 6, 77, 474, 0.0));
  EXPECT_EQ(640 - 77, panorama_window_column(5, 6, 77, 474, 1.0));
  // A progress past 1.0 is held at the end column; at 0.5 the window is half way, 243 + 160 = 403.
  EXPECT_EQ(640 - 77, panorama_window_column(5, 6, 77, 474, 1.5));
  EXPECT_EQ(320 - 77 + 160, panorama_window_column(5, 6, 77, 474, 0.5));
  // Going from screen 6 back to 5, the window starts from screen 6's slot at 563.
  EXPECT_EQ(640 - 77, panorama_window_column(6, 5, 77, 474, 0.0));
  // A margin wider than the first slot still starts inside the strip.
  EXPECT_EQ(0, panorama_window_column(0, 1, 400, 1120, 0.0));
  // Here 320 - 400 would be -80, so the start is held at column 0; at the end the column is 1280
  // less the 1120-wide canvas, which is 160.
  EXPECT_EQ(1280 - 1120, panorama_window_column(0, 1, 400, 1120, 1.0));
}

}  // namespace
}  // namespace vardoke::presentation
