#pragma once
// The synthetic game's boss arenas, each loaded once for the whole test program. A test that draws
// into an arena's frame or ticks a fight on it takes a copy.
#include <cstdint>

#include "presentation/arena/boss_assets.h"

namespace vardoke::testkit {

// The assets of boss level 2, 4 or 6, loaded at the first call for that level; a failed load is a
// test failure and leaves them empty.
const presentation::BossAssets& synthetic_boss_assets(std::int32_t level);

}  // namespace vardoke::testkit
