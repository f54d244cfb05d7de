// vardoke-sim --present plays the run's screen transitions through the game's functions: the dump
// series of VARDOKE_DUMP_TRANSITION, the draw-log lines of the secret-area exit and the strip of
// every transition frame at native size, six to a row.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <iterator>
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
  // Puts game folder, level 1, the given replay and --present first, and adds the dummy video
  // driver after any caller entries.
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
  // This suite's own replays, as against the shared scenarios above.
  std::string own = std::string(VARDOKE_TEST_SOURCE_DIR) + "/tests/presentation/display/transitions";
};

TEST_F(SimTransitions, EdgeCrossingDumpsTwelveFramesAndTheStripHoldsThem) {
  // Created before the run, for the tool to write the dumps into.
  std::filesystem::create_directories(path("dumps"));
  const auto run = sim(scenarios + "/walk_jump_edge.replay.jsonl", {"--transition-strip", path("strip.png")},
                       {{"VARDOKE_DUMP_TRANSITION", path("dumps")}});
  ASSERT_EQ(0, run.exit_code) << run.err;
  // One series only, 12 frames numbered 0000 to 0011.
  EXPECT_EQ((std::map<std::string, int>{{"trans_k1", 12}}), dumps(path("dumps")));
  EXPECT_TRUE(std::filesystem::exists(path("dumps/trans_k1_0011.bmp")));
  const auto strip = testkit::read_png(path("strip.png"));
  ASSERT_TRUE(strip.has_value());
  // 12 frames at six per row make 2 rows of 320x200: 1920 x 400.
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
  // Two series: 12 frames of kind 3 and 56 of kind 4.
  EXPECT_EQ((std::map<std::string, int>{{"trans_k3", 12}, {"trans_k4", 56}}), dumps(path("dumps")));
  std::ifstream log(path("draw.jsonl"));
  int exit_lines = 0;
  // 56 draw-log lines carry "of":56, as many as the kind-4 dumps.
  for (std::string line; std::getline(log, line);) exit_lines += line.find("\"of\":56,") != std::string::npos ? 1 : 0;
  EXPECT_EQ(56, exit_lines);
  // The 640x400 frames go into the strip at native size: 68 frames, twelve rows.
  const auto strip = testkit::read_png(path("strip.png"));
  ASSERT_TRUE(strip.has_value());
  EXPECT_EQ(6 * 320, strip->width);
  EXPECT_EQ(12 * 200, strip->height);
}

// Width and height of a dumped BMP, from its header.
std::pair<int, int> bmp_size(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  // Zero-filled, so a missing or short file reads as 0 x 0 rather than garbage.
  unsigned char header[26] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  // Little-endian words: width at offset 18, signed height at 22, negative for top-down rows.
  const auto word = [&](int at) { return header[at] | header[at + 1] << 8 | header[at + 2] << 16 | header[at + 3] << 24; };
  return {word(18), std::abs(word(22))};
}

TEST_F(SimTransitions, WidescreenPlaysThePanoramaSlideAndTheWideSecretSlides) {
  // 1280x540 has aspect 2.37, like 474 / 200.
  const std::vector<std::string> wide = {"--enhanced", "--scale", "2", "--profile", "eagle", "--aspect", "widescreen",
                                         "--window", "1280x540"};
  struct Case {
    std::string replay;
    std::vector<std::string> more;
    std::map<std::string, int> frames;
    const char* first;
    std::pair<int, int> size;
  };
  // The edge crossing dumps 12 panorama frames on the 474x200 canvas; smoothing 4 makes 36, and
  // frame 0012 is checked; the secret-area slides are 948x400, that canvas at scale 2.
  const Case cases[] = {
      {scenarios + "/walk_jump_edge.replay.jsonl", {}, {{"ptrans", 12}}, "ptrans_0000.bmp", {474, 200}},
      {scenarios + "/walk_jump_edge.replay.jsonl", {"--smooth", "4"}, {{"ptrans", 36}}, "ptrans_0012.bmp", {474, 200}},
      {own + "/secret_area_enhanced.replay.jsonl", {"--start-screen", "5"}, {{"wtrans_k3", 12}, {"wtrans_k4", 56}},
       "wtrans_k3_0000.bmp", {948, 400}},
  };
  int n = 0;
  for (const Case& c : cases) {
    // One folder per case (dumps0, dumps1, dumps2), so counts from earlier cases do not mix in.
    const std::string folder = path("dumps") + std::to_string(n++);
    std::filesystem::create_directories(folder);
    std::vector<std::string> args = wide;
    args.insert(args.end(), c.more.begin(), c.more.end());
    args.insert(args.end(), {"--trace", path("shown.jsonl")});
    const auto run = sim(c.replay, args, {{"VARDOKE_DUMP_TRANSITION", folder}});
    ASSERT_EQ(0, run.exit_code) << run.err;
    EXPECT_EQ(c.frames, dumps(folder)) << c.replay;
    EXPECT_EQ(c.size, bmp_size(folder + "/" + c.first)) << c.replay;
    // The plain run's trace: the transitions change nothing the rules see.
    std::vector<std::string> plain = {"--game-dir", game, "--level", "1", "--replay", c.replay, "--enhanced", "--trace",
                                      path("plain.jsonl")};
    plain.insert(plain.end(), c.more.begin(), c.more.end());
    // Drops a trailing --smooth and its value from the plain run; --start-screen 5 stays, so the
    // plain run starts where the shown one did.
    if (c.more.size() == 2 && c.more[0] == "--smooth") plain.resize(plain.size() - 2);
    ASSERT_EQ(0, testkit::run_program(SIM_BIN, plain, {}).exit_code);
    std::ifstream a(path("plain.jsonl"), std::ios::binary), b(path("shown.jsonl"), std::ios::binary);
    // Both trace files are rewritten each case, so the comparison is always this case's pair.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}), std::string(std::istreambuf_iterator<char>(b), {}));
  }
}

TEST_F(SimTransitions, AStripWithoutTransitionsIsNotWritten) {
  // Five frames hold no transition: exit 1, and no strip file is written.
  const auto run = sim(scenarios + "/walk_jump_edge.replay.jsonl", {"--frames", "5", "--transition-strip", path("s.png")});
  EXPECT_EQ(1, run.exit_code);
  EXPECT_NE(std::string::npos, run.err.find("no transition was played")) << run.err;
  EXPECT_FALSE(std::filesystem::exists(path("s.png")));
}

}  // namespace
}  // namespace vardoke
