/*
 * Drives redraw_dirty_regions over a 64x32 canvas and a flat source, with one opaque 4x4 sprite
 * blitted at a chosen x on row 3. A null result means the canvas was rebuilt whole; otherwise the
 * result lists the rectangles that were repaired. The fixture's DirtyCanvas carries what was drawn
 * from one frame to the next, so each call builds on the calls before it.
 */
#include "presentation/display/dirty_canvas.h"

#include <gtest/gtest.h>

#include <vector>

#include "presentation/render/render_switches.h"

namespace vardoke::presentation {
namespace {

constexpr int kW = 64;
constexpr int kH = 32;

class Dirty : public ::testing::Test {
 protected:
  void SetUp() override {
    render_switches = RenderSwitches{};
    sprite.width = 4;
    sprite.height = 4;
    sprite.rgba.assign(4 * 4 * 4, 0);
    for (std::size_t i = 0; i < sprite.rgba.size(); i += 4) {
      sprite.rgba[i] = 250;
      sprite.rgba[i + 3] = 255;
    }
  }
  void TearDown() override { render_switches = RenderSwitches{}; }

  // Each call is one frame, with source identity 7 unless one is given. A rectangle reads x0, y0,
  // x1, y1 with exclusive ends, so the sprite at x 2 covers {2, 3, 6, 7}.
  const std::vector<PixelRect>* frame(float x, std::uint64_t identity = 7, bool allowed = true,
                                      const std::vector<PixelRect>& extra = {}) {
    const MakeDirtyTarget make = [](std::vector<std::uint8_t>& px) {
      RenderTarget t;
      t.pixels = px.data();
      t.width = kW;
      t.height = kH;
      return t;
    };
    const DrawDirty draw = [this, x](RenderTarget& t) { t.blit_image(sprite, x, 3, 1); };
    return redraw_dirty_regions(dc, {&source, identity, kW, kH}, make, draw, extra, allowed, nullptr);
  }
  // The canvas as a whole rebuild would make it.
  std::vector<std::uint8_t> rebuilt(float x) {
    // An empty DirtyCanvas, a new identity and repair disallowed force a whole rebuild, and
    // swapping back leaves the fixture's state as it was.
    DirtyCanvas fresh;
    std::swap(fresh, dc);
    frame(x, 99, false);
    std::swap(fresh, dc);
    return fresh.canvas;
  }

  enhance::HdImage sprite;
  std::vector<std::uint8_t> source = std::vector<std::uint8_t>(kW * kH * 4, 10);
  DirtyCanvas dc;
};

TEST_F(Dirty, RepairsOnlyWhereTheSpriteWasAndIs) {
  // The first frame has nothing to compare with; after the move, the old place and the new one are
  // both repaired.
  EXPECT_EQ(nullptr, frame(2));
  const auto* damage = frame(20);
  ASSERT_NE(nullptr, damage);
  EXPECT_EQ((std::vector<PixelRect>{{2, 3, 6, 7}, {20, 3, 24, 7}}), *damage);
  EXPECT_EQ(rebuilt(20), dc.canvas);
  ASSERT_NE(nullptr, frame(20));
  EXPECT_TRUE(frame(20)->empty());
}

TEST_F(Dirty, ExtraRectanglesAreRepairedTwice) {
  frame(2);
  source[(10 * kW + 40) * 4] = 77;  // a HUD box painted into the picture
  const std::vector<PixelRect> hud{{40, 10, 41, 11}};
  // Passed rectangles are repaired although the sprite stayed, and once more on the next frame
  // without them.
  EXPECT_EQ(hud, *frame(2, 7, true, hud));
  EXPECT_EQ(77, dc.canvas[(10 * kW + 40) * 4]);
  EXPECT_EQ(hud, *frame(2));
}

TEST_F(Dirty, RebuildsForAnotherSourceWhenNotAllowedOrSwitchedOff) {
  frame(2);
  // After a disallowed frame the next one still rebuilds, and only the frame after that repairs.
  EXPECT_EQ(nullptr, frame(3, 8));
  EXPECT_EQ(nullptr, frame(3, 8, false));
  EXPECT_EQ(nullptr, frame(3, 8));  // not allowed last time: still whole
  EXPECT_NE(nullptr, frame(3, 8));
  render_switches.dirty = false;
  EXPECT_EQ(nullptr, frame(3, 8));
}

}  // namespace
}  // namespace vardoke::presentation
