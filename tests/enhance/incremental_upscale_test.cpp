// Re-upscaling changed rectangles and column strips must give exactly what a whole upscale gives,
// for every profile and scale.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "enhance/hd_profile_ids.h"
#include "enhance/incremental_upscaler.h"
#include "enhance/progressive_upscale.h"
#include "enhance/upscale.h"
#include "enhance/upscale_stats.h"
#include "support/test_pictures.h"

namespace vardoke::enhance {
namespace {

using testkit::rgba_word;

const std::vector<std::uint32_t> kPalette = {rgba_word(0, 0, 0),     rgba_word(250, 250, 250), rgba_word(200, 40, 40),
                                             rgba_word(30, 90, 200), rgba_word(0, 0, 0, 0),    rgba_word(90, 200, 60, 128)};

// Random frame of the given width and IncrementalUpscaler::kFrameHeight rows; the whole-upscale
// expectations below pass 200 rows, so they assume that is the frame height.
testkit::RgbaPicture frame(int width, std::uint32_t seed) {
  return testkit::random_picture(width, IncrementalUpscaler::kFrameHeight, kPalette, seed, true);
}

// Paints a small blob of pixels (a moving sprite, a changed tile) at a random place.
void paint_blob(testkit::RgbaPicture& p, std::mt19937& rng) {
  // The blob is 1 to 16 pixels on each side, and its corner is drawn so that it always fits. For
  // example, width 72 and bw 16 give x0 in 0 to 56.
  const int bw = 1 + static_cast<int>(rng() % 16), bh = 1 + static_cast<int>(rng() % 16);
  const int x0 = static_cast<int>(rng() % static_cast<unsigned>(p.width - bw + 1));
  const int y0 = static_cast<int>(rng() % static_cast<unsigned>(p.height - bh + 1));
  for (int y = y0; y < y0 + bh; ++y) {
    for (int x = x0; x < x0 + bw; ++x) {
      // About one pixel in three is skipped, so a blob is ragged and may even change nothing,
      // which the counters below allow for as a reused frame.
      if (rng() % 3 == 0) continue;
      const std::uint32_t w = kPalette[rng() % kPalette.size()];
      // Writes the word's bytes lowest first, the same layout bytes_of produces.
      for (int c = 0; c < 4; ++c) p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4 + c] = static_cast<std::uint8_t>(w >> (8 * c));
    }
  }
}

// Flipping the blue byte at (30, 5) and the alpha byte at (12, 17) gives x0 12 and y0 5 but x1 31
// and y1 18: the far bounds are one past the last changed column and row. Alpha-only changes count
// as changes.
TEST(ChangedRect, BoundsEveryDifference) {
  testkit::RgbaPicture a = frame(40, 1);
  testkit::RgbaPicture b = a;
  EXPECT_TRUE(changed_rect(a.rgba, b.rgba, 40, 200).empty());
  b.rgba[(5 * 40 + 30) * 4 + 2] ^= 1;
  b.rgba[(17 * 40 + 12) * 4 + 3] ^= 1;
  const ChangeRect r = changed_rect(a.rgba, b.rgba, 40, 200);
  EXPECT_EQ(r.x0, 12);
  EXPECT_EQ(r.y0, 5);
  EXPECT_EQ(r.x1, 31);
  EXPECT_EQ(r.y1, 18);
}

// Each run upscales its first frame whole, then patches four blob steps, and each result must
// equal a full upscale of the current picture.
TEST(IncrementalUpscaler, EveryProfileAndScaleMatchesAWholeUpscale) {
  for (const std::string& id : hd_profile_ids()) {
    for (int s = 1; s <= 6; ++s) {
      // Seeds mix the scale and the id length, so each run is repeatable.
      std::mt19937 rng(static_cast<std::uint32_t>(s * 31 + id.size()));
      IncrementalUpscaler inc;
      testkit::RgbaPicture p = frame(72, static_cast<std::uint32_t>(s));
      EXPECT_EQ(inc.upscale_frame(p.rgba, p.width, s, id), upscale_rgba(p.rgba, p.width, 200, s, id)) << id << s;
      for (int step = 0; step < 4; ++step) {
        paint_blob(p, rng);
        ASSERT_EQ(inc.upscale_frame(p.rgba, p.width, s, id), upscale_rgba(p.rgba, p.width, 200, s, id))
            << id << " x" << s << " step " << step;
      }
      // Only the first frame of a run is done whole. Every later step is either patched or, when
      // the blob changed nothing, reused.
      EXPECT_EQ(inc.full_frames(), 1u) << id << s;
      EXPECT_EQ(inc.partial_frames() + inc.reused_frames(), 4u) << id << s;
    }
  }
}

// Two passes of MMPX read five pixels out: a change whose effects the narrower margins of the simple
// scalers would cut off still patches exactly.
TEST(IncrementalUpscaler, MmpxTwiceAtTheEdgeOfItsReach) {
  // Twelve seeds at scale 4, six blob steps each, with every patched result compared against a
  // whole upscale.
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    std::mt19937 rng(seed);
    IncrementalUpscaler inc;
    testkit::RgbaPicture p = frame(64, seed + 100);
    inc.upscale_frame(p.rgba, 64, 4, "mmpx");
    for (int step = 0; step < 6; ++step) {
      paint_blob(p, rng);
      ASSERT_EQ(inc.upscale_frame(p.rgba, 64, 4, "mmpx"), upscale_rgba(p.rgba, 64, 200, 4, "mmpx"))
          << "seed " << seed << " step " << step;
    }
  }
}

