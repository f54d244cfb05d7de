// The screens around the levels in the program: the game-over picture, the ending, and the menu
// scripts that drive a level, each run under the dummy drivers and photographed.
#include <gtest/gtest.h>

#include <map>
#include <string_view>

#include "support/headless_env.h"
#include "support/png_io.h"
#include "support/run_program.h"
#include "support/synthetic_art.h"
#include "support/synthetic_game.h"
#include "support/temp_dir.h"

namespace vardoke {
namespace {

using testkit::Env;
using testkit::headless_env;

// Every test here plays the same shared synthetic game.
const std::filesystem::path& game_dir() {
  return testkit::shared_synthetic_game();
}

// The DOS profile in a 320x200 window makes each shot the size of the 320x200 pictures it is
// compared with; `more` goes after these options and `env` is passed through headless_env.
testkit::ProgramResult play(const std::string& level, std::vector<std::string> more, Env env) {
  std::vector<std::string> args{"--game-dir", game_dir().string(), "--no-config", "--play", "--level", level,
                                "--profile", "dos", "--window", "320x200", "--music-device", "opl"};
  args.insert(args.end(), more.begin(), more.end());
  return testkit::run_program(VARDOKE_BIN, args, headless_env(env));
}

// RGBA bytes in rows of `width` pixels: pixel (1, 0) starts at byte 4 and pixel (0, 1) of a
// 320-wide shot at byte 1280; alpha is dropped and no bounds are checked.
std::array<std::uint8_t, 3> rgb_at(const testkit::RgbaPicture& shot, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * shot.width + x) * 4;
  return {shot.rgba[i], shot.rgba[i + 1], shot.rgba[i + 2]};
}

// Pixels of the shot that show the picture: one colour per palette index and a different colour for
// each index. Counts the pixels inside `skip` (x0, y0, x1, y1) that break that rule instead of failing.
int picture_mismatches(const testkit::RgbaPicture& shot, const testkit::Pc1Picture& picture, std::array<int, 4> skip = {}) {
  EXPECT_EQ(320, shot.width);
  EXPECT_EQ(200, shot.height);
  // Maps each palette index to the colour of the first pixel outside `skip` that shows it.
  std::map<int, std::array<std::uint8_t, 3>> colour_of;
  int inside = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const int index = picture.pixels[static_cast<std::size_t>(y) * 320 + x];
      const auto rgb = rgb_at(shot, x, y);
      const bool skipped = x >= skip[0] && x < skip[2] && y >= skip[1] && y < skip[3];
      // Inside `skip` a pixel is only checked against a colour already recorded; a fresh entry is
      // erased so a skipped pixel never defines an index's colour, and since pixels are walked row
      // by row, a colour first seen below the region is not checked there.
      auto [it, fresh] = colour_of.emplace(index, rgb);
      if (skipped) {
        if (it->second != rgb) ++inside;
        if (fresh) colour_of.erase(it);
        continue;
      }
      EXPECT_EQ(it->second, rgb) << "pixel " << x << "," << y;
      // The first bad pixel outside `skip` ends the walk with -1, after one failure message
      // instead of up to 64000.
      if (it->second != rgb) return -1;
    }
  }
  // Two indices that ended with the same colour fail an expectation, but the returned count does
  // not change.
  std::map<std::array<std::uint8_t, 3>, int> index_of;
  for (const auto& [index, rgb] : colour_of) EXPECT_TRUE(index_of.emplace(rgb, index).second) << "index " << index;
  return inside;
}

// The lost game exits with code 1; with `skip` left at zeros the region x < 0 holds no pixel, so
// all 64000 pixels must match the end picture.
TEST(GameOverScreen, LostGameShowsTheEndPicture) {
  testkit::TempDir dir;
  const auto shot = dir.path() / "g.png";
  // Pause, Quit (the last item), Quit to Title, and Yes in its confirm dialog.
  const auto run = play("1", {}, {{"VARDOKE_STOP_AFTER_LEVEL", "1"},
                                  {"VARDOKE_MENU_SCRIPT", "esc wait up wait enter wait enter wait left wait enter wait wait"},
                                  {"VARDOKE_GAMEOVER_SHOT", shot.string()}});
  EXPECT_EQ(1, run.exit_code) << run.err;
  const auto picture = testkit::read_png(shot);
  ASSERT_TRUE(picture) << run.err;
  EXPECT_EQ(0, picture_mismatches(*picture, testkit::synthetic_picture("THEEND.PC1")));
}

