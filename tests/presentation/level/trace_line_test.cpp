#include <gtest/gtest.h>

#include <cstdio>

#include "support/temp_dir.h"
#include "presentation/level/trace_line.h"

namespace vardoke::presentation {
namespace {

TEST(TraceLine, ExactFormat) {
  systems::SystemsState s;
  s.screen = 3;
  s.player_x = -5;
  s.score = 2147483647;
  s.cave_warp_freeze = 1000;
  EXPECT_EQ(
      "{\"frame\":12,\"screen\":3,\"player_x\":-5,\"player_y\":100,\"player_y_vel\":20,\"facing_left\":0,"
      "\"gravity_flag\":0,\"walk_frame\":0,\"club_flag\":0,\"axe_flag\":0,\"energy\":10,\"lives\":3,"
      "\"score\":2147483647,\"food_count\":0,\"death_flag\":0,\"cave_flag\":0,\"timer\":99,\"frame_counter\":0,"
      "\"cave_warp_freeze\":1000,\"sprite_queue_count\":0}\n",
      format_trace_line(12, s));
}

TEST(TraceLine, WrittenAsFormatted) {
  testkit::TempDir dir;
  const auto path = dir.path() / "t.jsonl";
  systems::SystemsState s;
  s.score = -1;
  std::FILE* f = std::fopen(path.string().c_str(), "wb");
  ASSERT_NE(nullptr, f);
  write_trace_line(f, 0, s);
  write_trace_line(nullptr, 1, s);
  std::fclose(f);
  std::FILE* in = std::fopen(path.string().c_str(), "rb");
  char buf[600] = {};
  const std::size_t n = std::fread(buf, 1, sizeof buf - 1, in);
  std::fclose(in);
  EXPECT_EQ(format_trace_line(0, s), std::string(buf, n));
}

}  // namespace
}  // namespace vardoke::presentation
