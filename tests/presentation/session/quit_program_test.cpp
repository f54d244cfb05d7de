// A quit is a quit on every screen: the program in a child process, brought to one screen kind by
// the switches, gets a SIGTERM there (which SDL turns into the close a window's close button sends)
// and must end promptly with exit code 0, leaving the settings file as it was. The time from the
// signal to the end is printed for each screen; the test's own bound is generous, for loaded machines.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/spawned_program.h"
#include "support/synthetic_game.h"
#include "support/temp_dir.h"

namespace vardoke {
namespace {

using testkit::Env;
using Clock = std::chrono::steady_clock;

// How the test knows the program has reached the screen: a line in its output or a file it writes,
// then a settling time for screens that have no mark of their own.
struct Mark {
  std::string text;                   // in stdout or stderr, when not empty
  std::string file;                   // a file or the first file of a folder in the case's folder, when not empty
  int settle_ms = 0;
};

struct QuitCase {
  const char* name;
  std::vector<std::string> args;
  Env env;
  Mark mark;
};

void PrintTo(const QuitCase& c, std::ostream* os) { *os << c.name; }

// Generous bounds: the product promises 3 s from the signal to the end; a loaded two-core machine,
// or the sanitizer tree on one, gets far more before the test calls it a hang. Both together stay
// inside the test's own time limit of five minutes.
constexpr auto kReachLimit = std::chrono::seconds(180);
constexpr auto kEndLimit = std::chrono::seconds(60);

std::string replace_dir(std::string text, const std::filesystem::path& dir) {
  const std::string token = "{DIR}";
  for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token)) {
    text.replace(at, token.size(), dir.string());
  }
  return text;
}

bool mark_seen(const Mark& mark, const std::filesystem::path& dir, const std::filesystem::path& out_file) {
  if (!mark.text.empty()) return testkit::read_text_file(out_file).find(mark.text) != std::string::npos;
  const std::filesystem::path path = dir / mark.file;
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    return std::filesystem::directory_iterator(path, error) != std::filesystem::directory_iterator();
  }
  return std::filesystem::exists(path, error);
}

std::string waits(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += " wait";
  return text;
}

class QuitOnEveryScreen : public ::testing::TestWithParam<QuitCase> {};

TEST_P(QuitOnEveryScreen, SigtermEndsTheProgramWithExitCodeZero) {
  const QuitCase& c = GetParam();
  testkit::TempDir dir;
  // A settings file the run must leave as it found it.
  const std::string settings = "{\n  \"render_scale\": 2\n}\n";
  const auto play_json = dir.write("config/vardoke/play.json", settings);
  std::filesystem::create_directories(dir.path() / "dumps");
  std::vector<std::string> args{"--game-dir", testkit::shared_synthetic_game().string(), "--profile", "dos",
                                "--window", "320x200", "--music-device", "opl"};
  for (const std::string& a : c.args) args.push_back(replace_dir(a, dir.path()));
  Env env{{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"XDG_CONFIG_HOME", (dir.path() / "config").string()},
          {"VARDOKE_MENU_SCRIPT_DIR", dir.path().string()}};
  for (const auto& [name, value] : c.env) env.emplace_back(name, replace_dir(value, dir.path()));
  const auto out_file = dir.path() / "out.txt";
  testkit::SpawnedProgram child(VARDOKE_BIN, args, env, out_file);
  ASSERT_TRUE(child.started());
  const auto reach_by = Clock::now() + kReachLimit;
  while (!mark_seen(c.mark, dir.path(), out_file)) {
    ASSERT_FALSE(child.ended()) << "ended before the screen, code " << child.exit_code() << "\n"
                                << testkit::read_text_file(out_file);
    ASSERT_LT(Clock::now(), reach_by) << "the screen was not reached\n" << testkit::read_text_file(out_file);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(c.mark.settle_ms));
  ASSERT_FALSE(child.ended()) << "ended on its own, code " << child.exit_code() << "\n" << testkit::read_text_file(out_file);
  const auto sent = Clock::now();
  child.signal(SIGTERM);
  while (!child.ended() && Clock::now() - sent < kEndLimit) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent).count();
  std::printf("[ QUIT ] %-16s ended %lld ms after SIGTERM\n", c.name, static_cast<long long>(ms));
  ASSERT_TRUE(child.ended()) << "still running " << ms << " ms after SIGTERM\n" << testkit::read_text_file(out_file);
  EXPECT_EQ(0, child.exit_code()) << testkit::read_text_file(out_file);
  EXPECT_EQ(settings, testkit::read_text_file(play_json));
}

const std::string kScenario = VARDOKE_SCENARIO_DIR;

const QuitCase kQuitCases[] = {
    {"intro", {"--play", "--level", "0"}, {}, {"audio: music backend", "", 1000}},
    {"title_menu", {"--play", "--level", "0"}, {{"VARDOKE_MENU_SCRIPT", "shot" + waits(2000)}}, {"", "000.png", 0}},
    {"loading", {"--play", "--level", "1"}, {{"VARDOKE_DUMP_LOADING", "{DIR}/dumps"}}, {"", "dumps", 0}},
    {"platform_level", {"--play", "--level", "1"}, {}, {"game: level 1", "", 2000}},
    {"pause_menu", {"--play", "--level", "1"}, {{"VARDOKE_MENU_SCRIPT", "esc wait wait shot" + waits(2000)}}, {"", "000.png", 0}},
    {"tally", {"--play", "--level", "1"}, {{"VARDOKE_FORCE_LEVEL_COMPLETE", "1"}, {"VARDOKE_DUMP_TALLY", "{DIR}/dumps"}}, {"", "dumps", 0}},
    {"descent",
     {"--play", "--level", "5", "--start-screen", "17", "--replay", kScenario + "/level3_descent.replay.jsonl"},
     {{"VARDOKE_FORCE_L3_DESCENT", "1"}, {"VARDOKE_DUMP_DESCENT", "{DIR}/dumps"}},
     {"", "dumps", 0}},
    {"arena", {"--play", "--level", "2"}, {}, {"game: level 2", "", 1500}},
    {"arena_pause", {"--play", "--level", "2"}, {{"VARDOKE_MENU_SCRIPT", "esc" + waits(2000)}}, {"game: level 2", "", 1500}},
    {"level2_victory", {"--play", "--level", "2"}, {{"VARDOKE_FORCE_WIN", "1"}}, {"game: level 2", "", 1500}},
    {"level6_victory", {"--play", "--level", "6"}, {{"VARDOKE_FORCE_WIN", "1"}}, {"game: level 6", "", 700}},
    // Pause, Quit, Quit to Title and Yes: the lost game's picture follows the level's fade.
    {"game_over",
     {"--play", "--level", "1"},
     {{"VARDOKE_MENU_SCRIPT", "esc wait up wait enter wait enter wait left wait shot enter" + waits(2000)}},
     {"", "000.png", 2500}},
    {"ending", {"--play", "--level", "8"}, {}, {"audio: music backend", "", 1500}},
};

INSTANTIATE_TEST_SUITE_P(Screens, QuitOnEveryScreen, ::testing::ValuesIn(kQuitCases),
                         [](const ::testing::TestParamInfo<QuitCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vardoke
