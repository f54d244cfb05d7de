// The rebuild self-test's settings and its report line.
#include <gtest/gtest.h>

#include "presentation/platform/rebuild_test.h"

namespace vardoke::presentation {
namespace {

// Render scale is 2 here, yet every case expects 4. The classic switch turns enhanced off even
// when the enhanced switch is set; with neither switch set, the option's own value comes through
// (true here, false further down).
TEST(RebuildReport, SettingsFollowTheSwitchesAtScaleFour) {
  GameOptions options;
  options.enhanced = true;
  options.hd_profile = "xbrz";
  options.render_scale = 2;
  options.music_device = "opl";
  options.sfx_backend = "sb";
  struct Case {
    bool classic, enhanced, expect;
  };
  for (const Case c : {Case{true, true, false}, Case{false, true, true}, Case{false, false, true}}) {
    const DisplaySettings s = rebuild_test_settings(options, c.classic, c.enhanced);
    EXPECT_EQ(c.expect, s.enhanced);
    EXPECT_EQ(4, s.render_scale);
    EXPECT_EQ("xbrz", s.hd_profile);
    EXPECT_EQ("opl", s.music_device);
    EXPECT_EQ("sb", s.sfx_backend);
  }
  options.enhanced = false;
  options.hd_profile.clear();
  EXPECT_FALSE(rebuild_test_settings(options, false, false).enhanced);
  // An empty HD profile comes back as "native".
  EXPECT_EQ("native", rebuild_test_settings(options, false, false).hd_profile);
}

TEST(RebuildReport, OneLineOfThirteenFields) {
  GameOptions options;
  options.enhanced = true;
  options.smooth_motion = false;
  options.hd_profile = "omniscale";
  // Traced into the line below: width, height, both first fields, both second fields, the third of
  // before and after, the fourth (4000000000 printed unsigned, then 7), enhanced as 1,
  // smooth_motion as 0, then the profile.
  const RebuildProbe before{100, 116, 3, 4000000000U};
  const RebuildProbe after{101, 117, 2, 7};
  EXPECT_EQ("1280 800 100 116 101 117 3 2 4000000000 7 1 0 omniscale\n",
            rebuild_report_line(1280, 800, before, after, options));
}

}  // namespace
}  // namespace vardoke::presentation
