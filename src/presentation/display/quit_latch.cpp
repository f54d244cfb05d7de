#include "presentation/display/quit_latch.h"

#include <SDL.h>

#include <atomic>

namespace vardoke::presentation {
namespace {

// Set from the event watch, which runs on whichever thread pushes the event.
std::atomic<bool> g_latched{false};
// Only a run that watches can be ended: outside one (tools, tests of single screens) nothing latches.
std::atomic<bool> g_watching{false};

int SDLCALL watch_for_close(void*, SDL_Event* event) {
  if (event != nullptr && event->type == SDL_QUIT) g_latched.store(true, std::memory_order_relaxed);
  return 1;
}

}  // namespace

QuitLatch::QuitLatch() {
  g_latched.store(false, std::memory_order_relaxed);
  g_watching.store(true, std::memory_order_relaxed);
  SDL_AddEventWatch(watch_for_close, nullptr);
}

QuitLatch::~QuitLatch() {
  SDL_DelEventWatch(watch_for_close, nullptr);
  g_watching.store(false, std::memory_order_relaxed);
  g_latched.store(false, std::memory_order_relaxed);
}

bool quit_latched() { return g_latched.load(std::memory_order_relaxed); }

void latch_quit() {
  if (g_watching.load(std::memory_order_relaxed)) g_latched.store(true, std::memory_order_relaxed);
}

}  // namespace vardoke::presentation
