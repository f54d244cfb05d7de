// The title's main menu in the program under the dummy drivers: its photographed first frame over the
// title picture, and menu scripts that start a game, continue a saved one or quit.
#include <gtest/gtest.h>

#include <map>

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

const std::filesystem::path& game_dir() {
  return testkit::shared_synthetic_game();
}

const std::vector<std::string> kClassic{"--profile", "dos", "--window", "320x200"};

// A run from the title (no --level) with the settings of `config`.
testkit::ProgramResult title_run(const std::filesystem::path& config, std::vector<std::string> more, Env env,
                                 const std::vector<std::string>& style = kClassic) {
  std::vector<std::string> args{"--game-dir", game_dir().string(), "--play", "--music-device", "opl"};
  args.insert(args.end(), style.begin(), style.end());
  args.insert(args.end(), more.begin(), more.end());
  env.emplace_back("XDG_CONFIG_HOME", config.string());
  return testkit::run_program(VARDOKE_BIN, args, headless_env(env));
}

std::array<std::uint8_t, 3> rgb_at(const testkit::RgbaPicture& shot, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * shot.width + x) * 4;
  return {shot.rgba[i], shot.rgba[i + 1], shot.rgba[i + 2]};
}

TEST(MainMenuShot, ShowsTheMenuOverTheTitlePictureAndQuits) {
  testkit::TempDir dir;
  const auto shot = dir.path() / "m.png";
  const auto run = title_run(dir.path(), {}, {{"VARDOKE_MAINMENU_SHOT", shot.string()}});
  EXPECT_EQ(0, run.exit_code) << run.err;
  EXPECT_EQ(run.err.find("game: level"), std::string::npos) << run.err;
  const auto picture = testkit::read_png(shot);
  ASSERT_TRUE(picture) << run.err;
  ASSERT_EQ(320, picture->width);
  ASSERT_EQ(200, picture->height);
  const testkit::Pc1Picture bulle = testkit::synthetic_picture("BULLE.PC1");
  // Outside the menu's box every pixel is the picture's: one colour per palette index. Inside, the
  // box covers most of it.
  const int box[4] = {50, 50, 270, 150};
  std::map<int, std::array<std::uint8_t, 3>> colour_of;
  int covered = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const int index = bulle.pixels[static_cast<std::size_t>(y) * 320 + x];
      const auto rgb = rgb_at(*picture, x, y);
      if (x >= box[0] && x < box[2] && y >= box[1] && y < box[3]) {
        covered += colour_of.count(index) != 0 && colour_of[index] != rgb ? 1 : 0;
        continue;
      }
      const auto it = colour_of.emplace(index, rgb).first;
      ASSERT_EQ(it->second, rgb) << "pixel " << x << "," << y;
    }
  }
  EXPECT_GT(covered, (box[2] - box[0]) * (box[3] - box[1]) / 2);
}

struct TitleScriptCase {
  const char* name;
  const char* script;
  const char* expected;      // a line the run prints, or "" for none
  bool starts_a_level;
};

void PrintTo(const TitleScriptCase& c, std::ostream* os) { *os << c.name; }

class TitleScripts : public ::testing::TestWithParam<TitleScriptCase> {};

// The level goes on with the same script and ends after its last command, so each run ends with exit
// code 0.
TEST_P(TitleScripts, DriveTheMainMenu) {
  const TitleScriptCase& c = GetParam();
  testkit::TempDir dir;
  const auto run = title_run(dir.path(), {}, {{"VARDOKE_MENU_SCRIPT", c.script}});
  EXPECT_EQ(0, run.exit_code) << run.err;
  if (*c.expected != '\0') {
    EXPECT_NE(run.err.find(c.expected), std::string::npos) << run.err;
  }
  EXPECT_EQ(c.starts_a_level, run.err.find("game: level") != std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Menus, TitleScripts,
    ::testing::Values(TitleScriptCase{"start", "enter", "game: level 1 (internal 1)\n", true},
                      TitleScriptCase{"start_level_3", "right right enter", "game: level 3 (internal 5)\n", true},
                      // Quit, Yes: the commands left would start a game if the program went on.
                      TitleScriptCase{"quit", "down down down down enter left enter up up up up enter", "", false},
                      // Continue without a save does nothing; the end of the script quits.
                      TitleScriptCase{"continue_without_save", "down enter wait", "", false},
                      // The about screen and back; a key token naming nothing is ignored.
                      TitleScriptCase{"about", "down down down enter type:x stab esc wait", "", false}),
    [](const ::testing::TestParamInfo<TitleScriptCase>& info) { return std::string(info.param.name); });

TEST(TitleScripts, ContinueStartsTheQuickSavesLevel) {
  testkit::TempDir dir;
  const auto saved = title_run(dir.path(), {"--level", "3"}, {{"VARDOKE_MENU_SCRIPT", "key:F6 wait quit"}});
  ASSERT_EQ(0, saved.exit_code) << saved.err;
  ASSERT_NE((saved.out + saved.err).find("save: game written to "), std::string::npos) << saved.out << saved.err;
  const auto run = title_run(dir.path(), {}, {{"VARDOKE_MENU_SCRIPT", "down enter"}});
  EXPECT_EQ(0, run.exit_code) << run.err;
  EXPECT_NE(run.err.find("game: level 3 (internal 5)\n"), std::string::npos) << run.err;
}

// A script is read once per run: the arena that played it out (its "shot" photographs the arena)
// goes back to the title, which finds nothing left and ends the run. Started again, its "shot" would
// photograph the title once more and its "enter" start a game.
TEST(TitleScripts, AScriptPlayedOutInAnArenaIsNotStartedAgainAtTheTitle) {
  testkit::TempDir dir;
  const auto run = title_run(dir.path(), {"--level", "2"},
                             {{"VARDOKE_MENU_SCRIPT", "wait shot enter"}, {"VARDOKE_MENU_SCRIPT_DIR", dir.path().string()}});
  EXPECT_EQ(0, run.exit_code) << run.err;
  EXPECT_NE(run.err.find("game: level 2 (internal 2)\n"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("game: level 1 "), std::string::npos) << run.err;
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "000.png")) << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "001.png"));
}

TEST(TitleScripts, AppliedRenderScaleRebuildsTheWindowAndIsKept) {
  testkit::TempDir dir;
  // Options, Video, Render scale 4 -> 5, out of the option screens, Apply.
  const auto run = title_run(dir.path(), {}, {{"VARDOKE_MENU_SCRIPT", "down down enter down down enter down down right esc esc shot enter shot"},
                                              {"VARDOKE_MENU_SCRIPT_DIR", dir.path().string()}},
                             {"--profile", "hd"});
  EXPECT_EQ(0, run.exit_code) << run.err;
  const auto asked = testkit::read_png(dir.path() / "000.png");
  const auto rebuilt = testkit::read_png(dir.path() / "001.png");
  ASSERT_TRUE(asked && rebuilt) << run.err;
  EXPECT_EQ(1280, asked->width);
  EXPECT_EQ(1600, rebuilt->width);
  EXPECT_EQ(1000, rebuilt->height);
  EXPECT_NE(testkit::read_text_file(dir.path() / "vardoke" / "play.json").find("\"render_scale\": 5"), std::string::npos);
}

}  // namespace
}  // namespace vardoke
