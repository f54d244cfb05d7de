// The game's window plays the screen transitions of a replay as the headless runner's presented run
// does, and its trace stays the plain one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "support/headless_env.h"
#include "support/run_program.h"
#include "support/synthetic_game.h"
#include "support/temp_dir.h"

namespace vardoke {
namespace {

std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts the files in a folder by the name before their last underscore. For example,
// "levelfade_0018.png" counts under "levelfade", so a run of 19 fade pictures gives {"levelfade",
// 19}.
std::map<std::string, int> dumps(const std::filesystem::path& folder) {
  std::map<std::string, int> out;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    out[name.substr(0, name.rfind('_'))] += 1;
  }
  return out;
}

TEST(PlayTransitions, CaveEntryAndExitFadeAndTheTraceIsTheSimsOne) {
  testkit::TempDir dir;
  const std::string game = testkit::write_synthetic_game(dir.path() / "game").string();
  const std::string replay = std::string(VARDOKE_SCENARIO_DIR) + "/cave_power_ups.replay.jsonl";
  std::filesystem::create_directories(dir.path() / "dumps");
  const testkit::Env env = testkit::headless_env({{"VARDOKE_DUMP_TRANSITION", (dir.path() / "dumps").string()}});
  // The windowed run dumps each transition frame into the folder that VARDOKE_DUMP_TRANSITION
  // names.
  const auto played = testkit::run_program(
      VARDOKE_BIN, {"--game-dir", game, "--no-config", "--play", "--level", "1", "--start-screen", "7", "--replay", replay,
                    "--trace", (dir.path() / "windowed.jsonl").string()},
      env);
  ASSERT_EQ(0, played.exit_code) << played.err;
  // Out to screen 8 at the end, into the cave and back out.
  EXPECT_EQ((std::map<std::string, int>{{"trans_k1", 12}, {"trans_k2", 76}}), dumps(dir.path() / "dumps"));
  // The headless runner gets the same game, level, screen and replay, with no extra environment,
  // so its trace is the reference.
  const auto sim = testkit::run_program(SIM_BIN, {"--game-dir", game, "--level", "1", "--start-screen", "7", "--replay",
                                                  replay, "--trace", (dir.path() / "headless.jsonl").string()},
                                        {});
  ASSERT_EQ(0, sim.exit_code) << sim.err;
  // Read as raw bytes, the two traces must match exactly.
  EXPECT_EQ(file_text(dir.path() / "headless.jsonl"), file_text(dir.path() / "windowed.jsonl"));
}

TEST(PlayTransitions, AWidescreenLevelEndFadesTheWideView) {
  testkit::TempDir dir;
  const std::string game = testkit::write_synthetic_game(dir.path() / "game").string();
  std::filesystem::create_directories(dir.path() / "fade");
  const auto played = testkit::run_program(
      VARDOKE_BIN, {"--game-dir", game, "--no-config", "--play", "--level", "1", "--enhanced", "--render-scale", "2",
                    "--aspect", "widescreen", "--window", "1280x540", "--play-frames", "100"},
      testkit::headless_env({{"VARDOKE_FORCE_LEVEL_COMPLETE", "5"}, {"VARDOKE_DUMP_LEVEL_FADE", (dir.path() / "fade").string()}}));
  ASSERT_EQ(0, played.exit_code) << played.err;
  EXPECT_EQ((std::map<std::string, int>{{"levelfade", 19}}), dumps(dir.path() / "fade"));
  // The canvas with its margins: 320 + 2 x 77 columns.
  std::ifstream png(dir.path() / "fade" / "levelfade_0018.png", std::ios::binary);
  unsigned char header[24] = {};
  png.read(reinterpret_cast<char*>(header), sizeof header);
  // A PNG's width is the big-endian 32-bit value at bytes 16 to 19, after the 8-byte signature and
  // the IHDR length and tag. Here it must be 320 plus 2 × 77 = 474.
  EXPECT_EQ(474, header[16] << 24 | header[17] << 16 | header[18] << 8 | header[19]);
}

}  // namespace
}  // namespace vardoke
