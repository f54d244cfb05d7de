#pragma once
// Recorded input played back instead of the keyboard and the controller. A replay file holds one
// JSON object per line: {"time_ms":T,"key":K,"action":A} with K one of "left", "right", "up", "down",
// "attack" and A "press" or "release"; a tick counts as `core::kTickMs`.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "systems/systems_state.h"

namespace vardoke::presentation {

// The level ends this many ticks after the last recorded event.
inline constexpr std::int32_t kReplayRunOutTicks = 18;

struct ReplayEvent {
  std::string key;  // as read
  bool pressed = false;

  friend bool operator==(const ReplayEvent&, const ReplayEvent&) = default;
};

struct ReplayInputs {
  std::map<std::int32_t, std::vector<ReplayEvent>> events;  // by tick, file order within a tick
  std::int32_t last_tick = 0;
  // The held state once each tick's events have applied; the loaders rebuild it from `events`, so
  // that sampling a tick does not replay the whole recording.
  std::map<std::int32_t, systems::TickInput> held;

  bool empty() const { return events.empty(); }
  // The held state at tick t: every event up to and including t, in order. `jump` is never set.
  systems::TickInput input_at(std::int32_t t) const;
};

// The value of one key of one line: after the colon, spaces and quotes are skipped and the value runs
// to the next quote, comma or closing brace. Empty when the key is absent. No escapes.
std::string json_field(std::string_view line, std::string_view key);

// Adds the events of a replay text; true when the replay then holds at least one event. Malformed
// lines are skipped silently.
[[nodiscard]] bool load_replay_text(ReplayInputs& replay, std::string_view text);

// Reads a replay file (a regular file within core::kReplayFileLimit); false when it cannot be read or
// holds no usable event. `problem` is one line naming the file when it could not be read, and empty when it
// was read but held no event.
[[nodiscard]] bool load_replay_inputs(ReplayInputs& replay, const std::string& path);
[[nodiscard]] bool load_replay_inputs(ReplayInputs& replay, const std::string& path, std::string& problem);

// What a runner prints when `load_replay_inputs` returned false, ending in a line feed: the reason
// when the file could not be read (the run then ends with a failure code), else the notice that the
// file holds no input events (the run goes on with live input).
std::string describe_replay_failure(const std::string& path, const std::string& problem);

// The replay's input for the runner's tick (sampled at tick + 1, the tick a recording wrote it under),
// or none when the replay holds no event and live input applies. Clears `running` once the tick is
// more than 18 past the last event; that sample still returns the replayed input.
std::optional<systems::TickInput> sample_replay_input(const ReplayInputs& replay, std::int32_t tick, bool& running);

}  // namespace vardoke::presentation
