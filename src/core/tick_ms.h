#pragma once
// A game tick in whole milliseconds. Wherever time is counted in milliseconds (replay files, menus and
// front screens, fades, transitions, pause screens, the paced sub-frames' period) a tick counts as
// 55 ms. The game's own clock is the DOS timer, whose period of 65536/1193182 s (about 54.93 ms) the
// tick pacer keeps: a different number on purpose, and neither stands in for the other.
#include <cstdint>

namespace vardoke::core {

inline constexpr std::int32_t kTickMs = 55;

}  // namespace vardoke::core
