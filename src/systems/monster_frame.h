#pragma once
// The walking frame of a monster for a given entity clock.
#include <cstdint>

#include "core/entity.h"

namespace vardoke::systems {

// With `alt_frame` >= 0 and the clock at 16 or less the alternative frames are used, else the walk
// frames: frame = base + list[anim mod length], or base + (anim & 1) when the list is empty.
void pick_monster_frame(core::Entity& entity, std::int32_t clock);

}  // namespace vardoke::systems
