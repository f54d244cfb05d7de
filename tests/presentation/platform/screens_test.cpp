// The screens between levels with fake presents: fades, the loading screen, the tally and the skip key.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>

#include "enhance/upscale.h"
#include "presentation/menu/fades.h"
#include "presentation/platform/text_screen_hd.h"
#include "presentation/platform/text_screens.h"
#include "presentation/platform/descent_sequence.h"
#include "support/key_events.h"
#include "support/temp_dir.h"

namespace vardoke::presentation {
namespace {

// Every pixel gets the same colour with alpha 7, so a fade that writes 255 shows up in the fourth
// byte.
FrameBuffer filled(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  FrameBuffer frame;
  for (std::size_t i = 0; i < frame.rgba.size(); i += 4) {
    frame.rgba[i] = r;
    frame.rgba[i + 1] = g;
    frame.rgba[i + 2] = b;
    frame.rgba[i + 3] = 7;
  }
  return frame;
}

// Counts presents and refuses the n-th (counted from 1); 0 never refuses.
struct FakeScreen {
  int refuse_at = 0;
  int presents = 0;
  std::vector<std::uint8_t> first_red;  // the red of the first pixel of every present

  // The lambda keeps this pointer, so the FakeScreen must outlive the returned function; presents
  // counts from 1, so a refuse_at of 0 is never matched.
  PresentFrame fn() {
    return [this](const FrameBuffer& frame) {
      ++presents;
      first_red.push_back(frame.rgba[0]);
      return presents != refuse_at;
    };
  }
};

TEST(FadeRgba, ScalesTheColoursAndMakesThemOpaque) {
  const FrameBuffer src = filled(200, 100, 3);
  std::vector<std::uint8_t> dst;
  // An amount of 0 keeps the colours, 0.5 halves them with 3 becoming 1 (not 2), and 1 gives
  // black; alpha is always 255, and an empty source leaves an empty destination.
  fade_rgba(dst, src.rgba, 0.0);
  EXPECT_EQ((std::vector<std::uint8_t>{200, 100, 3, 255}), std::vector<std::uint8_t>(dst.begin(), dst.begin() + 4));
  fade_rgba(dst, src.rgba, 0.5);
  EXPECT_EQ((std::vector<std::uint8_t>{100, 50, 1, 255}), std::vector<std::uint8_t>(dst.end() - 4, dst.end()));
  fade_rgba(dst, src.rgba, 1.0);
  EXPECT_EQ((std::vector<std::uint8_t>{0, 0, 0, 255}), std::vector<std::uint8_t>(dst.begin(), dst.begin() + 4));
  fade_rgba(dst, {}, 0.5);
  EXPECT_TRUE(dst.empty());
}

TEST(PlayFadeOut, NineteenStepsFromTheFrameToBlack) {
  FakeScreen screen;
  int hooked = 0;
  // The hook runs once for each present, and the first step still shows the unfaded red 180.
  EXPECT_TRUE(play_fade_out(filled(180, 0, 0), screen.fn(), [&](const FrameBuffer&) { ++hooked; }));
  EXPECT_EQ(19, screen.presents);
  EXPECT_EQ(19, hooked);
  EXPECT_EQ(180, screen.first_red.front());
  EXPECT_EQ(0, screen.first_red.back());

  FakeScreen refusing;
  refusing.refuse_at = 5;
  hooked = 0;
  // Refusing the fifth present ends the fade there with false, and the hook has still seen all
  // five frames.
  EXPECT_FALSE(play_fade_out(filled(180, 0, 0), refusing.fn(), [&](const FrameBuffer&) { ++hooked; }));
  EXPECT_EQ(5, refusing.presents);
  EXPECT_EQ(5, hooked);
}

TEST(PlayPicture, FadeInHoldAndSkip) {
  formats::Pc1Image picture;
  picture.width = 320;
  picture.height = 200;
  // Every pixel uses palette entry 1, whose red of 252 appears unchanged in the presented frames.
  picture.palette = {{0, 0, 0}, {252, 0, 0}};
  picture.pixels.assign(64000, 1);
  FakeScreen fade_in;
  // With the fifth argument set, the 19 presents run from black up to red 252.
  EXPECT_TRUE(play_picture(picture, 0, fade_in.fn(), {}, true, false));
  EXPECT_EQ(19, fade_in.presents);
  EXPECT_EQ(0, fade_in.first_red.front());
  EXPECT_EQ(252, fade_in.first_red.back());
  FakeScreen skipped;
  // A hold of 50 whose skip poll answers true at once ends after one present, with no fade.
  EXPECT_TRUE(play_picture(picture, 50, skipped.fn(), [] { return true; }, false, false));
  EXPECT_EQ(1, skipped.presents);
  FakeScreen whole;
  // A hold of 3 that is never skipped, then the 19 fade-out steps, because the last flag is set.
  EXPECT_TRUE(play_picture(picture, 3, whole.fn(), [] { return false; }, false, true));
  EXPECT_EQ(3 + 19, whole.presents);
}

TEST(LoadingScreen, FortySevenPresentsOrStopsWhenRefused) {
  FakeScreen screen;
  std::vector<std::string> texts;
  const TextScreenCtx ctx{[&](FrameBuffer&, std::int32_t x, std::int32_t y, const std::string& text, std::int32_t) {
                            texts.push_back(std::to_string(x) + "," + std::to_string(y) + " " + text);
                          },
                          screen.fn(),
                          {}};
  EXPECT_TRUE(draw_loading_screen(3, ctx));
  EXPECT_EQ(47, screen.presents);
  // The two lines are drawn at fixed spots; the level number goes into the second.
  EXPECT_EQ((std::vector<std::string>{"116,96 Please Wait", "76,112 while loading Level 3"}), texts);
  FakeScreen refusing;
  refusing.refuse_at = 25;
  EXPECT_FALSE(draw_loading_screen(1, {{}, refusing.fn(), {}}));
  EXPECT_EQ(25, refusing.presents);
}

struct FakeTally {
  std::int32_t lives = 2;
  std::int32_t score = 0;
  FakeScreen screen;
  std::vector<SkipKey> keys;  // polled in order, then nothing
  std::size_t polled = 0;
  std::vector<std::string> lines;

