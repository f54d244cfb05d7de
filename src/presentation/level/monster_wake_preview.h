#pragma once
// Shows idle monsters that the next tick will wake already awake in the frame about to be drawn, and
// puts them back afterwards so that the rules never see the change.
#include <cstddef>
#include <utility>
#include <vector>

#include "core/entity.h"
#include "presentation/level/loaded.h"

namespace vardoke::presentation {

class MonsterWakePreview {
 public:
  // Wakes, for display, every active, idle, hidden monster level with the player.
  explicit MonsterWakePreview(Loaded& level);
  // Writes the saved entities back to their indexes and forgets them.
  void restore();

  std::size_t size() const { return saved_.size(); }

 private:
  Loaded& level_;
  std::vector<std::pair<std::size_t, core::Entity>> saved_;
};

}  // namespace vardoke::presentation
