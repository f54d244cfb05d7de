/*
 * Writes the per-frame trace as one-line JSON records. The level and boss records share one format
 * string, each formatted into a 512-byte stack buffer with snprintf; each comes as a string or
 * written to a file. The boss variant fills the fields the arena lacks with 0. write_trace_frame
 * prints a separate, shorter record directly with fprintf: the player plus each active entity.
 */
#include "presentation/level/trace_line.h"

namespace vardoke::presentation {
namespace {

// Every value is an i32 (the score included), so every field is "%d".
constexpr const char* kTraceFormat =
    "{\"frame\":%d,\"screen\":%d,\"player_x\":%d,\"player_y\":%d,\"player_y_vel\":%d,\"facing_left\":%d,"
    "\"gravity_flag\":%d,\"walk_frame\":%d,\"club_flag\":%d,\"axe_flag\":%d,\"energy\":%d,\"lives\":%d,"
    "\"score\":%d,\"food_count\":%d,\"death_flag\":%d,\"cave_flag\":%d,\"timer\":%d,\"frame_counter\":%d,"
    "\"cave_warp_freeze\":%d,\"sprite_queue_count\":%d}\n";

// sprite_queue_count is always written as 0.
int format_into(char* out, std::size_t size, std::int32_t frame, const systems::SystemsState& s) {
  return std::snprintf(out, size, kTraceFormat, frame, s.screen, s.player_x, s.player_y, s.player_y_vel,
                       s.facing_left, s.gravity_flag, s.walk_frame, s.club_flag, s.axe_flag, s.energy, s.lives,
                       s.score, s.food_count, s.death_flag, s.cave_flag, s.timer, s.frame_counter,
                       s.cave_warp_freeze, 0);
}

int format_boss_into(char* out, std::size_t size, std::int32_t frame, const systems::BossFight& fight) {
  const systems::ArenaPlayer& p = fight.player;
  // Fields that have no arena value are passed as 0, so the record keeps the same keys as a level
  // record.
  return std::snprintf(out, size, kTraceFormat, frame, 0, p.x, p.y, 0, p.facing_left ? 1 : 0, 0, p.walk_phase,
                       p.attack_ticks, 0, systems::boss_health(fight), p.lives, p.score, 0, p.death_step, 0, p.timer,
                       0, 0, 0);
}

}  // namespace

std::string format_trace_line(std::int32_t frame, const systems::SystemsState& state) {
  char line[512];
  const int n = format_into(line, sizeof line, frame, state);
  // snprintf returns a negative value on an encoding error; the line is then empty.
  return std::string(line, n > 0 ? static_cast<std::size_t>(n) : 0);
}

void write_trace_line(std::FILE* file, std::int32_t frame, const systems::SystemsState& state) {
  // A null file turns tracing off without any check by the caller.
  if (file == nullptr) return;
  char line[512];
  const int n = format_into(line, sizeof line, frame, state);
  // Exactly the formatted bytes are written, without the terminating NUL.
  if (n > 0) std::fwrite(line, 1, static_cast<std::size_t>(n), file);
}

std::string format_boss_trace_line(std::int32_t frame, const systems::BossFight& fight) {
  char line[512];
  const int n = format_boss_into(line, sizeof line, frame, fight);
  return std::string(line, n > 0 ? static_cast<std::size_t>(n) : 0);
}

void write_boss_trace_line(std::FILE* file, std::int32_t frame, const systems::BossFight& fight) {
  if (file == nullptr) return;
  char line[512];
  const int n = format_boss_into(line, sizeof line, frame, fight);
  if (n > 0) std::fwrite(line, 1, static_cast<std::size_t>(n), file);
}

void write_trace_frame(std::FILE* file, std::int32_t frame, std::int32_t sub, const systems::SystemsState& s) {
  if (file == nullptr) return;
  std::fprintf(file, "{\"f\":%d,\"sub\":%d,\"px\":%d,\"py\":%d,\"ps\":%d,\"e\":[", frame, sub, s.player_x, s.player_y,
               s.player_sprite);
  // Puts a comma before every entity array but the first.
  bool first = true;
  for (const core::Entity& e : s.entities) {
    // Inactive entities are left out; with none active the list is written as "e":[].
    if (e.active == 0) continue;
    std::fprintf(file, "%s[%d,%d,%d,%d,%d]", first ? "" : ",", static_cast<int>(e.type), e.frame, e.x, e.y,
                 e.visible != 0 ? 1 : 0);
    first = false;
  }
  // Closes the entity list and the object; each record ends in a newline.
  std::fputs("]}\n", file);
}

}  // namespace vardoke::presentation
