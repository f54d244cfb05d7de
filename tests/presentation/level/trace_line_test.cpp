/*
 * Checks the two trace outputs. format_trace_line renders the whole SystemsState of a frame as one
 * JSON object with a fixed key order and a trailing newline, and write_trace_line writes exactly
 * that text. write_trace_frame writes a shorter line with the player's position and sprite and the
 * active entities. Both writers accept a null FILE and then write nothing.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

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
  // Unset fields show the SystemsState defaults, such as player_y 100, energy 10, lives 3 and
  // timer 99; the largest int and a negative x print in full, with no spaces.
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
  // The null-file call adds nothing, so the file holds only frame 0's line.
  write_trace_line(nullptr, 1, s);
  std::fclose(f);
  std::FILE* in = std::fopen(path.string().c_str(), "rb");
  char buf[600] = {};
  const std::size_t n = std::fread(buf, 1, sizeof buf - 1, in);
  std::fclose(in);
  EXPECT_EQ(format_trace_line(0, s), std::string(buf, n));
}

// Reads 512-byte chunks until fread returns 0; a file that cannot be opened gives an empty string.
std::string read_all(const std::filesystem::path& path) {
  std::FILE* in = std::fopen(path.string().c_str(), "rb");
  std::string out;
  if (in == nullptr) return out;
  char buf[512];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, in)) > 0;) out.append(buf, n);
  std::fclose(in);
  return out;
}

TEST(TraceFrame, PlayerAndActiveEntities) {
  testkit::TempDir dir;
  const auto path = dir.path() / "d.jsonl";
  systems::SystemsState s;
  s.player_x = 41;
  s.player_y = -3;
  s.player_sprite = 7;
  core::Entity a;
  a.type = 12;
  a.frame = 60;
  a.x = 100;
  a.y = 50;
  core::Entity hidden = a;
  hidden.active = 0;
  core::Entity b = a;
  b.type = 6;
  b.visible = 0;
  b.x = -20;
  // hidden, with active 0, is left out of "e"; b stays with its last field 0 since visible is 0,
  // so an entry reads [type, frame, x, y, visible].
  s.entities = {a, hidden, b};
  std::FILE* f = std::fopen(path.string().c_str(), "w");
  ASSERT_NE(nullptr, f);
  write_trace_frame(f, 9, 2, s);
  s.entities.clear();
  write_trace_frame(f, 10, 0, s);
  write_trace_frame(nullptr, 11, 0, s);
  std::fclose(f);
  EXPECT_EQ(
      "{\"f\":9,\"sub\":2,\"px\":41,\"py\":-3,\"ps\":7,\"e\":[[12,60,100,50,1],[6,60,-20,50,0]]}\n"
      "{\"f\":10,\"sub\":0,\"px\":41,\"py\":-3,\"ps\":7,\"e\":[]}\n",
      read_all(path));
}

}  // namespace
}  // namespace vardoke::presentation
