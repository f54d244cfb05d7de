/*
 * Loads arbitrary text as a replay and traps unless the loader's result matches whether any events
 * were kept.
 */
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "presentation/level/replay_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  vardoke::presentation::ReplayInputs replay;
  const bool any = vardoke::presentation::load_replay_text(replay, text);
  if (any == replay.events.empty()) __builtin_trap();
  if (any) {
    bool running = true;
    (void)replay.input_at(replay.last_tick);
    (void)vardoke::presentation::sample_replay_input(replay, replay.last_tick + 19, running);
    // Sampling 19 ticks past the last event must have cleared running.
    if (running) __builtin_trap();
  }
  return 0;
}
