#pragma once
// The player of a boss arena: a small actor of its own that drops into the arena, walks with a six-step
// gait, jumps, swings the club, dies, rises, respawns at the last safe spot and blinks. The boss rules
// step it once a tick and read its position, facing and counters for their hit tests.
#include <cstdint>

namespace vardoke::systems {

struct ArenaPlayer {
  std::int32_t x = 60;            // left edge
  std::int32_t y = -40;           // top; 166 on the floor
  std::int32_t prev_x = 60;       // at the start of the tick (sub-frames)
  std::int32_t prev_y = -40;
  bool facing_left = false;
  std::int32_t walk_phase = 0;    // 0..5
  std::int32_t jump_tick = 0;     // 0 = not jumping
  std::int32_t jump_length = 17;  // last counter value of the jump
  std::int32_t attack_ticks = 0;  // 2 when a swing starts, down to 0
  std::int32_t death_step = 0;    // 0 alive; 1..8 falling over; 9 and above the rise
  std::int32_t death_rise = 0;
  std::int32_t death_y = 0;
  std::int32_t death_x = 0;
  std::int32_t respawn_x = 150;
  std::int32_t respawn_y = 166;
  std::int32_t drop_ticks = 42;   // entry drop ticks left
  std::int32_t blink_ticks = 39;  // invulnerable while above 0
  std::int32_t blink_phase = 0;
  std::int32_t dying = 0;         // non-zero from a level-2 death until the respawn
  std::int32_t timer = 0;         // +10 per respawn while below 30
  std::int32_t lives = 3;         // below 0: out of lives, the actor is frozen
  std::int32_t score = 0;         // carried through the fight unchanged
  std::int32_t frame = 0;         // body sprite in the player sheet
  std::int32_t frame_dx = 0;
  std::int32_t frame_dy = 0;
  std::int32_t club_frame = -1;   // -1 = no club drawn
  std::int32_t club_dx = 0;       // mirrored with the facing
  std::int32_t club_dy = 0;
  bool launch_sound = false;      // a jump longer than 20 started; the runner plays it and clears it

  friend bool operator==(const ArenaPlayer&, const ArenaPlayer&) = default;
};

// The player as every fight starts it: at x 60, or 210 on level 4, with the carried lives and score.
ArenaPlayer make_arena_player(std::int32_t level, std::int32_t lives, std::int32_t score);

// One tick of movement, jump, swing start, death and respawn. The caller clamps x afterwards.
void step_arena_player(ArenaPlayer& p, bool left, bool right, bool jump, bool attack);

// One tick of the club: shows it for the two ticks of a swing.
void step_arena_player_attack(ArenaPlayer& p);

// The player starts dying (unless already dead or rising).
void kill_arena_player(ArenaPlayer& p);

}  // namespace vardoke::systems