  // lives and score point into this fake, so the tally's changes are read straight from its
  // fields.
  LevelTally make(std::int32_t level) {
    LevelTally t;
    t.screen.present = screen.fn();
    t.screen.draw_text = [this](FrameBuffer&, std::int32_t, std::int32_t, const std::string& text, std::int32_t) {
      if (text.rfind("LIFE", 0) == 0 && lines.empty()) lines.push_back(text);
    };
    t.lives = &lives;
    t.score = &score;
    t.level = level;
    // Each poll takes the next queued key; once they run out, every poll answers None.
    t.poll_skip = [this] { return polled < keys.size() ? keys[polled++] : SkipKey::None; };
    return t;
  }
};

TEST(LevelTally, CountsBonusAndLivesIntoTheScore) {
  FakeTally t;
  EXPECT_TRUE(play_level_tally(t.make(1)));
  // Level 1 adds 5000 bonus (500 x 10) and 3000 for lives (3 x 1000), having first raised lives
  // from 2 to 3.
  EXPECT_EQ(8000, t.score);
  EXPECT_EQ(3, t.lives);
  EXPECT_EQ("LIFE  :      3  x  1000", t.lines.front());
  // Draw + hold, 250 bonus steps, 3 lives, the last drawing and its hold.
  EXPECT_EQ(1 + 72 + 250 + 3 + 1 + 72, t.screen.presents);
  FakeTally boss;
  EXPECT_TRUE(play_level_tally(boss.make(2)));
  EXPECT_EQ(2, boss.lives);
  // On level 2 lives stay at 2, so the score is 5000 + 2 x 1000.
  EXPECT_EQ(7000, boss.score);
}

TEST(LevelTally, SkipFinishesAtOnceAndClosingStops) {
  FakeTally t;
  // The first hold is skipped, then the count, then the final hold.
  t.keys = {SkipKey::Skip, SkipKey::None, SkipKey::Skip, SkipKey::Skip};
  EXPECT_TRUE(play_level_tally(t.make(1)));
  // Skipping finishes the sums rather than dropping them: the score still reaches 8000.
  EXPECT_EQ(8000, t.score);
  EXPECT_EQ(1 + 2 + 1, t.screen.presents);
  FakeTally closed;
  closed.keys = {SkipKey::Skip, SkipKey::Closed};
  // A Closed key makes the tally return false.
  EXPECT_FALSE(play_level_tally(closed.make(1)));
}

// An HD screen whose presents are recorded: the first red byte of each canvas, its size and rows.
struct FakeHdScreen {
  HdText text;
  std::vector<int> reds;  // -1 for an empty canvas
  std::vector<std::vector<HdTextRow>> rows;
  std::int32_t width = 0;
  std::int32_t height = 0;

