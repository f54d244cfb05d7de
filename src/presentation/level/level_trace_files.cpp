#include "presentation/level/level_trace_files.h"

#include <cstdio>

namespace vardoke::presentation {

core::FilePtr open_capture(const std::string& path) {
  if (path.empty()) return {};
  core::FilePtr file(std::fopen(path.c_str(), "wb"));
  if (!file) std::fprintf(stderr, "vardoke: cannot write %s\n", path.c_str());
  return file;
}

bool LevelTraceFiles::open(const std::string& replay_path, const std::string& trace_path, const std::string& record_path) {
  std::string problem;
  if (!replay_path.empty() && !load_replay_inputs(replay, replay_path, problem)) {
    std::fputs(describe_replay_failure(replay_path, problem).c_str(), stderr);
    return false;
  }
  trace = open_capture(trace_path);
  record = open_capture(record_path);
  recorder = InputRecorder(record.get());
  return true;
}

}  // namespace vardoke::presentation
