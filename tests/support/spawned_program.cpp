/*
 * Starts a program with fork and execv, with stdin from /dev/null and stdout and stderr in one
 * truncated file, then polls it with a waitpid that never blocks until it is reaped. The
 * destructor kills and reaps a child that is still running. process_gone reads the /proc stat line
 * of any pid, not only one started here.
 */
#include "support/spawned_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace vardoke::testkit {

SpawnedProgram::SpawnedProgram(const std::string& program, const std::vector<std::string>& args, const Env& extra,
                               const std::filesystem::path& out_file) {
  // Everything the child needs is made before the fork: after it the child only calls what is safe there.
  std::vector<std::string> owned_args{program};
  owned_args.insert(owned_args.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : owned_args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // O_CLOEXEC keeps this descriptor out of the executed program; the copies dup2 makes on 1 and 2
  // do not carry the flag, so the output still reaches the file.
  const int out = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // No child exists here and pid_ stays -1, so started() is false; a failed fork stores -1 the
  // same way.
  if (out < 0) return;
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    if (in < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0) _exit(127);
    for (const auto& [name, value] : extra) setenv(name.c_str(), value.c_str(), 1);
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out);
  pid_ = pid;
}

SpawnedProgram::~SpawnedProgram() {
  if (pid_ > 0 && !ended_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

bool SpawnedProgram::ended() {
  if (ended_) return true;
  if (pid_ <= 0) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
  ended_ = true;
  // A child killed by SIGKILL (9) gives 137.
  exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return true;
}

void SpawnedProgram::signal(int number) const {
  if (pid_ > 0 && !ended_) kill(pid_, number);
}

bool process_gone(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  // "pid (comm) S ...": the state follows the last closing parenthesis.
  const std::size_t close = line.rfind(')');
  // A missing stat file counts as gone; otherwise only the state letter Z, a process that has
  // ended but is not yet reaped, does.
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

}  // namespace vardoke::testkit