  TextScreenHd make() {
    // The font is loaded from the source tree at scale 2; the test counts a failed load as a
    // failure and goes on.
    EXPECT_TRUE(load_hd_font(text, std::string(VARDOKE_TEST_SOURCE_DIR) + "/src", 2, "FreckleFace-Regular.ttf"));
    TextScreenHd hd;
    hd.text = &text;
    hd.scale = 2;
    // The fake upscaler checks for a 320x200 RGBA canvas and returns 640x400 filled with 200, so a
    // red of 200 marks an upscaled picture.
    hd.upscale = [](const std::vector<std::uint8_t>& pixels) {
      EXPECT_EQ(320u * 200u * 4u, pixels.size());
      std::vector<std::uint8_t> out(640u * 400u * 4u, 200);
      return out;
    };
    hd.present_rows = [this](const std::vector<std::uint8_t>& canvas, std::int32_t w, std::int32_t h,
                             const std::vector<HdTextRow>& shown) {
      // An empty canvas is recorded as -1, which tells rows shown over black apart from a picture.
      reds.push_back(canvas.empty() ? -1 : canvas[0]);
      rows.push_back(shown);
      width = w;
      height = h;
      return true;
    };
    return hd;
  }
};

std::vector<std::string> texts_of(const std::vector<HdTextRow>& rows) {
  std::vector<std::string> out;
  // Each row becomes "y:align text", for example "96:0 Please Wait".
  for (const HdTextRow& r : rows) out.push_back(std::to_string(r.y) + ":" + std::to_string(r.align) + " " + r.text);
  return out;
}

TEST(LoadingScreen, HdFadesTheUpscaledCanvasUnderFullRows) {
  FakeHdScreen screen;
  FakeScreen classic;
  EXPECT_TRUE(draw_loading_screen(5, {{}, classic.fn(), screen.make()}));
  // Once an HD screen is given, the classic present is never called.
  EXPECT_EQ(0, classic.presents);
  ASSERT_EQ(47u, screen.reds.size());
  EXPECT_EQ(640, screen.width);
  EXPECT_EQ(400, screen.height);
  // The 47 presents fade up from black, hold at the upscaled 200 (indices 18 and 27) and end black
  // again.
  EXPECT_EQ(0, screen.reds.front());  // faded in from black ...
  EXPECT_EQ(200, screen.reds[18]);
  EXPECT_EQ(200, screen.reds[27]);    // ... held ...
  EXPECT_EQ(0, screen.reds.back());   // ... and out
  EXPECT_EQ((std::vector<std::string>{"96:0 Please Wait", "112:0 while loading Level 5"}), texts_of(screen.rows.back()));
}

TEST(TextScreenHd, UpscalesAsTheProfileDoesOneColourCanvasesIncluded) {
  TextScreenDeps deps;
  deps.scale = 3;
  deps.profile = "omniscale";
  const TextScreenHd screen = make_text_screen_hd(deps, "", "loading");
  FrameBuffer black;
  // An all-black opaque frame, then a copy whose red is set to 250 every 28 bytes, so on every
  // seventh pixel.
  for (std::size_t i = 3; i < black.rgba.size(); i += 4) black.rgba[i] = 255;
  FrameBuffer picture = black;
  for (std::size_t i = 0; i < picture.rgba.size(); i += 28) picture.rgba[i] = 250;
  for (const FrameBuffer* in : {&black, &picture}) {
    // The screen's upscaler must give exactly what upscale_rgba gives at scale 3 with the
    // "omniscale" profile, for the one-colour canvas as well as the picture.
    EXPECT_EQ(enhance::upscale_rgba(in->rgba, kNativeWidth, kNativeHeight, 3, "omniscale"), screen.upscale(in->rgba));
  }
}

TEST(LevelTally, HdRowsOverBlackWithWidthReserves) {
  FakeHdScreen screen;
  FakeTally t;
  LevelTally tally = t.make(1);
  tally.screen.hd = screen.make();
  EXPECT_TRUE(play_level_tally(tally));
  EXPECT_EQ(8000, t.score);
  EXPECT_EQ(0, t.screen.presents);
  EXPECT_EQ(static_cast<std::size_t>(1 + 72 + 250 + 3 + 1 + 72), screen.reds.size());
  // The tally has no picture: its rows are drawn over an empty canvas, and the present count
  // matches the classic tally.
  EXPECT_EQ(-1, screen.reds.front());
  // Align 1 and 2 pair labels with values on one row; the two align-3 rows at y 0 hold "888" and
  // "8" only to reserve widths.
  EXPECT_EQ((std::vector<std::string>{"32:0 LEVEL 1", "48:0 COMPLETED!", "72:0 BONUS SCORE", "96:1 BONUS:",
                                      "96:2 500  x  10", "120:1 LIFE:", "120:2 3  x  1000", "144:1 SCORE:",
                                      "144:2 000000", "0:3 888  x  10", "0:3 8  x  1000"}),
            texts_of(screen.rows.front()));
  // The score row starts as 000000 and ends as 008000.
  EXPECT_EQ("144:2 008000", texts_of(screen.rows.back())[8]);
}

class SkipKeyTest : public ::testing::Test {
 protected:
  // Each test starts with an empty SDL event queue.
  void SetUp() override { SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); }

