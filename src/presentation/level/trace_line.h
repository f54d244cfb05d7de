#pragma once
// The per-frame trace of a platform level: one JSON object per unpaused frame with the state after
// the frame's tick and rules, for comparing runs. Windowed and headless runs write the same lines.
#include <cstdint>
#include <cstdio>
#include <string>

#include "systems/boss_fight.h"
#include "systems/systems_state.h"

namespace vardoke::presentation {

// The line of one frame, ending in "\n".
std::string format_trace_line(std::int32_t frame, const systems::SystemsState& state);

// Writes the line to an open file (opened "wb" by the runner).
void write_trace_line(std::FILE* file, std::int32_t frame, const systems::SystemsState& state);

// The line of one boss-arena tick: the same fields, with the arena's values and 0 for every field that
// has no meaning there ("energy" is the boss's health, "timer" the arena player's).
std::string format_boss_trace_line(std::int32_t frame, const systems::BossFight& fight);
void write_boss_trace_line(std::FILE* file, std::int32_t frame, const systems::BossFight& fight);

// The draw log's line of one presented tick (`sub` 0) or sub-frame (`sub` from 1): the player as
// drawn, its sprite and every active entity of the screen as [type, frame, x, y, visible].
void write_trace_frame(std::FILE* file, std::int32_t frame, std::int32_t sub, const systems::SystemsState& state);

}  // namespace vardoke::presentation
