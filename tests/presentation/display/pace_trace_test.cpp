// The sub-frame trace: one line per presented sub-frame with the milliseconds since the one before,
// nothing when it is off.
#include <gtest/gtest.h>

#include "presentation/display/fake_clock.h"
#include "presentation/display/pace_trace.h"

namespace vardoke::presentation {
namespace {

TEST(PaceTrace, ALinePerSubframeWithTheTimeSinceTheLast) {
  FakeClock clock;
  PaceTrace off;
  testing::internal::CaptureStderr();
  off.note(1, clock);
  EXPECT_EQ("", testing::internal::GetCapturedStderr());

  PaceTrace trace;
  trace.on = true;
  testing::internal::CaptureStderr();
  trace.note(1, clock);
  clock.advance_ms(17);
  trace.note(2, clock);
  clock.advance_ms(38);
  trace.note(1, clock);
  EXPECT_EQ("[PACE] sub=1 dt=0\n[PACE] sub=2 dt=17\n[PACE] sub=1 dt=38\n", testing::internal::GetCapturedStderr());
}

}  // namespace
}  // namespace vardoke::presentation
