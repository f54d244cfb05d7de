/*
 * Turns per-tick gameplay input into replay lines and writes only the changes. On the first call,
 * each key already down is written as a press. After that, each key whose state differs from last_
 * is written as a press or a release.
 */
#include "presentation/level/input_recorder.h"

#include "core/tick_ms.h"
#include "presentation/level/replay_inputs.h"

namespace vardoke::presentation {

void InputRecorder::record(std::uint32_t tick, const systems::TickInput& input) {
  if (file_ == nullptr) return;
  static constexpr const char* kKeys[] = {"left", "right", "up", "down", "attack"};
  const std::array<bool, 5> now{input.left, input.right, input.up, input.down, input.attack};
  // Example: tick 10 at 55 ms per tick writes time_ms 550.
  const long time_ms = static_cast<long>(tick) * core::kTickMs;
  for (std::size_t i = 0; i < now.size(); ++i) {
    const bool changed = first_ ? now[i] : now[i] != last_[i];
    if (!changed) continue;
    std::fprintf(file_, "{\"time_ms\":%ld,\"key\":\"%s\",\"action\":\"%s\"}\n", time_ms, kKeys[i],
                 now[i] ? "press" : "release");
    last_[i] = now[i];
  }
  // After the first call, last_ holds every key, including the keys that were up and were not
  // written.
  if (first_) {
    last_ = now;
    first_ = false;
  }
}

}  // namespace vardoke::presentation
