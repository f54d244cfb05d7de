// Work run in a child process of its own: its answer comes back, and a SIGTERM or SIGINT while the
// parent waits ends the child with everything it started, instead of the parent.
#include "core/child_run.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <string>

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

}  // namespace
}  // namespace vardoke::core
