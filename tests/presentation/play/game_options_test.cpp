// What a session receives: the callback through which a screen keeps a setting.
#include "presentation/play/game_options.h"

#include <gtest/gtest.h>

#include <string>

namespace vardoke::presentation {
namespace {

TEST(GameOptions, PersistSettingReachesTheOwnersCallback) {
  GameOptions options;
  std::string seen;
  options.persist_setting = [&seen](const std::string& key, const std::string& value) { seen = key + "=" + value; };
  options.persist_setting("render_scale", "3");
  EXPECT_EQ("render_scale=3", seen);
}

}  // namespace
}  // namespace vardoke::presentation
