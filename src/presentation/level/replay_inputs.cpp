/*
 * Parses a line-based replay into events keyed by tick, then folds them into a map of held input
 * so that any tick's state is one map lookup. Loading splits the text on line feeds, pulls the
 * three fields from each line with a plain substring search and turns milliseconds into a tick.
 * The held map is rebuilt only after every line is in. Sampling reads the held state one tick
 * ahead and ends the run a fixed number of ticks after the last event.
 */
#include "presentation/level/replay_inputs.h"

#include <cctype>
#include <limits>

#include "core/failure_line.h"
#include "core/file_read.h"
#include "core/tick_ms.h"

namespace vardoke::presentation {
namespace {

// A base-10 integer with optional leading blanks and sign, followed by nothing but blanks. The value
// must fit in 32 bits, as the recording format has always promised.
std::optional<std::int32_t> parse_time(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t value = 0;
  std::size_t digits = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
    value = value * 10 + (text[i] - '0');
    // Checked after each digit, so the 64-bit value cannot overflow. The limit is one past the
    // int32 maximum so that -2147483648 still parses; a positive value that large is refused
    // below.
    if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return std::nullopt;
  }
  // A sign or blanks with no digits give none.
  if (digits == 0) return std::nullopt;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    // Trailing text may only be blanks, so "12ms" fails.
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return std::nullopt;
  }
  if (negative) value = -value;
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

void add_line(ReplayInputs& replay, std::string_view line) {
  const std::string key = json_field(line, "key");
  const std::string action = json_field(line, "action");
  const std::string time = json_field(line, "time_ms");
  // A line that lacks any of the three fields is skipped.
  if (key.empty() || action.empty() || time.empty()) return;
  const std::optional<std::int32_t> ms = parse_time(time);
  if (!ms) return;
  // Division truncates toward zero, so a small negative time lands on tick 0, and every time
  // within a tick's span maps to that tick.
  const std::int32_t tick = *ms / core::kTickMs;  // truncates toward zero
  // Any action other than "press" counts as a release; keys are kept as read, and unknown ones are
  // ignored when applied.
  replay.events[tick].push_back({key, action == "press"});
  // last_tick starts at 0, so a recording whose events all fall at tick 0 or earlier keeps 0.
  if (tick > replay.last_tick) replay.last_tick = tick;
}

void apply_event(systems::TickInput& in, const ReplayEvent& e) {
  // Unknown keys change nothing.
  if (e.key == "left") in.left = e.pressed;
  else if (e.key == "right") in.right = e.pressed;
  else if (e.key == "up") in.up = e.pressed;
  else if (e.key == "down") in.down = e.pressed;
  else if (e.key == "attack") in.attack = e.pressed;
}

void rebuild_held(ReplayInputs& replay) {
  // One running input is carried through the ticks in ascending order, so each entry holds the
  // state after every event up to and including its tick.
  replay.held.clear();
  systems::TickInput in;
  for (const auto& [tick, list] : replay.events) {
    for (const ReplayEvent& e : list) apply_event(in, e);
    // The ticks come in ascending order, so the end hint makes each insert constant time.
    replay.held.emplace_hint(replay.held.end(), tick, in);
  }
}

}  // namespace

std::string json_field(std::string_view line, std::string_view key) {
  std::string quoted;
  quoted.reserve(key.size() + 2);
  quoted.append(1, '"').append(key).append(1, '"');
  // The first place the quoted key appears anywhere in the line is taken, even inside another
  // value.
  const std::size_t at = line.find(quoted);
  if (at == std::string_view::npos) return {};
  std::size_t i = line.find(':', at);
  if (i == std::string_view::npos) return {};
  ++i;
  while (i < line.size() && (line[i] == ' ' || line[i] == '"')) ++i;
  const std::size_t end = line.find_first_of("\",}", i);
  // With no quote, comma or brace after it, the value runs to the end of the line.
  return std::string(line.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
}

systems::TickInput ReplayInputs::input_at(std::int32_t t) const {
  // upper_bound finds the first entry after t, so the entry before it is the latest one at or
  // before t; a t before every event gives the default input, with nothing held.
  const auto after = held.upper_bound(t);
  return after == held.begin() ? systems::TickInput{} : std::prev(after)->second;
}

bool load_replay_text(ReplayInputs& replay, std::string_view text) {
  std::size_t start = 0;
  // The <= reads a final line that has no line feed; a trailing feed leaves one empty line, which
  // is skipped.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    if (!line.empty()) add_line(replay, line);
    start = end + 1;
  }
  // Events are added to any already in `replay`, and held is rebuilt from all of them.
  rebuild_held(replay);
  return !replay.events.empty();
}

bool load_replay_inputs(ReplayInputs& replay, const std::string& path) {
  std::string problem;
  return load_replay_inputs(replay, path, problem);
}

bool load_replay_inputs(ReplayInputs& replay, const std::string& path, std::string& problem) {
  problem.clear();
  const core::FileBytes file = core::read_bounded_file(path, core::kReplayFileLimit);
  // problem is set only when the read fails; false with an empty problem means the file held no
  // event.
  if (!file) {
    problem = file.message;
    return false;
  }
  const std::string_view text(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
  return load_replay_text(replay, text);
}

std::string describe_replay_failure(const std::string& path, const std::string& problem) {
  // Under the name of the program that runs (vardoke, vardoke-sim), as every failure line is.
  if (!problem.empty()) return core::failure_line("--replay cannot be read: " + problem);
  return core::failure_line("--replay '" + path +
                            "' contained no input events \u2014 nothing to replay.  This file is likely a --trace "
                            "capture (game state), not inputs.  Record a replayable session with --record-inputs "
                            "<file>, then --replay that file.");
}

std::optional<systems::TickInput> sample_replay_input(const ReplayInputs& replay, std::int32_t tick, bool& running) {
  if (replay.empty()) return std::nullopt;
  // tick + 1 is the tick that a recording wrote this input under.
  const systems::TickInput in = replay.input_at(tick + 1);
  // Widened to 64 bits, so adding 18 to a last_tick near the int32 maximum cannot overflow;
  // last_tick 100 stops the run at tick 119.
  if (static_cast<std::int64_t>(tick) > std::int64_t{replay.last_tick} + kReplayRunOutTicks) running = false;
  return in;
}

}  // namespace vardoke::presentation
