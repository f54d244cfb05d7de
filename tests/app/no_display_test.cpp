// A run with no display and no terminal: a script's folder check answers at once, a play run says in
// one line that there is nothing to show the window on, and a named invisible driver still plays.
#include <gtest/gtest.h>

#include <chrono>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace vardoke {
namespace {

using testkit::TempDir;

constexpr const char* kNoDisplay = "video: no display to show the window on";

struct NoDisplayCase {
  const char* name;
  bool play;
  const char* driver;  // SDL_VIDEODRIVER; empty: not named
  int exit_code;  // -1: any (the made-up files end the run where the level loads)
  const char* out_has;
  bool says_no_display;
};

TEST(NoDisplay, ScriptsAndInvisibleDrivers) {
  TempDir game;
  TempDir home;
  for (const char* n : {"FILESA.CUR", "FILESB.CUR", "FILESA.VGA", "FILESB.VGA", "FLINTVAL.EXE"}) game.write(n, "data");
  const NoDisplayCase cases[] = {
      {"folder check", false, "", 0, "Game files found in ", false},
      {"play", true, "", 1, "", true},
      {"play on a named dummy driver", true, "dummy", -1, "video: driver dummy\n", false},
  };
  for (const NoDisplayCase& c : cases) {
    std::vector<std::string> args = {"--game-dir", game.path().string(), "--no-config"};
    if (c.play) args.emplace_back("--play");
    const auto start = std::chrono::steady_clock::now();
    // Standard input is /dev/null and the output goes to files: no stream is a terminal.
    const auto r = testkit::run_program(VARDOKE_BIN, args,
                                        {{"DISPLAY", ""},
                                         {"WAYLAND_DISPLAY", ""},
                                         {"SDL_VIDEODRIVER", c.driver},
                                         {"SDL_AUDIODRIVER", "dummy"},
                                         {"HOME", home.path().string()},
                                         {"XDG_CONFIG_HOME", (home.path() / "config").string()},
                                         {"XDG_CACHE_HOME", (home.path() / "cache").string()}});
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (c.exit_code >= 0) {
      EXPECT_EQ(r.exit_code, c.exit_code) << c.name << "\n" << r.out << r.err;
    }
    EXPECT_NE(r.out.find(c.out_has), std::string::npos) << c.name << "\n" << r.out;
    const std::size_t at = r.err.find(kNoDisplay);
    EXPECT_EQ(at != std::string::npos, c.says_no_display) << c.name << "\n" << r.err;
    if (c.says_no_display) {
      EXPECT_EQ(r.err.find("video:"), at) << "one line only\n" << r.err;
      EXPECT_EQ(r.err.find("video:", at + 1), std::string::npos) << "one line only\n" << r.err;
    }
    // Not a speed figure: a run that waited for a window nobody sees would never return, and one that
    // polled for it would burn the processor. Processor time and memory are what the run costs
    // whatever else the machine does; the clock's bound is wide so that a loaded two-core machine
    // never fails it.
    if (c.driver[0] == '\0') {
      EXPECT_LT(r.cpu_seconds, 10.0) << c.name;
      EXPECT_LT(r.peak_rss_kb, 300L * 1024) << c.name;
      EXPECT_LT(seconds, 120.0) << c.name;
    }
  }
}

}  // namespace
}  // namespace vardoke
