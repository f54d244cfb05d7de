#pragma once
// Runs a program with arguments and extra environment, capturing its exit code, stdout and stderr.
#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vardoke::testkit {

struct ProgramResult {
  int exit_code = -1;
  std::string out;
  std::string err;
  // What the program and the children it waited for cost: processor time (user and system), which a
  // loaded machine does not stretch as it stretches the time on the clock, and the peak resident size.
  double cpu_seconds = 0;
  long peak_rss_kb = 0;
  bool timed_out = false;  // the program had not ended within the time limit and was killed
};

// `file_size_limit` (bytes, 0 for none) is the RLIMIT_FSIZE the program starts with: no file it
// writes may grow past it. Its output is then captured through pipes, which the limit leaves whole.
// `time_limit` (0 for none): a program that has not ended by then is killed, and `timed_out` says so,
// so that a hang fails its own test with what the program said instead of the whole test binary.
ProgramResult run_program(const std::string& program, const std::vector<std::string>& args,
                          const std::vector<std::pair<std::string, std::string>>& env = {},
                          const std::string& working_dir = {}, std::uint64_t file_size_limit = 0,
                          std::chrono::milliseconds time_limit = {});

}  // namespace vardoke::testkit
