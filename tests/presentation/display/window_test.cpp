// Window cases, run under SDL's dummy driver (a 1024x768 display, software renderer) by the plain
// test run and under Xvfb (x11, a 1920x1080 display, OpenGL) by the xvfb test.
#include "presentation/display/window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "presentation/display/fake_clock.h"
#include "presentation/display/image_files.h"
#include "support/key_events.h"
#include "support/png_io.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace vardoke::presentation {
namespace {

bool under_x11() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::strcmp(driver, "x11") == 0;
}

// One video start for the whole suite, and a default window of its own for every test: what a test
// does to its window (fullscreen, a logical size, the sharp filter's texture, the process clock) is
// gone before the next one starts, in whatever order they run.
class Window : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Without a display the plain run names the dummy driver: nothing falls back to it by itself.
    if (std::getenv("SDL_VIDEODRIVER") == nullptr && std::getenv("DISPLAY") == nullptr) {
      setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    testing::internal::CaptureStdout();
    started = init_video(0);
    started_line = testing::internal::GetCapturedStdout();
  }
  static void TearDownTestSuite() { SDL_Quit(); }
  void SetUp() override {
    ASSERT_TRUE(started) << started_line;
    testing::internal::CaptureStderr();
    WindowSpec spec;
    spec.report_renderer = true;
    handles = make_window(spec);
    renderer_line = testing::internal::GetCapturedStderr();
    ASSERT_NE(handles.window, nullptr) << SDL_GetError();
    ASSERT_NE(handles.renderer, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    sharp_output = false;
    set_process_clock(nullptr);
    if (handles.renderer != nullptr) {
      release_prescale_texture(handles.renderer);
      SDL_DestroyRenderer(handles.renderer);
    }
    if (handles.window != nullptr) SDL_DestroyWindow(handles.window);
    handles = {};
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  static bool started;
  static std::string started_line;
  std::string renderer_line;
  DisplayHandles handles;
};
bool Window::started = false;
std::string Window::started_line;

TEST_F(Window, StartsTheRequestedDriver) {
  const char* requested = std::getenv("SDL_VIDEODRIVER");
  EXPECT_EQ(started_line, std::string("video: driver ") + (requested != nullptr ? requested : "x11") + "\n");
}

// Made once with the flags its renderer needs and shown after it: never hidden and re-created on the
// way, when a close sent to the first window would be lost.
TEST_F(Window, AppearsOnceWithItsRenderer) {
  SDL_PumpEvents();
  SDL_FlushEvent(SDL_WINDOWEVENT);
  WindowSpec spec;
  const DisplayHandles second = make_window(spec);
  ASSERT_NE(second.renderer, nullptr) << SDL_GetError();
  SDL_PumpEvents();
  const Uint32 id = SDL_GetWindowID(second.window);
  SDL_Event events[64];
  const int n = SDL_PeepEvents(events, 64, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
  int hidden = 0;
  for (int i = 0; i < n; ++i) {
    if (events[i].window.windowID == id && events[i].window.event == SDL_WINDOWEVENT_HIDDEN) ++hidden;
  }
  EXPECT_EQ(hidden, 0);
  EXPECT_NE(SDL_GetWindowFlags(second.window) & SDL_WINDOW_SHOWN, 0u);
  SDL_DestroyRenderer(second.renderer);
  SDL_DestroyWindow(second.window);
}

TEST_F(Window, FitsTheDisplayAndSetsTheLogicalSize) {
  const std::string& info = renderer_line;
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(handles.window, &w, &h);
  if (under_x11()) {
    EXPECT_EQ(w, 1600);
    EXPECT_EQ(h, 1000);
    EXPECT_EQ(info.rfind("renderer: opengl accel=1", 0), 0u) << info;
  } else {
    EXPECT_EQ(w, 960);
    EXPECT_EQ(h, 600);
    // The dummy driver has no accelerated renderer; the fallback gives the software one.
    EXPECT_EQ(info.rfind("renderer: software accel=0 ", 0), 0u) << info;
  }
  EXPECT_NE(info.find(" rgba32_native="), std::string::npos);
  SDL_RenderGetLogicalSize(handles.renderer, &w, &h);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 200);
  EXPECT_TRUE(SDL_RenderGetIntegerScale(handles.renderer));
  apply_logical_size(handles.renderer, 3, "4:3");
  SDL_RenderGetLogicalSize(handles.renderer, &w, &h);
  EXPECT_EQ(w, 960);
  EXPECT_EQ(h, 720);
  EXPECT_FALSE(SDL_RenderGetIntegerScale(handles.renderer));
  apply_logical_size(handles.renderer, 1, "keep");
}

TEST_F(Window, FrameReadsBackPixelExact) {
  SDL_Texture* texture =
      SDL_CreateTexture(handles.renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, 320, 200);
  ASSERT_NE(texture, nullptr);
  FrameBuffer frame;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      std::uint8_t* p = &frame.rgba[static_cast<std::size_t>((y * 320 + x) * 4)];
      p[0] = static_cast<std::uint8_t>(x);
      p[1] = static_cast<std::uint8_t>(y);
      p[2] = static_cast<std::uint8_t>((x * 7) ^ y);
      p[3] = 255;
    }
  }
  ASSERT_TRUE(upload_frame_texture(texture, frame, 1, "native"));
  render_screen_texture(handles.renderer, texture, nullptr);
  testkit::TempDir dir;
  const std::string path = (dir.path() / "frame.png").string();
  ASSERT_TRUE(save_renderer_image(handles.renderer, path));
  int lw = 0;
  int lh = 0;
  SDL_RenderGetLogicalSize(handles.renderer, &lw, &lh);
  EXPECT_EQ(lw, 320);
  EXPECT_EQ(lh, 200);
  const auto shot = testkit::read_png(path);
  ASSERT_TRUE(shot);
  // The default window holds the picture a whole number of times (3 on the dummy display, 5 on Xvfb).
  const int k = shot->width / 320;
  ASSERT_EQ(shot->width, 320 * k);
  ASSERT_EQ(shot->height, 200 * k);
  int wrong = 0;
  for (int y = 0; y < shot->height; ++y) {
    for (int x = 0; x < shot->width; ++x) {
      const std::uint8_t* want = &frame.rgba[static_cast<std::size_t>(((y / k) * 320 + x / k) * 4)];
      const std::uint8_t* got = &shot->rgba[static_cast<std::size_t>((y * shot->width + x) * 4)];
      wrong += std::memcmp(want, got, 3) != 0 ? 1 : 0;
    }
  }
  EXPECT_EQ(wrong, 0);
  SDL_DestroyTexture(texture);
}