TEST(IncrementalUpscaler, CountsReusePartialAndFull) {
  IncrementalUpscaler inc;
  testkit::RgbaPicture p = frame(320, 9);
  // upscale_calls is shared by all tests, so it is reset here before counting.
  upscale_calls = 0;
  inc.upscale_frame(p.rgba, 320, 2, "smooth");
  inc.upscale_frame(p.rgba, 320, 2, "smooth");  // identical: kept result, no upscale
  EXPECT_EQ(upscale_calls.load(), 1u);
  EXPECT_EQ(inc.full_frames(), 1u);
  EXPECT_EQ(inc.reused_frames(), 1u);

  // One pixel at (10, 10): the cut-out covers columns and rows 2 to 18 (17 × 17 source pixels).
  p.rgba[(10 * 320 + 10) * 4] ^= 0xFF;
  // Drains any jobs recorded earlier, so the list taken after this call holds only this frame's
  // jobs. Tracing is on only around that call.
  take_upscale_jobs();
  gap_trace_on = true;
  const auto& out = inc.upscale_frame(p.rgba, 320, 2, "smooth");
  gap_trace_on = false;
  const auto jobs = take_upscale_jobs();
  ASSERT_EQ(jobs.size(), 1u);
  // 17 is column 10 with 8 on each side, 2 to 18 inclusive, and the same holds for the rows.
  EXPECT_EQ(jobs[0].width, 17);
  EXPECT_EQ(jobs[0].height, 17);
  EXPECT_EQ(out, upscale_rgba(p.rgba, 320, 200, 2, "smooth"));
  EXPECT_EQ(inc.partial_frames(), 1u);

  // Exactly half of the frame changed (320 × 100): still patched.
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 320; ++x) p.rgba[(static_cast<std::size_t>(y) * 320 + x) * 4 + 1] ^= 0x11;
  }
  EXPECT_EQ(inc.upscale_frame(p.rgba, 320, 2, "smooth"), upscale_rgba(p.rgba, 320, 200, 2, "smooth"));
  EXPECT_EQ(inc.partial_frames(), 2u);
  // One row more: upscaled whole.
  for (int y = 0; y < 101; ++y) {
    for (int x = 0; x < 320; ++x) p.rgba[(static_cast<std::size_t>(y) * 320 + x) * 4 + 1] ^= 0x22;
  }
  EXPECT_EQ(inc.upscale_frame(p.rgba, 320, 2, "smooth"), upscale_rgba(p.rgba, 320, 200, 2, "smooth"));
  EXPECT_EQ(inc.full_frames(), 2u);
}