  // Each check starts from an empty queue: a poll that returns early leaves SDL's end-of-poll marker
  // queued, and the next poll stops there.
  static void push_key(SDL_Keycode key, Uint16 mod = KMOD_NONE, bool flush = true) {
    if (flush) SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    testkit::push_key_down(key, mod);
  }
};

TEST_F(SkipKeyTest, ConfirmBackAndClose) {
  push_key(SDLK_a);
  // A plain letter is no skip, while space and escape both skip.
  EXPECT_EQ(SkipKey::None, poll_skip_key());
  push_key(SDLK_SPACE);
  EXPECT_EQ(SkipKey::Skip, poll_skip_key());
  push_key(SDLK_ESCAPE);
  EXPECT_EQ(SkipKey::Skip, poll_skip_key());
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // A quit event answers Closed.
  EXPECT_EQ(SkipKey::Closed, poll_skip_key());
}

TEST_F(SkipKeyTest, AltReturnGoesBackForTheFullscreenToggle) {
  push_key(SDLK_RETURN, KMOD_LALT);
  push_key(SDLK_SPACE, KMOD_NONE, false);
  // The poll stops at Alt+Return, answers None and leaves space unread, putting the Alt+Return
  // back behind it, as the two reads below show.
  EXPECT_EQ(SkipKey::None, poll_skip_key());
  SDL_Event e;
  ASSERT_EQ(1, SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_KEYDOWN, SDL_KEYDOWN));
  EXPECT_EQ(SDLK_SPACE, e.key.keysym.sym);  // not read yet
  ASSERT_EQ(1, SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_KEYDOWN, SDL_KEYDOWN));
  EXPECT_EQ(SDLK_RETURN, e.key.keysym.sym);  // pushed back behind it
}

// The descent's dump switch follows the rule of every dump switch: a missing folder is made.
TEST(DescentDump, AMissingFolderIsMade) {
  testkit::TempDir dir;
  const std::filesystem::path folder = dir.path() / "new" / "descent";
  // An opaque 320x200 RGBA frame, with its width given as 320.
  const std::vector<std::uint8_t> pixels(320u * 200u * 4u, 255);
  dump_descent_frame(pixels, 320, folder.string());
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_FALSE(std::filesystem::is_empty(folder));
}

}  // namespace
}  // namespace vardoke::presentation
