// The title's main menu in the program under the dummy drivers: its photographed first frame over the
// title picture, and menu scripts that start a game, continue a saved one or quit.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <optional>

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

// Without a main menu (BULLE.PC1 missing or damaged) the title says why, naming the member and
// where it was looked for, and starts the game; a run that asked for the menu's picture cannot have
// it and ends, with one line and exit code 1, instead of going on into a level no one plays.
struct NoMenuCase {
  const char* name;
  std::optional<std::vector<std::uint8_t>> bulle;  // none: the member is left out
  std::string file;                                // the line's file, relative to the game folder
  std::string reason;
};

void PrintTo(const NoMenuCase& c, std::ostream* os) { *os << c.name; }

class WithoutAMainMenu : public ::testing::TestWithParam<NoMenuCase> {};

// The synthetic game with BULLE.PC1 left out of FILESA.VGA, or holding the bytes given.
std::filesystem::path game_with_bulle(const std::filesystem::path& folder, const std::optional<std::vector<std::uint8_t>>& bulle) {
  if (!bulle) return testkit::write_synthetic_game(folder, {}, {"BULLE.PC1"});
  const std::filesystem::path game = testkit::write_synthetic_game(folder);
  for (testkit::SyntheticArchive& archive : testkit::synthetic_archives()) {
    if (archive.file_name != "FILESA.VGA") continue;
    for (testkit::CurMember& m : archive.members) {
      if (m.name == "BULLE.PC1") m = {m.name, *bulle, std::nullopt};
    }
    const std::vector<std::uint8_t> bytes = testkit::write_cur_archive(archive.members);
    std::ofstream(game / archive.file_name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  return game;
}

TEST_P(WithoutAMainMenu, TheGameStartsAndTheMenuShotEndsTheRun) {
  const NoMenuCase& c = GetParam();
  testkit::TempDir dir;
  const std::filesystem::path game = game_with_bulle(dir.path() / "game", c.bulle);
  const std::string said = "title: " + (c.file.empty() ? game : game / c.file).string() + ": BULLE.PC1: " + c.reason;
  const std::vector<std::string> args{"--game-dir", game.string(), "--no-config", "--play", "--music-device", "opl",
                                      "--profile", "dos", "--window", "320x200"};
  const auto shot = dir.path() / "menu.png";
  const auto asked = testkit::run_program(VARDOKE_BIN, args, headless_env({{"VARDOKE_MAINMENU_SHOT", shot.string()}}), {}, 0,
                                          std::chrono::seconds(120));
  ASSERT_FALSE(asked.timed_out) << "the run did not end:\n" << asked.err;
  EXPECT_EQ(1, asked.exit_code) << asked.err;
  EXPECT_NE(asked.err.find(said + "; no main menu to save in " + shot.string() + " (VARDOKE_MAINMENU_SHOT), the run ends\n"),
            std::string::npos)
      << asked.err;
  EXPECT_EQ(asked.err.find("title: ", asked.err.find("title: ") + 1), std::string::npos) << "one line:\n" << asked.err;
  EXPECT_EQ(asked.err.find("game: level"), std::string::npos) << asked.err;
  EXPECT_FALSE(std::filesystem::exists(shot));
  // Without the shot the game starts, here ended by a script after its first frames.
  const auto played = testkit::run_program(VARDOKE_BIN, args, headless_env({{"VARDOKE_MENU_SCRIPT", "wait wait quit"}}), {},
                                           0, std::chrono::seconds(120));
  ASSERT_FALSE(played.timed_out) << played.err;
  EXPECT_EQ(0, played.exit_code) << played.err;
  EXPECT_NE(played.err.find(said + "; no main menu, the game starts\n"), std::string::npos) << played.err;
  EXPECT_NE(played.err.find("game: level 1 (internal 1)\n"), std::string::npos) << played.err;
}

INSTANTIATE_TEST_SUITE_P(
    Title, WithoutAMainMenu,
    ::testing::Values(NoMenuCase{"absent", std::nullopt, "", "not in FILESA.VGA"},
                      NoMenuCase{"damaged", std::vector<std::uint8_t>(64, 0x5A), "FILESA.VGA", "not an IFF file"},
                      NoMenuCase{"without_chunks", std::vector<std::uint8_t>{'F', 'O', 'R', 'M', 0, 0, 0, 4, 'I', 'L', 'B', 'M'},
                                 "FILESA.VGA", "no CMAP chunk"}),
    [](const ::testing::TestParamInfo<NoMenuCase>& info) { return std::string(info.param.name); });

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
