#pragma once
// A program started in the background with extra environment, its stdout and stderr in one file, for
// tests that act on it while it runs (send it a signal, watch what it started). It dumps no core. A
// program still running when the object goes is killed and reaped.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/headless_env.h"

namespace vardoke::testkit {

class SpawnedProgram {
 public:
  SpawnedProgram(const std::string& program, const std::vector<std::string>& args, const Env& extra,
                 const std::filesystem::path& out_file);
  ~SpawnedProgram();
  SpawnedProgram(const SpawnedProgram&) = delete;
  SpawnedProgram& operator=(const SpawnedProgram&) = delete;

  [[nodiscard]] bool started() const { return pid_ > 0; }
  [[nodiscard]] pid_t pid() const { return pid_; }
  // Whether it has ended, reaping it then; never waits.
  bool ended();
  void signal(int number) const;
  // Its exit code, or 128 + the signal that ended it, once `ended`; -1 before.
  [[nodiscard]] int exit_code() const { return exit_code_; }

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
  int exit_code_ = -1;
};

// Whether the process is gone: no such process, or one that has ended and waits to be reaped.
bool process_gone(pid_t pid);

}  // namespace vardoke::testkit
