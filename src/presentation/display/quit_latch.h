#pragma once
// The run's one stop rule. A window close, or a SIGTERM or SIGINT (which SDL turns into a close),
// latches a flag as the close enters the event queue, whoever drains it afterwards; every screen
// loop, blocking sequence and the session ask `quit_latched()`, so no screen can swallow a close
// and carry on to the next one. The flag is process-wide because the event watch that sets it is.
namespace vardoke::presentation {

// Watches the event queue for closes while it lives; the latch is clear when it begins and ends. Made once the video
// subsystem is up (SDL forgets its event watches when it shuts down), owned by the session.
class QuitLatch {
 public:
  QuitLatch();
  ~QuitLatch();
  QuitLatch(const QuitLatch&) = delete;
  QuitLatch& operator=(const QuitLatch&) = delete;
};

// True from a close seen while a `QuitLatch` lives (or `latch_quit` called then) until it ends.
[[nodiscard]] bool quit_latched();

// Latches without an event (while a `QuitLatch` lives): a stop noticed elsewhere, such as a signal
// while a level was loading.
void latch_quit();

}  // namespace vardoke::presentation
