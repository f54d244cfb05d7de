/*
 * Parses the sim's command line and carries out the steps every mode shares around a run.
 * parse_sim_options walks argv once. It fills the common options through take_text and take_number
 * and hands every other option to the mode's taker, which moves i past the values it uses. The
 * other helpers check the game folder, load a replay, and open and close the trace file; each
 * prints its own message, so the caller only picks an exit code.
 */
#include "sim_common.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include "core/failure_line.h"
#include "core/number_text.h"
#include "prepare/game_files.h"

namespace vardoke::tools {

bool parse_sim_options(int argc, char** argv, CommonSimOptions& common, const ModeOptionTaker& mode) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // at keeps the option's own index, because the takers move i past its values before ok is
    // known.
    const int at = i;
    bool ok = true;
    if (arg == "--game-dir") ok = take_text(argc, argv, i, common.game_dir);
    else if (arg == "--level") ok = take_number(argc, argv, i, common.level);
    else if (arg == "--frames") ok = take_number(argc, argv, i, common.frames);
    else if (arg == "--replay") ok = take_text(argc, argv, i, common.replay);
    else if (arg == "--trace") ok = take_text(argc, argv, i, common.trace);
    else if (arg == "--god") common.god = true;
    else if (!mode(argc, argv, i, ok)) ok = false;
    if (!ok) {
      // The option with the values it took, so a bad value is seen beside its option.
      std::string shown = argv[at];
      // For example '--frames abc' shows both words: the loop runs from the option to the last
      // value i reached, and stops at argc when a value was missing.
      for (int v = at + 1; v <= i && v < argc; ++v) shown.append(" ").append(argv[v]);
      std::fprintf(stderr, "vardoke-sim: bad option '%s'\n", shown.c_str());
      return false;
    }
  }
  return true;
}

bool parse_number(const char* text, std::int32_t& out) {
  const auto n = core::parse_int32(text);
  if (n) out = *n;
  return n.has_value();
}

bool take_text(int argc, char** argv, int& i, std::string& out) {
  if (i + 1 >= argc) return false;
  out = argv[++i];
  return true;
}

bool take_number(int argc, char** argv, int& i, std::int32_t& out) {
  // The short-circuit reads argv[++i] only when a value exists, so i stays on the option when
  // there is none.
  return i + 1 < argc && parse_number(argv[++i], out);
}

std::optional<std::filesystem::path> checked_game_folder(const std::string& dir) {
  const prepare::GameFileCheck check = prepare::check_game_files(dir);
  std::fputs(check.name_clash_report().c_str(), stderr);
  if (check.complete()) return check.folder;
  for (const std::string& line : check.refusals()) std::fputs(core::failure_line(line).c_str(), stderr);
  std::fputs(prepare::missing_files_message(check).c_str(), stdout);
  return std::nullopt;
}

bool load_replay_or_notice(presentation::ReplayInputs& replay, const std::string& path) {
  std::string problem;
  // An empty path means no replay was asked for, and that counts as success.
  if (path.empty() || presentation::load_replay_inputs(replay, path, problem)) return true;
  std::fputs(presentation::describe_replay_failure(path, problem).c_str(), stderr);
  return false;
}

bool open_trace_file(const std::string& path, TraceFile& out) {
  std::string problem;
  out = core::OutputStream::open(path, problem);
  // For an empty path open gives no stream, and that still counts as success.
  if (out || path.empty()) return true;
  std::fprintf(stderr, "vardoke-sim: could not open the trace file %s (%s)\n", path.c_str(), problem.c_str());
  return false;
}

bool close_trace_file(const std::string& path, TraceFile& trace) {
  std::string problem;
  if (trace.finish(problem)) return true;
  std::fprintf(stderr, "vardoke-sim: could not write the trace file %s (%s)\n", path.c_str(), problem.c_str());
  return false;
}

}  // namespace vardoke::tools