// Each of a new scale, a new profile, a new width and a new buffer length forces a whole upscale.
// With the first frame that makes five full frames and no reuse.
TEST(IncrementalUpscaler, AChangeOfSettingsUpscalesWhole) {
  IncrementalUpscaler inc;
  const testkit::RgbaPicture p = frame(48, 4);
  const testkit::RgbaPicture wide = frame(56, 4);
  inc.upscale_frame(p.rgba, 48, 2, "smooth");
  EXPECT_EQ(inc.upscale_frame(p.rgba, 48, 3, "smooth"), upscale_rgba(p.rgba, 48, 200, 3, "smooth"));
  EXPECT_EQ(inc.upscale_frame(p.rgba, 48, 3, "eagle"), upscale_rgba(p.rgba, 48, 200, 3, "eagle"));
  EXPECT_EQ(inc.upscale_frame(wide.rgba, 56, 3, "eagle"), upscale_rgba(wide.rgba, 56, 200, 3, "eagle"));
  auto longer = wide.rgba;
  longer.resize(longer.size() + 4);
  // The buffer is four bytes longer at the same width; it is still accepted and counted as a full
  // frame.
  inc.upscale_frame(longer, 56, 3, "eagle");
  EXPECT_EQ(inc.full_frames(), 5u);
  EXPECT_EQ(inc.reused_frames(), 0u);
}

// Neither a buffer too short for 32 × 200 nor an unknown profile disturbs the kept frame. The
// valid frame after them is recognised as unchanged and reused.
TEST(IncrementalUpscaler, BadInputThrowsAndKeepsTheState) {
  IncrementalUpscaler inc;
  const testkit::RgbaPicture p = frame(32, 6);
  inc.upscale_frame(p.rgba, 32, 2, "xbrz");
  EXPECT_THROW(inc.upscale_frame(std::vector<std::uint8_t>(100), 32, 2, "xbrz"), std::invalid_argument);
  EXPECT_THROW(inc.upscale_frame(p.rgba, 32, 2, "bogus"), std::invalid_argument);
  inc.upscale_frame(p.rgba, 32, 2, "xbrz");
  EXPECT_EQ(inc.reused_frames(), 1u);
}

TEST(ProgressiveUpscale, RandomColumnRangesMatchAWholeUpscale) {
  for (const std::string& id : hd_profile_ids()) {
    for (int s = 1; s <= 6; ++s) {
      std::mt19937 rng(static_cast<std::uint32_t>(s * 7 + id.size()));
      const testkit::RgbaPicture p = testkit::random_picture(90, 23, kPalette, static_cast<std::uint32_t>(s), true);
      ProgressiveUpscale prog(&p.rgba, p.width, p.height, s, id);
      for (int k = 0; k < 5; ++k) {
        // a runs from -5 to 94 and b up to 19 past it, so ranges may start before column 0, run
        // past the width or be empty.
        const int a = static_cast<int>(rng() % 100) - 5, b = a + static_cast<int>(rng() % 20);
        prog.upscale_columns(a, b);
      }
      prog.upscale_columns(0, p.width);
      ASSERT_EQ(prog.output, upscale_rgba(p.rgba, p.width, p.height, s, id)) << id << " x" << s;
      // progress is moved only by advance, never by upscale_columns, even once every column is
      // done.
      EXPECT_EQ(prog.progress, 0);
    }
  }
}

TEST(ProgressiveUpscale, AdvanceWaitsForFortyEightColumns) {
  const testkit::RgbaPicture p = frame(320, 3);
  ProgressiveUpscale prog(&p.rgba, 320, 200, 2, "smooth");
  EXPECT_EQ(prog.width, 320);
  upscale_calls = 0;
  // The target is the fraction times the width; 0.1 × 320 = 32 new columns is under 48, so nothing
  // is made.
  prog.advance(0.1);  // target 32: fewer than 48 new columns
  EXPECT_EQ(prog.progress, 0);
  EXPECT_EQ(upscale_calls.load(), 0u);
  prog.advance(0.2);
  // 0.2 × 320 = 64 new columns is at least 48, so columns 0 to 63 are made.
  EXPECT_EQ(prog.progress, 64);
  EXPECT_TRUE(prog.column_done(63));
  EXPECT_FALSE(prog.column_done(64));
  // Zero and negative fractions never move progress back or make anything.
  prog.advance(0.0);
  prog.advance(-1.0);
  EXPECT_EQ(prog.progress, 64);
  prog.advance(0.95);  // 304
  EXPECT_EQ(prog.progress, 304);
  prog.advance(0.99);  // 316: only 12 more
  EXPECT_EQ(prog.progress, 304);
  // At 1.0 the last 16 columns are made even though they are fewer than 48. A second call at 1.0
  // finds nothing left and upscales nothing.
  prog.advance(1.0);  // finishes whatever is left
  EXPECT_EQ(prog.progress, 320);
  const auto calls = upscale_calls.load();
  prog.advance(1.0);
  EXPECT_EQ(upscale_calls.load(), calls);
  EXPECT_EQ(prog.output, upscale_rgba(p.rgba, 320, 200, 2, "smooth"));
}

