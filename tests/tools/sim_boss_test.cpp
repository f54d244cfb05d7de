// vardoke-sim --level 2|4|6 runs a boss fight of the synthetic game headless and writes the trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>

#include "support/cur_writer.h"
#include "support/run_program.h"
#include "support/synthetic_game.h"
#include "support/temp_dir.h"
#include "tools/trace_lines.h"

namespace vardoke {
namespace {

// Each test gets its own synthetic game in a temporary folder, and sim() puts --game-dir before
// the given arguments.
class SimBoss : public ::testing::Test {
 protected:
  testkit::TempDir dir;
  // Declared after dir so that dir is built first; swapping the two members would write the game
  // under a folder that does not yet exist.
  std::string game = testkit::write_synthetic_game(dir.path() / "game").string();

  testkit::ProgramResult sim(const std::vector<std::string>& args,
                             const std::vector<std::pair<std::string, std::string>>& env = {}) {
    std::vector<std::string> all = {"--game-dir", game};
    all.insert(all.end(), args.begin(), args.end());
    return testkit::run_program(SIM_BIN, all, env);
  }
};

TEST_F(SimBoss, ThreeHundredTicksInTheTraceFormat) {
  // Each trace line must match this exactly: the fields in this order, with several of them fixed
  // at 0 for all 300 ticks of a boss level.
  const std::regex format(
      "\\{\"frame\":\\d+,\"screen\":0,\"player_x\":-?\\d+,\"player_y\":-?\\d+,\"player_y_vel\":0,"
      "\"facing_left\":[01],\"gravity_flag\":0,\"walk_frame\":\\d,\"club_flag\":\\d,\"axe_flag\":0,"
      "\"energy\":\\d+,\"lives\":-?\\d+,\"score\":-?\\d+,\"food_count\":0,\"death_flag\":\\d+,"
      "\"cave_flag\":0,\"timer\":\\d+,\"frame_counter\":0,\"cave_warp_freeze\":0,\"sprite_queue_count\":0\\}");
  for (const int level : {2, 4, 6}) {
    const auto trace = dir.path() / ("t" + std::to_string(level) + ".jsonl");
    const auto run = sim({"--level", std::to_string(level), "--frames", "300", "--trace", trace.string()});
    ASSERT_EQ(0, run.exit_code) << run.err;
    // The level the user asked for must be reported as the same internal level.
    EXPECT_NE(run.err.find("game: level " + std::to_string(level) + " (internal " + std::to_string(level) + ")"),
              std::string::npos);
    // find returning 0 means the output begins with this text.
    EXPECT_EQ(0u, run.out.find("outcome stopped frames 300 lives ")) << run.out;
    const auto lines = read_lines(trace);
    ASSERT_EQ(300u, lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      ASSERT_TRUE(std::regex_match(lines[i], format)) << lines[i];
      // The frame field must equal the line's index, counting from 0 with no gaps.
      ASSERT_EQ(std::to_string(i), field(lines[i], "frame"));
    }
    // The start x is 210 on level 4 and 60 on levels 2 and 6; y starts at -36 and is 128 at tick
    // 41 and 166 at tick 45 on every level.
    EXPECT_EQ(level == 4 ? "210" : "60", field(lines[0], "player_x"));
    EXPECT_EQ("-36", field(lines[0], "player_y"));
    EXPECT_EQ("317", field(lines[0], "energy"));
    EXPECT_EQ("128", field(lines[41], "player_y"));
    EXPECT_EQ("166", field(lines[45], "player_y"));
  }
}

TEST_F(SimBoss, WithoutInputLevelsTwoAndFourAreLostAndTheGiantNeverKills) {
  for (const int level : {2, 4}) {
    const auto trace = dir.path() / "lost.jsonl";
    // Without --frames the run goes on until it ends by itself, here as lost with lives -1, score
    // 0 and boss health still 317.
    const auto run = sim({"--level", std::to_string(level), "--trace", trace.string()});
    ASSERT_EQ(0, run.exit_code) << run.err;
    EXPECT_EQ(0u, run.out.find("outcome lost frames ")) << run.out;
    EXPECT_NE(run.out.find(" lives -1 score 0 health 317 "), std::string::npos) << run.out;
    const auto lines = read_lines(trace);
    // The last traced tick shows timer 30 and lives -1.
    EXPECT_EQ("30", field(lines.back(), "timer"));
    EXPECT_EQ("-1", field(lines.back(), "lives"));
  }
  // Level 6 run for 2000 ticks with no input still ends only because it is stopped, with the given
  // lives 0 and score 4321 unchanged.
  const auto run = sim({"--level", "6", "--frames", "2000", "--lives", "0", "--score", "4321"});
  EXPECT_EQ(0u, run.out.find("outcome stopped frames 2000 lives 0 score 4321 health 317 ")) << run.out;
}

TEST_F(SimBoss, SwitchesWinAtOnceOrStartTheRideOff) {
  // The win switch ends the run as won on its first frame, even when it is set to 0 on level 2.
  const auto won = sim({"--level", "6"}, {{"VARDOKE_FORCE_WIN", "1"}});
  EXPECT_EQ(0u, won.out.find("outcome won frames 1 ")) << won.out;
  const auto zero = sim({"--level", "2"}, {{"VARDOKE_FORCE_WIN", "0"}});
  EXPECT_EQ(0u, zero.out.find("outcome won frames 1 ")) << zero.out;
  // The ride-off switch on level 4 ends the run as won while the boss keeps health 317.
  const auto ride = sim({"--level", "4"}, {{"VARDOKE_FORCE_L4_RIDEOFF", "1"}});
  EXPECT_EQ(0u, ride.out.find("outcome won ")) << ride.out;
  EXPECT_NE(ride.out.find(" health 317 "), std::string::npos) << ride.out;
  const auto logged = sim({"--level", "2", "--frames", "100"}, {{"VARDOKE_LOG_L2_SPAWN", "1"}});
  // With the spawn log switch set, stderr must carry lines of this exact shape: a side, then the
  // running counts for right and left and the right share in percent.
  EXPECT_TRUE(std::regex_search(logged.err, std::regex(R"(\[L2-spawn\] (RIGHT|left )  running: right=\d+ left=\d+ \(\d+% right\))")))
      << logged.err;
}

TEST_F(SimBoss, ReplayEndsEighteenTicksAfterItsLastEvent) {
  // Two events: right is pressed at 550 ms and released at 5500 ms.
  const auto replay = dir.write("r.jsonl",
                                "{\"time_ms\":550,\"key\":\"right\",\"action\":\"press\"}\n"
                                "{\"time_ms\":5500,\"key\":\"right\",\"action\":\"release\"}\n");
  const auto trace = dir.path() / "r.trace";
  const auto run = sim({"--level", "6", "--replay", replay.string(), "--trace", trace.string(), "--god"});
  // The run ends at frame 120 to the title with lives 3: --god has no effect when a replay is
  // given.
  EXPECT_EQ(0u, run.out.find("outcome to-title frames 120 lives 3 ")) << run.out;  // --god not with a replay
  EXPECT_EQ(120u, read_lines(trace).size());
}

TEST_F(SimBoss, AReplayRunsTheSameTwiceAndInAnotherFolder) {
  const auto replay = dir.write("r.jsonl",
                                "{\"time_ms\":2750,\"key\":\"right\",\"action\":\"press\"}\n"
                                "{\"time_ms\":3300,\"key\":\"attack\",\"action\":\"press\"}\n"
                                "{\"time_ms\":3850,\"key\":\"up\",\"action\":\"press\"}\n"
                                "{\"time_ms\":11000,\"key\":\"right\",\"action\":\"release\"}\n");
  testkit::TempDir other;
  // The second game stores its files packed and under lowercase names; its trace must still be
  // byte for byte the same as the first game's.
  const std::string other_game = testkit::write_synthetic_game(other.path(), {.sqz = true, .lowercase = true}).string();
  for (const int level : {2, 4, 6}) {
    std::vector<std::string> traces;
    for (const std::string& folder : {game, game, other_game}) {
      // One trace path serves all three runs; each run's trace is read right after it, before the
      // next run overwrites it.
      const auto trace = dir.path() / "twice.jsonl";
      const auto run = testkit::run_program(SIM_BIN, {"--game-dir", folder, "--level", std::to_string(level), "--replay",
                                                      replay.string(), "--trace", trace.string()});
      ASSERT_EQ(0, run.exit_code) << run.err;
      traces.push_back(testkit::read_text_file(trace));
    }
    EXPECT_FALSE(traces[0].empty());
    EXPECT_EQ(traces[0], traces[1]) << level;
    EXPECT_EQ(traces[0], traces[2]) << level;
  }
}

TEST_F(SimBoss, AMissingBossSheetFailsOnlyItsLevel) {
  testkit::TempDir other;
  // A game without L6SPR.MAT: level 6 must fail with exit code 1 and this one exact line, while
  // levels 2 and 4 still run.
  const std::string without = testkit::write_synthetic_game(other.path(), {}, {"L6SPR.MAT"}).string();
  const auto six = testkit::run_program(SIM_BIN, {"--game-dir", without, "--level", "6", "--frames", "5"});
  EXPECT_EQ(1, six.exit_code);
  EXPECT_EQ("vardoke-sim: " + without + ": L6SPR.MAT: not in any of the game's archives\n", six.err);
  for (const char* level : {"2", "4"}) {
    EXPECT_EQ(0, testkit::run_program(SIM_BIN, {"--game-dir", without, "--level", level, "--frames", "5"}).exit_code);
  }
}

TEST_F(SimBoss, AMalformedArenaPictureEndsTheRunInOneLine) {
  testkit::TempDir other;
  // RING.PC1 is left out of the game and FILESB.VGA is then replaced by an archive whose only
  // member, RING.PC1, is six bytes starting "FORM".
  const auto folder = testkit::write_synthetic_game(other.path(), {}, {"RING.PC1"});
  const std::vector<std::uint8_t> archive = testkit::write_cur_archive({{"RING.PC1", {'F', 'O', 'R', 'M', 0, 0}, std::nullopt}});
  // trunc replaces the old archive completely rather than writing over its first bytes.
  std::ofstream(folder / "FILESB.VGA", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
  const auto run = testkit::run_program(SIM_BIN, {"--game-dir", folder.string(), "--level", "2", "--frames", "5"});
  EXPECT_EQ(1, run.exit_code);
  // The bad member must end the run with exit code 1 and a single line naming the archive and the
  // member.
  EXPECT_EQ(run.err, "vardoke-sim: " + (folder / "FILESB.VGA").string() + ": RING.PC1: not an IFF file\n");
}

}  // namespace
}  // namespace vardoke
