#pragma once
// Runs a program with arguments and extra environment, capturing its exit code, stdout and stderr.
#include <string>
#include <utility>
#include <vector>

namespace vardoke::testkit {

struct ProgramResult {
  int exit_code = -1;
  std::string out;
  std::string err;
};

ProgramResult run_program(const std::string& program, const std::vector<std::string>& args,
                          const std::vector<std::pair<std::string, std::string>>& env = {},
                          const std::string& working_dir = {});

}  // namespace vardoke::testkit
