/*
 * Checks how damaged screen areas are found and repaired: union_rects turns a list of rectangles
 * into disjoint horizontal bands, diff_draw_logs compares two frames' draw logs entry by entry,
 * and DamageTracker combines that diff with extra rectangles, using prev_log and prev_extra from
 * the frame before. Rectangles are {x0, y0, x1, y1} with the far edges excluded, as copy_rects
 * shows by filling only x 1 and 2 of row 1 for {1, 1, 3, 2}.
 */
#include <gtest/gtest.h>

#include <vector>

#include "presentation/render/damage_tracker.h"

namespace vardoke::presentation {
namespace {

using Rects = std::vector<PixelRect>;

struct UnionCase {
  const char* name;
  Rects in;
  Rects out;
};

TEST(UnionRects, Examples) {
  // The overlap case traced: the squares 0–10 and 5–15 become three bands by y, 0–5 (x 0–10), 5–10
  // (x 0–15) and 10–15 (x 5–15); zero-width or inverted rectangles vanish, and bands come out
  // sorted by x.
  const UnionCase cases[] = {
      {"overlap", {{0, 0, 10, 10}, {5, 5, 15, 15}}, {{0, 0, 10, 5}, {0, 5, 15, 10}, {5, 10, 15, 15}}},
      {"adjacent", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 20, 10}}},
      {"empty ones dropped", {{5, 5, 5, 9}, {3, 3, 1, 4}}, {}},
      {"stacked same span", {{0, 0, 4, 2}, {0, 2, 4, 6}}, {{0, 0, 4, 6}}},
      {"apart", {{20, 0, 30, 5}, {0, 0, 10, 5}}, {{0, 0, 10, 5}, {20, 0, 30, 5}}},
      {"contained", {{0, 0, 10, 10}, {2, 2, 4, 4}}, {{0, 0, 10, 10}}},
  };
  for (const UnionCase& c : cases) {
    EXPECT_EQ(c.out, union_rects(c.in)) << c.name;
  }
}

// A 16-pixel square at x,y carrying the given tag, the position written twice before the far
// corner.
DrawLogEntry entry(std::uint64_t tag, std::int32_t x, std::int32_t y) { return {tag, x, y, x, y, x + 16, y + 16}; }

TEST(DamageTracker, IdenticalLogsGiveNothing) {
  DamageTracker t;
  t.prev_log = {entry(1, 0, 0), entry(2, 40, 40)};
  EXPECT_TRUE(t.damage(t.prev_log, {})->empty());
}

TEST(DamageTracker, MovedSpriteDamagesOldAndNewPlace) {
  DamageTracker t;
  t.prev_log = {entry(1, 0, 0)};
  // A sprite moved far damages two separate squares; moved by 4 its old and new squares merge into
  // one 0–20 band.
  EXPECT_EQ((Rects{{0, 0, 16, 16}, {100, 0, 116, 16}}), *t.damage({entry(1, 100, 0)}, {}));
  t.prev_log = {entry(1, 0, 0)};
  EXPECT_EQ((Rects{{0, 0, 20, 16}}), *t.damage({entry(1, 4, 0)}, {}));
}

TEST(DamageTracker, InsertedDrawDamagesEverythingAfter) {
  std::vector<PixelRect> out;
  // An entry put in front shifts every later one, so each old and new box is listed, unmerged and
  // in diff order.
  diff_draw_logs({entry(1, 0, 0), entry(2, 50, 0)}, {entry(3, 100, 0), entry(1, 0, 0), entry(2, 50, 0)}, out);
  EXPECT_EQ((Rects{{0, 0, 16, 16}, {100, 0, 116, 16}, {50, 0, 66, 16}, {0, 0, 16, 16}, {50, 0, 66, 16}}), out);
}

TEST(DamageTracker, ExtraRectangleIsRepairedTwice) {
  DamageTracker t;
  const Rects hud{{0, 0, 8, 8}};
  // An extra rectangle is damaged in its own frame and again in the next through prev_extra; only
  // once that is cleared does the damage go empty.
  EXPECT_EQ(hud, *t.damage({}, hud));
  t.prev_extra = hud;
  EXPECT_EQ(hud, *t.damage({}, {}));
  t.prev_extra.clear();
  EXPECT_TRUE(t.damage({}, {})->empty());
}

TEST(CopyRects, CopiesOnlyTheRectangles) {
  std::vector<std::uint8_t> src(4 * 4 * 4, 9);
  std::vector<std::uint8_t> dst(4 * 4 * 4, 0);
  copy_rects(dst.data(), src.data(), 4, {{1, 1, 3, 2}});
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const bool inside = y == 1 && x >= 1 && x < 3;
      EXPECT_EQ(inside ? 9 : 0, dst[static_cast<std::size_t>((y * 4 + x) * 4)]) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace vardoke::presentation
