#pragma once
// The game's one global random generator: state = state x 22695477 + 1 (mod 2^32), value =
// (state >> 16) & 0x7FFF. The spawner, the entity update, the runner and the level-3 descent draw from
// it, and a save game stores its state, so every draw must go through here.
#include <cstdint>

namespace vardoke::core {

inline constexpr std::uint32_t kGameRngStart = 1;

// One step of the generator on a given state; returns the value 0..32767.
inline std::int32_t lcg_draw(std::uint32_t& state) {
  state = state * 22695477u + 1u;
  return static_cast<std::int32_t>((state >> 16) & 0x7FFFu);
}

// One draw of the global generator.
std::int32_t game_rng();
// The draw taken modulo n (n > 0).
std::int32_t game_rng_mod(std::int32_t n);

std::uint32_t game_rng_state();
void set_game_rng_state(std::uint32_t state);
// Back to the process-start state 1 (tests, a fresh session).
inline void reset_game_rng() { set_game_rng_state(kGameRngStart); }

}  // namespace vardoke::core
