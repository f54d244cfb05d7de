#include "core/stop_request.h"

#include <gtest/gtest.h>

#include <csignal>

namespace vardoke::core {
namespace {

volatile std::sig_atomic_t g_delivered = 0;
extern "C" void count_delivery(int) { g_delivered = g_delivered + 1; }

// Puts a counting handler in place of the signal's disposition for one test.
class CountedSignal {
 public:
  explicit CountedSignal(int signal_number) : signal_(signal_number) {
    g_delivered = 0;
    struct sigaction counting {};
    counting.sa_handler = count_delivery;
    sigemptyset(&counting.sa_mask);
    sigaction(signal_, &counting, &earlier_);
  }
  ~CountedSignal() { sigaction(signal_, &earlier_, nullptr); }

 private:
  int signal_;
  struct sigaction earlier_ {};
};

TEST(StopWatch, NotesTheSignalAndHandsItOnWhenTheOutermostWatchEnds) {
  for (const int signal_number : {SIGTERM, SIGINT}) {
    const CountedSignal counted(signal_number);
    {
      const StopWatch outer;
      EXPECT_FALSE(stop_requested());
      {
        const StopWatch inner;
        std::raise(signal_number);
        EXPECT_TRUE(stop_requested());
      }
      // The inner watch hands nothing on: the load it belongs to is still inside the outer one.
      EXPECT_EQ(g_delivered, 0);
      EXPECT_TRUE(stop_requested());
    }
    EXPECT_EQ(g_delivered, 1) << signal_number;
    EXPECT_FALSE(stop_requested());
  }
}

TEST(StopWatch, AnIgnoredSignalIsNoRequestToStop) {
  struct sigaction ignoring {}, earlier {};
  ignoring.sa_handler = SIG_IGN;
  sigemptyset(&ignoring.sa_mask);
  sigaction(SIGTERM, &ignoring, &earlier);
  {
    const StopWatch watch;
    std::raise(SIGTERM);
    EXPECT_FALSE(stop_requested());
  }
  sigaction(SIGTERM, &earlier, nullptr);
}

}  // namespace
}  // namespace vardoke::core
