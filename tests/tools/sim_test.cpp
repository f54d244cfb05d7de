// vardoke-sim runs a level of the synthetic game headless and writes the trace.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/synthetic_game.h"
#include "support/temp_dir.h"
#include "tools/trace_lines.h"

namespace vardoke {
namespace {

// Only a temp folder and the synthetic game inside it; each test calls run_program itself. dir is
// declared first, so it exists before the game is written.
class Sim : public ::testing::Test {
 protected:
  testkit::TempDir dir;
  std::string game = testkit::write_synthetic_game(dir.path() / "game").string();
};

TEST_F(Sim, ThreeHundredFramesWithoutInput) {
  const auto trace = dir.path() / "t.jsonl";
  // No replay, so the player gets no input for all 300 frames.
  const auto run = testkit::run_program(SIM_BIN, {"--game-dir", game, "--level", "1", "--frames", "300", "--trace", trace.string()});
  ASSERT_EQ(0, run.exit_code) << run.err;
  // "stopped" with frames 300 means the run ended at the frame limit.
  EXPECT_NE(run.out.find("outcome stopped frames 300"), std::string::npos) << run.out;
  const auto lines = read_lines(trace);
  ASSERT_EQ(300u, lines.size());
  // The pattern fixes every field name and their order and requires sprite_queue_count 0 on every
  // frame, so an added, dropped or reordered field fails.
  const std::regex format(
      "\\{\"frame\":-?\\d+,\"screen\":-?\\d+,\"player_x\":-?\\d+,\"player_y\":-?\\d+,\"player_y_vel\":-?\\d+,"
      "\"facing_left\":-?\\d+,\"gravity_flag\":-?\\d+,\"walk_frame\":-?\\d+,\"club_flag\":-?\\d+,\"axe_flag\":-?\\d+,"
      "\"energy\":-?\\d+,\"lives\":-?\\d+,\"score\":-?\\d+,\"food_count\":-?\\d+,\"death_flag\":-?\\d+,"
      "\"cave_flag\":-?\\d+,\"timer\":-?\\d+,\"frame_counter\":-?\\d+,\"cave_warp_freeze\":-?\\d+,"
      "\"sprite_queue_count\":0\\}");
  std::vector<int> timer_steps;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    ASSERT_TRUE(std::regex_match(lines[i], format)) << lines[i];
    // Frames are numbered from 0 and match the line index.
    EXPECT_EQ(std::to_string(i), field(lines[i], "frame"));
    // Records the index of each frame whose timer differs from the frame before.
    if (i > 0 && field(lines[i], "timer") != field(lines[i - 1], "timer")) timer_steps.push_back(static_cast<int>(i));
  }
  // The player falls from the level start onto the floor (row 170) and stays there.
  EXPECT_LT(std::stoi(field(lines[0], "player_y")), 141);
  EXPECT_EQ("141", field(lines[299], "player_y"));
  // Exactly four timer changes in 300 frames, each 62 frames after the one before, and the timer
  // ends at 95.
  ASSERT_EQ(4u, timer_steps.size());
  for (std::size_t i = 1; i < timer_steps.size(); ++i) EXPECT_EQ(62, timer_steps[i] - timer_steps[i - 1]);
  EXPECT_EQ("95", field(lines[299], "timer"));
}

TEST_F(Sim, SaveAndLoadContinueTheTrace) {
  // Right is held from 55 to 5500 ms, with up pressed at 2200 and released at 2310.
  const auto replay = dir.write("r.jsonl",
                                "{\"time_ms\":55,\"key\":\"right\",\"action\":\"press\"}\n"
                                "{\"time_ms\":2200,\"key\":\"up\",\"action\":\"press\"}\n"
                                "{\"time_ms\":2310,\"key\":\"up\",\"action\":\"release\"}\n"
                                "{\"time_ms\":5500,\"key\":\"right\",\"action\":\"release\"}\n");
  const auto whole = dir.path() / "whole.jsonl";
  const auto first = dir.path() / "first.jsonl";
  const auto rest = dir.path() / "rest.jsonl";
  const auto save = dir.path() / "quicksave.sav";
  // Three runs of one replay: a plays it whole; b runs 60 frames and saves at frame 60; c loads
  // that save and traces from frame 60 on.
  const auto a = testkit::run_program(SIM_BIN, {"--game-dir", game, "--level", "1", "--replay", replay.string(), "--trace", whole.string()});
  ASSERT_EQ(0, a.exit_code) << a.err;
  const auto b = testkit::run_program(SIM_BIN, {"--game-dir", game, "--level", "1", "--replay", replay.string(), "--trace",
                                                first.string(), "--save-at", "60", "--save", save.string(), "--frames", "60"});
  ASSERT_EQ(0, b.exit_code) << b.err;
  const auto c = testkit::run_program(SIM_BIN, {"--game-dir", game, "--level", "1", "--replay", replay.string(), "--trace",
                                                rest.string(), "--load", save.string(), "--first-frame", "60"});
  ASSERT_EQ(0, c.exit_code) << c.err;
  // first then rest must equal whole line for line: the loaded run repeats no frame and skips
  // none.
  auto joined = read_lines(first);
  for (const auto& line : read_lines(rest)) joined.push_back(line);
  EXPECT_EQ(read_lines(whole), joined);
  EXPECT_EQ(a.out, c.out);  // same outcome, state and random generator
}

// The switches are read by the tool and follow the one number rule: " 45" is 45, as in vardoke.
TEST_F(Sim, EnvironmentSwitchesReachTheLevel) {
  const auto trace = dir.path() / "t.jsonl";
  const std::vector<std::string> args = {"--game-dir", game, "--level", "1", "--frames", "2", "--trace", trace.string()};
  // The leading blank is accepted; frame 0 already shows 45 food.
  const auto food = testkit::run_program(SIM_BIN, args, {{"VARDOKE_FORCE_FOOD", " 45"}});
  ASSERT_EQ(0, food.exit_code) << food.err;
  EXPECT_EQ("45", field(read_lines(trace).at(0), "food_count"));
  const auto placed = testkit::run_program(SIM_BIN, args, {{"VARDOKE_START_XY", "40, 20"}});
  ASSERT_EQ(0, placed.exit_code) << placed.err;
  EXPECT_EQ("40", field(read_lines(trace).at(0), "player_x"));
}

TEST_F(Sim, RefusesBadArgumentsAndFiles) {
  // Exit 2 is a refused command line: level 8, no --game-dir, and --save-at without --save.
  EXPECT_EQ(2, testkit::run_program(SIM_BIN, {"--game-dir", game, "--level", "8"}).exit_code);
  EXPECT_EQ(2, testkit::run_program(SIM_BIN, {"--level", "1"}).exit_code);
  EXPECT_EQ(2, testkit::run_program(SIM_BIN, {"--game-dir", game, "--level", "1", "--save-at", "3"}).exit_code);
  // Exit 1 is a failure while running: the game folder does not exist.
  EXPECT_EQ(1, testkit::run_program(SIM_BIN, {"--game-dir", (dir.path() / "none").string(), "--level", "1"}).exit_code);
  // A four-byte file that the loader cannot take as a save.
  const auto bad = dir.write("bad.sav", "VASV");
  const auto r = testkit::run_program(SIM_BIN, {"--game-dir", game, "--level", "1", "--load", bad.string()});
  EXPECT_EQ(1, r.exit_code);
  EXPECT_NE(r.err.find("save: could not load"), std::string::npos) << r.err;
  const auto unwritable = testkit::run_program(
      SIM_BIN, {"--game-dir", game, "--level", "1", "--frames", "1", "--trace", (dir.path() / "none" / "t.jsonl").string()});
  EXPECT_EQ(1, unwritable.exit_code);
  EXPECT_NE(unwritable.err.find("could not open the trace file"), std::string::npos) << unwritable.err;
  // A trace line has no key or action, so the replay holds no events; the message must open with
  // the tool name and the quoted replay path.
  const auto trace_as_replay = dir.write("trace.jsonl", "{\"frame\":0}\n");
  const auto t = testkit::run_program(SIM_BIN, {"--game-dir", game, "--level", "1", "--frames", "1", "--replay", trace_as_replay.string()});
  EXPECT_EQ(1, t.exit_code);
  EXPECT_NE(t.err.find("contained no input events"), std::string::npos) << t.err;
  // rfind with start 0 can only match at position 0, so this checks the text begins with the
  // prefix.
  EXPECT_EQ(t.err.rfind("vardoke-sim: --replay '" + trace_as_replay.string() + "' contained", 0), 0u) << t.err;
  // A replay that is not there is said under the tool's own name, in one line.
  const std::string missing = (dir.path() / "missing.jsonl").string();
  const auto m = testkit::run_program(SIM_BIN, {"--game-dir", game, "--level", "1", "--frames", "1", "--replay", missing});
  EXPECT_EQ(1, m.exit_code);
  EXPECT_EQ(m.err.rfind("vardoke-sim: --replay cannot be read: ", 0), 0u) << m.err;
  EXPECT_NE(m.err.find(missing), std::string::npos) << m.err;
  // The first newline is the last character, so the message is one line.
  EXPECT_EQ(m.err.find('\n'), m.err.size() - 1) << m.err;
}

// Both modes walk the command line the same way: the options they share, numbers by the one rule
// for blanks and signs, and a refusal that names the option (with its value) of the other mode or a
// bad value.
TEST_F(Sim, EachModeTakesTheSharedOptionsAndOnlyItsOwn) {
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    const char* said;  // in stdout when it ran, in stderr when refused
  };
  // Level decides which options are taken: --lives runs at level 2 but is refused at 1, --enhanced
  // is refused at 2. A leading blank or '+' is accepted; "2x" and 99999999999, which does not fit
  // 32 bits, are refused with their value; --trace with no value is refused by name.
  const Case cases[] = {
      {{"--level", " 1", "--frames", "+2", "--god"}, 0, "outcome stopped frames 2 "},
      {{"--level", "2", "--frames", " 3", "--god", "--lives", "5"}, 0, "frames 3 lives 99 "},
      {{"--level", "1", "--lives", "5"}, 2, "bad option '--lives'"},
      {{"--level", "2", "--enhanced"}, 2, "bad option '--enhanced'"},
      {{"--level", "1", "--frames", "2x"}, 2, "bad option '--frames 2x'"},
      {{"--level", "4", "--score", "99999999999"}, 2, "bad option '--score 99999999999'"},
      {{"--level", "1", "--scale", "+2", "--frames", "1"}, 0, "outcome stopped frames 1 "},
      {{"--level", "1", "--shot", "1"}, 2, "bad option '--shot 1'"},
      {{"--level", "1", "--trace"}, 2, "bad option '--trace'"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--game-dir", game};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto run = testkit::run_program(SIM_BIN, args);
    // Accepted runs are checked on stdout, refused ones on stderr; a failure prints the level
    // value c.args[1].
    const std::string& said = c.exit_code == 0 ? run.out : run.err;
    EXPECT_EQ(c.exit_code, run.exit_code) << c.args[1] << " " << run.err;
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
  }
}

// A copy of the game in a DATA/FLVL or FLVL sub-folder plays from the folder above it, and the trace is
// the plain layout's.
TEST_F(Sim, PlaysTheSubFolderLayouts) {
  const auto plain = dir.path() / "plain.jsonl";
  // Reference trace from the plain layout, level 3, 40 frames.
  ASSERT_EQ(0, testkit::run_program(SIM_BIN, {"--game-dir", game, "--level", "3", "--frames", "40", "--trace", plain.string()}).exit_code);
  for (const auto layout : {testkit::GameLayout::DataFlvl, testkit::GameLayout::Flvl}) {
    // A fresh folder per layout; --game-dir is that folder, above the DATA/FLVL or FLVL sub-folder
    // the game was written into.
    testkit::TempDir other;
    testkit::write_synthetic_game(other.path(), {.layout = layout});
    const auto trace = other.path() / "t.jsonl";
    const auto run = testkit::run_program(
        SIM_BIN, {"--game-dir", other.path().string(), "--level", "3", "--frames", "40", "--trace", trace.string()});
    ASSERT_EQ(0, run.exit_code) << run.err;
    EXPECT_EQ(read_lines(plain), read_lines(trace));
  }
}

// The loader's reason is printed by the tool.
TEST_F(Sim, SaysWhyTheLevelDidNotLoad) {
  const auto exe = std::filesystem::path(game) / "FLINTVAL.EXE";
  // Halving the executable makes the loader read past its end; stderr must be exactly tool name,
  // path and reason on one line.
  std::filesystem::resize_file(exe, std::filesystem::file_size(exe) / 2);
  const auto run = testkit::run_program(SIM_BIN, {"--game-dir", game, "--level", "1", "--frames", "1"});
  EXPECT_EQ(1, run.exit_code);
  EXPECT_EQ(run.err, "vardoke-sim: " + exe.string() + ": read past end of executable\n");
}

TEST_F(Sim, NamesAMissingArchive) {
  // The missing archive is listed on stdout, under the game folder, with exit 1.
  std::filesystem::remove(std::filesystem::path(game) / "FILESB.VGA");
  const auto run = testkit::run_program(SIM_BIN, {"--game-dir", game, "--level", "1", "--frames", "1"});
  EXPECT_EQ(1, run.exit_code);
  EXPECT_NE(run.out.find("Missing in " + game + ":\n  FILESB.VGA \u2014 missing\n"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace vardoke
