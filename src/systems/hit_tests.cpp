#include "systems/interactions.h"

namespace vardoke::systems {

HitResult run_hit_tests(std::vector<core::Entity>& entities, const PlayerProbe& probe) {
  (void)entities;
  (void)probe;
  return {};
}

}  // namespace vardoke::systems
