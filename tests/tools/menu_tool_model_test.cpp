// vardoke-menu's own output: the whole model, the main screen's start row, and its screenshots.
#include <gtest/gtest.h>

#include <sstream>

#include "support/png_io.h"
#include "support/run_program.h"
#include "support/synthetic_game.h"
#include "support/temp_dir.h"

namespace vardoke {
namespace {

// Runs the menu tool with its settings folder set to the given temporary folder and SDL's dummy
// video and audio drivers, so it needs no window or sound device and never touches the user's own
// settings.
testkit::ProgramResult run_tool(const std::vector<std::string>& args, const testkit::TempDir& config) {
  return testkit::run_program(MENU_BIN, args,
                              {{"XDG_CONFIG_HOME", config.path().string()}, {"SDL_VIDEODRIVER", "dummy"},
                               {"SDL_AUDIODRIVER", "dummy"}});
}

// Splits on newlines with std::getline: a trailing newline adds no empty last line, and empty text
// gives an empty vector.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(MenuToolModel, DumpListsEveryScreenAndItem) {
  testkit::TempDir config;
  const auto run = run_tool({"--dump-model"}, config);
  ASSERT_EQ(0, run.exit_code) << run.err;
  int screens = 0;
  int items = 0;
  bool about = false;
  for (const std::string& line : lines_of(run.out)) {
    // A line starting "screen " counts as a screen and a line starting with two spaces counts as
    // an item, so the dump's indentation is what tells the two apart.
    if (line.starts_with("screen ")) ++screens;
    if (line.starts_with("  ")) ++items;
    about = about || line == "screen about 13";
  }
  // Adding or removing any screen or menu entry changes these counts.
  EXPECT_EQ(17, screens);
  EXPECT_EQ(108, items);
  EXPECT_TRUE(about) << run.out;
  EXPECT_NE(std::string::npos, run.out.find("  start action \"Start Game\" key=menu.start_level action=start_game")) << run.out;
}

TEST(MenuToolModel, StartLevelStepsBothWays) {
  testkit::TempDir config;
  struct Case { const char* keys; const char* row; };
  // With no keys the start row shows Level 1; one right step gives Level 2 and one left step from
  // Level 1 gives Level 7, so the choice wraps at the low end.
  for (const Case c : {Case{"", "> Start Game = Level 1"}, Case{"right", "> Start Game = Level 2"},
                       Case{"left", "> Start Game = Level 7"}}) {
    const auto run = run_tool({"--keys", c.keys}, config);
    ASSERT_EQ(0, run.exit_code) << run.err;
    const std::vector<std::string> lines = lines_of(run.out);
    ASSERT_GE(lines.size(), 2u) << run.out;
    EXPECT_EQ("screen: main", lines[0]);
    EXPECT_EQ(c.row, lines[1]) << c.keys;
  }
  // Two right steps from Level 1 and then enter must report the start of level 3.
  const auto started = run_tool({"--keys", "right,right,enter,down"}, config);
  EXPECT_NE(std::string::npos, started.out.find("start: level 3\n")) << started.out;
  const auto unknown = run_tool({"--keys", "sideways"}, config);
  // A key name the tool does not know is a usage error, exit code 2, with a line naming the word.
  EXPECT_EQ(2, unknown.exit_code);
  EXPECT_NE(std::string::npos, unknown.err.find("'sideways' names no key")) << unknown.err;
}

TEST(MenuToolModel, ShotsOfTheTitleMenu) {
  testkit::TempDir config;
  testkit::TempDir game;
  testkit::write_synthetic_game(game.path());
  struct Case { std::vector<std::string> extra; int width; };
  // The plain picture is 320 wide; the enhanced one with the xbrz upscaler at render scale 2 is
  // 640 wide.
  const Case cases[] = {{{}, 320}, {{"--enhanced", "--hd-profile", "xbrz", "--render-scale", "2"}, 640}};
  for (const Case& c : cases) {
    const std::string shot = (config.path() / "shot.png").string();
    std::vector<std::string> args = {"--game-dir", game.path().string(), "--screen", "options", "--shot", shot};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const auto run = run_tool(args, config);
    ASSERT_EQ(0, run.exit_code) << run.err;
    const auto picture = testkit::read_png(shot);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(c.width, picture->width);
    // Height keeps the 320 by 200 proportion: 320 * 200 / 320 = 200, and 640 * 200 / 320 = 400.
    EXPECT_EQ(c.width * 200 / 320, picture->height);
  }
  // The settings folder holds no game files, so the tool finds no title art and exits with 1.
  const auto no_game = run_tool({"--game-dir", config.path().string(), "--shot", (config.path() / "x.png").string()}, config);
  EXPECT_EQ(1, no_game.exit_code);
  EXPECT_NE(std::string::npos, no_game.err.find("no title menu art")) << no_game.err;
}

}  // namespace
}  // namespace vardoke
