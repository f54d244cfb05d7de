#include "core/child_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <iterator>
#include <mutex>

#include "core/stop_request.h"

namespace vardoke::core {
namespace {

// How long the parent waits at most before it looks at the child again: a lost wake-up costs no more.
constexpr int kLookMilliseconds = 100;

// The signal the kernel sends the child when the parent has ended; its handler ends the child's group.
// Nothing else sends it, and a program the child starts gets it back at its default.
constexpr int kParentGone = SIGUSR1;

// The signals the wait catches besides the stops: SIGCHLD wakes it when the child ends.
constexpr int kMaxCaught = static_cast<int>(std::size(kStopSignals)) + 1;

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

// The pipe through which a caught signal reaches the waiting thread. Made once and kept open for the
// life of the process: a handler still running in another thread as a wait ends must never write into
// a descriptor that was closed and handed out again.
struct SignalPipe {
  int read_end = -1;
  std::atomic<int> write_end{-1};
};
SignalPipe g_signals;
std::mutex g_one_wait;

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the pipe's descriptor");

extern "C" void pass_signal(int signal_number) {
  const int saved = errno;
  const unsigned char number = static_cast<unsigned char>(signal_number);
  const int fd = g_signals.write_end.load(std::memory_order_relaxed);
  if (fd >= 0) (void)!write(fd, &number, 1);  // a full pipe already holds a wake-up
  errno = saved;
}

// Ends the child and everything it started. Only a group of its own is ended whole: were the child
// still in the program's group, that group could hold other programs (the rest of a shell pipeline).
void end_own_group() {
  if (getpgrp() == getpid()) kill(0, SIGKILL);
  kill(getpid(), SIGKILL);
}

extern "C" void parent_gone(int) { end_own_group(); }

bool make_signal_pipe() {
  if (g_signals.read_end >= 0) return true;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  g_signals.read_end = fds[0];
  g_signals.write_end.store(fds[1]);
  return true;
}

// Takes what the signal pipe holds: whether a stop signal was among it.
bool take_signals(const sigset_t& stops) {
  bool stop = false;
  unsigned char numbers[64];
  for (;;) {
    const ssize_t got = read(g_signals.read_end, numbers, sizeof numbers);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return stop;
    for (ssize_t i = 0; i < got; ++i) stop = stop || sigismember(&stops, numbers[i]) == 1;
  }
}

// Reads what the pipe holds now, keeping at most kMaxChildOutput bytes; false at its end.
bool drain(int fd, std::string& out) {
  char buffer[1024];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
      const std::size_t room = kMaxChildOutput - std::min(out.size(), kMaxChildOutput);
      out.append(buffer, std::min(room, static_cast<std::size_t>(got)));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
}

// The handlers the wait puts in place, and what they replaced.
class CaughtSignals {
 public:
  explicit CaughtSignals(const sigset_t& caught) {
    struct sigaction passing {};
    passing.sa_handler = pass_signal;
    passing.sa_flags = SA_RESTART | SA_NOCLDSTOP;  // other threads' calls go on undisturbed
    sigemptyset(&passing.sa_mask);
    for (int number = 1; number < NSIG && count_ < kMaxCaught; ++number) {
      if (sigismember(&caught, number) != 1) continue;
      if (sigaction(number, &passing, &earlier_[count_].action) != 0) continue;
      earlier_[count_++].number = number;
    }
  }
  ~CaughtSignals() { put_back(); }
  CaughtSignals(const CaughtSignals&) = delete;
  CaughtSignals& operator=(const CaughtSignals&) = delete;

  void put_back() {
    for (int i = 0; i < count_; ++i) sigaction(earlier_[i].number, &earlier_[i].action, nullptr);
    count_ = 0;
  }
  // In the child: what it runs gets the signals as a fresh process would.
  void set_defaults() const {
    for (int i = 0; i < count_; ++i) std::signal(earlier_[i].number, SIG_DFL);
  }