TEST_F(Window, UploadRefusesMismatchedSizes) {
  SDL_Texture* small =
      SDL_CreateTexture(handles.renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, 100, 100);
  SDL_Texture* native =
      SDL_CreateTexture(handles.renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, 320, 200);
  FrameBuffer frame;
  EXPECT_FALSE(upload_frame_texture(small, frame, 1, "native"));
  EXPECT_FALSE(upload_frame_texture(native, frame, 2, "native"));
  EXPECT_FALSE(upload_frame_texture(native, FrameBuffer(10, 10), 1, "native"));
  EXPECT_FALSE(upload_frame_texture(nullptr, frame, 1, "native"));
  EXPECT_TRUE(upload_frame_texture(native, frame, 1, "native"));
  SDL_Texture* doubled =
      SDL_CreateTexture(handles.renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, 640, 400);
  EXPECT_TRUE(upload_frame_texture(doubled, frame, 2, "smooth"));
  EXPECT_FALSE(upload_frame_texture(doubled, frame, 2, "no-such-profile"));
  SDL_DestroyTexture(small);
  SDL_DestroyTexture(native);
  SDL_DestroyTexture(doubled);
}

TEST_F(Window, SharpFilterPrescalesOnlyFractionalScales) {
  struct Case {
    int width, height;
    bool prescale;
  };
  // Without a logical size the destination rectangle is in output pixels.
  apply_logical_size(handles.renderer, 1, "stretch");
  SDL_Texture* texture =
      SDL_CreateTexture(handles.renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, 320, 200);
  sharp_output = true;
  for (const Case c : {Case{1280, 800, false}, Case{1000, 625, true}, Case{200, 125, false}}) {
    const SDL_Rect dst{0, 0, c.width, c.height};
    render_screen_texture(handles.renderer, texture, &dst);
    EXPECT_EQ(prescale_texture_held(), c.prescale) << c.width;
    release_prescale_texture(handles.renderer);
    EXPECT_FALSE(prescale_texture_held());
  }
  sharp_output = false;
  SDL_DestroyTexture(texture);
  apply_logical_size(handles.renderer, 1, "keep");
}

