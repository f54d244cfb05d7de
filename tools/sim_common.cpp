#include "sim_common.h"

#include "core/number_text.h"

namespace vardoke::tools {

bool take_text(int argc, char** argv, int& i, std::string& out) {
  if (i + 1 >= argc) return false;
  out = argv[++i];
  return true;
}

bool take_number(int argc, char** argv, int& i, std::int32_t& out) {
  std::string text;
  if (!take_text(argc, argv, i, text)) return false;
  const auto n = core::parse_int32(text);
  if (n) out = *n;
  return n.has_value();
}

void load_replay_or_notice(presentation::ReplayInputs& replay, const std::string& path) {
  if (path.empty() || presentation::load_replay_inputs(replay, path)) return;
  std::fprintf(stderr,
               "vardoke: --replay '%s' contained no input events \u2014 nothing to replay.  This file is likely a "
               "--trace capture (game state), not inputs.  Record a replayable session with --record-inputs "
               "<file>, then --replay that file.\n",
               path.c_str());
}

bool open_trace_file(const std::string& path, TraceFile& out) {
  if (path.empty()) return true;
  out.reset(std::fopen(path.c_str(), "wb"));
  if (out) return true;
  std::fprintf(stderr, "vardoke-sim: could not open the trace file %s\n", path.c_str());
  return false;
}

}  // namespace vardoke::tools
