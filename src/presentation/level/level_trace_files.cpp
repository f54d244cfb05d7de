#include "presentation/level/level_trace_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vardoke::presentation {

core::FilePtr open_capture(const std::string& path) {
  if (path.empty()) return {};
  core::FilePtr file(std::fopen(path.c_str(), "wb"));
  if (!file) std::fprintf(stderr, "vardoke: cannot write %s\n", path.c_str());
  return file;
}

namespace {

void close_capture(core::FilePtr& file, const std::string& path) {
  if (!file) return;
  errno = 0;
  bool written = std::fflush(file.get()) == 0 && std::ferror(file.get()) == 0;
  const int err = errno;
  if (!core::close_file(file)) written = false;
  if (!written) std::fprintf(stderr, "vardoke: could not write %s (%s)\n", path.c_str(), std::strerror(err != 0 ? err : EIO));
}

}  // namespace

LevelTraceFiles::~LevelTraceFiles() {
  close_capture(trace, trace_path);
  close_capture(record, record_path);
}

bool LevelTraceFiles::open(const std::string& replay_path, const std::string& trace_path, const std::string& record_path) {
  std::string problem;
  if (!replay_path.empty() && !load_replay_inputs(replay, replay_path, problem)) {
    std::fputs(describe_replay_failure(replay_path, problem).c_str(), stderr);
    return false;
  }
  this->trace_path = trace_path;
  this->record_path = record_path;
  trace = open_capture(trace_path);
  record = open_capture(record_path);
  recorder = InputRecorder(record.get());
  return true;
}

}  // namespace vardoke::presentation
