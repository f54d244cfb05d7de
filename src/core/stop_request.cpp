#include "core/stop_request.h"

#include <csignal>
#include <iterator>

namespace vardoke::core {
namespace {

constexpr int kWatchedCount = static_cast<int>(std::size(kStopSignals));

volatile std::sig_atomic_t g_noted = 0;
// Loading runs on the main thread; nested watches (a loader called by a loader) share the outer one.
int g_depth = 0;
struct sigaction g_earlier[kWatchedCount];
bool g_installed[kWatchedCount] = {};

extern "C" void note_signal(int signal_number) { g_noted = signal_number; }

}  // namespace

bool signal_ignored(int signal_number) {
  struct sigaction current {};
  if (sigaction(signal_number, nullptr, &current) != 0) return false;
  return !(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN;
}

StopWatch::StopWatch() {
  if (g_depth++ > 0) return;
  g_noted = 0;
  for (int i = 0; i < kWatchedCount; ++i) {
    g_installed[i] = false;
    // A signal the process ignores stays ignored.
    if (signal_ignored(kStopSignals[i])) continue;
    struct sigaction noting {};
    noting.sa_handler = note_signal;
    sigemptyset(&noting.sa_mask);
    if (sigaction(kStopSignals[i], &noting, &g_earlier[i]) == 0) g_installed[i] = true;
  }
}

StopWatch::~StopWatch() {
  if (--g_depth > 0) return;
  for (int i = 0; i < kWatchedCount; ++i) {
    if (g_installed[i]) sigaction(kStopSignals[i], &g_earlier[i], nullptr);
    g_installed[i] = false;
  }
  const int noted = g_noted;
  g_noted = 0;
  if (noted != 0) std::raise(noted);
}

bool stop_requested() { return g_noted != 0; }

}  // namespace vardoke::core
