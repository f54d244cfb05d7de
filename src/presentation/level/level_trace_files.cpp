/*
 * Opens and closes the command line's capture files and names any that fail on stderr, after the
 * switch that named them. LevelTraceFiles loads the replay first and opens nothing if the replay
 * cannot be used. It then opens the trace and record streams and builds the recorder on the record
 * stream. Its destructor closes the trace, then the record.
 */
#include "presentation/level/level_trace_files.h"

#include <cstdio>

#include "core/failure_line.h"

namespace vardoke::presentation {

namespace {

// With no source the bare message is used; a source of "VARDOKE_DRAW_LOG" gives "VARDOKE_DRAW_LOG:
// cannot write ...".
std::string named(const std::string& source, const std::string& what) { return source.empty() ? what : source + ": " + what; }

}  // namespace

core::OutputStream open_capture(const std::string& path, const std::string& source) {
  std::string problem;
  core::OutputStream stream = core::OutputStream::open(path, problem);
  // Only a failed open that carries a reason is reported.
  if (!stream && !problem.empty()) {
    std::fputs(core::failure_line(named(source, "cannot write " + path + " (" + problem + ")")).c_str(), stderr);
  }
  return stream;
}

void close_capture(core::OutputStream& stream, const std::string& path, const std::string& source) {
  std::string problem;
  if (!stream.finish(problem)) {
    std::fputs(core::failure_line(named(source, "could not write " + path + " (" + problem + ")")).c_str(), stderr);
  }
}

LevelTraceFiles::~LevelTraceFiles() {
  close_capture(trace, trace_path);
  close_capture(record, record_path);
}

bool LevelTraceFiles::open(const std::string& replay_path, const std::string& trace_path, const std::string& record_path) {
  std::string problem;
  // An empty replay path skips loading. A replay that is read but holds no event also fails here;
  // describe_replay_failure gets an empty problem then and prints the no-events notice.
  if (!replay_path.empty() && !load_replay_inputs(replay, replay_path, problem)) {
    std::fputs(describe_replay_failure(replay_path, problem).c_str(), stderr);
    return false;
  }
  // The paths are kept so that the destructor names the right files when it closes them.
  this->trace_path = trace_path;
  this->record_path = record_path;
  trace = open_capture(trace_path);
  record = open_capture(record_path);
  // The recorder is built on whatever the record stream now holds, so this has to follow opening
  // it.
  recorder = InputRecorder(record.get());
  return true;
}

}  // namespace vardoke::presentation
