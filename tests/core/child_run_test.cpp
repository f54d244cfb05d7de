// Work run in a child process of its own: its answer comes back, a SIGTERM or SIGINT while the
// parent waits ends the child with everything it started, instead of the parent, whichever thread
// the signal reaches, and any other end of the parent takes the child and what it started along.
#include "core/child_run.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace vardoke::core {
namespace {

bool write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
    if (wrote <= 0) return false;
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

TEST(ChildRun, TheBodysResultAndOutputComeBack) {
  struct Case {
    int code;
    std::string written;
    std::string received;
  };
  const std::string long_text(100000, 'x');  // more than a pipe holds: the parent empties it as it waits
  const Case cases[] = {
      {0, "", ""},
      {7, "/home/player/games/flv", "/home/player/games/flv"},
      {254, long_text, long_text.substr(0, kMaxChildOutput)},
  };
  for (const Case& c : cases) {
    const ChildEnd end = run_in_child([&c](int out) { return write_all(out, c.written) ? c.code : 99; });
    EXPECT_EQ(ChildEnd::Kind::Exited, end.kind) << c.code;
    EXPECT_EQ(c.code, end.code);
    EXPECT_EQ(c.received, end.output) << c.code;
  }
}

TEST(ChildRun, ABodyThatThrowsOrDiesIsToldApart) {
  const ChildEnd threw = run_in_child([](int) -> int { throw std::runtime_error("no display"); });
  EXPECT_EQ(ChildEnd::Kind::Exited, threw.kind);
  EXPECT_EQ(kChildThrew, threw.code);
  const ChildEnd died = run_in_child([](int) {
    std::raise(SIGKILL);
    return 0;
  });
  EXPECT_EQ(ChildEnd::Kind::Failed, died.kind);
}

// The child starts a grandchild of its own, as the box libraries do, hands both ids back and asks its
// parent to stop. The test process adopts orphans, so it can see how the grandchild ended.
TEST(ChildRun, AStopEndsTheChildAndWhatItStartedAndNotTheParent) {
  ASSERT_EQ(0, prctl(PR_SET_CHILD_SUBREAPER, 1));
  for (const int stop : {SIGTERM, SIGINT}) {
    const ChildEnd end = run_in_child([stop](int out) {
      const pid_t grandchild = fork();
      if (grandchild == 0) {
        alarm(30);  // gone by itself at the latest then, should the stop not reach it
        for (;;) pause();
      }
      if (!write_all(out, std::to_string(getpid()) + " " + std::to_string(grandchild))) return 1;
      kill(getppid(), stop);
      for (;;) pause();
    });
    ASSERT_EQ(ChildEnd::Kind::Stopped, end.kind) << stop;
    pid_t child = 0, grandchild = 0;
    ASSERT_EQ(2, std::sscanf(end.output.c_str(), "%d %d", &child, &grandchild)) << end.output;
    // The child was reaped by the parent.
    EXPECT_EQ(-1, kill(child, 0));
    int status = 0;
    ASSERT_EQ(grandchild, waitpid(grandchild, &status, 0));
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(SIGKILL, WTERMSIG(status)) << stop;
  }
  prctl(PR_SET_CHILD_SUBREAPER, 0);
}

TEST(ChildRun, AnIgnoredSignalIsNoStop) {
  struct sigaction ignoring {}, earlier {};
  ignoring.sa_handler = SIG_IGN;
  sigemptyset(&ignoring.sa_mask);
  sigaction(SIGTERM, &ignoring, &earlier);
  const ChildEnd end = run_in_child([](int) {
    kill(getppid(), SIGTERM);
    return 3;
  });
  sigaction(SIGTERM, &earlier, nullptr);
  EXPECT_EQ(ChildEnd::Kind::Exited, end.kind);
  EXPECT_EQ(3, end.code);
}

// A stop the kernel gives to another thread than the waiting one still ends the wait as a stop (it
// would otherwise end the whole process by its default action there).
TEST(ChildRun, AStopGivenToAnotherThreadEndsTheWait) {
  std::mutex mutex;
  std::condition_variable told;
  bool done = false;
  std::atomic<pid_t> other{0};
  std::thread thread([&] {
    other = static_cast<pid_t>(syscall(SYS_gettid));
    std::unique_lock lock(mutex);
    told.wait(lock, [&done] { return done; });
  });
  while (other.load() == 0) std::this_thread::yield();
  const pid_t parent = getpid();
  const pid_t thread_id = other.load();
  const ChildEnd end = run_in_child([parent, thread_id](int) {
    syscall(SYS_tgkill, parent, thread_id, SIGTERM);
    for (;;) pause();
    return 0;
  });
  {
    std::lock_guard lock(mutex);
    done = true;
  }
  told.notify_one();
  thread.join();
  EXPECT_EQ(ChildEnd::Kind::Stopped, end.kind);
}

// The parent is a process of its own here, ended by each signal that does not ask it to stop (a crash
// among them) while its child and a grandchild run. The test process adopts the orphans and sees
// both ended, by the child's taking its group down.
TEST(ChildRun, TheChildAndWhatItStartedGoWithTheParentHoweverItEnds) {
  ASSERT_EQ(0, prctl(PR_SET_CHILD_SUBREAPER, 1));
  for (const int ending : {SIGHUP, SIGQUIT, SIGKILL, SIGSEGV}) {
    int report[2];
    ASSERT_EQ(0, pipe(report));
    const pid_t parent = fork();
    ASSERT_GE(parent, 0);
    if (parent == 0) {
      close(report[0]);
      const rlimit no_core{0, 0};
      setrlimit(RLIMIT_CORE, &no_core);
      std::signal(ending, SIG_DFL);
      const int report_fd = report[1];
      (void)run_in_child([report_fd](int) {
        const pid_t grandchild = fork();
        if (grandchild == 0) {
          alarm(30);  // gone by itself at the latest then, should the end not reach it
          for (;;) pause();
        }
        (void)!write_all(report_fd, std::to_string(getpid()) + " " + std::to_string(grandchild) + "\n");
        for (;;) pause();
        return 0;
      });
      _exit(0);
    }
    close(report[1]);
    char text[64] = {};
    pollfd ready{report[0], POLLIN, 0};
    ASSERT_EQ(1, poll(&ready, 1, 60'000)) << ending;
    ASSERT_GT(read(report[0], text, sizeof text - 1), 0) << ending;
    close(report[0]);
    pid_t child = 0, grandchild = 0;
    ASSERT_EQ(2, std::sscanf(text, "%d %d", &child, &grandchild)) << text;
    kill(parent, ending);
    int status = 0;
    ASSERT_EQ(parent, waitpid(parent, &status, 0));
    ASSERT_TRUE(WIFSIGNALED(status)) << ending;
    EXPECT_EQ(ending, WTERMSIG(status));
    // Both become the test's children once the parent is gone; each must end, killed.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (const pid_t orphan : {child, grandchild}) {
      pid_t reaped = 0;
      while (reaped != orphan && std::chrono::steady_clock::now() < limit) {
        reaped = waitpid(orphan, &status, WNOHANG);
        if (reaped != orphan) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      ASSERT_EQ(orphan, reaped) << "signal " << ending << ": still running";
      ASSERT_TRUE(WIFSIGNALED(status));
      EXPECT_EQ(SIGKILL, WTERMSIG(status)) << ending;
    }
  }
  prctl(PR_SET_CHILD_SUBREAPER, 0);
}

}  // namespace
}  // namespace vardoke::core
