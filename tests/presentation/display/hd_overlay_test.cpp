/*
 * Tests the HD overlay's begin/end cycle on the SDL window fixture. begin takes a key, reports
 * whether drawing is needed and gives the 640x400 size of the RGBA pixel buffer. The tests write
 * white dots straight into that buffer, and end uploads it and draws it at (0, 0), so the red
 * channel can be read back. The fixture resets the render switches around each test and points the
 * overlay at enabled frame stats, so skip counts can be checked.
 */
#include "presentation/display/hd_overlay.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "presentation/render/render_switches.h"
#include "sdl_fixture.h"

namespace vardoke::presentation {
namespace {

class Overlay : public testing::SdlWindow {
 protected:
  void SetUp() override {
    SdlWindow::SetUp();
    // Resets the global switches so a verify flag set by one test cannot leak into the next;
    // TearDown does the same.
    render_switches = RenderSwitches{};
    stats.enable(true);
    overlay.stats = &stats;
  }
  void TearDown() override { render_switches = RenderSwitches{}; }

  // A white dot at (x, y) of the overlay.
  void dot(int x, int y) { std::memset(overlay.pixels.data() + (static_cast<std::size_t>(y) * 640 + x) * 4, 255, 4); }
  // Clears to black first, so a red of 255 can only come from the overlay. The read-back is
  // indexed as 640 wide, the same layout as the overlay buffer.
  std::uint8_t shown_red(int x, int y) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    overlay.end(renderer, 0, 0);
    return read_back()[static_cast<std::size_t>((y * 640 + x) * 4)];
  }

  FrameStats stats;
  HdOverlay overlay;
  HdText text;
};

TEST_F(Overlay, SameKeySkipsDrawingAndUploadButShowsTheKeptRows) {
  int w = 0;
  int h = 0;
  ASSERT_TRUE(overlay.begin(renderer, text, &w, &h, 77));
  EXPECT_EQ(640, w);
  EXPECT_EQ(400, h);
  dot(10, 20);
  EXPECT_EQ(255, shown_red(10, 20));
  EXPECT_TRUE(overlay.uploaded);
  // Key 77 a second time: begin returns false and marks skipped, yet the kept pixels still show on
  // the next end.
  EXPECT_FALSE(overlay.begin(renderer, text, &w, &h, 77));
  EXPECT_TRUE(overlay.skipped);
  EXPECT_EQ(255, shown_red(10, 20));
  EXPECT_EQ(1u, stats.ov_skipped);
  ASSERT_TRUE(overlay.begin(renderer, text, &w, &h, 0));  // key 0 always redraws
}

TEST_F(Overlay, UnchangedContentSkipsTheUpload) {
  ASSERT_TRUE(overlay.begin(renderer, text, nullptr, nullptr, 0));
  dot(1, 1);
  shown_red(1, 1);
  // Key 0 forces a redraw, but the same dot gives identical bytes, so end skips the upload and
  // counts it in ov_skipped.
  ASSERT_TRUE(overlay.begin(renderer, text, nullptr, nullptr, 0));
  dot(1, 1);
  shown_red(1, 1);
  EXPECT_EQ(1u, stats.ov_skipped);
}

TEST_F(Overlay, ARowEmptiedIsUploadedOnceMoreThenNotCopied) {
  ASSERT_TRUE(overlay.begin(renderer, text, nullptr, nullptr, 1));
  dot(5, 5);
  EXPECT_EQ(255, shown_red(5, 5));
  ASSERT_TRUE(overlay.begin(renderer, text, nullptr, nullptr, 2));  // clears the rows drawn last pass
  EXPECT_EQ(0, overlay.pixels[(5 * 640 + 5) * 4]);
  dot(5, 300);
  // The emptied row reads back black rather than keeping the old white, so it was uploaded once
  // more after being cleared.
  EXPECT_EQ(0, shown_red(5, 5));
  // After that extra upload, row 5 is marked as not shown while row 300, newly drawn, is.
  EXPECT_EQ(0, overlay.rows_shown[5]);
  EXPECT_EQ(1, overlay.rows_shown[300]);
}

TEST_F(Overlay, VerifyRedrawsAnUnchangedKeyAndReportsDifferentBytes) {
  // In verify mode the same key no longer skips: begin returns true and sets key_unchanged, so end
  // can compare the drawn bytes with the kept ones.
  render_switches.overlay_verify = true;
  ASSERT_TRUE(overlay.begin(renderer, text, nullptr, nullptr, 9));
  dot(3, 3);
  shown_red(3, 3);
  ASSERT_TRUE(overlay.begin(renderer, text, nullptr, nullptr, 9));
  EXPECT_TRUE(overlay.key_unchanged);
  dot(4, 3);  // a drawing the key did not account for
  ::testing::internal::CaptureStderr();
  shown_red(4, 3);
  EXPECT_EQ("overlay-verify: a key claimed UNCHANGED but the drawn bytes differ -- that key is missing an input.\n",
            ::testing::internal::GetCapturedStderr());
}

TEST_F(Overlay, NoRendererNoOverlay) {
  EXPECT_FALSE(overlay.begin(nullptr, text, nullptr, nullptr, 1));
}

}  // namespace
}  // namespace vardoke::presentation