// The region is 64 by 22, 1408 pixels, and more than 200 of them must differ from the picture,
// while every pixel outside it must match.
TEST(EndingScreen, ScrollStepTenShowsTheSpriteOverThePicture) {
  testkit::TempDir dir;
  const auto shot = dir.path() / "e.png";
  const auto run = play("8", {}, {{"VARDOKE_ENDING_SHOT", shot.string()}, {"VARDOKE_ENDING_SHOT_FRAME", "10"}});
  EXPECT_EQ(0, run.exit_code) << run.err;
  const auto picture = testkit::read_png(shot);
  ASSERT_TRUE(picture) << run.err;
  // Step 10 draws the sprite's top-left corner at (64, 198 - 2 * 10); nothing else changes.
  const int changed = picture_mismatches(*picture, testkit::synthetic_picture("COOL3.PC1"), {64, 178, 128, 200});
  EXPECT_GT(changed, 200);
}

// Every seventh pixel in each direction is sampled and must be black.
TEST(EndingScreen, SkippedScrollEndsBlackInClassicMode) {
  testkit::TempDir dir;
  const auto shot = dir.path() / "b.png";
  const auto run = play("8", {}, {{"VARDOKE_ENDING_SKIP", "0"}, {"VARDOKE_ENDING_SHOT", shot.string()}});
  EXPECT_EQ(0, run.exit_code) << run.err;
  const auto picture = testkit::read_png(shot);
  ASSERT_TRUE(picture) << run.err;
  for (int y = 0; y < picture->height; y += 7) {
    for (int x = 0; x < picture->width; x += 7) ASSERT_EQ((std::array<std::uint8_t, 3>{0, 0, 0}), rgb_at(*picture, x, y));
  }
}

// An empty `expected_line` means the case is checked through the first shot, 000.png, instead of
// the output.
struct LevelScriptCase {
  const char* name;
  const char* script;
  std::vector<std::string> args;
  const char* expected_line;  // in stdout or stderr
};

void PrintTo(const LevelScriptCase& c, std::ostream* os) { *os << c.name; }

class LevelScripts : public ::testing::TestWithParam<LevelScriptCase> {};

