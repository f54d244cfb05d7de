#pragma once
// Writes the play's inputs as a replay file while a level runs: one JSON object per change of the five
// gameplay keys, {"time_ms":T,"key":K,"action":A}, with T = tick x 55. `load_replay_inputs` reads it back
// tick for tick.
#include <array>
#include <cstdint>
#include <cstdio>

#include "systems/systems_state.h"

namespace vardoke::presentation {

class InputRecorder {
 public:
  // The recorder writes to `file` (opened "wb" by the runner, closed by it); null records nothing.
  explicit InputRecorder(std::FILE* file = nullptr) : file_(file) {}

  // Writes the lines of one tick: at the first call the keys that are down, then every change, in the
  // order left, right, up, down, attack. Jump is never recorded.
  void record(std::uint32_t tick, const systems::TickInput& input);

  std::FILE* file() const { return file_; }

 private:
  std::FILE* file_ = nullptr;
  bool first_ = true;
  std::array<bool, 5> last_{};
};

}  // namespace vardoke::presentation
