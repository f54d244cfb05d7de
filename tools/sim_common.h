#pragma once
// What the platform and boss modes of vardoke-sim share: option values, the replay notice and the
// trace file.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "presentation/level/replay_inputs.h"

namespace vardoke::tools {

// The value after the option at argv[i]; i moves on to it. False when there is none (or, for a
// number, when it is not a whole 32-bit number).
bool take_text(int argc, char** argv, int& i, std::string& out);
bool take_number(int argc, char** argv, int& i, std::int32_t& out);

// Reads a --replay file; one that holds no input event is announced as the game does and plays live.
void load_replay_or_notice(presentation::ReplayInputs& replay, const std::string& path);

using TraceFile = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;
// Opens the --trace file for writing (none for an empty path); false, with the message printed, when it
// cannot be opened.
[[nodiscard]] bool open_trace_file(const std::string& path, TraceFile& out);

}  // namespace vardoke::tools