TEST_F(Window, QuitStopsThePumpAndLeavesTheRestQueued) {
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  SDL_Event later{};
  later.type = SDL_USEREVENT;
  SDL_PushEvent(&later);
  EXPECT_FALSE(pump_window_events(handles.window));
  SDL_Event left{};
  bool user_event_left = false;
  while (SDL_PollEvent(&left) != 0) user_event_left = user_event_left || left.type == SDL_USEREVENT;
  EXPECT_TRUE(user_event_left);
}

TEST_F(Window, CursorHidesAfterMoreThan1500QuietMilliseconds) {
  FakeClock clock;
  set_process_clock(&clock);
  // The cursor's rest is watched for the whole process: two places make sure of a move, whatever
  // an earlier test left.
  autohide_cursor_at(1, 1);
  autohide_cursor_at(2, 2);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  clock.advance_ms(1500);
  autohide_cursor_at(2, 2);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  clock.advance_ms(1);
  autohide_cursor_at(2, 2);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  autohide_cursor_at(3, 2);  // a move shows it again
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  // The mouse as SDL sees it: standing still, it is no move.
  autohide_cursor();
  autohide_cursor();
  clock.advance_ms(1501);
  autohide_cursor();
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
}

TEST_F(Window, AltReturnTogglesDesktopFullscreen) {
  const auto press = [] { testkit::push_key_down(SDLK_RETURN, KMOD_RALT); };
  const Uint32 desktop = SDL_WINDOW_FULLSCREEN_DESKTOP;
  press();
  EXPECT_TRUE(pump_window_events(handles.window));
  EXPECT_EQ(SDL_GetWindowFlags(handles.window) & desktop, desktop);
  press();
  EXPECT_TRUE(pump_window_events(handles.window));
  EXPECT_EQ(SDL_GetWindowFlags(handles.window) & SDL_WINDOW_FULLSCREEN, 0u);
}

// Every screen takes the same key for the toggle, and the same rule for which way it goes.
TEST_F(Window, TheFullscreenToggleKeyAndItsRule) {
  struct Case {
    Uint32 type;
    SDL_Keycode key;
    Uint16 mod;
    bool toggle;
  };
  const Case cases[] = {
      {SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT, true},   {SDL_KEYDOWN, SDLK_KP_ENTER, KMOD_RALT, true},
      {SDL_KEYDOWN, SDLK_RETURN, KMOD_NONE, false},  {SDL_KEYDOWN, SDLK_RETURN, KMOD_LCTRL, false},
      {SDL_KEYUP, SDLK_RETURN, KMOD_LALT, false},    {SDL_KEYDOWN, SDLK_SPACE, KMOD_LALT, false},
  };
  for (const Case& c : cases) {
    SDL_Event e{};
    e.type = c.type;
    e.key.keysym.sym = c.key;
    e.key.keysym.mod = c.mod;
    EXPECT_EQ(c.toggle, is_fullscreen_toggle(e)) << c.key << " " << c.mod;
  }
  // Desktop fullscreen goes back to a window, anything else to desktop fullscreen.
  const Uint32 desktop = SDL_WINDOW_FULLSCREEN_DESKTOP;
  toggle_fullscreen(handles.window);
  EXPECT_EQ(SDL_GetWindowFlags(handles.window) & desktop, desktop);
  toggle_fullscreen(handles.window);
  EXPECT_EQ(SDL_GetWindowFlags(handles.window) & SDL_WINDOW_FULLSCREEN, 0u);
}

TEST(VideoFallback, BogusDriverFallsBackToOneThatShows) {
  if (std::getenv("DISPLAY") == nullptr || std::getenv("SDL_VIDEODRIVER") != nullptr) {
    GTEST_SKIP() << "needs an X display and no driver request (the xvfb test)";
  }
  testkit::ScopedEnv bogus("SDL_VIDEODRIVER", "bogus");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const bool started = init_video(0);
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  SDL_Quit();
  EXPECT_TRUE(started) << err;
  EXPECT_EQ(err.rfind("video: driver bogus did not start (", 0), 0u) << err;
  EXPECT_NE(err.find("); trying each\n"), std::string::npos) << err;
  EXPECT_EQ(out, "video: driver x11\n");
}

}  // namespace
}  // namespace vardoke::presentation
