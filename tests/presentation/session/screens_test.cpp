// The screens between levels with fake presents: fades, the loading screen, the tally and the skip key.
#include <gtest/gtest.h>

#include <SDL.h>

#include "presentation/session/fades.h"
#include "presentation/session/text_screens.h"

namespace vardoke::presentation {
namespace {

// Every pixel gets the given colour with alpha 7, so a fade that writes 255 can be told apart from
// one that copies the source's alpha.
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
  // Counted from 1 and compared after the increment, so a value of 0 never matches any present.
  int refuse_at = 0;
  int presents = 0;
  std::vector<std::uint8_t> first_red;  // the red of the first pixel of every present

  // The lambda holds `this`, so the FakeScreen must outlive every PresentFrame it hands out;
  // presents with a red index of 0 record the first byte of each frame.
  PresentFrame fn() {
    return [this](const FrameBuffer& frame) {
      ++presents;
      first_red.push_back(frame.rgba[0]);
      return presents != refuse_at;
    };
  }
};

// The colours scale by one minus the amount and truncate (3 at 0.5 gives 1), alpha becomes 255
// whatever the source held, and `dst` takes the source's length, down to empty.
TEST(FadeRgba, ScalesTheColoursAndMakesThemOpaque) {
  const FrameBuffer src = filled(200, 100, 3);
  std::vector<std::uint8_t> dst;
  fade_rgba(dst, src.rgba, 0.0);
  EXPECT_EQ((std::vector<std::uint8_t>{200, 100, 3, 255}), std::vector<std::uint8_t>(dst.begin(), dst.begin() + 4));
  fade_rgba(dst, src.rgba, 0.5);
  EXPECT_EQ((std::vector<std::uint8_t>{100, 50, 1, 255}), std::vector<std::uint8_t>(dst.end() - 4, dst.end()));
  fade_rgba(dst, src.rgba, 1.0);
  EXPECT_EQ((std::vector<std::uint8_t>{0, 0, 0, 255}), std::vector<std::uint8_t>(dst.begin(), dst.begin() + 4));
  fade_rgba(dst, {}, 0.5);
  EXPECT_TRUE(dst.empty());
}

// The first of the 19 presents is the unfaded frame and the last is black; the hook runs once per
// present, and on the refused fifth present it has already run, giving 5.
TEST(PlayFadeOut, NineteenStepsFromTheFrameToBlack) {
  FakeScreen screen;
  int hooked = 0;
  EXPECT_TRUE(play_fade_out(filled(180, 0, 0), screen.fn(), [&](const FrameBuffer&) { ++hooked; }));
  EXPECT_EQ(19, screen.presents);
  EXPECT_EQ(19, hooked);
  EXPECT_EQ(180, screen.first_red.front());
  EXPECT_EQ(0, screen.first_red.back());

  FakeScreen refusing;
  refusing.refuse_at = 5;
  hooked = 0;
  EXPECT_FALSE(play_fade_out(filled(180, 0, 0), refusing.fn(), [&](const FrameBuffer&) { ++hooked; }));
  EXPECT_EQ(5, refusing.presents);
  EXPECT_EQ(5, hooked);
}

// Every pixel is palette index 1, whose red is 252; the first call's presents rise from black to
// that red, a skip poll that always answers true leaves one present out of a hold of 50, and the
// last flag adds 19 presents after a hold of 3.
TEST(PlayPicture, FadeInHoldAndSkip) {
  formats::Pc1Image picture;
  picture.width = 320;
  picture.height = 200;
  picture.palette = {{0, 0, 0}, {252, 0, 0}};
  picture.pixels.assign(64000, 1);
  FakeScreen fade_in;
  EXPECT_TRUE(play_picture(picture, 0, fade_in.fn(), {}, true, false));
  EXPECT_EQ(19, fade_in.presents);
  EXPECT_EQ(0, fade_in.first_red.front());
  EXPECT_EQ(252, fade_in.first_red.back());
  FakeScreen skipped;
  EXPECT_TRUE(play_picture(picture, 50, skipped.fn(), [] { return true; }, false, false));
  EXPECT_EQ(1, skipped.presents);
  FakeScreen whole;
  EXPECT_TRUE(play_picture(picture, 3, whole.fn(), [] { return false; }, false, true));
  EXPECT_EQ(3 + 19, whole.presents);
}

// The two lines are drawn at fixed positions within the 47 presents; a refusal at the 25th present
// ends the screen there with false.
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
  EXPECT_EQ((std::vector<std::string>{"116,96 Please Wait", "76,112 while loading Level 3"}), texts);
  FakeScreen refusing;
  refusing.refuse_at = 25;
  EXPECT_FALSE(draw_loading_screen(1, {{}, refusing.fn(), {}}));
  EXPECT_EQ(25, refusing.presents);
}

