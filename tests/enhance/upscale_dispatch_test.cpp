// The profile table, the one upscale entry point and its process-wide measurements.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "enhance/eagle.h"
#include "enhance/hd_profile_ids.h"
#include "enhance/hd_profiles.h"
#include "enhance/mmpx.h"
#include "enhance/nearest_scale.h"
#include "enhance/omniscale.h"
#include "enhance/scale_nx.h"
#include "enhance/upscale.h"
#include "enhance/upscale_pool.h"
#include "enhance/upscale_stats.h"
#include "enhance/xbrz.h"
#include "support/test_pictures.h"

namespace vardoke::enhance {
namespace {

using testkit::rgba_word;

// A seeded random picture from five colours, one of them fully transparent. Varying the seed gives
// different pictures from the same colours.
testkit::RgbaPicture sample(int w, int h, std::uint32_t seed = 5) {
  return testkit::random_picture(w, h,
                                 {rgba_word(0, 0, 0), rgba_word(250, 250, 250), rgba_word(200, 40, 40),
                                  rgba_word(30, 90, 200), rgba_word(0, 0, 0, 0)},
                                 seed, true);
}

TEST(HdProfiles, IdsFollowTheTableOrder) {
  const std::vector<std::string> expected = {"native", "retro", "smooth", "eagle", "xbrz", "mmpx", "omniscale"};
  EXPECT_EQ(hd_profile_ids(), expected);
  ASSERT_EQ(hd_profile_table().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(hd_profile_table()[i].id, expected[i]);
  // The same address on both calls shows one stored list is returned, not a fresh copy.
  EXPECT_EQ(&hd_profile_ids(), &hd_profile_ids());
}

TEST(HdProfiles, LabelsAlphaFlagsKindsAndStageLabels) {
  using K = UpscaleFormKind;
  // kinds and stages hold the expected form for scales 2 to 6 at index s − 2.
  struct Row {
    const char* id;
    const char* label;
    int alpha;
    K kinds[5];
    const char* stages[5];
  };
  // For example, smooth runs Scale2x at x2 and Scale3x at x3, applies Scale2x twice for x4, and
  // uses nearest at x5 and x6. Eagle and MMPX are Missing at x3.
  const Row rows[] = {
      {"native", "Off", 1, {K::Nearest, K::Nearest, K::Nearest, K::Nearest, K::Nearest},
       {"nearest", "nearest", "nearest", "nearest", "nearest"}},
      {"retro", "Nearest", 1, {K::Nearest, K::Nearest, K::Nearest, K::Nearest, K::Nearest},
       {"nearest", "nearest", "nearest", "nearest", "nearest"}},
      {"smooth", "Scale2x/3x", 1, {K::Direct, K::Direct, K::Twice, K::Nearest, K::Nearest},
       {"Scale2x", "Scale3x", "Scale2x", "nearest", "nearest"}},
      {"eagle", "Eagle", 1, {K::Direct, K::Missing, K::Twice, K::Nearest, K::Nearest},
       {"Eagle", "Eagle", "Eagle", "nearest", "nearest"}},
      {"xbrz", "xBRZ", 0, {K::Direct, K::Direct, K::Direct, K::Direct, K::Direct},
       {"xBRZ", "xBRZ", "xBRZ", "xBRZ", "xBRZ"}},
      {"mmpx", "MMPX", 1, {K::Direct, K::Missing, K::Twice, K::Nearest, K::Nearest},
       {"MMPX", "MMPX", "MMPX", "nearest", "nearest"}},
      {"omniscale", "OmniScale", 0, {K::Direct, K::Direct, K::Direct, K::Direct, K::Direct},
       {"OmniScale", "OmniScale", "OmniScale", "OmniScale", "OmniScale"}},
  };
  for (const Row& row : rows) {
    const UpscaleProfile* p = find_hd_profile(row.id);
    ASSERT_NE(p, nullptr) << row.id;
    EXPECT_STREQ(p->label, row.label);
    EXPECT_EQ(p->alpha_from_source, row.alpha) << row.id;
    for (int s = 2; s <= 6; ++s) {
      const UpscaleForm& f = upscale_form(*p, s);
      EXPECT_EQ(f.kind, row.kinds[s - 2]) << row.id << " x" << s;
      EXPECT_STREQ(f.stage_label, row.stages[s - 2]) << row.id << " x" << s;
      const bool direct_or_twice = f.kind == K::Direct || f.kind == K::Twice;
      // A Direct or Twice form has exactly one scaler function; Nearest and Missing forms have
      // none.
      EXPECT_EQ(f.fixed_fn != nullptr || f.factor_fn != nullptr, direct_or_twice) << row.id << " x" << s;
      EXPECT_FALSE(f.fixed_fn != nullptr && f.factor_fn != nullptr) << row.id << " x" << s;
    }
    // Scales outside 2 to 6 always fall to nearest.
    for (int s : {-1, 0, 1, 7, 12}) {
      EXPECT_EQ(upscale_form(*p, s).kind, K::Nearest);
      EXPECT_STREQ(upscale_form(*p, s).stage_label, "nearest");
    }
  }
}

TEST(HdProfiles, LookupIsExact) {
  // Lookup is by id and is case-sensitive.
  EXPECT_EQ(find_hd_profile("OmniScale"), nullptr);  // the label, not the id
  EXPECT_EQ(find_hd_profile("XBRZ"), nullptr);
  EXPECT_EQ(find_hd_profile(""), nullptr);
  EXPECT_NE(find_hd_profile("omniscale"), nullptr);
}

TEST(HdProfiles, MaxScale) {
  // Only xbrz and omniscale reach x6. The others, and ids not in the table, cap at 4.
  EXPECT_EQ(hd_profile_max_scale("xbrz"), 6);
  EXPECT_EQ(hd_profile_max_scale("omniscale"), 6);
  for (const char* id : {"native", "retro", "smooth", "eagle", "mmpx", "unknown"}) {
    EXPECT_EQ(hd_profile_max_scale(id), 4) << id;
  }
}

TEST(HdProfiles, OutputScaleIsCappedByTheProfile) {
  struct Row { bool enhanced; const char* profile; int requested; bool on; int scale; };
  // Disabled gives off at scale 1, and native counts as off. A request of 1 under xbrz is raised
  // to 2, smooth at 6 is capped to 4, and an unknown id is on with a cap of 4.
  const Row rows[] = {
      {false, "xbrz", 6, false, 1}, {true, "native", 4, false, 1}, {true, "xbrz", 1, true, 2},
      {true, "smooth", 6, true, 4}, {true, "xbrz", 6, true, 6},     {true, "omniscale", 5, true, 5},
      {true, "unknown", 6, true, 4}, {true, "unknown", 3, true, 3},
  };
  for (const Row& r : rows) {
    const HdOutput out = hd_output_for(r.enhanced, r.profile, r.requested);
    EXPECT_EQ(r.on, out.on) << r.profile << " " << r.requested;
    EXPECT_EQ(r.scale, out.scale) << r.profile << " " << r.requested;
    // The two single-purpose calls must agree with hd_output_for.
    EXPECT_EQ(r.on, hd_output_active(r.enhanced, r.profile));
    EXPECT_EQ(r.scale, effective_render_scale(r.enhanced, r.profile, r.requested));
  }
}

TEST(HdProfiles, MarginsCoverEveryFormsReach) {
  // Every case shown here needs a margin of at least 4.
  EXPECT_EQ(upscale_margin("smooth", 2), 4);
  EXPECT_EQ(upscale_margin("omniscale", 6), 4);
  EXPECT_EQ(upscale_margin("mmpx", 2), 4);
  EXPECT_EQ(upscale_margin("mmpx", 4), 5);  // MMPX reads 3 pixels out; twice that reaches 5
  EXPECT_EQ(upscale_margin("unknown", 4), 4);
}

// Changing one source pixel may change only output pixels whose source pixel lies within the
// form's reach: the table's reach is at least what the scalers read.
TEST(HdProfiles, ChangesStayWithinTheRecordedReach) {
  const int w = 24, h = 20;
  for (const UpscaleProfile& p : hd_profile_table()) {
    for (int s = 2; s <= 6; ++s) {
      const int reach = upscale_form(p, s).reach;
      for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        testkit::RgbaPicture pic = sample(w, h, seed);
        const auto base = upscale_rgba(pic.rgba, w, h, s, p.id);
        // The changed pixel moves with the seed: seed 6 gives (18, 11), still inside the 24×20
        // picture.
        const int cx = 6 + static_cast<int>(seed) * 2, cy = 5 + static_cast<int>(seed);
        // XOR with 0x5A changes all four channels, so the pixel always differs.
        for (int c = 0; c < 4; ++c) pic.rgba[(static_cast<std::size_t>(cy) * w + cx) * 4 + c] ^= 0x5A;
        const auto moved = upscale_rgba(pic.rgba, w, h, s, p.id);
        const int ow = w * s;
        for (int oy = 0; oy < h * s; ++oy) {
          for (int ox = 0; ox < ow; ++ox) {
            const std::size_t i = (static_cast<std::size_t>(oy) * ow + ox) * 4;
            if (std::equal(base.begin() + static_cast<std::ptrdiff_t>(i), base.begin() + static_cast<std::ptrdiff_t>(i + 4),
                           moved.begin() + static_cast<std::ptrdiff_t>(i))) {
              continue;
            }
            // ox / s maps an output pixel back to its source pixel; for example, at s = 3, ox = 25
            // maps to 8. d is the larger of the two axis distances from that pixel to the changed
            // one.
            const int d = std::max(std::abs(ox / s - cx), std::abs(oy / s - cy));
            ASSERT_LE(d, reach) << p.id << " x" << s << " seed " << seed << " output " << ox << "," << oy;
          }
        }
      }
    }
  }
}

TEST(UpscaleRgba, ExactSizeForEveryProfileAndScale) {
  const testkit::RgbaPicture pic = sample(13, 9);
  for (const std::string& id : hd_profile_ids()) {
    for (int s = 1; s <= 7; ++s) {
      const auto out = upscale_rgba(pic.rgba, pic.width, pic.height, s, id);
      // Even scale 1 and the nearest fallback at 7 give exactly (13s)·(9s)·4 bytes.
      EXPECT_EQ(out.size(), static_cast<std::size_t>(13 * s) * (9 * s) * 4) << id << " x" << s;
    }
  }
}

// The loading screen fills its black canvas instead of upscaling it: every profile must agree.
TEST(UpscaleRgba, OneColourStaysOneColourInEveryProfileAndScale) {
  for (const std::uint32_t colour : {rgba_word(0, 0, 0), rgba_word(200, 40, 40), rgba_word(0, 0, 0, 0)}) {
    const testkit::RgbaPicture pic = testkit::random_picture(12, 8, {colour}, 1, false);
    for (const std::string& id : hd_profile_ids()) {
      for (int s = 2; s <= 6; ++s) {
        const auto out = upscale_rgba(pic.rgba, pic.width, pic.height, s, id);
        ASSERT_EQ(out.size(), pic.rgba.size() * static_cast<std::size_t>(s * s)) << id << " x" << s;
        bool same = true;
        // Every source pixel holds the same four bytes, so output byte i must equal source byte i
        // % 4.
        for (std::size_t i = 0; i < out.size(); ++i) same = same && out[i] == pic.rgba[i % 4];
        EXPECT_TRUE(same) << id << " x" << s << " colour " << colour;
      }
    }
  }
}

TEST(UpscaleRgba, EachFormRunsItsScaler) {
  const testkit::RgbaPicture p = sample(17, 11);
  const auto& px = p.rgba;
  const int w = p.width, h = p.height;
  // Feeds a 2x scaler its own 2w×2h output, giving x4.
  const auto twice = [&](auto fn) { return fn(fn(px, w, h), 2 * w, 2 * h); };
  for (const char* id : {"native", "retro"}) {
    for (int s = 2; s <= 7; ++s) EXPECT_EQ(upscale_rgba(px, w, h, s, id), nearest_scale(px, w, h, s)) << id << s;
  }
  EXPECT_EQ(upscale_rgba(px, w, h, 2, "smooth"), scale2x(px, w, h));
  EXPECT_EQ(upscale_rgba(px, w, h, 3, "smooth"), scale3x(px, w, h));
  EXPECT_EQ(upscale_rgba(px, w, h, 4, "smooth"), twice(scale2x));
  EXPECT_EQ(upscale_rgba(px, w, h, 2, "eagle"), eagle_2x(px, w, h));
  EXPECT_EQ(upscale_rgba(px, w, h, 4, "eagle"), twice(eagle_2x));
  EXPECT_EQ(upscale_rgba(px, w, h, 2, "mmpx"), mmpx_2x(px, w, h));
  EXPECT_EQ(upscale_rgba(px, w, h, 4, "mmpx"), twice(mmpx_2x));
  for (const char* id : {"smooth", "eagle", "mmpx"}) {
    EXPECT_EQ(upscale_rgba(px, w, h, 5, id), nearest_scale(px, w, h, 5)) << id;
    EXPECT_EQ(upscale_rgba(px, w, h, 6, id), nearest_scale(px, w, h, 6)) << id;
  }
  for (int s = 2; s <= 6; ++s) {
    EXPECT_EQ(upscale_rgba(px, w, h, s, "xbrz"), xbrz_scale_with(px, w, h, s)) << s;
    EXPECT_EQ(upscale_rgba(px, w, h, s, "omniscale"), omniscale(px, w, h, s)) << s;
  }
  // Past 6, even xbrz and omniscale fall back to nearest.
  EXPECT_EQ(upscale_rgba(px, w, h, 7, "xbrz"), nearest_scale(px, w, h, 7));
  EXPECT_EQ(upscale_rgba(px, w, h, 9, "omniscale"), nearest_scale(px, w, h, 9));
}

TEST(UpscaleRgba, ScaleOneAndBelowCopy) {
  const testkit::RgbaPicture p = sample(5, 4);
  upscale_calls = 0;
  // Scale 1 returns the input bytes and still counts as one call.
  EXPECT_EQ(upscale_rgba(p.rgba, 5, 4, 1, "no-such-profile"), p.rgba);
  EXPECT_EQ(upscale_calls.load(), 1u);
  EXPECT_EQ(upscale_rgba(p.rgba, 5, 4, 0, "smooth"), p.rgba);
  EXPECT_EQ(upscale_rgba(p.rgba, 5, 4, -3, "xbrz"), p.rgba);
}

TEST(UpscaleRgba, UnknownProfileThrowsAndIsNotCounted) {
  const testkit::RgbaPicture p = sample(5, 4);
  upscale_calls = 0;
  for (int s : {0, 2, 3, 7}) {
    try {
      upscale_rgba(p.rgba, 5, 4, s, "OmniScale");
      FAIL() << "no exception at x" << s;
    } catch (const std::invalid_argument& e) {
      // The message quotes the id exactly as it was passed.
      EXPECT_STREQ(e.what(), "upscale_rgba: unsupported HD profile 'OmniScale'");
    }
  }
  // Rejected calls leave the counter at 0.
  EXPECT_EQ(upscale_calls.load(), 0u);
}

TEST(UpscaleRgba, EmptyPictureGivesEmptyResult) {
  for (const std::string& id : hd_profile_ids()) {
    for (int s = 2; s <= 6; ++s) {
      // A zero width or height with no data gives an empty result, not an exception.
      EXPECT_TRUE(upscale_rgba({}, 0, 7, s, id).empty()) << id << s;
      EXPECT_TRUE(upscale_rgba({}, 7, 0, s, id).empty()) << id << s;
    }
  }
}

TEST(UpscaleRgba, ShortPixelDataIsRejected) {
  // One byte short of the 10×10×4 the size demands.
  const std::vector<std::uint8_t> short_data(10 * 10 * 4 - 1);
  for (const std::string& id : hd_profile_ids()) {
    EXPECT_THROW(upscale_rgba(short_data, 10, 10, 2, id), std::invalid_argument) << id;
  }
}

TEST(UpscaleRgba, MissingThreeXWarnsOncePerProfileFromAnyThread) {
  const testkit::RgbaPicture p = sample(9, 7);
  // Upscales on threads of their own do their rows inline, as the sprite warm-up arranges.
  const bool rows_before = parallel_rows_enabled.exchange(false);
  missing_3x_warned = 0;
  // The storage is static so the sink lambda can use it without a capture. The mutex guards it
  // because notices may come from any of the six threads.
  static std::mutex lines_mutex;
  static std::string lines;
  lines.clear();
  set_upscale_notice_sink([](const char* line) {
    const std::lock_guard lock(lines_mutex);
    lines += line;
  });
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t) {
    // Six threads make 36 calls at x3 between them, yet each profile must be reported only once.
    threads.emplace_back([&] {
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(upscale_rgba(p.rgba, 9, 7, 3, "eagle"), scale3x(p.rgba, 9, 7));
        EXPECT_EQ(upscale_rgba(p.rgba, 9, 7, 3, "mmpx"), scale3x(p.rgba, 9, 7));
      }
    });
  }
  for (auto& t : threads) t.join();
  set_upscale_notice_sink(nullptr);
  const std::string err = lines;
  parallel_rows_enabled = rows_before;
  const std::string eagle = "vardoke: hd-profile 'eagle' has no 3x form; x3 uses Scale3x.\n";
  const std::string mmpx = "vardoke: hd-profile 'mmpx' has no 3x form; x3 uses Scale3x.\n";
  // The threads race, so either order of the two lines is accepted.
  EXPECT_TRUE(err == eagle + mmpx || err == mmpx + eagle) << err;
  // One bit per profile at its table index: eagle is 3 and mmpx is 5.
  EXPECT_EQ(missing_3x_warned.load(), (1u << 3) | (1u << 5));
}

