/*
 * Tests for reduce_upload_rects and rects_area. Without bands, nearby rectangles join into their
 * bounding box when that box wastes little, and merging repeats until nothing more joins. With
 * bands, each rectangle widens to the full given width and bands that touch join.
 */
#include <gtest/gtest.h>

#include <vector>

#include "presentation/render/upload_rects.h"

namespace vardoke::presentation {
namespace {

using Rects = std::vector<PixelRect>;

TEST(UploadRects, MergeWhenTheBoxWastesLittle) {
  Rects near{{0, 0, 10, 10}, {60, 0, 70, 10}};  // union 70 x 10 = 700 <= 100 + 100 + 4096
  reduce_upload_rects(near, 1280, false);
  EXPECT_EQ((Rects{{0, 0, 70, 10}}), near);
  // The union would be 1280 x 800, far above two 100 x 100 areas plus 4096, so both rectangles
  // stay.
  Rects corners{{0, 0, 100, 100}, {1180, 700, 1280, 800}};
  reduce_upload_rects(corners, 1280, false);
  EXPECT_EQ(2u, corners.size());
}

TEST(UploadRects, MergesRepeatUntilNothingMerges) {
  // Joining the first and third gives 0 to 22, which then joins the fourth; the far one at 500
  // never does.
  Rects chain{{0, 0, 10, 10}, {500, 500, 510, 510}, {12, 0, 22, 10}, {24, 0, 34, 10}};
  reduce_upload_rects(chain, 1280, false);
  EXPECT_EQ((Rects{{0, 0, 34, 10}, {500, 500, 510, 510}}), chain);
}

TEST(UploadRects, Bands) {
  Rects touching{{5, 10, 8, 20}, {100, 0, 110, 10}};
  reduce_upload_rects(touching, 640, true);
  EXPECT_EQ((Rects{{0, 0, 640, 20}}), touching);
  Rects apart{{0, 0, 4, 10}, {0, 11, 4, 20}};
  // Rows 0 to 10 and 11 to 20 leave row 10 uncovered, so the two bands stay apart.
  reduce_upload_rects(apart, 640, true);
  EXPECT_EQ((Rects{{0, 0, 640, 10}, {0, 11, 640, 20}}), apart);
}

TEST(UploadRects, Area) {
  // The zero-width rectangle adds nothing and 2 x 3 adds 6.
  EXPECT_EQ(100 + 0 + 6, rects_area({{0, 0, 10, 10}, {5, 5, 5, 9}, {0, 0, 2, 3}}));
}

}  // namespace
}  // namespace vardoke::presentation
