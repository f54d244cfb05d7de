#pragma once
// What the platform and boss modes of vardoke-sim share: the common options and the walk over the
// command line, option values, the game folder check, the replay notice and the trace file.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/output_stream.h"
#include "presentation/level/replay_inputs.h"

namespace vardoke::tools {

// The options every mode takes.
struct CommonSimOptions {
  std::string game_dir;
  std::int32_t level = 0;
  std::int32_t frames = -1;  // stop there; -1 runs until the level or fight ends
  std::string replay;
  std::string trace;
  bool god = false;
};

// A mode's own options: takes the option at argv[i] with its values (i moves past them). False when
// argv[i] is none of them; `ok` false when a value is missing or bad.
using ModeOptionTaker = std::function<bool(int argc, char** argv, int& i, bool& ok)>;

// Walks the whole command line: the common options fill `common`, every other one goes to `mode`.
// False, with the option named on stderr, at the first unknown option or missing or bad value.
[[nodiscard]] bool parse_sim_options(int argc, char** argv, CommonSimOptions& common, const ModeOptionTaker& mode);

// A whole 32-bit number, with the project's one rule for blanks and signs.
[[nodiscard]] bool parse_number(const char* text, std::int32_t& out);

// The value after the option at argv[i]; i moves on to it. False when there is none (or, for a
// number, when it is not a whole 32-bit number).
[[nodiscard]] bool take_text(int argc, char** argv, int& i, std::string& out);
[[nodiscard]] bool take_number(int argc, char** argv, int& i, std::int32_t& out);

// The game folder as the game takes it (a DATA/FLVL or FLVL sub-folder counts); empty, with the
// missing files named on stdout and the refused ones on stderr, when it is not complete. Nothing is
// read before that check.
std::optional<std::filesystem::path> checked_game_folder(const std::string& dir);

// Reads a --replay file. False (with its line printed, as the game prints it) when the file cannot be
// read or holds no input event: the run ends with a failure code instead of playing without one.
[[nodiscard]] bool load_replay_or_notice(presentation::ReplayInputs& replay, const std::string& path);

using TraceFile = core::OutputStream;
// Opens the --trace file for writing (none for an empty path; a pipe without waiting for a reader);
// false, with the message printed, when it cannot be opened.
[[nodiscard]] bool open_trace_file(const std::string& path, TraceFile& out);
// Closes the --trace file; false, with the message printed, when a line of it could not be written
// (a full disk, a file-size limit, a pipe whose reader went away): the run then ends with a failure
// code. True without a file.
[[nodiscard]] bool close_trace_file(const std::string& path, TraceFile& trace);

}  // namespace vardoke::tools
