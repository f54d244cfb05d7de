#include "systems/player_movement.h"

namespace vardoke::systems {

bool warp_sequence_running(const SystemsState& state) {
  return (state.level == 3 || state.level == 7) && (state.cave_warp_freeze & 3) != 0 && state.cave_warp_freeze > 1000;
}

bool ground_test(SystemsState& state) {
  (void)state;
  return false;
}

void step_player(SystemsState& state) { (void)state; }

void count_down_club(SystemsState& state) {
  if (state.death_flag != 0 || state.cave_warp_freeze != 0) {
    state.club_flag = 0;
  } else if (state.club_flag > 0) {
    state.club_flag -= 1;
  }
}

}  // namespace vardoke::systems
