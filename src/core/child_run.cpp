#include "core/child_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>

#include "core/stop_request.h"

namespace vardoke::core {
namespace {

// How long the parent sleeps at most before it empties the child's output again: a body that writes
// more than a pipe holds is not left blocked for long.
constexpr long kDrainNanoseconds = 100'000'000;

// Closes the descriptor when the scope ends.
class OwnedFd {
 public:
  explicit OwnedFd(int fd) : fd_(fd) {}
  ~OwnedFd() {
    if (fd_ >= 0) close(fd_);
  }
  OwnedFd(const OwnedFd&) = delete;
  OwnedFd& operator=(const OwnedFd&) = delete;
  [[nodiscard]] int get() const { return fd_; }
  void reset() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// Reads what the pipe holds now, keeping at most kMaxChildOutput bytes.
void drain(int fd, std::string& out) {
  char buffer[1024];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
      const std::size_t room = kMaxChildOutput - std::min(out.size(), kMaxChildOutput);
      out.append(buffer, std::min(room, static_cast<std::size_t>(got)));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    return;  // nothing more for now, the end, or an error
  }
}

// Takes one pending signal of `set`, waiting up to `nanoseconds` for it; the signal, or 0.
int take_signal(const sigset_t& set, long nanoseconds) {
  const timespec wait{0, nanoseconds};
  const int got = sigtimedwait(&set, nullptr, &wait);
  return got > 0 ? got : 0;
}

[[noreturn]] void run_child(const std::function<int(int)>& body, int out_fd, const sigset_t& earlier_mask) {
  setpgid(0, 0);
  // The program ignores SIGPIPE and SIGXFSZ for its own writes; the helper programs a box starts
  // (and inherit from here) get the usual ones.
  for (const int signal_number : {SIGTERM, SIGINT, SIGCHLD, SIGPIPE, SIGXFSZ}) std::signal(signal_number, SIG_DFL);
  // A group of its own is in the background of a terminal, where output or input would stop it.
  std::signal(SIGTTOU, SIG_IGN);
  std::signal(SIGTTIN, SIG_IGN);
  pthread_sigmask(SIG_SETMASK, &earlier_mask, nullptr);
  int code = kChildThrew;
  try {
    code = body(out_fd) & 0xFF;
  } catch (...) {
  }
  _exit(code);
}

void end_group(pid_t child, int& status) {
  kill(-child, SIGKILL);
  kill(child, SIGKILL);  // in case the group could not be made
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

ChildEnd fork_and_wait(const std::function<int(int)>& body, const sigset_t& stops, const sigset_t& waited,
                       const sigset_t& earlier_mask) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return {};
  OwnedFd read_end(fds[0]);
  OwnedFd write_end(fds[1]);
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return {};
  if (child == 0) {
    read_end.reset();
    run_child(body, write_end.get(), earlier_mask);
  }
  write_end.reset();
  // Made here too, so that the group exists whenever the parent ends it.
  setpgid(child, child);
  fcntl(read_end.get(), F_SETFL, fcntl(read_end.get(), F_GETFL) | O_NONBLOCK);

  ChildEnd end;
  int status = 0;
  for (;;) {
    drain(read_end.get(), end.output);
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) break;
    if (done < 0 && errno != EINTR) return {};
    const int got = take_signal(waited, kDrainNanoseconds);
    if (got != 0 && sigismember(&stops, got) == 1) {
      end_group(child, status);
      end.kind = ChildEnd::Kind::Stopped;
      break;
    }
  }
  drain(read_end.get(), end.output);
  // A quit that came as the child ended is still a quit.
  if (take_signal(stops, 0) != 0) end.kind = ChildEnd::Kind::Stopped;
  if (end.kind == ChildEnd::Kind::Stopped) {
    // A second signal must not end the process once the signals are let through again.
    while (take_signal(stops, 0) != 0) {
    }
    return end;
  }
  if (!WIFEXITED(status)) return {};
  end.kind = ChildEnd::Kind::Exited;
  end.code = WEXITSTATUS(status);
  return end;
}

}  // namespace

ChildEnd run_in_child(const std::function<int(int out_fd)>& body) {
  sigset_t stops;
  sigemptyset(&stops);
  for (const int signal_number : kStopSignals) {
    if (!signal_ignored(signal_number)) sigaddset(&stops, signal_number);
  }
  sigset_t waited = stops;
  sigaddset(&waited, SIGCHLD);
  // An ignored SIGCHLD would have the child reaped before its end could be read.
  struct sigaction child_default {}, earlier_child {};
  child_default.sa_handler = SIG_DFL;
  sigemptyset(&child_default.sa_mask);
  sigaction(SIGCHLD, &child_default, &earlier_child);
  // Blocked, the signals wait for the loop to take them: none is lost between two looks.
  sigset_t earlier_mask;
  pthread_sigmask(SIG_BLOCK, &waited, &earlier_mask);
  ChildEnd end = fork_and_wait(body, stops, waited, earlier_mask);
  pthread_sigmask(SIG_SETMASK, &earlier_mask, nullptr);
  sigaction(SIGCHLD, &earlier_child, nullptr);
  return end;
}

}  // namespace vardoke::core
