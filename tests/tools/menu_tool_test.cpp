// The option screens end to end through vardoke-menu: keys in, the rows and "Apply changes?" out, and
// what Apply writes to play.json under a settings folder of the test's own.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace vardoke {
namespace {

using testkit::TempDir;

// Holds what the tool printed together with the play.json it left behind.
struct MenuRun {
  testkit::ProgramResult result;
  std::string play_json;  // empty when the tool wrote none
};

// `saved` is play.json before the run (none when empty); `args` come before the keys.
MenuRun run_menu(const std::string& keys, const std::string& saved = {}, std::vector<std::string> args = {}) {
  // Each run gets a fresh settings folder, so no run sees another run's play.json.
  TempDir config;
  if (!saved.empty()) config.write("vardoke/play.json", saved);
  MenuRun run;
  // The keys go last, after the caller's own arguments.
  args.insert(args.end(), {"--keys", keys});
  run.result = testkit::run_program(MENU_BIN, args,
                                    {{"XDG_CONFIG_HOME", config.path().string()}, {"SDL_VIDEODRIVER", "dummy"},
                                     {"SDL_AUDIODRIVER", "dummy"}});
  // When the tool wrote no play.json the stream does not open, nothing is copied, and play_json
  // stays empty.
  std::ifstream in(config.path() / "vardoke" / "play.json");
  std::ostringstream text;
  text << in.rdbuf();
  run.play_json = text.str();
  return run;
}

// Matches whole lines only, so a longer line that merely contains `line` does not count.
bool has_line(const std::string& out, const std::string& line) {
  std::istringstream lines(out);
  for (std::string l; std::getline(lines, l);) {
    if (l == line) return true;
  }
  return false;
}

// Opens two screens deep, steps the upscaler one to the left (OmniScale to MMPX) and escapes
// twice, which must bring up the Apply dialog.
constexpr const char* kUpscalerBack = "down,down,enter,down,down,enter,left,esc,esc";

TEST(MenuTool, LeavingTheOptionsAsksToApplyTheUpscaler) {
  const MenuRun run = run_menu(kUpscalerBack);
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
  EXPECT_TRUE(has_line(run.result.out, "dialog: Apply changes?")) << run.result.out;
  EXPECT_NE(run.result.out.find("Upscaler:  OmniScale -> MMPX"), std::string::npos) << run.result.out;
  const std::string upscaler = "Upscaler:  OmniScale -> MMPX";
  // Looks for a further " -> " after the upscaler's change line; finding none means the dialog
  // lists exactly one change.
  EXPECT_EQ(run.result.out.find(" -> ", run.result.out.find(upscaler) + upscaler.size()), std::string::npos)
      << "one change line only:\n" << run.result.out;
  EXPECT_TRUE(has_line(run.result.out, "note: Takes effect on next launch.")) << run.result.out;
}

TEST(MenuTool, ApplyWritesTheSettingAndDiscardDoesNot) {
  // Enter on the dialog applies; right and then enter picks the other answer, which must leave
  // play.json without the new upscaler.
  const MenuRun applied = run_menu(std::string(kUpscalerBack) + ",enter");
  ASSERT_EQ(applied.result.exit_code, 0) << applied.result.err;
  EXPECT_NE(applied.play_json.find("\"hd_profile\": \"mmpx\""), std::string::npos) << applied.play_json;
  const MenuRun discarded = run_menu(std::string(kUpscalerBack) + ",right,enter");
  ASSERT_EQ(discarded.result.exit_code, 0) << discarded.result.err;
  EXPECT_EQ(discarded.play_json.find("mmpx"), std::string::npos) << discarded.play_json;
}

TEST(MenuTool, ASoundCardFoldsItsPairIntoOneRow) {
  // Two right steps on the sound card row go from Auto to AdLib; the dialog must list one Sound
  // card line and no separate Music device line.
  const MenuRun run = run_menu("down,down,enter,down,enter,right,right,esc,esc");
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
  EXPECT_TRUE(has_line(run.result.out, "dialog: Apply changes?")) << run.result.out;
  EXPECT_NE(run.result.out.find("Sound card:  Auto -> AdLib"), std::string::npos) << run.result.out;
  EXPECT_EQ(run.result.out.find("Music device"), std::string::npos) << run.result.out;
}

TEST(MenuTool, RebindingLeftShowsTheCaptureThenSavesBothKeys) {
  // These keys reach the Left binding and start its capture; the row must show "Press..." in place
  // of the key being rebound, beside the other binding A.
  const std::string to_left = "down,down,enter,down,down,down,enter,down,down,enter,enter";
  const MenuRun capturing = run_menu(to_left);
  ASSERT_EQ(capturing.result.exit_code, 0) << capturing.result.err;
  EXPECT_NE(capturing.result.out.find("Left = Press... / A"), std::string::npos) << capturing.result.out;
  // key:Q is the captured key; three escapes lead back to the dialog and enter applies, so
  // play.json keeps both bindings as "Q,A".
  const MenuRun saved = run_menu(to_left + ",key:Q,esc,esc,esc,enter");
  ASSERT_EQ(saved.result.exit_code, 0) << saved.result.err;
  EXPECT_NE(saved.play_json.find("\"key_left\": \"Q,A\""), std::string::npos) << saved.result.out << saved.play_json;
}

// The tool has no mixer: the Audio screen shows the volumes the file keeps, as the game's menu shows
// the gains its session set from them (the mode's own when none is kept), and a step from there is
// what Apply writes.
TEST(MenuTool, TheAudioScreenShowsAndWritesTheSavedVolumes) {
  // Goes from the main screen into the Audio screen; each further down and left steps one volume
  // by 5 (40 to 35, 30 to 25).
  const std::string to_audio = "down,down,enter,down,enter";
  const std::string saved = R"({"music_volume": 40, "sfx_volume": 30})";
  struct Case {
    const char* name;
    std::string saved;
    std::vector<std::string> args;
    std::string keys;
    std::vector<std::string> lines;  // shown
    std::string written;             // play.json after the run
  } cases[] = {
      {"saved", saved, {}, to_audio, {"screen: audio", "  Music volume = 40", "  SFX volume = 30"}, saved},
      {"effects down", saved, {}, to_audio + ",down,down,left", {"> SFX volume = 25"}, saved},
      {"effects down, applied", saved, {}, to_audio + ",down,down,left,esc,esc,enter", {"screen: main"},
       "{\n  \"music_volume\": 40,\n  \"sfx_volume\": 25\n}\n"},
      {"music down, applied", saved, {}, to_audio + ",down,left,esc,esc,enter", {"screen: main"},
       "{\n  \"music_volume\": 35,\n  \"sfx_volume\": 30\n}\n"},
      {"none saved", "", {}, to_audio, {"  Music volume = 100", "  SFX volume = 100"}, ""},
      {"none saved, enhanced", "", {"--enhanced"}, to_audio, {"  Music volume = 60", "  SFX volume = 100"}, ""},
      {"none saved, enhanced, music down", "", {"--enhanced"}, to_audio + ",down,left,esc,esc,enter",
       {"screen: main"}, "{\n  \"music_volume\": 55\n}\n"},
  };
  for (const auto& c : cases) {
    // Names the case in every failure of this iteration.
    SCOPED_TRACE(c.name);
    const MenuRun run = run_menu(c.keys, c.saved, c.args);
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    for (const std::string& line : c.lines) EXPECT_TRUE(has_line(run.result.out, line)) << line << "\n" << run.result.out;
    // Compared exactly, so the file's layout matters: two-space indent, one key per line and a
    // trailing newline.
    EXPECT_EQ(run.play_json, c.written);
  }
}

// The notices of the options the tool reads as the program does carry the tool's own name.
TEST(MenuTool, ItsNoticesCarryItsOwnName) {
  TempDir config;
  // An unknown smooth_vsync value is only a notice: the run goes on with auto.
  config.write("vardoke/play.json", R"({"smooth_vsync": "sometimes"})");
  const std::vector<std::pair<std::string, std::string>> env = {
      {"XDG_CONFIG_HOME", config.path().string()}, {"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};
  // An out-of-range render scale is clamped to 6 with a notice, and the run still exits 0 after
  // esc.
  const testkit::ProgramResult noted = testkit::run_program(MENU_BIN, {"--render-scale", "9", "--keys", "esc"}, env);
  EXPECT_EQ(noted.exit_code, 0) << noted.err;
  EXPECT_NE(noted.err.find("vardoke-menu: --render-scale 9 is outside 2-6; the enhanced picture is drawn at x6\n"),
            std::string::npos)
      << noted.err;
  EXPECT_NE(noted.err.find("vardoke-menu: smooth_vsync must be 'auto' or 'off' (got 'sometimes') — using auto\n"),
            std::string::npos)
      << noted.err;
  // A render scale that is not a whole number is refused outright: exit code 2 and exactly one
  // line on stderr.
  const testkit::ProgramResult refused = testkit::run_program(MENU_BIN, {"--render-scale", "big"}, env);
  EXPECT_EQ(refused.exit_code, 2);
  EXPECT_EQ(refused.err, "vardoke-menu: --render-scale expects a whole number (got 'big')\n");
  // Neither the notice nor the refusal may use the game's own "vardoke: " prefix.
  for (const std::string& err : {noted.err, refused.err}) {
    EXPECT_EQ(err.find("vardoke: "), std::string::npos) << err;
  }
}

}  // namespace
}  // namespace vardoke