TEST(ProgressiveUpscale, DoneColumnsAreNeverUpscaledAgain) {
  const testkit::RgbaPicture p = frame(320, 8);
  ProgressiveUpscale prog(&p.rgba, 320, 200, 2, "smooth");
  take_upscale_jobs();
  gap_trace_on = true;
  // The third range lies entirely inside columns already done, so it adds no job.
  prog.upscale_columns(100, 140);
  prog.upscale_columns(90, 150);
  prog.upscale_columns(95, 145);
  gap_trace_on = false;
  const auto jobs = take_upscale_jobs();
  // [100, 140) with margins is 48 columns; then only [90, 100) and [140, 150), 18 columns each.
  ASSERT_EQ(jobs.size(), 3u);
  // 40 columns plus 4 of margin on each side make 48, and each 10-column gap plus its margins
  // makes 18.
  EXPECT_EQ(jobs[0].width, 48);
  EXPECT_EQ(jobs[1].width, 18);
  EXPECT_EQ(jobs[2].width, 18);
  EXPECT_FALSE(prog.column_done(89));
  EXPECT_TRUE(prog.column_done(90));
  EXPECT_TRUE(prog.column_done(149));
  EXPECT_FALSE(prog.column_done(150));
  EXPECT_EQ(prog.progress, 0);
}

TEST(ProgressiveUpscale, AReusedBufferIsNotClearedAndEndsAsAWholeUpscale) {
  const testkit::RgbaPicture p = frame(320, 5);
  const std::vector<std::uint8_t> whole = upscale_rgba(p.rgba, 320, 200, 2, "smooth");
  std::vector<std::uint8_t> storage(whole.size(), 0xAB);
  const std::uint8_t* bytes = storage.data();
  ProgressiveUpscale prog(&p.rgba, 320, 200, 2, "smooth", std::move(storage));
  // The storage passed in is used in place: its data pointer is unchanged.
  EXPECT_EQ(prog.output.data(), bytes);
  prog.upscale_columns(0, 100);
  // The last byte belongs to column 319, not yet made, so it still holds the fill.
  EXPECT_EQ(prog.output.back(), 0xAB);  // a column not made yet holds what the buffer held
  prog.upscale_columns(100, 320);
  EXPECT_EQ(prog.output, whole);
  // A buffer of another size is fitted.
  ProgressiveUpscale small(&p.rgba, 320, 200, 2, "smooth", std::vector<std::uint8_t>(10, 1));
  // A buffer of the wrong size is resized to the output size.
  EXPECT_EQ(small.output.size(), whole.size());
}

TEST(ProgressiveUpscale, ClampsRangesAndRejectsBadSources) {
  const testkit::RgbaPicture p = testkit::random_picture(20, 10, kPalette, 2, true);
  ProgressiveUpscale prog(&p.rgba, 20, 10, 3, "xbrz");
  // Ranges are clamped to the picture, so this one makes the whole picture; a reversed range does
  // nothing.
  prog.upscale_columns(-50, 500);
  EXPECT_EQ(prog.output, upscale_rgba(p.rgba, 20, 10, 3, "xbrz"));
  prog.upscale_columns(15, 3);  // empty
  EXPECT_THROW(ProgressiveUpscale(nullptr, 20, 10, 2, "xbrz"), std::invalid_argument);
  // 21 × 10 pixels need more bytes than the 20 × 10 picture holds.
  EXPECT_THROW(ProgressiveUpscale(&p.rgba, 21, 10, 2, "xbrz"), std::invalid_argument);
  EXPECT_THROW(ProgressiveUpscale(&p.rgba, -1, 10, 2, "xbrz"), std::invalid_argument);
  // An unknown profile is accepted at construction and throws only when advance has work to do,
  // leaving progress at 0.
  ProgressiveUpscale bogus(&p.rgba, 20, 10, 2, "bogus");
  EXPECT_THROW(bogus.advance(1.0), std::invalid_argument);
  EXPECT_EQ(bogus.progress, 0);
}

}  // namespace
}  // namespace vardoke::enhance