 private:
  struct Earlier {
    int number = 0;
    struct sigaction action {};
  };
  Earlier earlier_[kMaxCaught];
  int count_ = 0;
};

[[noreturn]] void run_child(const std::function<int(int)>& body, int out_fd, pid_t parent,
                            const CaughtSignals& caught, sigset_t mask) {
  setpgid(0, 0);
  caught.set_defaults();
  // The program ignores SIGPIPE and SIGXFSZ for its own writes; the helper programs a box starts
  // (and inherit from here) get the usual ones.
  for (const int signal_number : {SIGPIPE, SIGXFSZ}) std::signal(signal_number, SIG_DFL);
  // A group of its own is in the background of a terminal, where output or input would stop it.
  std::signal(SIGTTOU, SIG_IGN);
  std::signal(SIGTTIN, SIG_IGN);
  struct sigaction gone {};
  gone.sa_handler = parent_gone;
  sigemptyset(&gone.sa_mask);
  sigaction(kParentGone, &gone, nullptr);
  prctl(PR_SET_PDEATHSIG, kParentGone);
  // The parent may have ended before the kernel was asked to tell: then it never will.
  if (getppid() != parent) end_own_group();
  sigdelset(&mask, kParentGone);
  pthread_sigmask(SIG_SETMASK, &mask, nullptr);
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

// Waits for the child, emptying its output, until it ends or a stop signal comes.
ChildEnd wait_for(pid_t child, int out_fd, const sigset_t& stops) {
  ChildEnd end;
  int status = 0;
  bool out_open = true;
  for (;;) {
    pollfd fds[2] = {{g_signals.read_end, POLLIN, 0}, {out_fd, POLLIN, 0}};
    poll(fds, out_open ? 2 : 1, kLookMilliseconds);
    if (out_open) out_open = drain(out_fd, end.output);
    if (take_signals(stops)) {
      end_group(child, status);
      end.kind = ChildEnd::Kind::Stopped;
      return end;
    }
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) break;
    if (done < 0 && errno != EINTR) {
      end_group(child, status);
      return {};
    }
  }
  if (out_open) drain(out_fd, end.output);
  if (!WIFEXITED(status)) return {};
  end.kind = ChildEnd::Kind::Exited;
  end.code = WEXITSTATUS(status);
  return end;
}

}  // namespace

ChildEnd run_in_child(const std::function<int(int out_fd)>& body) {
  const std::lock_guard one_wait(g_one_wait);
  if (!make_signal_pipe()) return {};
  sigset_t stops;
  sigemptyset(&stops);
  for (const int signal_number : kStopSignals) {
    if (!signal_ignored(signal_number)) sigaddset(&stops, signal_number);
  }
  sigset_t caught_set = stops;
  sigaddset(&caught_set, SIGCHLD);
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return {};
  OwnedFd read_end(fds[0]);
  OwnedFd write_end(fds[1]);
  fcntl(read_end.get(), F_SETFL, fcntl(read_end.get(), F_GETFL) | O_NONBLOCK);

  (void)take_signals(stops);  // what a handler wrote as an earlier wait ended
  // An ignored SIGCHLD would have the child reaped before its end could be read: caught, it is not.
  CaughtSignals caught(caught_set);
  // No signal runs a handler in this thread between the fork and the child's own set-up.
  sigset_t all;
  sigset_t earlier_mask;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &earlier_mask);
  std::fflush(nullptr);
  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child == 0) {
    read_end.reset();
    run_child(body, write_end.get(), parent, caught, earlier_mask);
  }
  // This thread takes the caught signals while it waits, whatever it held back before.
  sigset_t waiting_mask = earlier_mask;
  for (int number = 1; number < NSIG; ++number) {
    if (sigismember(&caught_set, number) == 1) sigdelset(&waiting_mask, number);
  }
  pthread_sigmask(SIG_SETMASK, &waiting_mask, nullptr);
  write_end.reset();
  ChildEnd end;
  if (child > 0) {
    // Made here too, so that the group exists whenever the parent ends it.
    setpgid(child, child);
    end = wait_for(child, read_end.get(), stops);
  }
  caught.put_back();
  pthread_sigmask(SIG_SETMASK, &earlier_mask, nullptr);
  // A quit that came as the child ended is still a quit.
  if (take_signals(stops) && child > 0) end.kind = ChildEnd::Kind::Stopped;
  return end;
}

}  // namespace vardoke::core
