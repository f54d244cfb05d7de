// vardoke-sim --present plays the run's screen transitions through the game's functions: the dump
// series of VARDOKE_DUMP_TRANSITION, the draw-log lines of the secret-area exit and the strip of
// every transition frame at native size, six to a row.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "support/png_io.h"
#include "support/run_program.h"
#include "support/synthetic_game.h"
#include "support/temp_dir.h"

namespace vardoke {
namespace {

using Env = std::vector<std::pair<std::string, std::string>>;

class SimTransitions : public ::testing::Test {
 protected:
  testkit::ProgramResult sim(const std::string& replay, std::vector<std::string> args, Env env = {}) {
    args.insert(args.begin(), {"--game-dir", game, "--level", "1", "--replay", replay, "--present"});
    env.emplace_back("SDL_VIDEODRIVER", "dummy");
    return testkit::run_program(SIM_BIN, args, env);
  }
  std::string path(const char* name) const { return (dir.path() / name).string(); }
  // Dumped files per series and kind ("trans_k1" ...).
  std::map<std::string, int> dumps(const std::string& folder) const {
    std::map<std::string, int> out;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      out[name.substr(0, name.rfind('_'))] += 1;
    }
    return out;
  }

  testkit::TempDir dir;
  std::string game = testkit::write_synthetic_game(dir.path() / "game").string();
  std::string scenarios = VARDOKE_SCENARIO_DIR;
  std::string own = std::string(VARDOKE_TEST_SOURCE_DIR) + "/tests/presentation/render/transitions";
};

TEST_F(SimTransitions, EdgeCrossingDumpsTwelveFramesAndTheStripHoldsThem) {
  std::filesystem::create_directories(path("dumps"));
  const auto run = sim(scenarios + "/walk_jump_edge.replay.jsonl", {"--transition-strip", path("strip.png")},
                       {{"VARDOKE_DUMP_TRANSITION", path("dumps")}});
  ASSERT_EQ(0, run.exit_code) << run.err;
  EXPECT_EQ((std::map<std::string, int>{{"trans_k1", 12}}), dumps(path("dumps")));
  EXPECT_TRUE(std::filesystem::exists(path("dumps/trans_k1_0011.bmp")));
  const auto strip = testkit::read_png(path("strip.png"));
  ASSERT_TRUE(strip.has_value());
  EXPECT_EQ(6 * 320, strip->width);
  EXPECT_EQ(2 * 200, strip->height);
}

TEST_F(SimTransitions, EnhancedSecretAreaEntryAndExitAtScaleTwo) {
  std::filesystem::create_directories(path("dumps"));
  const auto run = sim(own + "/secret_area_enhanced.replay.jsonl",
                       {"--start-screen", "5", "--enhanced", "--scale", "2", "--profile", "eagle", "--transition-strip",
                        path("strip.png")},
                       {{"VARDOKE_DUMP_TRANSITION", path("dumps")}, {"VARDOKE_DRAW_LOG", path("draw.jsonl")}});
  ASSERT_EQ(0, run.exit_code) << run.err;
  EXPECT_EQ((std::map<std::string, int>{{"trans_k3", 12}, {"trans_k4", 56}}), dumps(path("dumps")));
  std::ifstream log(path("draw.jsonl"));
  int exit_lines = 0;
  for (std::string line; std::getline(log, line);) exit_lines += line.find("\"of\":56,") != std::string::npos ? 1 : 0;
  EXPECT_EQ(56, exit_lines);
  // The 640x400 frames go into the strip at native size: 68 frames, twelve rows.
  const auto strip = testkit::read_png(path("strip.png"));
  ASSERT_TRUE(strip.has_value());
  EXPECT_EQ(6 * 320, strip->width);
  EXPECT_EQ(12 * 200, strip->height);
}

TEST_F(SimTransitions, AStripWithoutTransitionsIsNotWritten) {
  const auto run = sim(scenarios + "/walk_jump_edge.replay.jsonl", {"--frames", "5", "--transition-strip", path("s.png")});
  EXPECT_EQ(1, run.exit_code);
  EXPECT_NE(std::string::npos, run.err.find("no transition was played")) << run.err;
  EXPECT_FALSE(std::filesystem::exists(path("s.png")));
}

}  // namespace
}  // namespace vardoke
