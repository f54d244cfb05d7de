#pragma once
// The whole live state of one platform level: the player, the counters, the collision mask of the
// current screen, its entities and the one-tick event flags. Plain data; the rules, the runner, the
// renderer and the save code read and write the members directly. Fields stay in this order: the save
// file stores the player block field by field in it.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/entity.h"

namespace vardoke::systems {

inline constexpr int kMaskBytesPerRow = 40;
inline constexpr int kMaskRows = 200;
inline constexpr int kMaskBytes = kMaskBytesPerRow * kMaskRows;  // 320x200 bits
inline constexpr int kScorePopupSlots = 10;
inline constexpr int kDescentPoints = 20;
// The food a level asks for before its exit opens; god mode and the forced descent fill it.
inline constexpr std::int32_t kFullFood = 45;
// The units of the HUD's food gauge: while a HUD is drawn the frame step clamps the count to it.
inline constexpr std::int32_t kFoodGaugeUnits = 46;

// A floating score number; a slot is free when its timer is 0.
struct ScorePopup {
  std::int32_t timer = 0;  // ticks left, 10 when spawned
  std::int32_t x = 0, y = 0;
  std::int32_t sprite = 0;  // 33 + value class
  float smooth_x = 0, smooth_y = 0;
  std::uint8_t active = 0;
};

// The six input flags of one tick, in this order. Up or jump becomes `input_up`.
struct TickInput {
  bool left = false;
  bool right = false;
  bool up = false;
  bool down = false;
  bool attack = false;
  bool jump = false;
};

// The power-up an ancestor ghost hides; also the rows of the cheat picker.
enum class PowerUp : std::int32_t { Spring = 0, Bomb = 1, Timer = 2, ExtraLife = 3, Shield = 4, Axe = 5 };
inline constexpr int kPowerUpCount = 6;
// "SPRING", "BOMB", "TIMER", "EXTRA LIFE", "SHIELD", "AXE".
const char* power_up_name(int power_up);

struct DescentPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// Where the hazard, the projectile, the carrier, its float and the score popups stand: what smooth
// motion moves between two ticks besides the player and the entities.
struct MovingPoints {
  std::int32_t hazard_x = 0, hazard_y = 0;
  std::int32_t projectile_x = 0, projectile_y = 0;
  std::int32_t carrier_x = 0, carrier_y = -100;
  std::int32_t float_x = 0, float_y = 0;
  std::array<std::pair<std::int32_t, std::int32_t>, kScorePopupSlots> popups{};
};

struct SystemsState {
  std::int32_t player_x = 40;
  std::int32_t player_y = 100;
  std::int32_t prev_x = 40, prev_y = 100;
  std::int32_t prev_sprite_dx = 0, prev_sprite_dy = 0;
  std::int32_t player_y_vel = 20;  // jump power: bits 0-6 sub-steps, bit 7 temporary
  std::int32_t gravity_flag = 0;
  std::int32_t facing_left = 0;
  std::int32_t walk_frame = 0;
  std::int32_t sprite_dx = 0, sprite_dy = 0;
  std::int32_t club_flag = 0;
  std::int32_t attack_held = 0;
  std::int32_t axe_flag = 0;
  std::int32_t climbing = 0;
  std::int32_t climb_top = 0, climb_bottom = 200;
  std::int32_t cave_warp_freeze = 0;
  std::uint8_t transition_request = 0;
  std::int32_t freeze_blink = 0;
  std::int32_t hurt_timer = 0;
  std::int32_t hurt_blink = 0;
  std::int32_t energy = 10;
  std::int32_t on_platform = 0;
  std::int32_t death_flag = 0;
  std::int32_t ghost_frames = 0;
  std::int32_t death_x = 0, death_y = 0;
  std::int32_t lives = 3;
  std::int32_t respawn_x = 40, respawn_y = 100, respawn_screen = 0;
  std::int32_t respawn_cave = -1, respawn_secret = -1;
  std::uint8_t respawn_carried = 0;
  std::int32_t saved_jump_power = 0;
  std::int32_t player_sprite = 0;
  std::uint8_t input_left = 0, input_right = 0, input_up = 0, input_down = 0, input_attack = 0;
  std::array<std::uint8_t, kMaskBytes> collision_mask{};  // bit 7 of a byte is its leftmost pixel
  std::int32_t level = 1;
  std::int32_t screen = 0;  // 100 + index inside a cave or secret area
  std::int32_t reserved_row = 199;
  std::uint8_t screen_changed = 0;
  std::uint8_t level_ended = 0;
  std::int32_t frame_counter = 0;
  std::int32_t timer = 99;
  std::int32_t cave_flag = 0;
  std::int32_t cave_index = -1;
  std::int32_t cave_return_screen = 0, cave_return_x = 0, cave_return_y = 0;
  std::int32_t secret_flag = 0;
  std::int32_t secret_index = -1;
  std::int32_t secret_return_screen = 0, secret_return_x = 0, secret_return_y = 0;
  std::int32_t door_sequence = 0;  // target cave x 4 + phase
  std::uint8_t carried = 0;
  std::int32_t carrier_x = 0, carrier_y = -100;
  std::int32_t has_axe = 0;
  std::uint8_t god_mode = 0;
  std::int32_t player_pose_frames = 0;
  std::uint8_t sequence_hold = 0;
  std::uint8_t enhanced = 0;
  std::uint8_t runner_hold = 0;
  std::int32_t cave_exit_delay = 0;
  std::int32_t exit_fade = 0;
  std::uint8_t cave_exit_pending = 0;
  std::int32_t pending_exit_screen = 0, pending_exit_x = 0, pending_exit_y = 0;
  std::int32_t exit_from_x = 0, exit_from_y = 0;
  std::uint8_t sfx_jump_apex = 0;
  std::vector<core::Entity> entities;
  std::int32_t score = 0;
  std::int32_t next_life_score = 10000;
  std::int32_t food_count = 0;
  std::int32_t bomb_active = 0;
  std::int32_t timer_bonus_flash = 0;
  std::int32_t entity_clock = 0;  // 0..31
  std::int32_t projectile_dir = 0;
  std::int32_t projectile_x = 0, projectile_y = 0;
  std::array<ScorePopup, kScorePopupSlots> popups{};
  std::uint8_t skip_player_step = 0;
  std::uint8_t level_complete = 0;
  std::int32_t intro_countdown = 17;
  std::uint8_t door_started = 0;
  std::uint8_t sfx_hit = 0;
  std::uint8_t sfx_generic = 0;
  std::uint8_t sfx_bounce = 0;
  std::uint8_t monsters_cleared = 1;
  std::uint8_t carrier_floating = 0;
  std::int32_t carrier_float_x = 0, carrier_float_y = 0;
  std::int32_t hazard_dir = 0;
  std::int32_t hazard_x = 0, hazard_y = 0;
  MovingPoints prev_points;  // the moving points before the tick
  float smooth_hazard_x = 0, smooth_hazard_y = 0;
  float smooth_projectile_x = 0, smooth_projectile_y = 0;
  float smooth_float_x = 0, smooth_float_y = 0;
  float smooth_carrier_x = 0, smooth_carrier_y = -100.0f;
  std::array<DescentPoint, kDescentPoints> descent_points{};
  std::uint8_t secret_launch = 0;
  std::int32_t secret_exit_x = 0;
};

// Frees all ten popup slots (timers and positions 0, inactive).
void init_score_popups(SystemsState& state);

// The state's moving points, and putting them back.
MovingPoints moving_points(const SystemsState& state);
void set_moving_points(SystemsState& state, const MovingPoints& points);

// Copies a tick's input into the state: up or jump becomes `input_up`.
void apply_tick_input(SystemsState& state, const TickInput& input);

// Whether pixel (x, y) of the mask is solid; false outside the 320x200 screen.
bool mask_solid(const SystemsState& state, int x, int y);

}  // namespace vardoke::systems