// `make` hands the tally pointers to `lives` and `score` and lambdas that hold `this`, so the
// FakeTally must stay in place while the tally plays.
struct FakeTally {
  std::int32_t lives = 2;
  std::int32_t score = 0;
  FakeScreen screen;
  std::vector<SkipKey> keys;  // polled in order, then nothing
  std::size_t polled = 0;
  std::vector<std::string> lines;

  LevelTally make(std::int32_t level) {
    LevelTally t;
    t.screen.present = screen.fn();
    t.screen.draw_text = [this](FrameBuffer&, std::int32_t, std::int32_t, const std::string& text, std::int32_t) {
      // `rfind(..., 0) == 0` is a starts-with test; only the first LIFE line is kept, the one
      // drawn before any counting.
      if (text.rfind("LIFE", 0) == 0 && lines.empty()) lines.push_back(text);
    };
    t.lives = &lives;
    t.score = &score;
    t.level = level;
    t.poll_skip = [this] { return polled < keys.size() ? keys[polled++] : SkipKey::None; };
    return t;
  }
};

// On level 1 the lives go from 2 to 3 and the 3000 they are worth leaves 5000 of the 8000; level 2
// keeps 2 lives, 2000 plus the same 5000 gives 7000.
TEST(LevelTally, CountsBonusAndLivesIntoTheScore) {
  FakeTally t;
  EXPECT_TRUE(play_level_tally(t.make(1)));
  EXPECT_EQ(8000, t.score);
  EXPECT_EQ(3, t.lives);
  EXPECT_EQ("LIFE  :      3  x  1000", t.lines.front());
  // Draw + hold, 250 bonus steps, 3 lives, the last drawing and its hold.
  EXPECT_EQ(1 + 72 + 250 + 3 + 1 + 72, t.screen.presents);
  FakeTally boss;
  EXPECT_TRUE(play_level_tally(boss.make(2)));
  EXPECT_EQ(2, boss.lives);
  EXPECT_EQ(7000, boss.score);
}

// With skips the score still reaches the full 8000, so a skip finishes the count instead of
// dropping it; a Closed key makes the tally return false.
TEST(LevelTally, SkipFinishesAtOnceAndClosingStops) {
  FakeTally t;
  // The first hold is skipped, then the count, then the final hold.
  t.keys = {SkipKey::Skip, SkipKey::None, SkipKey::Skip, SkipKey::Skip};
  EXPECT_TRUE(play_level_tally(t.make(1)));
  EXPECT_EQ(8000, t.score);
  EXPECT_EQ(1 + 2 + 1, t.screen.presents);
  FakeTally closed;
  closed.keys = {SkipKey::Skip, SkipKey::Closed};
  EXPECT_FALSE(play_level_tally(closed.make(1)));
}

// SetUp empties the SDL event queue so no event from an earlier test reaches the first poll.
class SkipKeyTest : public ::testing::Test {
 protected:
  void SetUp() override { SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); }

  // Each check starts from an empty queue: a poll that returns early leaves SDL's end-of-poll marker
  // queued, and the next poll stops there.
  static void push_key(SDL_Keycode key, Uint16 mod = KMOD_NONE, bool flush = true) {
    // Passing false keeps earlier pushed events, which lets a test queue two keys in order.
    if (flush) SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
};

// A letter key is ignored while Space and Escape both skip; the quit event is pushed by hand, so
// the queue is flushed first.
TEST_F(SkipKeyTest, ConfirmBackAndClose) {
  push_key(SDLK_a);
  EXPECT_EQ(SkipKey::None, poll_skip_key());
  push_key(SDLK_SPACE);
  EXPECT_EQ(SkipKey::Skip, poll_skip_key());
  push_key(SDLK_ESCAPE);
  EXPECT_EQ(SkipKey::Skip, poll_skip_key());
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_EQ(SkipKey::Closed, poll_skip_key());
}

// Alt+Return is queued ahead of Space; the poll answers None, leaves Space unread, and puts
// Alt+Return back after it, so the queue reads Space then Return.
TEST_F(SkipKeyTest, AltReturnGoesBackForTheFullscreenToggle) {
  push_key(SDLK_RETURN, KMOD_LALT);
  push_key(SDLK_SPACE, KMOD_NONE, false);
  EXPECT_EQ(SkipKey::None, poll_skip_key());
  SDL_Event e;
  ASSERT_EQ(1, SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_KEYDOWN, SDL_KEYDOWN));
  EXPECT_EQ(SDLK_SPACE, e.key.keysym.sym);  // not read yet
  ASSERT_EQ(1, SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_KEYDOWN, SDL_KEYDOWN));
  EXPECT_EQ(SDLK_RETURN, e.key.keysym.sym);  // pushed back behind it
}

}  // namespace
}  // namespace vardoke::presentation
