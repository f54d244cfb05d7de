// The program with a SoundFont that takes long to load: a preloaded library holds FluidSynth's load
// for two minutes before it reads the file. A quit while it loads ends the program at once, and a level
// plays from its first frame on without waiting for it. The figures are printed; the bounds are
// generous, for loaded machines and the sanitizer tree, and far below the load's two minutes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/run_program.h"
#include "support/synthetic_game.h"
#include "support/temp_dir.h"

namespace vardoke {
namespace {

using Clock = std::chrono::steady_clock;
using Env = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kLoadMs = "120000";
constexpr auto kWellBeforeTheLoad = std::chrono::seconds(60);

// The program's environment with the slow load preloaded, plus `extra`.
Env slow_load_env(const Env& extra) {
  Env env{{"LD_PRELOAD", SLOW_SFLOAD_LIB}, {"SLOW_SFLOAD_MS", kLoadMs}};
  // The address sanitizer's runtime would otherwise refuse a library loaded before it.
  const char* asan = std::getenv("ASAN_OPTIONS");
  env.emplace_back("ASAN_OPTIONS", std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0");
  env.insert(env.end(), {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}});
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

std::vector<std::string> args(const testkit::TempDir& dir, std::vector<std::string> more) {
  // Any readable file will do: the load is held long before it would read it.
  const std::string soundfont = dir.write("slow.sf2", "held").string();
  std::vector<std::string> all{"--game-dir", testkit::shared_synthetic_game().string(), "--no-config",
                               "--music-device", "gm-builtin", "--soundfont", soundfont, "--play"};
  all.insert(all.end(), more.begin(), more.end());
  return all;
}

long long ms_since(long long monotonic_ns) {
  const long long now = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
  return (now - monotonic_ns) / 1000000;
}

// A SIGTERM 1.5 s into the load, the intro on the screen: the program ends with exit code 0, and does
// not wait for the load to finish.
TEST(SlowSoundFont, AQuitWhileItLoadsEndsTheProgramAtOnce) {
  testkit::TempDir dir;
  const std::string mark = (dir.path() / "quit.txt").string();
  const auto started = Clock::now();
  const testkit::ProgramResult r = testkit::run_program(
      VARDOKE_BIN, args(dir, {"--level", "0"}),
      slow_load_env({{"XDG_CONFIG_HOME", (dir.path() / "config").string()},
                     {"SLOW_SFLOAD_QUIT_MS", "1500"},
                     {"SLOW_SFLOAD_MARK", mark}}));
  const auto took = Clock::now() - started;
  const std::string sent = testkit::read_text_file(mark);
  ASSERT_FALSE(sent.empty()) << "the load never began\n" << r.out << r.err;
  const long long after_signal = ms_since(std::stoll(sent));
  std::printf("[ SOUNDFONT ] a quit during the load ended the program %lld ms after the SIGTERM\n", after_signal);
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("gm-builtin: soundfont = "), std::string::npos) << r.out;
  EXPECT_LT(took, kWellBeforeTheLoad) << r.out << r.err;
}

// The longest wait between two pictures from the level's first frame on (that frame's own wait
// included), from the gap trace; -1 when the trace has no level frames.
double longest_level_gap(const std::string& err) {
  std::istringstream lines(err);
  std::string line;
  long first = -1;
  double longest = -1;
  while (std::getline(lines, line)) {
    long present = 0;
    double gap = 0;
    if (std::sscanf(line.c_str(), "gap-trace: level frames from present %ld", &present) == 1) first = present;
    if (first >= 0 && std::sscanf(line.c_str(), "gap-trace: present %ld gap %lf", &present, &gap) == 2 &&
        present >= first) {
      longest = std::max(longest, gap);
    }
  }
  return longest;
}

// A level started directly, its music asked for while the SoundFont loads: its frames go on (the
// run of 120 frames ends on its own, long before the load would), and none waits for the load.
TEST(SlowSoundFont, TheFirstLevelFramesDoNotWaitForTheLoad) {
  testkit::TempDir dir;
  const auto started = Clock::now();
  const testkit::ProgramResult r =
      testkit::run_program(VARDOKE_BIN, args(dir, {"--level", "1", "--play-frames", "120"}),
                           slow_load_env({{"XDG_CONFIG_HOME", (dir.path() / "config").string()},
                                                               {"VARDOKE_GAP_TRACE", "0.001"}}));
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
  const double gap = longest_level_gap(r.err);
  std::printf("[ SOUNDFONT ] 120 level frames during the load: run %lld ms, longest level frame gap %.1f ms\n",
              static_cast<long long>(took.count()), gap);
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_LT(took, kWellBeforeTheLoad) << r.out << r.err;
  ASSERT_GE(gap, 0) << "no level frames traced\n" << r.err;
  EXPECT_LT(gap, 20000) << r.err;
}

}  // namespace
}  // namespace vardoke