TEST_P(LevelScripts, RunAndEndTheLevel) {
  const LevelScriptCase& c = GetParam();
  testkit::TempDir dir;
  // XDG_CONFIG_HOME points at the temporary folder, so the run reads and writes no configuration
  // of the user's own.
  const auto run = play("1", c.args, {{"VARDOKE_MENU_SCRIPT", c.script}, {"VARDOKE_MENU_SCRIPT_DIR", dir.path().string()},
                                      {"XDG_CONFIG_HOME", dir.path().string()}});
  EXPECT_EQ(0, run.exit_code) << run.err;
  if (std::string(c.expected_line).empty()) {
    const auto picture = testkit::read_png(dir.path() / "000.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(320, picture->width);
  } else {
    EXPECT_NE((run.out + run.err).find(c.expected_line), std::string::npos) << run.out << run.err;
  }
}

// Each script waits before quitting; the cheat case needs `--cheats` and the key sequence after f7
// to grant the extra life.
INSTANTIATE_TEST_SUITE_P(
    Commands, LevelScripts,
    ::testing::Values(LevelScriptCase{"shot", "wait shot wait quit", {}, ""},
                      LevelScriptCase{"quick_save", "key:F6 wait quit", {}, "save: game written to "},
                      LevelScriptCase{"cheat", "f7 4 wait quit", {"--cheats"}, "cheat: granted EXTRA LIFE\n"}),
    [](const ::testing::TestParamInfo<LevelScriptCase>& info) { return std::string(info.param.name); });

// A script's shots go to VARDOKE_MENU_SCRIPT_DIR on every screen it runs on, the folder made when it
// is missing.
struct ScriptShotCase {
  const char* name;
  std::vector<std::string> start;  // no level: the title
};

void PrintTo(const ScriptShotCase& c, std::ostream* os) { *os << c.name; }

class MenuScriptShots : public ::testing::TestWithParam<ScriptShotCase> {};

TEST_P(MenuScriptShots, GoToTheFolderMadeForThem) {
  const ScriptShotCase& c = GetParam();
  testkit::TempDir dir;
  // None of the three nested folders exists before the run, so the program has to create all of
  // them.
  const auto folder = dir.path() / "made" / "for" / "shots";
  std::vector<std::string> args{"--game-dir", game_dir().string(), "--no-config", "--play", "--profile", "dos",
                                "--window", "320x200", "--music-device", "opl"};
  // With no `--level` the run starts on the title screen.
  args.insert(args.end(), c.start.begin(), c.start.end());
  const auto run = testkit::run_program(
      VARDOKE_BIN, args,
      headless_env({{"VARDOKE_MENU_SCRIPT", "wait shot wait quit"}, {"VARDOKE_MENU_SCRIPT_DIR", folder.string()},
                    {"XDG_CONFIG_HOME", dir.path().string()}}));
  EXPECT_EQ(0, run.exit_code) << run.err;
  const auto picture = testkit::read_png(folder / "000.png");
  ASSERT_TRUE(picture) << run.err;
  EXPECT_EQ(320, picture->width);
  EXPECT_EQ(200, picture->height);
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuScriptShots,
                         ::testing::Values(ScriptShotCase{"title", {}}, ScriptShotCase{"level", {"--level", "1"}},
                                           ScriptShotCase{"arena", {"--level", "2"}}),
                         [](const ::testing::TestParamInfo<ScriptShotCase>& info) { return std::string(info.param.name); });

TEST(MenuScriptShots, AFolderThatCannotBeMadeIsSaidOnce) {
  testkit::TempDir dir;
  // A file named "blocked" means no folder can be created beneath it.
  dir.write("blocked", std::string_view("a file"));
  const auto folder = dir.path() / "blocked" / "shots";
  // Two shots are asked for, yet the message about the folder must appear only once.
  const auto run = play("1", {}, {{"VARDOKE_MENU_SCRIPT", "wait shot wait shot wait quit"},
                                  {"VARDOKE_MENU_SCRIPT_DIR", folder.string()}, {"XDG_CONFIG_HOME", dir.path().string()}});
  EXPECT_EQ(0, run.exit_code) << run.err;
  const std::string line = "vardoke: VARDOKE_MENU_SCRIPT_DIR: the folder " + folder.string() + " cannot be created";
  const std::size_t at = run.err.find(line);
  ASSERT_NE(at, std::string::npos) << run.err;
  EXPECT_EQ(run.err.find(line, at + 1), std::string::npos) << run.err;
}

// The descent in the window: stage 1's 176 frames and stage 3's 84, plus the 36 scroll frames of
// enhanced mode; the rules see the same run as the headless runner's.
class DescentInTheWindow : public ::testing::TestWithParam<bool> {};

// The same replay from screen 17 runs in the window and in SIM_BIN, and the two traces must match
// byte for byte; 176 plus 84 frames gives 260 dumped pictures, and enhanced mode adds 36 more.
TEST_P(DescentInTheWindow, DumpsEveryPictureAndKeepsTheTrace) {
  const bool enhanced = GetParam();
  testkit::TempDir dir;
  const auto dumps = dir.path() / "d";
  // The dump folder is created before the run, so the program only writes the pictures into it.
  std::filesystem::create_directories(dumps);
  const std::string replay = (std::filesystem::path(VARDOKE_SCENARIO_DIR) / "level3_descent.replay.jsonl").string();
  std::vector<std::string> common{"--start-screen", "17", "--replay", replay};
  if (enhanced) common.push_back("--enhanced");
  Env env = headless_env({{"VARDOKE_FORCE_L3_DESCENT", "1"}});
  std::vector<std::string> windowed = common;
  windowed.insert(windowed.end(), {"--trace", (dir.path() / "w.jsonl").string()});
  std::vector<std::string> args{"--game-dir", game_dir().string(), "--no-config", "--play", "--level", "5"};
  args.insert(args.end(), windowed.begin(), windowed.end());
  // Only the windowed run gets the dump folder and the stop after one level; the headless run
  // shares the rest of the environment.
  Env play_env = env;
  play_env.emplace_back("VARDOKE_DUMP_DESCENT", dumps.string());
  // The session plays on into the level-6 arena, whose trace would replace this level's.
  play_env.emplace_back("VARDOKE_STOP_AFTER_LEVEL", "1");
  const auto a = testkit::run_program(VARDOKE_BIN, args, play_env);
  ASSERT_EQ(0, a.exit_code) << a.err;
  std::vector<std::string> sim{"--game-dir", game_dir().string(), "--level", "5", "--trace", (dir.path() / "h.jsonl").string()};
  sim.insert(sim.end(), common.begin(), common.end());
  const auto b = testkit::run_program(SIM_BIN, sim, env);
  ASSERT_EQ(0, b.exit_code) << b.err;
  EXPECT_EQ(testkit::read_text_file(dir.path() / "h.jsonl"), testkit::read_text_file(dir.path() / "w.jsonl"));
  // Every entry in the folder counts, so the folder must hold only the dumped pictures.
  const auto count = std::distance(std::filesystem::directory_iterator(dumps), std::filesystem::directory_iterator());
  EXPECT_EQ(enhanced ? 260 + 36 : 260, count);
  const auto first = testkit::read_png(dumps / "descent_0000.png");
  ASSERT_TRUE(first);
  EXPECT_EQ(320, first->width);
}

// The bool parameter names the cases "enhanced" and "classic".
INSTANTIATE_TEST_SUITE_P(Modes, DescentInTheWindow, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "enhanced" : "classic"; });

}  // namespace
}  // namespace vardoke
