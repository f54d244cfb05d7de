// The folder picker goes with the program however the program ends: a stand-in picker that never
// answers is up when the program gets each signal, and must be gone soon after. A SIGTERM is a quit
// (exit code 0); the others end the program as they do anywhere else. The times from the signal to
// the program's end and to the picker's are printed for each.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "support/desktop_helpers.h"
#include "support/spawned_program.h"
#include "support/temp_dir.h"

namespace vardoke {
namespace {

using Clock = std::chrono::steady_clock;

// Generous bounds, for loaded machines and the sanitizer tree: the picker is gone within milliseconds.
constexpr auto kReachLimit = std::chrono::seconds(120);
constexpr auto kEndLimit = std::chrono::seconds(30);

struct EndCase {
  const char* name;
  int signal_number;
  int exit_code;  // 128 + the signal for one that ends the program
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

long long ms_since(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

class PickerLifetime : public ::testing::TestWithParam<EndCase> {};

TEST_P(PickerLifetime, ThePickerGoesWithTheProgram) {
  const EndCase& c = GetParam();
  testkit::TempDir dir;
  std::filesystem::create_directories(dir.path() / "empty");
  const auto pid_file = dir.path() / "picker.pid";
  // The picker says who it is, then waits as a player who never answers.
  const std::string picker = "echo $$ > '" + pid_file.string() + ".tmp' && mv '" + pid_file.string() + ".tmp' '" +
                             pid_file.string() + "'\nexec sleep 600\n";
  testkit::Env env{{"SDL_VIDEODRIVER", "dummy"},
                   {"SDL_AUDIODRIVER", "dummy"},
                   {"HOME", dir.path().string()},
                   {"XDG_CONFIG_HOME", (dir.path() / "cfg").string()},
                   {"VARDOKE_NO_GUI", "0"},
                   {"VARDOKE_FIRSTRUN_ANSWER", "locate"},
                   {"PATH", testkit::helper_path(dir.path() / "helpers", picker)}};
  const testkit::Env no_display = testkit::no_display_env();
  env.insert(env.end(), no_display.begin(), no_display.end());
  const auto out_file = dir.path() / "out.txt";
  testkit::SpawnedProgram program(VARDOKE_BIN, {"--game-dir", (dir.path() / "empty").string(), "--play"}, env, out_file);
  ASSERT_TRUE(program.started());
  const auto reach_by = Clock::now() + kReachLimit;
  while (!std::filesystem::exists(pid_file)) {
    ASSERT_FALSE(program.ended()) << "ended before the picker, code " << program.exit_code() << "\n"
                                  << testkit::read_text_file(out_file);
    ASSERT_LT(Clock::now(), reach_by) << "no picker\n" << testkit::read_text_file(out_file);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const pid_t picker_pid = std::stoi(testkit::read_text_file(pid_file));
  ASSERT_FALSE(testkit::process_gone(picker_pid));

  const auto sent = Clock::now();
  program.signal(c.signal_number);
  while (!program.ended() && Clock::now() - sent < kEndLimit) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  const long long program_ms = ms_since(sent);
  ASSERT_TRUE(program.ended()) << "still running " << program_ms << " ms after the signal";
  while (!testkit::process_gone(picker_pid) && Clock::now() - sent < kEndLimit) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const long long picker_ms = ms_since(sent);
  std::printf("[ PICKER ] %-8s program ended after %lld ms, picker gone after %lld ms\n", c.name, program_ms, picker_ms);
  EXPECT_TRUE(testkit::process_gone(picker_pid)) << "the picker still runs " << picker_ms << " ms after the signal";
  EXPECT_EQ(c.exit_code, program.exit_code()) << testkit::read_text_file(out_file);
}

INSTANTIATE_TEST_SUITE_P(Signals, PickerLifetime,
                         ::testing::Values(EndCase{"SIGTERM", SIGTERM, 0}, EndCase{"SIGHUP", SIGHUP, 128 + SIGHUP},
                                           EndCase{"SIGQUIT", SIGQUIT, 128 + SIGQUIT},
                                           EndCase{"SIGKILL", SIGKILL, 128 + SIGKILL}),
                         [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vardoke
