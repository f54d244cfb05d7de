#pragma once
// Loading that notices a request to stop. Inside a `StopWatch` a SIGTERM or SIGINT is only noted, so
// the loader can check `stop_requested()` between its steps and give up at once instead of finishing
// first; when the outermost watch ends, the earlier handlers are put back and a noted signal is raised
// again, so that it has the effect it would have had (the default ends the process, a window's
// handler turns it into a close).
#include <csignal>

namespace vardoke::core {

// The signals that ask the program to stop.
inline constexpr int kStopSignals[] = {SIGTERM, SIGINT};

// Whether the process ignores the signal: an ignored stop signal is no request to stop.
bool signal_ignored(int signal_number);

class StopWatch {
 public:
  StopWatch();
  ~StopWatch();
  StopWatch(const StopWatch&) = delete;
  StopWatch& operator=(const StopWatch&) = delete;
};

// True when a signal was noted since the outermost watch began (never outside a watch).
bool stop_requested();

}  // namespace vardoke::core
