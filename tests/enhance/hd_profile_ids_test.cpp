// The ids the settings check an upscaler's name against.
#include "enhance/hd_profile_ids.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vardoke::enhance {
namespace {

TEST(HdProfileIds, NameTheUpscalers) {
  const auto& ids = hd_profile_ids();
  EXPECT_NE(std::find(ids.begin(), ids.end(), "xbrz"), ids.end());
}

}  // namespace
}  // namespace vardoke::enhance
