#include "support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/temp_dir.h"

namespace vardoke::testkit {
namespace {

// Reads what is in the pipe now without waiting; false at its end.
bool drain(int fd, std::string& into) {
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      into.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
}

// Under a file-size limit the output goes through pipes, which the limit does not cut short (it would
// cut a capture file as it cuts the program's own files). They are read while the program runs and
// until it has ended; a child it left running with the pipes open does not hold the wait.
using Clock = std::chrono::steady_clock;

// No time limit.
constexpr Clock::time_point kNoDeadline = Clock::time_point::max();

// Kills the program when the deadline has passed; true when it did.
bool kill_when_late(pid_t pid, Clock::time_point deadline, ProgramResult& r) {
  if (deadline == kNoDeadline || Clock::now() < deadline || r.timed_out) return false;
  kill(pid, SIGKILL);
  r.timed_out = true;
  return true;
}

pid_t wait_reading(pid_t pid, int out_fd, int err_fd, int& status, rusage& usage, ProgramResult& r,
                   Clock::time_point deadline) {
  for (const int fd : {out_fd, err_fd}) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  bool out_open = true;
  bool err_open = true;
  for (;;) {
    pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
    poll(fds, 2, 50);
    if (out_open) out_open = drain(out_fd, r.out);
    if (err_open) err_open = drain(err_fd, r.err);
    const pid_t done = wait4(pid, &status, WNOHANG, &usage);
    if (done == pid) {
      if (out_open) drain(out_fd, r.out);
      if (err_open) drain(err_fd, r.err);
      return done;
    }
    if (done < 0 && errno != EINTR) return done;
    kill_when_late(pid, deadline, r);
  }
}

// Waits for the program's end, or for the deadline (then kills it and waits for that end). A process
// descriptor wakes the wait at the end itself; where there is none, the wait looks every 20 ms.
pid_t wait_until(pid_t pid, int& status, rusage& usage, ProgramResult& r, Clock::time_point deadline) {
  if (deadline == kNoDeadline) {
    for (;;) {
      const pid_t done = wait4(pid, &status, 0, &usage);
      if (done >= 0 || errno != EINTR) return done;
    }
  }
  const int process = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  for (;;) {
    const pid_t done = wait4(pid, &status, WNOHANG, &usage);
    if (done != 0 && !(done < 0 && errno == EINTR)) {
      if (process >= 0) close(process);
      return done;
    }
    if (kill_when_late(pid, deadline, r)) continue;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    const int wait_ms = r.timed_out ? 20 : static_cast<int>(std::clamp<long long>(left, 1, process >= 0 ? 60000 : 20));
    pollfd fd{process, POLLIN, 0};
    if (process >= 0) {
      poll(&fd, 1, wait_ms);
    } else {
      poll(nullptr, 0, wait_ms);
    }
  }
}

}  // namespace

ProgramResult run_program(const std::string& program, const std::vector<std::string>& args,
                          const std::vector<std::pair<std::string, std::string>>& env,
                          const std::string& working_dir, std::uint64_t file_size_limit,
                          std::chrono::milliseconds time_limit) {
  const Clock::time_point deadline = time_limit.count() > 0 ? Clock::now() + time_limit : kNoDeadline;
  TempDir capture;
  const auto out_path = capture.path() / "out";
  const auto err_path = capture.path() / "err";
  const bool piped = file_size_limit != 0;
  int out_pipe[2] = {-1, -1};
  int err_pipe[2] = {-1, -1};
  if (piped && (pipe2(out_pipe, O_CLOEXEC) != 0 || pipe2(err_pipe, O_CLOEXEC) != 0)) {
    throw std::runtime_error("pipe failed");
  }
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    int in = open("/dev/null", O_RDONLY);
    int out = piped ? out_pipe[1] : open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = piped ? err_pipe[1] : open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
    if (!working_dir.empty() && chdir(working_dir.c_str()) != 0) _exit(127);
    if (file_size_limit != 0) {
      const rlimit limit{file_size_limit, file_size_limit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  ProgramResult r;
  if (piped) {
    close(out_pipe[1]);
    close(err_pipe[1]);
    const pid_t waited = wait_reading(pid, out_pipe[0], err_pipe[0], status, usage, r, deadline);
    close(out_pipe[0]);
    close(err_pipe[0]);
    if (waited < 0) throw std::runtime_error("wait for the program failed");
  } else if (wait_until(pid, status, usage, r, deadline) < 0) {
    throw std::runtime_error("wait for the program failed");
  }
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  r.cpu_seconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  r.peak_rss_kb = usage.ru_maxrss;
  if (!piped) {
    r.out = read_text_file(out_path);
    r.err = read_text_file(err_path);
  }
  return r;
}

}  // namespace vardoke::testkit
