/*
 * Holds the one generator state that every draw advances and that save games read and restore.
 */
#include "core/game_rng.h"

namespace vardoke::core {
namespace {

std::uint32_t g_state = kGameRngStart;

}  // namespace

std::int32_t game_rng() { return lcg_draw(g_state); }

std::int32_t game_rng_mod(std::int32_t n) {
  const std::int32_t value = game_rng();
  // A non-positive n yields 0 instead of dividing by zero.
  return n > 0 ? value % n : 0;
}

std::uint32_t game_rng_state() { return g_state; }

void set_game_rng_state(std::uint32_t state) { g_state = state; }

}  // namespace vardoke::core
