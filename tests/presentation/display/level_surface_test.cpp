/*
 * Tests LevelSurface's texture uploads on a classic surface at scale 2, whose main texture is
 * 640x400. upload_dirty sends the whole canvas when there is no rectangle list, a different source
 * pointer or a new texture, and otherwise only the listed rectangles. It counts calls and partial
 * uploads in FrameStats. Verify mode compares the texture with the canvas, wrong buffer sizes are
 * refused, and the save toast's expiry follows the process clock. Textures are drawn and read back
 * to see what really reached them.
 */
#include "presentation/display/level_surface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presentation/display/fake_clock.h"
#include "presentation/render/render_switches.h"
#include "presentation/display/window.h"
#include "sdl_fixture.h"

namespace vardoke::presentation {
namespace {

class Surface : public testing::SdlWindow {
 protected:
  void SetUp() override {
    SdlWindow::SetUp();
    // Resets the global switches so dirty_verify set in one test cannot leak into the next.
    render_switches = RenderSwitches{};
  }
  void TearDown() override { render_switches = RenderSwitches{}; }

  // A classic surface at scale 2 (no font needed): its main texture is 640x400.
  static std::unique_ptr<LevelSurface> make_surface() {
    return std::make_unique<LevelSurface>(window, renderer, false, 2, "eagle", "none.ttf", 640, 400, "/nonexistent");
  }
  // Covers the whole scaled canvas, 640 * 400 * 4 = 1024000 bytes, every byte set to value.
  static std::vector<std::uint8_t> canvas(std::uint8_t value) { return std::vector<std::uint8_t>(640u * 400u * 4u, value); }
  static std::vector<std::uint8_t> shown(LevelSurface& surface) {
    render_screen_texture(renderer, surface.main_texture, nullptr);
    return read_back();
  }
  static std::uint8_t red_at(const std::vector<std::uint8_t>& px, int x, int y) {
    return px[static_cast<std::size_t>((y * 640 + x) * 4)];
  }
};

TEST_F(Surface, DirtyUploadSendsOnlyTheRectanglesOfTheSameSource) {
  auto surface = make_surface();
  FrameStats stats;
  stats.enable(true);
  surface->stats = &stats;
  int source = 0;
  std::vector<std::uint8_t> c = canvas(10);
  // The width passed is 320 source pixels; at scale 2 that is the 640-wide canvas.
  ASSERT_TRUE(surface->upload_dirty(c, 320, nullptr, &source));  // no list: whole
  std::fill(c.begin(), c.end(), 200);
  const std::vector<PixelRect> rects{{0, 0, 8, 8}};
  // Same source pointer and a list, so only the 8x8 corner is sent. The first call had no list,
  // which is why each counter stands at one.
  ASSERT_TRUE(surface->upload_dirty(c, 320, &rects, &source));
  EXPECT_EQ(1u, stats.dirty_partial);
  EXPECT_EQ(1u, stats.dirty_calls);
  const auto px = shown(*surface);
  EXPECT_EQ(200, red_at(px, 7, 7));
  EXPECT_EQ(10, red_at(px, 8, 8));  // outside the rectangle the texture keeps the old picture

  int other = 0;
  ASSERT_TRUE(surface->upload_dirty(c, 320, &rects, &other));  // another source: whole
  // The rectangles went unused because the source changed, so the partial count stays at one.
  EXPECT_EQ(1u, stats.dirty_partial);
  EXPECT_EQ(200, red_at(shown(*surface), 100, 100));
}

TEST_F(Surface, HalfTheTextureIsStillPartialOnePixelMoreIsWhole) {
  auto surface = make_surface();
  FrameStats stats;
  stats.enable(true);
  surface->stats = &stats;
  int source = 0;
  const std::vector<std::uint8_t> c = canvas(1);
  ASSERT_TRUE(surface->upload_dirty(c, 320, nullptr, &source));
  const std::vector<PixelRect> half{{0, 0, 640, 200}};
  // 640x200 is exactly half of the 256000 texture pixels and still counts as partial.
  ASSERT_TRUE(surface->upload_dirty(c, 320, &half, &source));
  EXPECT_EQ(1u, stats.dirty_partial);
  const std::vector<PixelRect> more{{0, 0, 640, 200}, {0, 399, 1, 400}};  // too far apart to merge
  ASSERT_TRUE(surface->upload_dirty(c, 320, &more, &source));
  // The extra single pixel at row 399 takes the area to 128001 pixels, past half, so the upload is
  // whole and the count stays one.
  EXPECT_EQ(1u, stats.dirty_partial);
}

TEST_F(Surface, VerificationCountsAndReportsTheFirstFiveMismatches) {
  render_switches.dirty_verify = true;
  auto surface = make_surface();
  int source = 0;
  std::vector<std::uint8_t> c = canvas(0);
  ASSERT_TRUE(surface->upload_dirty(c, 320, nullptr, &source));
  const std::vector<PixelRect> none;
  ASSERT_TRUE(surface->upload_dirty(c, 320, &none, &source));  // nothing to send, still a partial
  // verify_partial counts partial uploads made with verification on; an empty list still makes
  // one.
  EXPECT_EQ(1u, surface->verify_partial);
  // verify_dirty compares the texture with the canvas; nothing changed, so there is no mismatch.
  surface->verify_dirty(c, 320);
  EXPECT_EQ(1u, surface->verify_checked);
  EXPECT_EQ(0u, surface->verify_mismatches);

  c[(3 * 640 + 5) * 4] = 9;  // changed where no rectangle says so
  ::testing::internal::CaptureStderr();
  // Each of the seven empty uploads leaves the changed pixel stale, so every check mismatches.
  // These are presents 2 to 8, and only the first five, 2 to 6, are printed.
  for (int i = 0; i < 7; ++i) {
    ASSERT_TRUE(surface->upload_dirty(c, 320, &none, &source));
    surface->verify_dirty(c, 320);
  }
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(7u, surface->verify_mismatches);
  EXPECT_NE(std::string::npos, err.find("dirty-verify: mismatch at present 2, first stale pixel x=5 y=3\n"));
  EXPECT_NE(std::string::npos, err.find("at present 6,"));
  EXPECT_EQ(std::string::npos, err.find("at present 7,"));
  ::testing::internal::CaptureStderr();
  surface.reset();
  // The totals appear when the surface is destroyed: 1 + 7 = 8 checks and 8 partial uploads, of
  // which 7 mismatched.
  EXPECT_EQ("dirty-verify: checked=8 partial=8 mismatches=7\n", ::testing::internal::GetCapturedStderr());
}

TEST_F(Surface, NewWideWidthMakesANewTextureAndAWholeUpload) {
  auto surface = make_surface();
  FrameStats stats;
  stats.enable(true);
  surface->stats = &stats;
  int source = 0;
  const std::vector<PixelRect> rects{{0, 0, 4, 4}};
  // A wide canvas of 356 source pixels is 712 pixels wide at scale 2.
  const std::vector<std::uint8_t> wide(static_cast<std::size_t>(356 * 2) * 400u * 4u, 5);
  ASSERT_TRUE(surface->upload_dirty(wide, 356, nullptr, &source));
  ASSERT_TRUE(surface->upload_dirty(wide, 356, &rects, &source));
  EXPECT_EQ(1u, stats.dirty_partial);
  SDL_Texture* first = surface->wide_texture(356);
  // Asking for another width makes a new texture and clears wide_upload.last_source, so the next
  // upload cannot be partial.
  SDL_Texture* second = surface->wide_texture(400);
  EXPECT_NE(nullptr, second);
  EXPECT_EQ(nullptr, surface->wide_upload.last_source);
  (void)first;
  const std::vector<std::uint8_t> wider(static_cast<std::size_t>(400 * 2) * 400u * 4u, 5);
  ASSERT_TRUE(surface->upload_dirty(wider, 400, &rects, &source));
  // The upload to the new 400-wide texture is whole despite the rectangle list.
  EXPECT_EQ(1u, stats.dirty_partial);
}

TEST_F(Surface, WrongSizesAreRefused) {
  auto surface = make_surface();
  int source = 0;
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(surface->upload_dirty(std::vector<std::uint8_t>(100), 320, nullptr, &source));
  // Both refuse the 100-byte buffer, and the message on stderr starts with "video: ".
  EXPECT_EQ(nullptr, surface->upload_frame(std::vector<std::uint8_t>(100), 320, false));
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(0u, err.find("video: "));
  // upload_frame takes the unscaled frame, 320 * 200 * 4 bytes for width 320.
  EXPECT_NE(nullptr, surface->upload_frame(std::vector<std::uint8_t>(320u * 200u * 4u), 320, false));
}

TEST_F(Surface, ToastShowsFor1500MsThenExpires) {
  FakeClock clock;
  // Installed before the surface is made, so the toast timing reads the fake clock.
  set_process_clock(&clock);
  auto surface = make_surface();
  SaveToast toast;
  surface->toast = &toast;
  EXPECT_EQ(nullptr, surface->toast_text());
  // Active, not ok, expiring kSaveToastMs after now.
  toast = {true, false, static_cast<std::int32_t>(clock.milliseconds() + kSaveToastMs)};
  EXPECT_STREQ("Save failed", surface->toast_text());
  toast.ok = true;
  clock.advance_ms(1499);
  EXPECT_STREQ("Saved", surface->toast_text());
  clock.advance_ms(1);
  // Shown at 1499 ms and gone at 1500 ms, so the expiry moment itself is already past.
  EXPECT_EQ(nullptr, surface->toast_text());
  EXPECT_TRUE(toast.active);  // never cleared, it expires
  set_process_clock(nullptr);
}

}  // namespace
}  // namespace vardoke::presentation
