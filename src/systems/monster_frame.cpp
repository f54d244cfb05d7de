/*
 * Picks a monster's frame from its animation counter. While alt_frame is set and the clock is 16
 * or less, it uses the alternative base and list, otherwise the walk ones. The list is indexed by
 * anim wrapped into the list's length.
 */
#include "systems/monster_frame.h"

namespace vardoke::systems {

void pick_monster_frame(core::Entity& entity, std::int32_t clock) {
  const bool alternative = entity.alt_frame >= 0 && clock <= 16;
  const std::int32_t base = alternative ? entity.alt_frame : entity.base_frame;
  const std::vector<std::int32_t>& list = alternative ? entity.alt_frames : entity.walk_frames;
  if (list.empty()) {
    entity.frame = base + (entity.anim & 1);
    return;
  }
  const auto length = static_cast<std::int64_t>(list.size());
  // C++ `%` keeps the sign, so anim -1 with length 4 gives -1, which the next line turns into 3.
  std::int64_t index = entity.anim % length;
  if (index < 0) index += length;  // anim comes from a saved game or an object record
  entity.frame = base + list[static_cast<std::size_t>(index)];
}

}  // namespace vardoke::systems
