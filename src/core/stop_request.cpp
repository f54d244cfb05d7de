#include "core/stop_request.h"

#include <csignal>

namespace vardoke::core {
namespace {

constexpr int kWatchedSignals[] = {SIGTERM, SIGINT};
constexpr int kWatchedCount = static_cast<int>(sizeof(kWatchedSignals) / sizeof(kWatchedSignals[0]));

volatile std::sig_atomic_t g_noted = 0;
// Loading runs on the main thread; nested watches (a loader called by a loader) share the outer one.
int g_depth = 0;
struct sigaction g_earlier[kWatchedCount];
bool g_installed[kWatchedCount] = {};

extern "C" void note_signal(int signal_number) { g_noted = signal_number; }

}  // namespace

StopWatch::StopWatch() {
  if (g_depth++ > 0) return;
  g_noted = 0;
  for (int i = 0; i < kWatchedCount; ++i) {
    g_installed[i] = false;
    struct sigaction earlier {};
    if (sigaction(kWatchedSignals[i], nullptr, &earlier) != 0) continue;
    // A signal the process ignores stays ignored: it is no request to stop.
    if (!(earlier.sa_flags & SA_SIGINFO) && earlier.sa_handler == SIG_IGN) continue;
    struct sigaction noting {};
    noting.sa_handler = note_signal;
    sigemptyset(&noting.sa_mask);
    if (sigaction(kWatchedSignals[i], &noting, &g_earlier[i]) == 0) g_installed[i] = true;
  }
}

StopWatch::~StopWatch() {
  if (--g_depth > 0) return;
  for (int i = 0; i < kWatchedCount; ++i) {
    if (g_installed[i]) sigaction(kWatchedSignals[i], &g_earlier[i], nullptr);
    g_installed[i] = false;
  }
  const int noted = g_noted;
  g_noted = 0;
  if (noted != 0) std::raise(noted);
}

bool stop_requested() { return g_noted != 0; }

}  // namespace vardoke::core