TEST(UpscaleRgba, CountersAddUpAcrossThreads) {
  const testkit::RgbaPicture p = sample(8, 8);
  const bool rows_before = parallel_rows_enabled.exchange(false);
  upscale_calls = 0;
  upscale_total_ms = 0.0;
  constexpr int kThreads = 8, kCalls = 50;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      // Scales cycle through 2 to 6. Eight threads of 50 calls must add up to 400.
      for (int i = 0; i < kCalls; ++i) upscale_rgba(p.rgba, 8, 8, 2 + i % 5, "omniscale");
    });
  }
  for (auto& t : threads) t.join();
  parallel_rows_enabled = rows_before;
  EXPECT_EQ(upscale_calls.load(), static_cast<std::uint32_t>(kThreads * kCalls));
  EXPECT_GT(upscale_total_ms.load(), 0.0);
}

TEST(UpscaleRgba, GapTraceLogsEveryCallWhileOn) {
  const testkit::RgbaPicture p = sample(6, 5);
  // Draining first discards jobs left by earlier tests.
  take_upscale_jobs();
  gap_trace_on = false;
  upscale_rgba(p.rgba, 6, 5, 2, "smooth");
  EXPECT_TRUE(take_upscale_jobs().empty());
  gap_trace_on = true;
  upscale_rgba(p.rgba, 6, 5, 3, "xbrz");
  upscale_rgba(p.rgba, 6, 5, 1, "smooth");
  EXPECT_THROW(upscale_rgba(p.rgba, 6, 5, 2, "bogus"), std::invalid_argument);
  gap_trace_on = false;
  const auto jobs = take_upscale_jobs();
  // The xbrz x3 call and the scale-1 copy are logged; the rejected call is not.
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs[0].width, 6);
  EXPECT_EQ(jobs[0].height, 5);
  EXPECT_EQ(jobs[0].scale, 3);
  EXPECT_GE(jobs[0].milliseconds, 0.0);
  EXPECT_EQ(jobs[1].scale, 1);
  EXPECT_TRUE(take_upscale_jobs().empty());
}

}  // namespace
}  // namespace vardoke::enhance
